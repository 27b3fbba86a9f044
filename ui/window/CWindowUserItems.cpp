/*
 * Carries out the item commands of the main window: add, edit, select and find. Tree_Make builds
 * the tree of a list and keeps it in m_tree, and every command works on that tree or on the open
 * document. A command first shows the section of its list, which may bring another tree, so m_tree
 * and its list key are tested after that step. Adds and edits run through the one object that
 * Commands makes on first use, and end in Finish, which reports the error, marks the site for
 * making and refills the tree.
 */
#include "ui/window/CWindowUserItems.h"

#include "foundation/Preferences.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/XmlDoc.h"
#include "ui/dialogs/ItemDialogs.h"
#include "ui/dialogs/frmUserItemType.h"
#include "ui/model/CQVAddMenu.h"
#include "ui/model/CQVItemTree.h"
#include "ui/model/CQVProgram.h"
#include "ui/model/CQVPropertyChange.h"
#include "ui/model/CQVUserItemCommands.h"
#include "ui/model/PropertyRow.h"
#include "ui/window/CCommandNotice.h"
#include "ui/window/CHelpMenu.h"
#include "ui/window/CItemTreeFrame.h"
#include "ui/window/CItemTreeView.h"
#include "ui/window/CSectionPanel.h"
#include "ui/window/CWindowItemDialogs.h"
#include "ui/window/frmItemFind.h"
#include "ui/window/frmMain.h"

#include <exception>

namespace {

constexpr const char* UserItemsSection = "User Items";

// The list key ("Section.Property") of the item list that holds an item; "" when none does.
std::string ListKeyOf(XmlNode item) {
    // Items can be nested in other items, so the climb goes on until the first element that is not
    // an item.
    XmlNode node = item;
    while (node && XmlDoc::Name(node) == "item")
        node = XmlDoc::Parent(node);
    XmlNode section = XmlDoc::Parent(node);
    // Only a "p" directly inside an "s" counts as a list. An "s" named "Icons" holding a "p" named
    // "Icon Flags" gives "Icons.Icon Flags".
    if (XmlDoc::Name(node) != "p" || XmlDoc::Name(section) != "s")
        return {};
    return XmlDoc::ChildText(section, "n") + "." + XmlDoc::ChildText(node, "n");
}

// The part before the first dot: "Icons.Icon Flags" gives "Icons". A key without a dot comes back
// whole, since substr then runs to the end.
std::string SectionOf(const std::string& listKey) {
    return listKey.substr(0, listKey.find('.'));
}

} // namespace

CWindowUserItems::CWindowUserItems(frmMain& window, CQVProgram& program, IMessageSink& messages,
                                   CWindowItemDialogs& dialogs)
    : m_window(window), m_program(program), m_messages(messages), m_dialogs(dialogs) {}

// Must run while the main window still has its children, as m_find is a plain pointer that Qt does
// not reset. Deleting the child here also takes it off its parent's list, so the parent does not
// delete it again.
CWindowUserItems::~CWindowUserItems() {
    // The find window works on the program's document: it goes with the window's objects.
    delete m_find;
}

CItemTreeFrame* CWindowUserItems::Tree() const {
    return m_tree;
}

// Built on first use, so that New and ShowDialog can be set beforehand: a default is filled in
// only where the member is still empty.
CQVUserItemCommands& CWindowUserItems::Commands() {
    if (!m_commands) {
        CQVDFile& site = m_program.Document();
        if (!New)
            New = CQVUserItemCommands::EditingFactory(
                site, m_program.ProgramFolder().string(),
                [this](XmlNode item) { return m_dialogs.Chart_ImportVCF(item); });
        if (!ShowDialog)
            ShowDialog = m_dialogs.Dialogs().Runner();
        // The lambdas look up New and ShowDialog at each call instead of copying them, so a
        // replacement made after this point still takes effect.
        m_commands = std::make_unique<CQVUserItemCommands>(
            site, [this](const std::string& t, const std::string& st) { return New(t, st); },
            [this](IUserItem& object, XmlNode item) { return ShowDialog(object, item); });
    }
    return *m_commands;
}

