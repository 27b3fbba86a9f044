#pragma once

#include "ui/window/MenuCommandAdder.h"

#include <QObject>

class CQVProgram;
class CWindowUserItems;
class QMenu;

// The main window's Add menu: an entry for every kind of user item, grouped into the chart,
// link and content item sub-menus; each adds its item to its list through the window's user
// items.
class CAddMenu : public QObject {
    Q_OBJECT

public:
    CAddMenu(CQVProgram& program, CWindowUserItems& items);

    void Create(QMenu& menu, const MenuCommandAdder& add);

private:
    CQVProgram& m_program;
    CWindowUserItems& m_items;
};
