#pragma once

#include "ui/window/MenuCommandAdder.h"

#include <QObject>

class CQVProgram;
class CTextEditors;
class IMessageSink;
class QMenu;
class frmMain;

// The main window's Edit menu: undo, cut, copy, paste and restore default value on the control
// that has the focus, the copy and paste of user styles on the section tree, the editors of
// the focused text box, and the item commands of the user-item tree the panel shows.
class CEditMenu : public QObject {
    Q_OBJECT

public:
    CEditMenu(frmMain& window, CQVProgram& program, IMessageSink& messages, CTextEditors& editors);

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

    frmMain& m_window;
    CQVProgram& m_program;
    IMessageSink& m_messages;
    CTextEditors& m_editors;
};