// Wires a new tree frame to the window through callbacks and makes it the tree that the commands
// act on. The callbacks hold this object's address, so it must outlive any use the frame makes of
// them.
QWidget* CWindowUserItems::Tree_Make(const PropertyRow& row, QWidget* parent) {
    CItemTreeFrame::Callbacks callbacks;
    callbacks.Command = [this](int index) { Tree_Command(index); };
    callbacks.Ask = [this](const std::string& question) {
        // Enter keeps the item: deleting takes a deliberate choice.
        return Preferences::AskMessage(m_messages, question, {"&Delete", "&Cancel"}, 1) == 0;
    };
    callbacks.Status = [this](const std::string& text) { m_window.Status_Show(text, false); };
    callbacks.Refresh = [this] { m_window.CommandNotice().Send(); };
    callbacks.ProjectKnown = [this] { return !m_program.State().ProjectPath.empty(); };
    callbacks.UserItemsShown = [this] {
        return m_window.Sections().CurrentSection() == UserItemsSection;
    };
    auto* frame = new CItemTreeFrame(m_program.Document(), std::move(callbacks), parent);
    // A QPointer turns null by itself when the frame is destroyed, which is why the methods test
    // m_tree before using it.
    m_tree = frame;
    // The definitions give no subtypes for the item lists: the root then shows the list's
    // name.
    frame->Items_LoadTree(row.Key, row.SubType.empty() ? row.Name : row.SubType,
                          m_program.UserItemListState() == 1);
    return frame;
}

// The notice is sent even when no tree is shown, as the document may have changed all the same.
void CWindowUserItems::Tree_Refresh() {
    if (m_tree)
        m_tree->Items_Reload();
    m_window.CommandNotice().Send();
}

bool CWindowUserItems::Tree_Select(XmlNode item) {
    const std::string listKey = ListKeyOf(item);
    if (listKey.empty() || !item || XmlDoc::Name(item) != "item")
        return false;
    const std::string section = SectionOf(listKey);
    // The panel is left alone when its tree already shows the right list.
    if (!m_tree || m_tree->ListKey() != listKey)
        Section_Show(section);
    // Tested again because the section may show no tree, or the tree of another of its lists; the
    // item cannot be selected then.
    if (!m_tree || m_tree->ListKey() != listKey)
        return false;
    // The item may be new: the tree is refilled before its node is looked for.
    m_tree->Items_Reload();
    // The node is looked up by the item's id, since the refill has just replaced what the tree
    // showed.
    const bool found = m_tree->Items_Select(XmlDoc::Attr(item, "id"));
    if (found)
        m_tree->Tree()->setFocus();
    return found;
}

void CWindowUserItems::Tree_Command(int index) {
    if (!m_tree)
        return;
    const std::string listKey = m_tree->ListKey();
    try {
        // An index other than these three does nothing here.
        if (index == CQVItemTree::Add) {
            AddToList(listKey);
        } else if (index == CQVItemTree::Edit) {
            XmlNode item = m_tree->SelectedItem();
            // With mode 1 AddOrEdit takes the item from the tree's selection; the type and the
            // empty texts count only for an add.
            if (item)
                AddOrEdit(listKey, 1, XmlDoc::Attr(item, "t"), XmlDoc::Attr(item, "st"), "", "",
                          "");
        } else if (index == CQVItemTree::Find) {
            Find_Show();
        }
    } catch (const std::exception& error) {
        // A damaged item (an unknown type) must not take the window down.
        m_window.Status_Show(error.what(), false);
    }
}

// Three lists hold a single item type and skip the question. For the others ChooseType answers if
// it is set, else the chooser window does.
void CWindowUserItems::AddToList(const std::string& listKey) {
    CQVUserItemTypeInfo info;
    if (listKey == "Icons.Icon Flags")
        info.ItemType = "Icon Flag";
    else if (listKey == "Flags.Flag Events")
        info.ItemType = "Flag Event";
    else if (listKey == "Web Fonts.Fonts")
        info.ItemType = "Web Font";
    else if (ChooseType)
        info = ChooseType(listKey);
    else
        info = ChooseUserItemType(
            listKey,
            [this](const std::string& name) { return m_program.Document().GetValue(name); },
            m_dialogs.Dialogs().Context(), &m_window);
    // No type means that nothing was chosen, so nothing is added.
    if (info.ItemType.empty())
        return;
    // Title, URL and image are filled by a chooser only; for the fixed types they keep their
    // defaults.
    AddOrEdit(listKey, 0, info.ItemType, info.ItemSubType, info.ItemTitle, info.ItemURL,
              info.ItemImage);
}

// Shows the list's section first and gives up silently if the panel's tree is then not the one of
// listKey, because both the place of a new item and the item to edit come from that tree's
// selection.
void CWindowUserItems::AddOrEdit(const std::string& listKey, int mode, const std::string& itemType,
                                 const std::string& itemSubType, const std::string& title,
                                 const std::string& url, const std::string& image) {
    const std::string section = SectionOf(listKey);
    Section_Show(section);
    if (!m_tree || m_tree->ListKey() != listKey)
        return;
    // Every mode but 1 adds.
    if (mode != 1) {
        AddAtSelection({listKey, itemType, itemSubType, title, url, image});
        return;
    }
    XmlNode selected = m_tree->SelectedItem();
    if (!selected)
        return;
    const CQVUserItemCommands::Outcome outcome = Commands().Edit(selected);
    Finish(outcome.StoredOK(), outcome.Error);
}

