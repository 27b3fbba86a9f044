#pragma once

#include "ui/window/MenuCommandAdder.h"

#include <QObject>

#include <functional>
#include <string>

class CCommandNotice;
class CQVProgram;
class CSectionPanel;
class CTextEditors;
class CWindowUserItems;
class IMessageSink;
class QMenu;

// The main window's Edit menu: undo, cut, copy, paste and restore default value on the control
// that has the focus, the copy and paste of user styles on the section tree, the editors of
// the focused text box, and the item commands of the user-item tree the panel shows.
class CEditMenu : public QObject {
    Q_OBJECT

public:
    // It works on the focused box, the section tree of sections and the item tree of items;
    // status shows a text in the window's status line.
    CEditMenu(CQVProgram& program, IMessageSink& messages, CTextEditors& editors,
              CSectionPanel& sections, CWindowUserItems& items, CCommandNotice& commandsChanged,
              std::function<void(const std::string&)> status);

    // Fills the menu with its entries and connects them.
    void Create(QMenu& menu, const MenuCommandAdder& add);

    void Undo();
    void Cut();
    void Copy();
    void Paste();
    void Restore();
    // The item tree's command of that index (add, edit, ... find).
    void ItemCommand(int index);
    // Pastes the clipboard's user styles into the selected user style section; the number of
    // pairs pasted.
    int UserStyles_Paste();

private:
    // The section tree's node as a copied text: its path, or a user style section's styles.
    void SectionTree_Copy();

    CQVProgram& m_program;
    IMessageSink& m_messages;
    CTextEditors& m_editors;
    CSectionPanel& m_sections;
    CWindowUserItems& m_items;
    CCommandNotice& m_commandsChanged;
    std::function<void(const std::string&)> m_status;
};
