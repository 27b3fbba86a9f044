// The user-item tree of the property panel and the add and edit of items through their
// dialogs.
#include "ui/window/frmMain.h"

#include "foundation/Preferences.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/XmlDoc.h"
#include "ui/dialogs/ItemDialogs.h"
#include "ui/dialogs/frmUserItemType.h"
#include "ui/model/CQVAddMenu.h"
#include "ui/model/CQVItemTree.h"
#include "ui/model/CQVPropertyChange.h"
#include "ui/model/CQVUserItemCommands.h"
#include "ui/window/CItemTreeFrame.h"
#include "ui/window/CItemTreeView.h"

#include <exception>
#include <memory>

namespace {

// The list key ("Section.Property") of the item list that holds an item; "" when none does.
std::string ListKeyOf(XmlNode item) {
    // Items nest, so the climb passes through every enclosing "item" until it meets the list's "p"
    // element, whose parent has to be an "s" section.
    XmlNode node = item;
    while (node && XmlDoc::Name(node) == "item")
        node = XmlDoc::Parent(node);
    XmlNode section = XmlDoc::Parent(node);
    if (XmlDoc::Name(node) != "p" || XmlDoc::Name(section) != "s")
        return {};
    // Both names come from "n" child elements: an item at any depth in list "Icon Flags" of
    // section "Icons" gives "Icons.Icon Flags".
    return XmlDoc::ChildText(section, "n") + "." + XmlDoc::ChildText(node, "n");
}

} // namespace

CItemTreeFrame* frmMain::ItemTree() const {
    return m_itemTree;
}

// Builds the tree for one item-list row. The callbacks read the window's state when they are
// called, so they follow a project or section that changes while the frame lives.
QWidget* frmMain::ItemTree_Make(const PropertyRow& row, QWidget* parent) {
    CItemTreeFrame::Callbacks callbacks;
    callbacks.Command = [this](int index) { UserItems_Command(index); };
    callbacks.Ask = [this](const std::string& question) {
        // The answer is the index of the chosen button, so only "&Delete", index 0, counts as
        // consent.
        return Preferences::AskMessage(m_messages, question, {"&Delete", "&Cancel"}, 0) == 0;
    };
    callbacks.Status = [this](const std::string& text) { Status_Show(text, false); };
    callbacks.Refresh = [this] { Commands_Refresh(); };
    callbacks.ProjectKnown = [this] { return !m_program->State().ProjectPath.empty(); };
    callbacks.UserItemsShown = [this] { return m_currentSection == "User Items"; };
    auto* frame = new CItemTreeFrame(m_program->Document(), std::move(callbacks), parent);
    // Set before the tree loads, so a callback that runs during the load already meets the new
    // frame. The frame itself belongs to its Qt parent.
    m_itemTree = frame;
    // The definitions give no subtypes for the item lists: the root then shows the list's
    // name.
    frame->Items_LoadTree(row.Key, row.SubType.empty() ? row.Name : row.SubType,
                          m_program->UserItemListState() == 1);
    return frame;
}

// The commands are refreshed even when no tree is shown.
void frmMain::ItemTree_Refresh() {
    if (m_itemTree)
        m_itemTree->Items_Reload();
    Commands_Refresh();
}

// Shows the list that holds the item and selects the item in it; true only when its node was
// found.
bool frmMain::ItemTree_Select(XmlNode item) {
    const std::string listKey = ListKeyOf(item);
    // The name is tested as well as the key because ListKeyOf also gives a key for the list's own
    // "p" element, which has no node to select.
    if (listKey.empty() || !item || XmlDoc::Name(item) != "item")
        return false;
    const std::string section = listKey.substr(0, listKey.find('.'));
    // The panel is rebuilt only if another list is shown and the item lies in another section, so
    // selecting within the current list keeps the panel as it is.
    if (!m_itemTree || m_itemTree->ListKey() != listKey) {
        if (section != m_currentSection)
            Properties_ShowSection(section);
    }
    // Tested again because the switch may have been refused or may have brought up a different
    // list.
    if (!m_itemTree || m_itemTree->ListKey() != listKey)
        return false;
    // The item may be new: the tree is refilled before its node is looked for.
    m_itemTree->Items_Reload();
    // The lookup goes by the "id" attribute, which still identifies the item after the reload.
    const bool found = m_itemTree->Items_Select(XmlDoc::Attr(item, "id"));
    if (found)
        m_itemTree->Tree()->setFocus();
    return found;
}