// Makes the same check as AddOrEdit, for a caller that already has a complete request.
void CWindowUserItems::Add(const AddItemRequest& request) {
    const std::string section = SectionOf(request.ListKey);
    Section_Show(section);
    if (!m_tree || m_tree->ListKey() != request.ListKey)
        return;
    AddAtSelection(request);
}

// The caller must have made sure that m_tree exists and shows request.ListKey; neither is tested
// here.
void CWindowUserItems::AddAtSelection(const AddItemRequest& request) {
    CQVItemTree& tree = m_tree->Model();
    // The place is worked out before the dialog runs, from the selection the user had when giving
    // the command.
    const CQVItemTree::InsertionPlace place =
        tree.Items_InsertionPlace(request.ListKey, m_tree->SelectedItem());
    if (!place.Container)
        return;
    CQVUserItemCommands::Outcome outcome = Commands().Add(request, place.Container);
    // The item is stored in its container first and then moved behind the selected one. The move
    // returns the node to go on with, so Stored is replaced and its id is read from there below.
    if (outcome.StoredOK())
        outcome.Stored = tree.Items_PlaceAfter(outcome.Stored, place.After);
    // Finish refills the tree, so it has to come before the selection: the new item has no node
    // until then. Its notice goes out before the new item is selected, hence the second one below.
    Finish(outcome.StoredOK(), outcome.Error);
    // The new item is selected, so that the next command (edit, move, delete) acts on it.
    if (outcome.StoredOK() && m_tree && m_tree->Items_Select(XmlDoc::Attr(outcome.Stored, "id")))
        m_window.CommandNotice().Send();
}

// A section already shown is not built again, because AddOrEdit and Add read the tree's selection
// right after this call.
void CWindowUserItems::Section_Show(const std::string& section) {
    CSectionPanel& sections = m_window.Sections();
    if (sections.CurrentSection() != section)
        sections.Properties_ShowSection(section);
}

// The section is shown even if the id is not found; only the selection is then left out.
void CWindowUserItems::Select(const std::string& itemId) {
    Section_Show(UserItemsSection);
    if (XmlNode item = Commands().Items_Find(CQVAddMenu::ListKey, itemId))
        Tree_Select(item);
}

void CWindowUserItems::Edit(const std::string& itemId) {
    Select(itemId);
    // The item of the id, not whatever the tree has selected: results of an earlier search
    // may name an item that has gone since, and that opens nothing.
    XmlNode item = Commands().Items_Find(CQVAddMenu::ListKey, itemId);
    if (!item)
        return;
    // Works on the item found in the document, so the edit goes ahead even if the tree could not
    // select it.
    const CQVUserItemCommands::Outcome outcome = Commands().Edit(item);
    Finish(outcome.StoredOK(), outcome.Error);
}

// The two arguments are handled apart: an item can be stored and an error still be told. With
// neither, as when nothing was changed, only the notice goes out.
void CWindowUserItems::Finish(bool storedOK, const std::optional<QVError>& error) {
    if (error)
        Preferences::ReportError(m_messages, *error, "");
    if (storedOK) {
        // The panel may have no property changes object; the tree is refilled all the same.
        if (CQVPropertyChange* change = m_window.Sections().PropertyChanges())
            change->SetNeedsMakeSite(true);
        Tree_Refresh();
    }
    m_window.CommandNotice().Send();
}

std::string CWindowUserItems::ProposeName() {
    return Commands().Items_ProposeName();
}

void CWindowUserItems::Find_Show() {
    if (!m_program.Document().IsLoaded())
        return;
    // Made once and then reused, so earlier results are still there when the window is shown
    // again, until Find_Forget clears them.
    if (!m_find) {
        frmItemFind::Callbacks callbacks;
        callbacks.Select = [this](const std::string& id) { Select(id); };
        callbacks.Edit = [this](const std::string& id) { Edit(id); };
        callbacks.Message = [this](const std::string& text) {
            Preferences::ShowMessage(m_messages, text);
        };
        callbacks.HelpOpen = [this](const std::string& page) { m_window.HelpMenu().Page(page); };
        m_find = new frmItemFind(m_program, m_program.Document(), std::move(callbacks), &m_window);
    }
    // Showing a window that is already visible does not bring it forward, so it is also raised and
    // activated.
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
}

// Only empties and hides the window; the object stays for the next Find_Show.
void CWindowUserItems::Find_Forget() {
    if (!m_find)
        return;
    m_find->hide();
    m_find->Clear();
}
