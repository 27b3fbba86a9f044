/*
 * Declares a dialog whose controls are bound to fields of its own model object. The Add methods
 * create a control and store it with a pointer to its field, and ShowItem uses these stored pairs
 * to fill most controls in simple loops. The pairs point into m_model, so they are valid only
 * while its fields stay where they are.
 */
#pragma once

#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/settings/CTagGroupDialogModel.h"

#include <array>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

// "Edit Tag Group": the dialog of a "Tag Group" item over CTagGroupDialogModel; its eight
// pages show the filters, the settings of the chosen group type and the panel options.
class frmUTagGroups : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUTagGroups(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    struct ColumnWidgets {
        QComboBox* Content = nullptr;
        QComboBox* Class = nullptr;
        QLineEdit* Heading = nullptr;
    };

    void Build();
    QWidget* BuildPersonFilter();
    QWidget* BuildTagFilter();
    QWidget* BuildListPanel();
    QWidget* BuildTablePanel();
    QWidget* BuildBlockPanel();
    QWidget* BuildPanelOptions();
    // The value is taken by reference and its address is kept, so it must be a field of m_model
    // and never a local string.
    QComboBox* AddCombo(QFormLayout* form, const char* label, const char* name,
                        std::vector<std::string> choices, std::string& value);
    QLineEdit* AddText(QFormLayout* form, const char* label, const char* name, std::string& value,
                       int maxLength = 0, bool digits = false);
    QCheckBox* AddCheck(QFormLayout* form, const char* caption, const char* name, bool& value);
    // Rebuilds the check list from the model; needed after any change to the selection that did
    // not come from clicking a row.
    void ShowTagTypes();
    // Must run whenever the group type may have changed; it ends with UpdateControls.
    void ShowGroupType();
    void UpdateControls();

    CTagGroupDialogModel m_model;
    QCheckBox* m_enabled = nullptr;
    QCheckBox* m_showTitle = nullptr;
    QLineEdit* m_title = nullptr;
    QComboBox* m_groupType = nullptr;
    QComboBox* m_sort = nullptr;
    QTabWidget* m_pages = nullptr;
    QComboBox* m_flags = nullptr;
    QComboBox* m_include = nullptr;
    QLineEdit* m_flagValues = nullptr;
    QLabel* m_allowedValues = nullptr;
    QComboBox* m_eventFilter = nullptr;
    QListWidget* m_tagTypes = nullptr;
    // Index 0 checks all tag types, index 1 unchecks them.
    std::array<QPushButton*, 2> m_checkTags{};
    QComboBox* m_primary = nullptr;
    QComboBox* m_witnessed = nullptr;
    QComboBox* m_vwitnessed = nullptr;
    QCheckBox* m_excludeBody = nullptr;
    QCheckBox* m_excludePanel = nullptr;
    QCheckBox* m_bodyParagraph = nullptr;
    QCheckBox* m_narrativeParagraph = nullptr;
    QComboBox* m_listContent = nullptr;
    QComboBox* m_listOutput = nullptr;
    std::array<ColumnWidgets, CTagGroupDialogModel::ColumnCount> m_columns{};
    QComboBox* m_placeFormat = nullptr;
    // Every drop-down, text box and check box with its value, for ShowItem.
    struct ComboValue {
        QComboBox* Combo;
        // Kept because the drop-down is filled in ShowItem, after Build has finished.
        std::vector<std::string> Choices;
        std::string* Value;
    };
    std::vector<ComboValue> m_combos;
    std::vector<std::pair<QLineEdit*, std::string*>> m_texts;
    std::vector<std::pair<QCheckBox*, bool*>> m_checks;
    // True while the program fills the controls. It keeps the tag type list from writing back to
    // the model and holds off UpdateControls.
    bool m_loading = false;
};
