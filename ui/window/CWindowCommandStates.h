#pragma once

#include "ui/model/CommandState.h"

#include <initializer_list>
#include <vector>

class QMenu;
class QToolBar;
class frmMain;

// The enabled states of the main window's commands: reads the window (the program, the
// section panel, the item tree, the focused control, the clipboard) into a WindowState, lets
// CommandState decide, and sets the menu entries, the toolbar and the colour sample from the
// result. A build switches everything off and on again through EnableAll.
class CWindowCommandStates {
public:
    // menus: the menus a build disables and enables again; addMenu: the Add menu, which the
    // next refresh decides after a build.
    CWindowCommandStates(frmMain& window, std::initializer_list<QMenu*> menus, QMenu& addMenu,
                         QToolBar& toolbar);

    void Refresh();
    void EnableAll(bool enabled);

private:
    WindowState State() const;
    void FocusedControl_Fill(WindowState& state) const;
    void Apply(const CommandStates& commands);
    void ItemCommands_Apply(const CommandStates& commands);

    frmMain& m_window;
    std::vector<QMenu*> m_menus;
    QMenu& m_addMenu;
    QToolBar& m_toolbar;
};
