/*
 * Decides which commands of the main window can be used. Refresh collects a WindowState through
 * State and FocusedControl_Fill, lets CommandState judge it, and writes the outcome to the actions
 * through Apply and ItemCommands_Apply. An empty optional in that outcome means that the actions
 * concerned keep their state or are decided elsewhere. EnableAll works apart from this path: it
 * switches whole menus, the toolbar and the section controls and leaves the entries' own states to
 * Refresh.
 */
#include "ui/window/CWindowCommandStates.h"

#include "sitedef/CQVDFile.h"
#include "ui/model/CQVItemTree.h"
#include "ui/window/CColorFields.h"
#include "ui/window/CItemTreeFrame.h"
#include "ui/window/CItemTreeView.h"
#include "ui/window/CSectionPanel.h"
#include "ui/window/CWindowUserItems.h"
#include "ui/window/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include <string>
#include <utility>

// Only pointers and references are kept, so the menus and the toolbar must outlive this object.
CWindowCommandStates::CWindowCommandStates(frmMain& window, std::initializer_list<QMenu*> menus,
                                           QMenu& addMenu, QToolBar& toolbar)
    : m_window(window), m_menus(menus), m_addMenu(addMenu), m_toolbar(toolbar) {}

void CWindowCommandStates::Refresh() {
    // Every change of the file ends in a refresh, so the unsaved mark follows it here.
    const CQVDFile& site = m_window.Program().Document();
    // Stands before the try block, so a failing state read below does not hold the mark back. With
    // no file loaded the mark is off, whatever Changed returns.
    m_window.setWindowModified(site.IsLoaded() && site.Changed());
    // A failing state read ends the refresh; the commands keep their states.
    try {
        if (std::optional<CommandStates> commands = CommandState(State()))
            Apply(*commands);
    } catch (const std::exception&) {
    }
}

WindowState CWindowCommandStates::State() const {
    // The program's state is the base into which the section panel, the clipboard and the focused
    // control then write, so it has to come first.
    WindowState state = m_window.Program().State();
    m_window.Sections().State_Fill(state);
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // Only text counts: with a picture on the clipboard, text() is empty and the flag is false.
    state.ClipboardHasText = clipboard && !clipboard->text().isEmpty();
    FocusedControl_Fill(state);
    return state;
}

void CWindowCommandStates::FocusedControl_Fill(WindowState& state) const {
    QWidget* focus = QApplication::focusWidget();
    // With the focus nowhere or in another window only Active is set. The item tree fields are
    // then left as State had them, even when a tree is shown.
    if (!focus || !m_window.isAncestorOf(focus)) {
        state.Active = ActiveControl::None;
        return;
    }
    state.ActiveToolTip = focus->toolTip().toStdString();
    CItemTreeFrame* itemTree = m_window.UserItems().Tree();
    // Filled whenever a tree is shown, whichever control of the window has the focus.
    if (itemTree) {
        const ItemCommandStates items = itemTree->CommandStates();
        state.ItemTreeVisible = true;
        state.ItemSelected = static_cast<bool>(itemTree->SelectedItem());
        state.ItemEditable = items[CQVItemTree::Edit];
    }
    // QLineEdit, QTextEdit and QPlainTextEdit share no text interface, so each needs a branch of
    // its own. The two trees are compared by pointer, because another tree widget must count as
    // Other.
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        state.Active = ActiveControl::TextBox;
        state.ActiveLocked = line->isReadOnly();
        state.ActiveHasSelection = line->hasSelectedText();
        state.ActiveSecret = line->echoMode() != QLineEdit::Normal;
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        state.Active = ActiveControl::TextBox;
        state.ActiveLocked = text->isReadOnly();
        state.ActiveHasSelection = text->textCursor().hasSelection();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        state.Active = ActiveControl::TextBox;
        state.ActiveLocked = plain->isReadOnly();
        state.ActiveHasSelection = plain->textCursor().hasSelection();
    } else if (qobject_cast<QComboBox*>(focus)) {
        state.Active = ActiveControl::ComboBox;
    } else if (qobject_cast<QCheckBox*>(focus)) {
        state.Active = ActiveControl::CheckBox;
    } else if (focus == m_window.Sections().SectionTree()) {
        state.Active = ActiveControl::SectionTree;
    } else if (itemTree && focus == itemTree->Tree()) {
        state.Active = ActiveControl::ItemTree;
    } else {
        state.Active = ActiveControl::Other;
    }
}

