#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CDialogScrollArea;
class CPageSectionChoice;
struct CPixelSize;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class CQVPageProperties;
class QPlainTextEdit;
class QPushButton;

// The Qt frame of an item dialog: a modal window without a close box whose only ways out are
// "&OK" (the default button, Enter; enabled only while the model's CanOK holds, with what is
// missing said in a line above the buttons) and "Cancel" (Escape); F1 opens the dialog's help
// page; F7 opens the focused text box in the window's larger editor (Shift+F7 the other one);
// the first activation puts the focus into the first box. The body scrolls where the screen is
// too small for it, so that the window fits the screen with OK and Cancel in view. The values
// live in the dialog's model (CItemDialogModel); the widgets only show and change them.
//
// How to add an item dialog:
//  Both halves go into the folder of the item's family under ui/dialogs (charts/, pages/, ...),
//  the model in the Qt-free library qv_ui_dialog_model, the form in qv_ui_dialogs (CMakeLists).
//  1. The logic: a class derived from CItemDialogModel (named as the dialog) that keeps the
//     dialog's own values in plain members, loads them in LoadItem (a value the item lacks as
//     the build reads it, see Stored) and appends every value in its fixed order in SaveItem
//     (OK writes what changed); override Missing, Caption and HelpPage. A dialog with page
//     properties answers HasPageProperties and calls PageProperties().Save in SaveItem at its
//     place; one with an item class answers HasItemClass. Test it in
//     tests/ui_dialog_model without a display (see CLinkDialogModelTest.cpp).
//  2. The widgets: a form (named as the dialog, e.g. frmUILink) derived from
//     CItemDialogFrame that owns its model, builds its widgets in the constructor and hands
//     its layout to SetBody; connect each widget with the Bind helpers (they write into the
//     model on user edits and re-check OK) and override ShowItem to put the model's values
//     into the widgets after SetItem (use Show* helpers: they do not count as user edits).
//     A page item's link rows come from AddLinkRows and AddPageRows (with BindPageRows and
//     ShowPageRows), its page parts from a CPagePartsBox.
//  3. Register the form for its item type in ItemDialogs.cpp (RegisterProgramDialogs), one
//     line: Register("Type", RunForm<frmYours>).
//  4. A QTest in tests/ui_dialogs: load an item, edit each widget, OK gives the expected XML,
//     Cancel leaves it alone; save a screenshot (tests/ui/Screenshot.h).
class CItemDialogFrame : public QDialog {
    Q_OBJECT

public:
    // Takes the item, loads the model and shows its values.
    void SetItem(XmlNode item);
    // Shows the dialog modally and answers how it was closed (1 OK, 2 Cancel).
    int16_t Run();
    int16_t ReturnCode() const { return m_model.ReturnCode(); }

    void accept() override;
    void reject() override;
    void setVisible(bool visible) override;

    QPushButton* OKButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    CItemDialogFrame(CItemDialogModel& model, const ItemDialogContext& context, QWidget* owner);

    // The dialog's widgets above the OK and Cancel buttons.
    void SetBody(QLayout* body);
    // Puts the model's values into the widgets (after SetItem).
    virtual void ShowItem() = 0;
    // The widget that gets the focus when the window is first activated.
    virtual QWidget* FirstFocus() const = 0;
    // Enables OK as the model says; the Bind helpers call it after every user edit.
    void UpdateOK();

    // Bindings: user edits write into the value and re-check OK.
    void BindText(QLineEdit* box, std::string& value);
    void BindText(QPlainTextEdit* box, std::string& value);
    // A page file name box: typed text keeps only what a file name may hold.
    void BindFileName(QLineEdit* box, std::string& value);
    void BindCheck(QCheckBox* box, bool& value);
    // A drop-down list whose chosen entry's text is the value.
    void BindCombo(QComboBox* combo, std::string& value);
    // A drop-down list that also takes typed text: its text is the value.
    void BindEditableCombo(QComboBox* combo, std::string& value);

