#pragma once

#include "foundation/Colours.h"
#include "ui/controls/CPictureCommand.h"
#include "ui/model/PropertyRow.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CQVPropertyPanel;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The property panel's widgets: one row of controls per property of the section shown, made
// from the rows of CQVPropertyPanel. Every editing control carries the full name of the
// property it edits as its "Tag" property and tool tip; its change goes to the change
// callback unless the panel is being built.
class CPropertyPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* TagProperty = "Tag";

    struct Callbacks {
        // A value the user changed: the property's full name and the new text.
        std::function<void(const std::string&, const std::string&)> Change;
        // The focus moved: the command state follows it.
        std::function<void()> Refresh;
        // The colour a colour property's text stands for ("theme:" references resolved).
        std::function<std::string(const std::string&)> GetColor;
        // The folder chooser (title, starting folder); "" when the user cancelled.
        std::function<std::string(const std::string&, const std::string&)> ChooseFolder;
        // The colour a colour box with the focus shows, for the colour sample of the window.
        std::function<void(const modQuorvel::ShownColor&)> ColorSample;
        // The button of a command row (the full property name); the text its box shows
        // afterwards, or nothing when the box stays as it is.
        std::function<std::optional<std::string>(const std::string&)> Command;
        // The preview picture of the theme or layout choice a key names; empty when none.
        std::function<std::filesystem::path(const std::string&)> PreviewFile;
        // The frames of a "People" or "Tag List" row (the kind and the parent); nullptr
        // leaves an empty frame.
        std::function<QWidget*(RowKind, QWidget*)> MakeFrame;
        // The user-item tree of an "Item List" row (the row and the parent); nullptr leaves
        // an empty tree.
        std::function<QWidget*(const PropertyRow&, QWidget*)> MakeItemList;
        // The person search of the find-person button: the chosen person's ID, below 1 when
        // none was chosen.
        std::function<int32_t()> FindPerson;
    };

    CPropertyPanel(CQVPropertyPanel& model, Callbacks callbacks, QWidget* parent = nullptr);

    // Removes every row.
    void Properties_Clear();
    // Adds the rows of a section; the model's showing flag is set while this runs.
    void Properties_Fill(const PanelSection& section);
    // Enables every tagged control as its definition says and paints the colour boxes.
    void Properties_ApplyEnabled();
    // The first editing control whose Tag is key; nullptr when none.
    QWidget* Control(const std::string& key) const;
    // The first combo box or check box tagged key gets the text or value (as the language
    // defaults set them); their own change handlers store it again.
    void Properties_SetComboText(const std::string& key, const std::string& text);
    void Properties_SetCheckValue(const std::string& key, const std::string& value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddRow(const PanelSection& section, const PropertyRow& row);
    QWidget* MakeControl(const PropertyRow& row);
    QWidget* TextBox(const PropertyRow& row, const char* name);
    QWidget* ChoiceBox(const PropertyRow& row, bool editable);
    QWidget* Frame(const PropertyRow& row);
    void Tagged(QWidget* control, const std::string& key, const char* name);
    // Tagged, with every edit of the line stored.
    void TaggedLine(QLineEdit* box, const std::string& key, const char* name);
    void Store(const std::string& key, const std::string& value);
    void PaintColor(QWidget* box, const std::string& text);
    void ChooseFolder(const PropertyRow& row, QLineEdit* box);
    // Shows the preview of the theme or layout choice tagged key, or hides it.
    void Preview_Show(const std::string& key);
    // The one find-person button, moved beside the lower half of the id-number box in the
    // grid cell given, after the box in the tab order; the last such box of a section keeps it.
    void FindPerson_Place(QPlainTextEdit* box, int gridRow, int column);
    // Adds the chosen person's ID to the box the button stands beside.
    void FindPerson_Click();
    bool FindPerson_Event(QEvent* event);

    CQVPropertyPanel& m_model;
    Callbacks m_callbacks;
    QGridLayout* m_grid = nullptr;
    int m_nextRow = 0;
    // The grid row of the section's item or tag list, which takes the panel's height.
    int m_fillRow = -1;
    bool m_peopleShown = false;
    QLabel* m_preview = nullptr;
    // The find-person button ("picFindPerson") with its focus rectangle, in a holder of their
    // own where a press may move the picture, and the box it fills in.
    QWidget* m_findPersonHolder = nullptr;
    QLabel* m_findPerson = nullptr;
    QWidget* m_findPersonFocus = nullptr;
    QPointer<QPlainTextEdit> m_findPersonBox;
    CPictureCommand m_pictureCommand;
    std::vector<QWidget*> m_rows;
};
