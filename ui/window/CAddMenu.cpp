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
    QMenu* charts = menu.addMenu(CQVAddMenu::ChartCaption);
    charts->setObjectName("mnuAddChart");
    QMenu* links = nullptr;
    QMenu* contentItems = nullptr;
    for (const AddMenuEntry& entry : CQVAddMenu::Entries()) {
        QMenu* into = &menu;
        switch (entry.Menu) {
        case AddMenuEntry::Group::Chart:
            into = charts;
            break;
        case AddMenuEntry::Group::Link:
            if (!links) {
                links = menu.addMenu(CQVAddMenu::LinkCaption);
                links->setObjectName("mnuAddLink");
            }
            into = links;
            break;
        case AddMenuEntry::Group::ContentItem:
            if (!contentItems) {
                contentItems = menu.addMenu(CQVAddMenu::ContentItemCaption);
                contentItems->setObjectName("mnuAddSubPageItem");
            }
            into = contentItems;
            break;
        case AddMenuEntry::Group::Top:
            // A rule parts the index and gallery entries from the custom page.
            if (std::string(entry.Control) == "mnuAddSubPage")
                menu.addSeparator();
            break;
        }
        connect(add(into, entry.Control, entry.Caption, {}), &QAction::triggered, this,
                [this, &entry] { m_items.Add(CQVAddMenu::Request(entry, m_program.Document())); });
    }
}