void frmMain::UserItems_Command(int index) {
    if (!m_itemTree)
        return;
    // Kept as a copy, since an add or edit may show another section and replace the frame that the
    // key came from.
    const std::string listKey = m_itemTree->ListKey();
    try {
        if (index == CQVItemTree::Add) {
            UserItems_Add(listKey);
        } else if (index == CQVItemTree::Edit) {
            // Nothing selected means nothing to edit. Mode 1 takes the item from the selection
            // again, so the type and subtype passed along do not steer the edit.
            XmlNode item = m_itemTree->SelectedItem();
            if (item)
                UserItems_AddOrEdit(listKey, 1, XmlDoc::Attr(item, "t"), XmlDoc::Attr(item, "st"),
                                    "", "", "");
        } else if (index == CQVItemTree::Find) {
            Items_ShowFind();
        }
    } catch (const std::exception& error) {
        // A damaged item (an unknown type) must not take the window down.
        Status_Show(error.what(), false);
    }
}

void frmMain::UserItems_Add(const std::string& listKey) {
    // Three lists hold a single type each and skip the question. For the others
    // UserItems_ChooseType decides if it is set, and the type dialog if not.
    CQVUserItemTypeInfo info;
    if (listKey == "Icons.Icon Flags")
        info.ItemType = "Icon Flag";
    else if (listKey == "Flags.Flag Events")
        info.ItemType = "Flag Event";
    else if (listKey == "Web Fonts.Fonts")
        info.ItemType = "Web Font";
    else if (UserItems_ChooseType)
        info = UserItems_ChooseType(listKey);
    else
        info = ChooseUserItemType(
            listKey,
            [this](const std::string& name) { return m_program->Document().GetValue(name); },
            UserItems_Dialogs().Context(), this);
    // No type chosen, so nothing is added.
    if (info.ItemType.empty())
        return;
    UserItems_AddOrEdit(listKey, 0, info.ItemType, info.ItemSubType, info.ItemTitle, info.ItemURL,
                        info.ItemImage);
}

// Mode 1 edits the item selected in the tree; any other mode adds one built from the remaining
// arguments, which an edit does not read. Either way the list's tree must be on show first.
void frmMain::UserItems_AddOrEdit(const std::string& listKey, int mode, const std::string& itemType,
                                  const std::string& itemSubType, const std::string& title,
                                  const std::string& url, const std::string& image) {
    // The part before the first period names the section: "Web Fonts.Fonts" gives "Web Fonts".
    const std::string section = listKey.substr(0, listKey.find('.'));
    if (section != m_currentSection)
        Properties_ShowSection(section);
    // If the section could not be shown or holds another list, the call ends without touching the
    // document.
    if (!m_itemTree || m_itemTree->ListKey() != listKey)
        return;
    if (mode != 1) {
        // The selection stays where it was; the new item shows next to it.
        UserItems_AddAtSelection({listKey, itemType, itemSubType, title, url, image});
        return;
    }
    XmlNode selected = m_itemTree->SelectedItem();
    if (!selected)
        return;
    // UserItems_Finish gets the stored flag and the error text together, so a failed edit passes
    // through the same ending as a stored one.
    const CQVUserItemCommands::Outcome outcome = ItemCommands().Edit(selected);
    UserItems_Finish(outcome.StoredOK(), outcome.Error);
}
