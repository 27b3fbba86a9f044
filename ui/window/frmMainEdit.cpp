// The Edit menu: undo, cut, copy, paste, restore default value and the editors on the control
// that has the focus, and the item commands of the user-item tree.
#include "ui/window/frmMain.h"

#include "foundation/Preferences.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVProperty.h"
#include "ui/model/CQVItemTree.h"
#include "ui/model/CQVUserStylesParser.h"
#include "ui/window/CItemTreeFrame.h"
#include "ui/window/CItemTreeView.h"
#include "ui/window/CPropertyPanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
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
    // Qt may have no clipboard to give, so the pointer is tested before use here and in the
    // methods below.
    if (QClipboard* clipboard = Clipboard())
        clipboard->clear();
}

// A password box never gives its text away.
bool IsSecret(const QLineEdit* box) {
    // Every echo mode but Normal counts as secret, including the one that shows the text only
    // while it is being typed.
    return box->echoMode() != QLineEdit::Normal;
}

// The section a node of the section tree stands for.
std::string SectionOf(const QTreeWidgetItem* node) {
    // No node gives an empty section, which IsUserStyleSection answers with false, so callers may
    // pass the current item untested.
    return node ? node->data(0, Qt::UserRole).toString().toStdString() : std::string();
}

bool IsUserStyleSection(const std::string& section) {
    // The marker may stand anywhere in the key, and case matters: "X.User-user-f2" matches,
    // "X.user-user-f2" does not.
    return section.find("User-user-f") != std::string::npos;
}

} // namespace

// Looks the commands up by name, so they must have been added before this runs.
void frmMain::EditMenu_Connect() {
    // Opening the menu brings every entry's state up to date.
    connect(m_mnuEdit, &QMenu::aboutToShow, this, [this] { Commands_Refresh(); });
    connect(Command("mnuEditUndo"), &QAction::triggered, this, [this] { Edit_Undo(); });
    connect(Command("mnuEditCut"), &QAction::triggered, this, [this] { Edit_Cut(); });
    connect(Command("mnuEditCopy"), &QAction::triggered, this, [this] { Edit_Copy(); });
    connect(Command("mnuEditPaste"), &QAction::triggered, this, [this] { Edit_Paste(); });
    connect(Command("mnuEditRestore"), &QAction::triggered, this, [this] { Edit_Restore(); });
    // Joins "mnuEditItemEdit(0)" to "mnuEditItemEdit(8)" to one handler. The index is captured by
    // value because the loop variable is gone by the time a command is triggered.
    for (int index = 0; index < 9; ++index)
        connect(Command("mnuEditItemEdit(" + std::to_string(index) + ")"), &QAction::triggered,
                this, [this, index] { Items_MenuCommand(index); });
}

// Tries the editor types in turn. QTextEdit and QPlainTextEdit are unrelated classes in Qt, so
// each needs its own cast. An editable combo box holds the focus on behalf of its line edit, hence
// the last case. With no focus every cast gives null and nothing happens.
void frmMain::Edit_Undo() {
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        line->undo();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        plain->undo();
    else if (auto* text = qobject_cast<QTextEdit*>(focus))
        text->undo();
    else if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->lineEdit())
        combo->lineEdit()->undo();
}

void frmMain::Edit_Cut() {
    QWidget* focus = QApplication::focusWidget();
    // Cleared before the cut, since clearing afterwards would wipe the text just cut. With nothing
    // selected, or in a password box, the clipboard therefore ends up empty.
    Clipboard_Clear();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        if (!IsSecret(line))
            line->cut();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        plain->cut();
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        text->cut();
    } else if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->lineEdit()) {
        combo->lineEdit()->cut();
    }
    Commands_Refresh();
}

