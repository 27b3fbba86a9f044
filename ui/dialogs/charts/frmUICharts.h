/*
 * Declares a tabbed chart dialog that edits the values of one CChartDialogModel through Qt
 * widgets. Private build methods return the pages and groups as widgets, the bind methods connect
 * the controls to model values, and ShowItem is the override for displaying an item. The controls
 * depend on one another, so edits made through Watch and edits to the chart link lead to
 * RefreshState, which sets what is enabled and shown from the model.
 */
#pragma once

#include "ui/dialogs/charts/CChartDialogModel.h"
#include "ui/dialogs/charts/CChartForm.h"

#include <array>

// Forward declarations are enough here because the class holds these widgets only as pointers,
// also inside std::array. A source file that calls their methods needs the full Qt headers.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

// "Edit Chart": the dialog of the box, indented, DNA and multiple-relationship
// chart items over CChartDialogModel. The subtype decides which tabs show and
// which options are enabled.
class frmUICharts : public CChartForm {
    Q_OBJECT

public:
    frmUICharts(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    QWidget* BuildBoxContent();
    QWidget* BuildDnaContent();
    QWidget* BuildAppearance();
    QWidget* BuildBoxes();
    QWidget* BuildAccent();
    void Bind();
    void BindFlags();
    void BindMembers();
    // Binds a widget and recomputes the enabled states after each user edit.
    void Watch(QLineEdit* box, std::string& value);
    // The overload follows the widget: line edits and combo boxes work on a std::string, check
    // boxes on a bool.
    void Watch(QCheckBox* box, bool& value);
    void Watch(QComboBox* combo, std::string& value);
    // Edits reported by the base form take the same route as watched ones, so the enabled states
    // follow them too.
    void ChartLinkEdited() override { RefreshState(); }
    // Enables and shows what the model's current values allow, and OK.
    void RefreshState();
    void ShowMembers(int32_t selectRow);
    void FindPerson(QLineEdit* box);

    CChartDialogModel m_model;
    // Held by reference, so the context must outlive the dialog.
    const ItemDialogContext& m_context;

    // The widget pointers start as null; code that uses them must run after the widgets have been
    // created.
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_subject = nullptr;
    QComboBox* m_generations = nullptr;
    QComboBox* m_generationsPerPage = nullptr;
    QCheckBox* m_continueExcluded = nullptr;
    QCheckBox* m_suppressDuplicates = nullptr;
    QCheckBox* m_includeSpouses = nullptr;
    QCheckBox* m_includeChildless = nullptr;
    QCheckBox* m_includeMarriageDate = nullptr;
    QCheckBox* m_spouseLink = nullptr;
    QCheckBox* m_nonPrimaryParents = nullptr;
    QCheckBox* m_onChartLinks = nullptr;
    QComboBox* m_flagLabels = nullptr;
    QComboBox* m_include = nullptr;
    QLineEdit* m_flagValues = nullptr;
    QLabel* m_flagHint = nullptr;

    QLineEdit* m_mrca = nullptr;
    QListWidget* m_members = nullptr;
    QPushButton* m_addMember = nullptr;
    QPushButton* m_editMember = nullptr;
    QPushButton* m_deleteMember = nullptr;
    QToolButton* m_memberUp = nullptr;
    QToolButton* m_memberDown = nullptr;
    QGroupBox* m_dnaOptions = nullptr;
    QComboBox* m_dnaType = nullptr;
    QComboBox* m_testName = nullptr;
    QComboBox* m_markerDisplay = nullptr;
    QCheckBox* m_includeEvents = nullptr;
    QCheckBox* m_includeResults = nullptr;
    QCheckBox* m_deriveSignature = nullptr;

    QComboBox* m_nameOption = nullptr;
    QComboBox* m_generationNumber = nullptr;
    QLineEdit* m_generationOffset = nullptr;
    QComboBox* m_lifespanOption = nullptr;
    QComboBox* m_lifespanFormat = nullptr;
    QComboBox* m_dateFormat = nullptr;
    QComboBox* m_tipDateFormat = nullptr;
    QComboBox* m_legend = nullptr;
    QComboBox* m_accentLegend = nullptr;
    QCheckBox* m_useSpouseStyle = nullptr;
    QCheckBox* m_openCollapsed = nullptr;
    QCheckBox* m_useChartColors = nullptr;

    // The empty braces set all five pointers to null.
    std::array<QLineEdit*, 5> m_boxes{};
    QComboBox* m_optimize = nullptr;
    QLabel* m_directionLabel = nullptr;
    QComboBox* m_direction = nullptr;

    QComboBox* m_accentFlag = nullptr;
    QLabel* m_accentHint = nullptr;
    // Values and labels share the length AccentRows, so one index is valid in both arrays.
    std::array<QLineEdit*, CChartDialogModel::AccentRows> m_accentValues{};
    std::array<QLineEdit*, CChartDialogModel::AccentRows> m_accentLabels{};
};
