/*
 * Applies the Edit menu's commands to the control that has the focus when the command runs. Copy
 * and Paste look first for the two trees, which have their own formats, and otherwise fall through
 * to OnTextBox, as Undo and Cut do directly. Restore instead finds the property behind the control
 * and puts its default back through the control. Commands that can change the clipboard or a value
 * end by sending the notice that brings the menu states up to date.
 */
#include "ui/window/CEditMenu.h"

#include "foundation/Preferences.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVProperty.h"
#include "ui/model/CQVItemTree.h"
#include "ui/model/CQVProgram.h"
#include "ui/model/CQVUserStylesParser.h"
#include "ui/window/CCommandNotice.h"
#include "ui/window/CItemTreeFrame.h"
#include "ui/window/CItemTreeView.h"
#include "ui/window/CPropertyPanel.h"
#include "ui/window/CSectionPanel.h"
#include "ui/window/CTextEditors.h"
#include "ui/window/CWindowUserItems.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

QClipboard* Clipboard() {
    return QGuiApplication::clipboard();
}

void Clipboard_Clear() {
    if (QClipboard* clipboard = Clipboard())
        clipboard->clear();
}

// A password box never gives its text away.
bool IsSecret(const QWidget* box) {
    // Each echo mode other than Normal counts as secret. Boxes that are not a QLineEdit give
    // false, so plain and rich text boxes can be cut and copied freely.
    const auto* line = qobject_cast<const QLineEdit*>(box);
    return line && line->echoMode() != QLineEdit::Normal;
}

// Runs edit on the focused text box: a line, a plain or rich text box, or the edit line of an
// editable combo box; nothing when the focus is on none of them.
template <typename Edit>
void OnTextBox(QWidget* focus, Edit edit) {
    // The edit is a generic lambda compiled once for each box type, so it may use only what the
    // three classes share, such as undo, cut, copy and paste. A combo box is handled through its
    // edit line, which also lets IsSecret check it.
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        edit(line);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        edit(plain);
    else if (auto* text = qobject_cast<QTextEdit*>(focus))
        edit(text);
    else if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->lineEdit())
        edit(combo->lineEdit());
}

bool IsUserStyleSection(const std::string& section) {
    // The marker may stand anywhere in the section key, not just at its start.
    return section.find("User-user-f") != std::string::npos;
}

// The item tree's entries and their keys, in the order of CQVItemTree::CommandCaptions.
constexpr int ItemCommandCount = 9;
// Keys belong to entries by position: 0 has Ctrl+A, 2 has Ctrl+D and 8 has Ctrl+F. An entry added
// or moved needs the captions, these keys and ItemCommandCount changed together.
constexpr const char* ItemCommandKeys[ItemCommandCount] = {"Ctrl+A", "", "Ctrl+D", "",      "",
                                                           "",       "", "",       "Ctrl+F"};

std::string ItemCommandName(int index) {
    // Index 2 gives "mnuEditItemEdit(2)".
    return "mnuEditItemEdit(" + std::to_string(index) + ")";
}

} // namespace

CEditMenu::CEditMenu(CQVProgram& program, IMessageSink& messages, CTextEditors& editors,
                     CSectionPanel& sections, CWindowUserItems& items,
                     CCommandNotice& commandsChanged,
                     std::function<void(const std::string&)> status)
    : m_program(program), m_messages(messages), m_editors(editors), m_sections(sections),
      m_items(items), m_commandsChanged(commandsChanged), m_status(std::move(status)) {}

