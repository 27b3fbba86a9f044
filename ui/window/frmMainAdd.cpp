// The main window's user-item commands: the Add menu, Find Items and the item commands it
// uses.
#include "ui/window/frmMain.h"

#include "ui/window/CHelpMenu.h"

#include "ui/dialogs/ItemDialogs.h"

#include "foundation/Preferences.h"
#include "sitedef/CQVDFile.h"
#include "ui/model/CQVAddMenu.h"
#include "ui/model/CQVItemTree.h"
#include "ui/model/CQVPropertyChange.h"
#include "ui/model/CQVUserItemCommands.h"
#include "ui/window/CItemTreeFrame.h"
#include "ui/window/frmItemFind.h"

#include <QAction>
#include <QMenu>

namespace {

// The key of the section that holds the user items. It is compared with m_currentSection, so it
// must match that section's key exactly.
constexpr const char* UserItemsSection = "User Items";

} // namespace

// Fills the Add menu from the CQVAddMenu entries. The chart submenu is made up front and so comes
// before the entries; the link and content-item submenus are made at their first entry, which
// fixes their position in the menu.
void frmMain::Add_Create() {
    QMenu* charts = m_mnuAdd->addMenu(CQVAddMenu::ChartCaption);
    charts->setObjectName("mnuAddChart");
    QMenu* links = nullptr;
    QMenu* contentItems = nullptr;
    for (const AddMenuEntry& entry : CQVAddMenu::Entries()) {
        QMenu* menu = m_mnuAdd;
        switch (entry.Menu) {
        case AddMenuEntry::Group::Chart:
            menu = charts;
            break;
        case AddMenuEntry::Group::Link:
            if (!links) {
                links = m_mnuAdd->addMenu(CQVAddMenu::LinkCaption);
                links->setObjectName("mnuAddLink");
            }
            menu = links;
            break;
        case AddMenuEntry::Group::ContentItem:
            if (!contentItems) {
                contentItems = m_mnuAdd->addMenu(CQVAddMenu::ContentItemCaption);
                contentItems->setObjectName("mnuAddSubPageItem");
            }
            menu = contentItems;
            break;
        case AddMenuEntry::Group::Top:
            // A rule parts the index and gallery entries from the custom page.
            if (std::string(entry.Control) == "mnuAddSubPage")
                m_mnuAdd->addSeparator();
            break;
        }
        // The request is built when the command is triggered, so it reads the document of that
        // moment. The handler keeps a reference to the entry, not a copy, so the entries must
        // outlive the menu.
        connect(
            AddCommand(menu, entry.Control, entry.Caption), &QAction::triggered, this,
            [this, &entry] { UserItems_Add(CQVAddMenu::Request(entry, m_program->Document())); });
    }
    // EditMenu_Connect ties this same action to Items_MenuCommand(8), so one trigger runs both
    // handlers in the order they were connected.
    connect(Command("mnuEditItemEdit(8)"), &QAction::triggered, this, &frmMain::Items_ShowFind);
}

// Builds the command object on first use and returns the same one afterwards. A factory or dialog
// runner that is set before that first call is kept; the defaults only fill empty ones.
CQVUserItemCommands& frmMain::ItemCommands() {
    if (!m_itemCommands) {
        CQVDFile& site = m_program->Document();
        if (!UserItems_New)
            UserItems_New = CQVUserItemCommands::EditingFactory(
                site, m_program->ProgramFolder().string(),
                [this](XmlNode item) { return Chart_ImportVCF(item); });
        if (!UserItems_ShowDialog)
            UserItems_ShowDialog = UserItems_Dialogs().Runner();
        // The lambdas go through the two members at each call instead of copying them, so
        // replacing a member later still takes effect.
        m_itemCommands = std::make_unique<CQVUserItemCommands>(
            site,
            [this](const std::string& t, const std::string& st) { return UserItems_New(t, st); },
            [this](IUserItem& object, XmlNode item) { return UserItems_ShowDialog(object, item); });
    }
    return *m_itemCommands;
}