    // Showing values without counting them as edits.
    static void ShowText(QLineEdit* box, const std::string& value);
    static void ShowText(QPlainTextEdit* box, const std::string& value);
    static void ShowCheck(QCheckBox* box, bool value);
    // Opens a page of the help folder (the window's own for F1, or one of a window it opens).
    void OpenHelpPage(const std::string& page);
    // A drop-down list with the object name that tests and help find it by.
    static QComboBox* NamedCombo(QWidget* parent, const char* name);
    // A check box, a text box and a box that takes digits only (at most maxLength of them
    // when above 0), each with its object name.
    static QCheckBox* NamedCheck(QWidget* parent, const QString& caption, const char* name);
    static QLineEdit* NamedBox(QWidget* parent, const char* name, const QString& tip);
    static QLineEdit* DigitsOnlyBox(QWidget* parent, const char* name, const QString& tip,
                                    int maxLength);
    // A disabled text box shows the button face.
    static void ShowBoxEnabled(QWidget* box, bool enabled);
    // A row of a grid: the caption in column 0 (its mnemonic focuses the field), the field in
    // column 1.
    static QLabel* AddGridRow(QGridLayout* grid, int row, const QString& caption, QWidget* field,
                              Qt::Alignment captionAlignment = {});
    // The first rows of a link frame: "&Enabled" ("chkEnabled") and "&Title:" ("txtTitle").
    struct LinkRows {
        QCheckBox* Enabled = nullptr;
        QLineEdit* Title = nullptr;
    };
    static LinkRows AddLinkRows(QFormLayout* form, QWidget* parent, const QString& titleTip);
    // "&Enabled" ("chkEnabled") across the form and the title box ("txtTitle") under its
    // caption, bound to the item's enabled state and title; ShowEnabledTitleRows shows them.
    LinkRows AddEnabledTitleRows(QFormLayout* form, QWidget* parent, const QString& titleCaption,
                                 const QString& titleTip = {});
    void ShowEnabledTitleRows(const LinkRows& rows) const;
    // The heading rows of a list item: "&Title:" ("txtProps0"), "&Enabled" ("chkEnabled") and
    // "&Show Title" ("chkShowTitle") side by side, and "&Page Section:" ("cmbPageSection").
    struct HeadingRows {
        QLineEdit* Title = nullptr;
        QCheckBox* Enabled = nullptr;
        QCheckBox* ShowTitle = nullptr;
        QComboBox* PageSection = nullptr;
    };
    static HeadingRows AddHeadingRows(QFormLayout* form, QWidget* parent);
    // Binds the heading rows to the item's title and enabled state, its show-title choice and
    // its page section; shows them.
    void BindHeadingRows(const HeadingRows& rows, bool& showTitle, CPageSectionChoice& section);
    void ShowHeadingRows(const HeadingRows& rows, bool showTitle,
                         const CPageSectionChoice& section);
    // The "Page Section" drop-down of a custom page's child item: its three entries, the
    // stored section chosen (none for a stored text that names no section).
    void BindPageSection(QComboBox* combo, CPageSectionChoice& section);
    static void ShowPageSection(QComboBox* combo, const CPageSectionChoice& section);
    // A width and a height in pixels: two rows of digits-only boxes that take at most
    // CPixelSize::Digits digits, each with its object name, caption and tool tip.
    struct SizeRows {
        QLineEdit* Width = nullptr;
        QLineEdit* Height = nullptr;
    };
    struct SizeBoxText {
        const char* Name;
        const char* Caption;
        const char* Tip;
    };
    struct SizeRowTexts {
        SizeBoxText Width;
        SizeBoxText Height;
    };
    // A gallery's box: "Box &Width:" ("txtBoxWidth") and "Box &Height:" ("txtBoxHeight").
    static const SizeRowTexts BoxSizeTexts;
    // A gallery's thumbnails: "Thumb W&idth:" ("txtThumbWidth") and "Thumb H&eight:"
    // ("txtThumbHeight").
    static const SizeRowTexts ThumbnailSizeTexts;
    static SizeRows AddSizeRows(QFormLayout* form, QWidget* parent, const SizeRowTexts& texts);
    void BindSizeRows(const SizeRows& rows, CPixelSize& size);
    static void ShowSizeRows(const SizeRows& rows, const CPixelSize& size);
    static void ShowSizeRowsEnabled(const SizeRows& rows, bool enabled);
    // A person flag filter: "&Flag:" ("cmbFlagLabels") with the include choice ("cmbInclude")
    // beside it, "&Values:" ("txtFlagValues") and the hint of the flag's values ("lblFlagValues").
    struct FlagFilterRows {
        QComboBox* Flag = nullptr;
        QComboBox* Include = nullptr;
        QLineEdit* Values = nullptr;
        QLabel* Hint = nullptr;
    };
    static FlagFilterRows AddFlagFilterRows(QFormLayout* form, QWidget* parent,
                                            const QString& valuesTip);
    // Flag values are kept trimmed and in upper case while typed.
    void BindFlagValues(QLineEdit* box, std::string& value);
    // Shows the filter's flag, include choice and values as the model offers them.
    template <class Model>
    static void ShowFlagFilter(const FlagFilterRows& rows, const Model& model,
                               const std::string& flagLabel, const std::string& flagValues) {
        ShowCombo(rows.Flag, model.FlagList(), flagLabel);
        ShowCombo(rows.Include, model.IncludeList(), model.IncludeIndex());
        ShowText(rows.Values, flagValues);
    }
    // The include choice and the values take input once a flag is chosen; the hint lists the
    // values the flag may have.
    static void ShowFlagChosen(const FlagFilterRows& rows, bool chosen, const std::string& hint);
    // An event type filter: "Event Filter:" ("cmbEventFilter"), "&Event Types:"
    // ("lstEventTypes", a list of check boxes) and the buttons "Check &All" ("cmdCheckTags0")
    // and "&Uncheck All" ("cmdCheckTags1") in a row below the list.
    struct EventTypeRows {
        QComboBox* EventFilter = nullptr;
        QListWidget* TagTypes = nullptr;
        QPushButton* CheckAll = nullptr;
        QPushButton* UncheckAll = nullptr;
        QHBoxLayout* Buttons = nullptr;
    };
    static EventTypeRows AddEventTypeRows(QFormLayout* form, QWidget* parent);
    // The types' list and its buttons take input only while the filter selects types.
    static void ShowEventTypesEnabled(const EventTypeRows& rows, bool enabled);
    // The rows of a page item's own page: "&Filename:" (fileNameObject), "&Menu:" ("cmbMenu")
    // and "&Button Image:" ("cmbImage").
    struct PageRows {
        QLineEdit* FileName = nullptr;
        QComboBox* Menu = nullptr;
        QComboBox* Image = nullptr;
    };
    static PageRows AddPageRows(QFormLayout* form, QWidget* parent, const char* fileNameObject,
                                const QString& fileNameTip);
    // Binds the page rows to the model's file name, menu and button image.
    void BindPageRows(const PageRows& rows);
    // Shows them, the menu and image lists as the model offers them.
    void ShowPageRows(const PageRows& rows);
    // Fills a list of check boxes, each ticked as isChecked says, without itemChanged.
    static void ShowCheckList(QListWidget* list, const std::vector<std::string>& entries,
                              const std::function<bool(const std::string&)>& isChecked);
    // Fills the list and selects the value's entry; a value the list does not offer is added
    // and selected (an empty one leaves no selection).
    static void ShowCombo(QComboBox* combo, const std::vector<std::string>& choices,
                          const std::string& value);
    static void ShowCombo(QComboBox* combo, const std::vector<std::string>& choices, int32_t index);
    // A list that takes typed text: its entries, and the value as its text.
    static void ShowEditableCombo(QComboBox* combo, const std::vector<std::string>& choices,
                                  const std::string& value);

    void showEvent(QShowEvent* event) override;
    // The macro types F7 passes for a text box of the dialog: those of the shown page part in
    // a page-parts box, "" (plain text) for any other box.
    virtual std::string MacroTypes(const QWidget* box) const;

private:
    void OpenHelp();
    // F7 and Shift+F7: the focused text box's text in a larger editor.
    void OpenEditor(bool alternate);

    CItemDialogModel& m_model;
    const ItemDialogContext& m_context;
    QBoxLayout* m_layout = nullptr;
    CDialogScrollArea* m_body = nullptr;
    QLabel* m_missing = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_activated = false;
};