// Copies according to the focused control: selected text from editors, the node path or the styles
// from the section tree, and the items from the item tree. The status text and the clipboard are
// emptied first, so nothing of an earlier copy remains when this one yields nothing.
void frmMain::Edit_Copy() {
    QWidget* focus = QApplication::focusWidget();
    Status_Show("", false);
    Clipboard_Clear();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        if (!IsSecret(line))
            line->copy();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        plain->copy();
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        text->copy();
    } else if (auto* combo = qobject_cast<QComboBox*>(focus)) {
        // A drop-down list has no selection of its own: its whole text is copied.
        if (combo->lineEdit())
            combo->lineEdit()->copy();
        else if (QClipboard* clipboard = Clipboard())
            clipboard->setText(combo->currentText());
    } else if (focus == m_tv) {
        QTreeWidgetItem* node = m_tv->currentItem();
        // The node's path is the default text; in a user-style section the parser's text replaces
        // it.
        std::string copied = Sections_NodePath(node);
        const std::string section = SectionOf(node);
        // The path is not used as a fallback here: if the parser returns nothing, the clipboard
        // stays cleared and no status is shown. The status names the parent and the node, so node
        // "Body" under "Fonts" gives "Copied styles in Fonts.Body"; a top-level node gives its own
        // name alone.
        if (IsUserStyleSection(section)) {
            copied = CQVUserStylesParser(m_program->Document()).Copy(section);
            if (!copied.empty())
                Status_Show("Copied styles in " +
                                (node->parent() ? node->parent()->text(0).toStdString() + "."
                                                : std::string()) +
                                node->text(0).toStdString(),
                            false);
        }
        if (QClipboard* clipboard = Clipboard(); clipboard && !copied.empty())
            clipboard->setText(QString::fromStdString(copied));
    } else if (m_itemTree && focus == m_itemTree->Tree()) {
        // The item tree does its own copying, after the clipboard has already been cleared above.
        m_itemTree->Items_Copy();
    }
    Commands_Refresh();
}

// Editors paste through Qt, the item tree through its own method, and the section tree through
// UserStyles_Paste, which acts only on user-style sections. A drop-down list without a line edit
// takes no paste.
void frmMain::Edit_Paste() {
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        line->paste();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        plain->paste();
    else if (auto* text = qobject_cast<QTextEdit*>(focus))
        text->paste();
    else if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->lineEdit())
        combo->lineEdit()->paste();
    else if (m_itemTree && focus == m_itemTree->Tree())
        m_itemTree->Items_Paste();
    else if (focus == m_tv)
        UserStyles_Paste();
    Commands_Refresh();
}

// Pastes copied styles into the section selected in the tree and returns how many values were
// pasted, 0 when the node is not a user-style section.
int frmMain::UserStyles_Paste() {
    const std::string section = SectionOf(m_tv->currentItem());
    if (!IsUserStyleSection(section))
        return 0;
    const QClipboard* clipboard = Clipboard();
    const std::string text = clipboard ? clipboard->text().toStdString() : std::string();
    // The parser gets a callback that sends a name and its value to Property_Change, so the window
    // makes the change and the parser need not know it.
    const CQVUserStylesParser::PasteResult result =
        CQVUserStylesParser(m_program->Document())
            .Paste(section, text, [this](const std::string& name, const std::string& value) {
                Property_Change(name, value);
            });
    // The message and the count are judged separately, so a paste can show a message and still
    // redraw the panel.
    if (!result.Message.empty())
        Preferences::ShowMessage(m_messages, result.Message);
    // The panel shows the new values.
    if (result.Pasted > 0)
        Properties_ShowSection(m_currentSection);
    return result.Pasted;
}

void frmMain::Edit_Restore() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    // The tag is a dynamic property of the control that names the site property it edits. A
    // control without one gives an empty string and is left alone, as is a tag that LoadByName
    // does not find.
    const std::string tag = focus->property(CPropertyPanel::TagProperty).toString().toStdString();
    if (tag.empty())
        return;
    CQVProperty property(m_program->Document().Documents());
    if (!property.LoadByName(tag))
        return;
    const QString value = QString::fromStdString(property.DefaultValue);
    // The control's own change handler stores the value.
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        line->setText(value);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        plain->setPlainText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(focus)) {
        // An editable box takes any text. A fixed list needs an entry that matches, ignoring case,
        // so the default "left" picks "Left"; with no match findText gives -1, which leaves no
        // entry selected.
        if (combo->isEditable())
            combo->setEditText(value);
        else
            combo->setCurrentIndex(combo->findText(value, Qt::MatchFixedString));
    } else if (auto* check = qobject_cast<QCheckBox*>(focus)) {
        // Only the exact text "1" checks the box; "0", "true" and an empty default all uncheck it.
        check->setChecked(property.DefaultValue == "1");
    }
    Commands_Refresh();
}

// The index is the number in the command's name and is passed on unchanged. Without an item tree
// only the command states are refreshed.
void frmMain::Items_MenuCommand(int index) {
    if (m_itemTree)
        m_itemTree->Items_MenuCommand(index);
    Commands_Refresh();
}