void frmMain::UserItems_Add(const AddItemRequest& request) {
    // The section is the part of the list key before its first dot: "A.B.C" gives "A". A key
    // without a dot is taken whole, because substr accepts npos as its length.
    const std::string section = request.ListKey.substr(0, request.ListKey.find('.'));
    if (m_currentSection != section)
        Properties_ShowSection(section);
    // Showing the section should have brought up the tree of this list. If there is no tree, or it
    // shows another list, nothing is added.
    if (!m_itemTree || m_itemTree->ListKey() != request.ListKey)
        return;
    UserItems_AddAtSelection(request);
}

// Needs m_itemTree to be set, which UserItems_Add checks first. The selection decides the
// container and the neighbour; the item is added to the container and then moved behind that
// neighbour.
void frmMain::UserItems_AddAtSelection(const AddItemRequest& request) {
    CQVItemTree& tree = m_itemTree->Model();
    const CQVItemTree::InsertionPlace place =
        tree.Items_InsertionPlace(request.ListKey, m_itemTree->SelectedItem());
    // Without a container the add ends here, before ItemCommands is asked for anything.
    if (!place.Container)
        return;
    CQVUserItemCommands::Outcome outcome = ItemCommands().Add(request, place.Container);
    // The move's result replaces outcome.Stored, so what follows works with the node as it is
    // after the move.
    if (outcome.StoredOK())
        outcome.Stored = tree.Items_PlaceAfter(outcome.Stored, place.After);
    UserItems_Finish(outcome.StoredOK(), outcome.Error);
}

// Brings up the user-item section before it touches the tree, since the selection is made in what
// that section shows. An unknown id leaves the section open and selects nothing.
void frmMain::Item_Select(const std::string& itemId) {
    if (m_currentSection != UserItemsSection)
        Properties_ShowSection(UserItemsSection);
    if (XmlNode item = ItemCommands().Items_Find(CQVAddMenu::ListKey, itemId))
        ItemTree_Select(item);
}

void frmMain::Item_Edit(const std::string& itemId) {
    Item_Select(itemId);
    // The item of the id, not whatever the tree has selected: results of an earlier search
    // may name an item that has gone since, and that opens nothing.
    XmlNode item = ItemCommands().Items_Find(CQVAddMenu::ListKey, itemId);
    if (!item)
        return;
    const CQVUserItemCommands::Outcome outcome = ItemCommands().Edit(item);
    UserItems_Finish(outcome.StoredOK(), outcome.Error);
}

// The common end of add and edit. The error and the stored flag are handled independently: an
// outcome with neither only refreshes the command states, and one with both reports the error and
// still refreshes the tree.
void frmMain::UserItems_Finish(bool storedOK, const std::optional<QVError>& error) {
    if (error)
        Preferences::ReportError(m_messages, *error, "");
    if (storedOK) {
        if (m_change)
            m_change->SetNeedsMakeSite(true);
        ItemTree_Refresh();
    }
    Commands_Refresh();
}

std::string frmMain::Items_ProposeName() {
    return ItemCommands().Items_ProposeName();
}

void frmMain::Items_ShowFind() {
    if (!m_program->Document().IsLoaded())
        return;
    // The find window is made once and reused. Its callbacks pass ids, not nodes, so Item_Select
    // and Item_Edit look the item up afresh on each call.
    if (!m_find) {
        frmItemFind::Callbacks callbacks;
        callbacks.Select = [this](const std::string& id) { Item_Select(id); };
        callbacks.Edit = [this](const std::string& id) { Item_Edit(id); };
        callbacks.Message = [this](const std::string& text) {
            Preferences::ShowMessage(m_messages, text);
        };
        callbacks.HelpOpen = [this](const std::string& page) { m_helpMenu->Page(page); };
        m_find = new frmItemFind(*m_program, m_program->Document(), std::move(callbacks), this);
    }
    // show alone would leave a window that is already open behind the others, so it is also raised
    // and activated.
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
}

// Hides and clears the window but keeps the object, so the next Items_ShowFind reuses it with its
// callbacks. Does nothing if Find Items was never opened.
void frmMain::Items_ForgetFind() {
    if (!m_find)
        return;
    m_find->hide();
    m_find->Clear();
}