void CWindowCommandStates::Apply(const CommandStates& commands) {
    // Pairs the name of an entry with its decision. A new command needs a line here, or Refresh
    // will not change its state. Both editor entries follow the one OpenEditor decision.
    const std::pair<const char*, bool> states[] = {
        {"mnuFileClose", commands.Close},
        {"mnuFileSave", commands.Save},
        {"mnuFileSaveAs", commands.SaveAs},
        {"mnuFilePrint", commands.Print},
        {"mnuFileMakeSite", commands.MakeSite},
        {"mnuFileMakeStyles", commands.MakeStyles},
        {"mnuFileBrowseSite", commands.BrowseSite},
        {"mnuFileOptimize", commands.RemoveUnused},
        {"mnuLogMakeSite", commands.LogMakeSite},
        {"mnuLogUpload", commands.LogPublish},
        {"mnuOutputFolder", commands.OutputFolder},
        {"mnuInputFolder", commands.InputFolder},
        {"mnuThemeFolder", commands.ThemeFolder},
        {"mnuUserDataFolderExplore", commands.UserDataFolderExplore},
        {"mnuSearchByName", commands.SearchByName},
        {"mnuUserData", commands.SetUserDataFolder},
        {"mnuPublishToPmw", commands.Publish},
        {"mnuEditUndo", commands.Undo},
        {"mnuEditCut", commands.Cut},
        {"mnuEditCopy", commands.Copy},
        {"mnuEditPaste", commands.Paste},
        {"mnuEditRestore", commands.Restore},
        {"mnuEditMemo", commands.OpenEditor},
        {"mnuEditMemoShift", commands.OpenEditor},
    };
    // The result of Command is used at once, so each name in the table must belong to an entry
    // that already exists.
    for (const auto& [name, enabled] : states)
        m_window.Command(name)->setEnabled(enabled);
    QAction* publish = m_window.Command("mnuPublishToPmw");
    const QString hint = QString::fromStdString(commands.PublishHint);
    publish->setStatusTip(hint);
    publish->setToolTip(hint); // "" gives back the entry's own text
    // True enables the menu, false disables it, and an empty optional leaves it as it is.
    if (commands.Add)
        m_addMenu.menuAction()->setEnabled(*commands.Add);
    m_window.ColorFields().Sample_SetVisible(commands.ColorSample);
    ItemCommands_Apply(commands);
}

void CWindowCommandStates::ItemCommands_Apply(const CommandStates& commands) {
    const auto itemCommand = [this](int index) {
        return m_window.Command("mnuEditItemEdit(" + std::to_string(index) + ")");
    };
    // Entries 0 to 7 share a single decision, while entry 8 has its own in FindItem. Either
    // optional may be empty on its own.
    if (commands.ItemCommands)
        for (int index = 0; index < 8; ++index)
            itemCommand(index)->setEnabled(*commands.ItemCommands);
    if (commands.FindItem)
        itemCommand(8)->setEnabled(*commands.FindItem);
    // The shown item tree sets the item entries itself, from its selected node.
    CItemTreeFrame* itemTree = m_window.UserItems().Tree();
    // Reached with a tree only when ItemCommands gave no decision. The loop then covers 0 to 8, so
    // for entry 8 the tree's state replaces what FindItem set just above.
    if (!commands.ItemCommands && itemTree) {
        const ItemCommandStates items = itemTree->CommandStates();
        itemTree->Items_SetCommandState(items);
        for (int index = 0; index < 9; ++index)
            itemCommand(index)->setEnabled(items[index]);
    }
}

void CWindowCommandStates::EnableAll(bool enabled) {
    m_window.Sections().Controls_Enable(enabled);
    m_toolbar.setEnabled(enabled);
    // Disabling a menu's own action blocks the way into the menu but does not alter the entries
    // inside, so their last states are back when it is enabled again.
    for (QMenu* menu : m_menus)
        menu->menuAction()->setEnabled(enabled);
    // The next refresh decides the Add menu again.
    if (!enabled)
        m_addMenu.menuAction()->setEnabled(false);
}
