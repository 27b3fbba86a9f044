/*
 * Fills the Add menu from a list of entries, placing each in the menu itself or in one of three
 * sub-menus. Choosing an entry builds a request from that entry and the current document and hands
 * it to the window's user items.
 */
#include "ui/window/CAddMenu.h"

#include "ui/model/CQVAddMenu.h"
#include "ui/model/CQVProgram.h"
#include "ui/window/CWindowUserItems.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <string>

CAddMenu::CAddMenu(CQVProgram& program, CWindowUserItems& items)
    : m_program(program), m_items(items) {}

void CAddMenu::Create(QMenu& menu, const MenuCommandAdder& add) {
    // Made before the loop, so it stands first whatever the order of the entries.
    QMenu* charts = menu.addMenu(CQVAddMenu::ChartCaption);
    charts->setObjectName("mnuAddChart");
    QMenu* links = nullptr;
    QMenu* contentItems = nullptr;
    // These submenus stand where their first entry comes.
    auto subMenu = [&menu](QMenu*& sub, const char* caption, const char* name) {
        // The pointer is taken by reference, so the sub-menu made for the first entry is found
        // again for later ones.
        if (!sub) {
            sub = menu.addMenu(caption);
            sub->setObjectName(name);
        }
        return sub;
    };
    for (const AddMenuEntry& entry : CQVAddMenu::Entries()) {
        QMenu* into = &menu;
        switch (entry.Menu) {
        case AddMenuEntry::Group::Chart:
            into = charts;
            break;
        case AddMenuEntry::Group::Link:
            into = subMenu(links, CQVAddMenu::LinkCaption, "mnuAddLink");
            break;
        case AddMenuEntry::Group::ContentItem:
            into = subMenu(contentItems, CQVAddMenu::ContentItemCaption, "mnuAddSubPageItem");
            break;
        case AddMenuEntry::Group::Top:
            // A rule parts the index and gallery entries from the custom page.
            if (std::string(entry.Control) == "mnuAddSubPage")
                menu.addSeparator();
            break;
        }
        // The entry is captured by reference, so the list must outlive the actions. The document
        // is asked for at the click, not while the menu is built.
        connect(add(into, entry.Control, entry.Caption, {}), &QAction::triggered, this,
                [this, &entry] { m_items.Add(CQVAddMenu::Request(entry, m_program.Document())); });
    }
}