void CEditMenu::Create(QMenu& menu, const MenuCommandAdder& add) {
    // Opening the menu brings every entry's state up to date.
    connect(&menu, &QMenu::aboutToShow, &m_commandsChanged, &CCommandNotice::Send);
    const auto entry = [&](const char* name, const char* caption, const char* key, auto command) {
        QAction* action = add(&menu, name, caption, QKeySequence(key));
        // Naming this object as the receiver ends the connection when it is destroyed, so an
        // action that lives longer cannot call into it.
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    entry("mnuEditUndo", "&Undo", "Ctrl+Z", [this] { Undo(); });
    menu.addSeparator();
    entry("mnuEditCut", "Cu&t", "Ctrl+X", [this] { Cut(); });
    entry("mnuEditCopy", "&Copy", "Ctrl+C", [this] { Copy(); });
    entry("mnuEditPaste", "&Paste", "Ctrl+V", [this] { Paste(); });
    menu.addSeparator();
    entry("mnuEditRestore", "&Restore Default Value", "Ctrl+R", [this] { Restore(); });
    menu.addSeparator();
    entry("mnuEditMemo", "&Open Editor...", "F7", [this] {
        m_editors.OpenEditor(false);
    })->setToolTip("Opens editor window");
    entry("mnuEditMemoShift", "Open Alter&nate Editor...", "Shift+F7",
          [this] { m_editors.OpenEditor(true); });
    menu.addSeparator();
    // Each handler captures its own copy of index, as the loop variable is gone by the time the
    // entry is chosen. The name is a temporary string whose pointer is good only during the call.
    for (int index = 0; index < ItemCommandCount; ++index)
        entry(ItemCommandName(index).c_str(), CQVItemTree::CommandCaptions[index],
              ItemCommandKeys[index], [this, index] { ItemCommand(index); });
}

void CEditMenu::Undo() {
    OnTextBox(QApplication::focusWidget(), [](auto* box) { box->undo(); });
}

void CEditMenu::Cut() {
    // Cleared before the cut, so that a password box or a box without a selection leaves the
    // clipboard empty and a later paste cannot bring back older text.
    Clipboard_Clear();
    OnTextBox(QApplication::focusWidget(), [](auto* box) {
        if (!IsSecret(box))
            box->cut();
    });
    m_commandsChanged.Send();
}

void CEditMenu::Copy() {
    QWidget* focus = QApplication::focusWidget();
    // The status text is cleared before the copying starts, so that the text SectionTree_Copy may
    // show afterwards stays visible.
    m_status("");
    Clipboard_Clear();
    CItemTreeFrame* itemTree = m_items.Tree();
    if (auto* combo = qobject_cast<QComboBox*>(focus); combo && !combo->lineEdit()) {
        // A drop-down list has no selection of its own: its whole text is copied.
        if (QClipboard* clipboard = Clipboard())
            clipboard->setText(combo->currentText());
    } else if (focus == m_sections.SectionTree()) {
        SectionTree_Copy();
    } else if (itemTree && focus == itemTree->Tree()) {
        itemTree->Items_Copy();
    } else {
        OnTextBox(focus, [](auto* box) {
            if (!IsSecret(box))
                box->copy();
        });
    }
    m_commandsChanged.Send();
}

void CEditMenu::SectionTree_Copy() {
    QTreeWidgetItem* node = m_sections.SectionTree()->currentItem();
    // The node's path is the text for an ordinary section; for a user style section the styles
    // replace it below. With parent "A" and node "B" the status then reads "Copied styles in A.B".
    std::string copied = CSectionPanel::Sections_NodePath(node);
    const std::string section = CSectionPanel::Sections_NodeKey(node);
    if (IsUserStyleSection(section)) {
        copied = CQVUserStylesParser(m_program.Document()).Copy(section);
        if (!copied.empty())
            m_status(
                "Copied styles in " +
                (node->parent() ? node->parent()->text(0).toStdString() + "." : std::string()) +
                node->text(0).toStdString());
    }
    // A user style section that yields no styles puts nothing here, and since Copy has already
    // cleared the clipboard, it stays empty.
    if (QClipboard* clipboard = Clipboard(); clipboard && !copied.empty())
        clipboard->setText(QString::fromStdString(copied));
}

void CEditMenu::Paste() {
    // The trees are compared by pointer with the focused widget, so the section tree takes a paste
    // only while it has the focus itself.
    QWidget* focus = QApplication::focusWidget();
    CItemTreeFrame* itemTree = m_items.Tree();
    if (itemTree && focus == itemTree->Tree())
        itemTree->Items_Paste();
    else if (focus == m_sections.SectionTree())
        UserStyles_Paste();
    else
        OnTextBox(focus, [](auto* box) { box->paste(); });
    m_commandsChanged.Send();
}

int CEditMenu::UserStyles_Paste() {
    const std::string section =
        CSectionPanel::Sections_NodeKey(m_sections.SectionTree()->currentItem());
    // Text pasted on any other section is ignored, and the count is 0.
    if (!IsUserStyleSection(section))
        return 0;
    const QClipboard* clipboard = Clipboard();
    const std::string text = clipboard ? clipboard->text().toStdString() : std::string();
    // The parser gets the text and a callback. Values it pastes go through the section panel's
    // Property_Change, the panel's own way of changing a property, instead of being written to the
    // document here.
    const CQVUserStylesParser::PasteResult result =
        CQVUserStylesParser(m_program.Document())
            .Paste(section, text, [this](const std::string& name, const std::string& value) {
                m_sections.Property_Change(name, value);
            });
    // The message and the count are independent: a paste may change values and still have
    // something to report.
    if (!result.Message.empty())
        Preferences::ShowMessage(m_messages, result.Message);
    // The panel shows the new values.
    if (result.Pasted > 0)
        m_sections.Properties_ShowSection(m_sections.CurrentSection());
    return result.Pasted;
}

void CEditMenu::Restore() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    // The control carries its property's name as a dynamic Qt property. A control without one
    // gives an empty tag, and Restore leaves it untouched.
    const std::string tag = focus->property(CPropertyPanel::TagProperty).toString().toStdString();
    if (tag.empty())
        return;
    CQVProperty property(m_program.Document().Documents());
    // A name that does not load as a property has no default to restore.
    if (!property.LoadByName(tag))
        return;
    const QString value = QString::fromStdString(property.DefaultValue);
    // The control's own change handler stores the value.
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        line->setText(value);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        plain->setPlainText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(focus)) {
        // An editable box takes the default as text. A fixed list has to find it among its
        // entries, ignoring case; when it is not there, findText gives -1 and the list ends up
        // with no selection.
        if (combo->isEditable())
            combo->setEditText(value);
        else
            combo->setCurrentIndex(combo->findText(value, Qt::MatchFixedString));
    } else if (auto* check = qobject_cast<QCheckBox*>(focus)) {
        // Only the exact text "1" ticks the box; another default, such as "0", unticks it.
        check->setChecked(property.DefaultValue == "1");
    }
    m_commandsChanged.Send();
}

void CEditMenu::ItemCommand(int index) {
    // Without an item tree on the panel the command does nothing, but the notice still goes out.
    if (CItemTreeFrame* itemTree = m_items.Tree())
        itemTree->Items_MenuCommand(index);
    m_commandsChanged.Send();
}
