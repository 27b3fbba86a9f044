/*
 * Edits the nested item lists held in the site's values document and reads them into plain nodes
 * for a tree view. A list key leads through ListElement to the list's property element, whose
 * "item" children are the top level; an item whose parent is again an item is nested. The
 * reordering commands work through MoveTo, which copies and removes nodes, so after one of them a
 * caller must use the returned node or find the item again by its id. A command whose conditions
 * are not met returns false, an empty result or the unmoved item and leaves the document unmarked.
 */
#include "ui/model/CQVItemTree.h"

#include "foundation/ProgramInfo.h"
#include "foundation/XML_Utilities.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVItemLinks.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace {

constexpr const char* ItemElement = "item";

// A list key's section and property: the text before the first full stop, and the text after
// it up to a second one. Empty section for a key without a full stop.
std::pair<std::string, std::string> SplitListKey(const std::string& listKey) {
    const std::size_t dot = listKey.find('.');
    if (dot == std::string::npos)
        return {};
    // "User Items.Items" gives "User Items" and "Items". For "A.B.C" the full stops are at 1 and
    // 3, so 3 - 1 - 1 = 1 character is taken and the property is "B".
    const std::size_t second = listKey.find('.', dot + 1);
    return {listKey.substr(0, dot),
            listKey.substr(dot + 1,
                           second == std::string::npos ? std::string::npos : second - dot - 1)};
}

// Takes a null node and answers false, so callers can pass a missing parent or selection. It also
// tells the levels apart: a list's property element is a "p", so IsItem is false for the parent of
// a top-level item.
bool IsItem(XmlNode node) {
    return node && node.NodeType() == XmlNode::ElementNode && node.Name() == ItemElement;
}

bool OneOf(const std::string& value, std::initializer_list<std::string_view> choices) {
    return std::find(choices.begin(), choices.end(), value) != choices.end();
}

// Pads with zeros on the left: 8 at width 4 gives "0008". A longer number is kept whole; without
// the size test the unsigned subtraction would wrap round to a huge count.
std::string Padded(int value, std::size_t width) {
    std::string text = std::to_string(value);
    return std::string(text.size() < width ? width - text.size() : 0, '0') + text;
}

// Moves node, with everything below it, to be a child of parent before `before` (a child of
// parent), or last when `before` is null; returns the node at its new place. The document
// model moves nothing in place: the node is copied, and the siblings from `before` on are
// copied after it, so handles of those nodes are no longer valid afterwards.
XmlNode MoveTo(XmlNode node, XmlNode parent, XmlNode before) {
    if (before == node)
        return node;
    // Collected before anything changes, because the steps below add and remove children of the
    // same parent. The node itself is left out, or it would be copied a second time.
    std::vector<XmlNode> tail;
    bool reached = !before;
    if (before)
        for (XmlNode child : XmlDoc::ChildNodes(parent)) {
            reached = reached || child == before;
            if (reached && !(child == node))
                tail.push_back(child);
        }
    // With A B C and C moved before A, the tail is A and B: the children become A B C', then B C'
    // A', then C' A' B'. The original must go before the tail is copied: when an item moves out to
    // stand before its own parent, that parent is in the tail, and its copy would otherwise still
    // hold the item.
    XmlNode moved = parent.AppendCopy(node);
    XmlDoc::Remove(node);
    for (XmlNode child : tail) {
        parent.AppendCopy(child);
        parent.RemoveChild(child);
    }
    return moved;
}

// The kind of an item as the Add menu names it.
std::string KindName(const std::string& t) {
    static const std::pair<std::string_view, std::string_view> names[] = {
        {"SubPage", "Custom Page"},
        {"LoP", "List of People"},
        {"Row", "Table Row"},
        {"DNA", "DNA Grid"},
        {"SlideShow", "Slide Show"}};
    // A type without an entry is its own name, so "Text" stays "Text" while "Row" becomes "Table
    // Row".
    for (const auto& [type, name] : names)
        if (t == type)
            return std::string(name);
    return t;
}

} // namespace

// Only a reference is kept, so the site file must outlive this object.
CQVItemTree::CQVItemTree(CQVDFile& site) : m_site(site) {}

// The empty section also covers a key that starts with a full stop. Both names enter the XPath
// through XML_QuoteXPath, not as bare text.
XmlNode CQVItemTree::ListElement(const std::string& listKey) const {
    const auto [section, property] = SplitListKey(listKey);
    if (section.empty())
        return {};
    return m_site.Documents().Values().SelectFirst(
        XmlNode(), "/*/s[n=" + XML_Utilities::XML_QuoteXPath(section) +
                       "]/p[n=" + XML_Utilities::XML_QuoteXPath(property) + "]");
}

XmlNode CQVItemTree::Items_Find(const std::string& listKey, const std::string& itemId) const {
    XmlNode list = ListElement(listKey);
    if (!list)
        return {};
    // The leading dot keeps the search below this list; a plain "//item" would start at the
    // document root and find items of other lists.
    return list.SelectSingleNode(".//item[@id=" + XML_Utilities::XML_QuoteXPath(itemId) + "]");
}

// Walks forward from the first item and remembers the last one passed, so the first item gets a
// null node.
XmlNode CQVItemTree::Item_PreviousItem(XmlNode item) {
    if (!item)
        return {};
    XmlNode previous;
    for (XmlNode sibling = XmlDoc::Parent(item).FirstChildElement(ItemElement);
         sibling && !(sibling == item); sibling = sibling.NextSiblingElement(ItemElement))
        previous = sibling;
    return previous;
}

XmlNode CQVItemTree::Item_NextItem(XmlNode item) {
    return item ? item.NextSiblingElement(ItemElement) : XmlNode();
}

bool CQVItemTree::Item_IsSubPage(XmlNode item) {
    return IsItem(item) && XmlDoc::Attr(item, "t") == "SubPage";
}

// Of the person sections only those with st "clr" or "lit" belong to the user; any other st value
// makes the section fixed. Items_SetCommandState and Items_Paste apply this rule.
bool CQVItemTree::Item_IsFixedSection(XmlNode item) {
    return IsItem(item) && XmlDoc::Attr(item, "t") == "Person Section" &&
           !OneOf(XmlDoc::Attr(item, "st"), {"clr", "lit"});
}

// A list that is not found gives the root alone, without children. The key of each node below the
// root is the item's id, which Items_Find takes to get back from a node to its item.
ItemTreeNode CQVItemTree::Items_LoadTree(const std::string& listKey,
                                         const std::string& caption) const {
    ItemTreeNode root;
    root.Key = "top";
    root.Text = caption;
    root.Image = 5;
    if (XmlNode list = ListElement(listKey))
        for (XmlNode item : XmlDoc::Children(list, ItemElement))
            root.Children.push_back(Items_AddNode(item));
    return root;
}

ItemTreeNode CQVItemTree::Items_AddNode(XmlNode item) const {
    ItemTreeNode node;
    node.Key = XmlDoc::Attr(item, "id");
    node.Text = XmlDoc::ChildText(item, "title");
    node.Image = Items_IconIndex(XmlDoc::Attr(item, "t"), XmlDoc::Attr(item, "st"));
    // Only the exact text "1" checks the box; any other text leaves it clear.
    node.Checked = XmlDoc::ChildText(item, "enabled") == "1";
    for (XmlNode child : XmlDoc::Children(item, ItemElement))
        node.Children.push_back(Items_AddNode(child));
    return node;
}

// Charts and person sections are decided by st, all other types by the table alone. So a "Chart"
// with st "DNA" gets 27, while an item of type "DNA" gets 26. An unknown type, or a chart with an
// unknown st, gets 0.
int CQVItemTree::Items_IconIndex(const std::string& t, const std::string& st) {
    if (t == "Chart") {
        if (OneOf(st, {"Descendant", "Indented Descendant", "MultRel", "VCF"}))
            return 8;
        if (OneOf(st,
                  {"Pedigree (Comp)", "Pedigree (Wide)", "Pedigree (Paged)", "Indented Pedigree"}))
            return 9;
        if (st == "DNA")
            return 27;
        if (st == "Relationship")
            return 10;
        return st == "Timeline" ? 11 : 0;
    }
    if (t == "Person Section") {
        if (st == "lit")
            return 17;
        if (st == "pe")
            return 20;
        if (OneOf(st, {"le", "rf"}))
            return 18;
        // Unlike a chart, a person section with an unlisted st has an image of its own, 32, and
        // never falls through to 0.
        return OneOf(st, {"rl", "im", "cm", "fl"}) ? 34 : 32;
    }
    static const std::pair<std::string_view, int> byType[] = {
        {"Calendar", 25},    {"Custom Index", 6},
        {"DNA", 26},         {"Exhibit Gallery", 16},
        {"Heading", 19},     {"Icon Description", 18},
        {"ID Lookup", 30},   {"Image Gallery", 14},
        {"Icon Flag", 15},   {"Link", 7},
        {"LoP", 23},         {"List Type", 21},
        {"Map", 24},         {"Pedigree Link", 13},
        {"Person Link", 13}, {"Tag Group", 31},
        {"Picture", 20},     {"Place Index", 6},
        {"RSS Feed", 29},    {"Search", 30},
        {"SlideShow", 28},   {"SubPage", 12},
        {"Row", 23},         {"Text", 17},
    };
    for (const auto& [type, image] : byType)
        if (t == type)
            return image;
    return 0;
}

// Works out beforehand which commands apply, with the same tests on neighbours and parent that the
// move methods make. For no selection only Add and Find can be true, as they depend on the two
// flags alone.
ItemCommandStates CQVItemTree::Items_SetCommandState(XmlNode item, bool projectKnown,
                                                     bool userItemsShown) {
    const bool selected = IsItem(item);
    const XmlNode parent = XmlDoc::Parent(item);
    const bool inItem = selected && IsItem(parent);
    const XmlNode previous = Item_PreviousItem(item);
    const bool hasNext = selected && Item_NextItem(item);
    const bool changeable = projectKnown && selected && !Item_IsFixedSection(item);
    ItemCommandStates states{};
    states[Add] = projectKnown;
    states[Edit] = projectKnown && selected;
    states[Duplicate] = changeable;
    states[Delete] = changeable;
    states[MoveUp] = selected && (previous || inItem);
    // The last item inside a page can go down only while an item follows the page. Where none
    // follows, Move Left takes the same step out of the page.
    states[MoveDown] = selected && (hasNext || (inItem && Item_NextItem(parent)));
    states[MoveLeft] = inItem && !hasNext;
    states[MoveRight] = selected && Item_IsSubPage(previous);
    states[Find] = userItemsShown;
    return states;
}

XmlNode CQVItemTree::Items_InsertionParent(const std::string& listKey, XmlNode selected) const {
    return Item_IsSubPage(selected) ? selected : ListElement(listKey);
}

CQVItemTree::InsertionPlace CQVItemTree::Items_InsertionPlace(const std::string& listKey,
                                                              XmlNode selected) const {
    // Must come before the general item test: a custom page is an item too and would otherwise get
    // the new item beside it, not inside.
    if (Item_IsSubPage(selected))
        return {selected, {}};
    if (IsItem(selected))
        return {XmlDoc::Parent(selected), selected};
    return {ListElement(listKey), {}};
}

// Both nodes must be different items with the same parent; otherwise nothing moves and nothing is
// marked. The caller has to go on with the returned node, since the one passed in is gone after a
// move.
XmlNode CQVItemTree::Items_PlaceAfter(XmlNode item, XmlNode after) {
    if (!IsItem(item) || !IsItem(after) || item == after ||
        !(XmlDoc::Parent(item) == XmlDoc::Parent(after)))
        return item;
    XmlNode moved = MoveTo(item, XmlDoc::Parent(after), after.NextSiblingElement());
    Changed();
    return moved;
}

// The value is stored as given; Items_AddNode shows the box checked only for "1".
void CQVItemTree::Item_SetEnabled(XmlNode item, const std::string& value) {
    if (XmlNode enabled = XmlDoc::FirstChild(item, "enabled"))
        XmlDoc::SetText(enabled, value);
    else
        XmlDoc::AppendElement(item, "enabled", value);
    Changed();
}

// Swaps the item with its neighbour or, at the end of a nested list, takes it out beside its
// parent. From A P[X Y] B, moving X up gives A X P[Y] B, and moving Y down gives A P[X] Y B. The
// caller gets no new node, so it has to look the item up again.
bool CQVItemTree::Items_MoveUpDown(XmlNode item, bool up) {
    if (!IsItem(item))
        return false;
    XmlNode parent = XmlDoc::Parent(item);
    if (up) {
        if (XmlNode previous = Item_PreviousItem(item))
            MoveTo(item, parent, previous);
        else if (IsItem(parent))
            MoveTo(item, XmlDoc::Parent(parent), parent);
        else
            return false;
    } else {
        // To pass the next item, the item goes before the element that follows it. When there is
        // no such element the null node makes MoveTo append it last.
        if (XmlNode next = Item_NextItem(item))
            MoveTo(item, parent, next.NextSiblingElement());
        else if (IsItem(parent))
            MoveTo(item, XmlDoc::Parent(parent), parent.NextSiblingElement());
        else
            return false;
    }
    Changed();
    return true;
}

// Changes the depth of an item and keeps the order in which the tree lists the items. That is why
// left is refused while another item follows in the same parent: stepping out behind the parent
// would jump over it. Right puts the item last inside the custom page just before it.
bool CQVItemTree::Items_MoveLeftRight(XmlNode item, bool left) {
    if (!IsItem(item))
        return false;
    XmlNode parent = XmlDoc::Parent(item);
    if (left) {
        if (!IsItem(parent) || Item_NextItem(item))
            return false;
        MoveTo(item, XmlDoc::Parent(parent), parent.NextSiblingElement());
    } else {
        XmlNode previous = Item_PreviousItem(item);
        if (!Item_IsSubPage(previous))
            return false;
        MoveTo(item, previous, XmlNode());
    }
    Changed();
    return true;
}

bool CQVItemTree::Items_DropAllowed(XmlNode dragged, XmlNode target) {
    if (!IsItem(dragged) || !IsItem(target))
        return false;
    // The walk starts at target itself, so this one loop refuses both a drop on itself and a drop
    // into its own nested items, which would be removed together with the original. The reverse,
    // dragging an item out to stand beside its own parent, is allowed.
    for (XmlNode node = target; node; node = node.Parent())
        if (node == dragged)
            return false;
    return true;
}

// The item lands beside target in target's own parent, even when target is a custom page;
// Items_MoveLeftRight is the command that puts an item into a page.
bool CQVItemTree::Items_MoveNode(XmlNode dragged, XmlNode target, bool before) {
    if (!Items_DropAllowed(dragged, target))
        return false;
    MoveTo(dragged, XmlDoc::Parent(target), before ? target : target.NextSiblingElement());
    Changed();
    return true;
}

XmlNode CQVItemTree::Items_Duplicate(XmlNode item, bool toEnd) {
    if (!IsItem(item))
        return {};
    XmlNode parent = XmlDoc::Parent(item);
    XmlNode copy = parent.AppendCopy(item);
    // The copy carries the ids of the original until this call, which also covers the nested
    // items.
    m_site.RenumberItemIds(copy, true);
    // When the item was the last one, the element after it is now the copy itself, and MoveTo
    // returns it unmoved. The names are set afterwards because the move replaces the node.
    if (!toEnd)
        copy = MoveTo(copy, parent, item.NextSiblingElement());
    Items_RenamePages(copy, true);
    Changed();
    return copy;
}

// Asks nothing itself. The text of Items_DeleteQuestion has to be built before, while the item and
// its nested items still exist.
CQVItemTree::DeleteResult CQVItemTree::Items_Delete(XmlNode item) {
    if (!IsItem(item))
        return DeleteResult::NoItem;
    XmlDoc::Remove(item);
    Changed();
    return DeleteResult::Deleted;
}

// The item itself is not counted. For a page holding A and B, with C inside B, the sum is 1 + 0
// for A and 1 + 1 for B, so 3.
int CQVItemTree::Items_CountNested(XmlNode item) {
    int count = 0;
    for (XmlNode child : XmlDoc::Children(item, ItemElement))
        count += 1 + Items_CountNested(child);
    return count;
}

// Gives, for example, Delete "Family" and the 3 items inside it? or, for a row without a title,
// Delete this Table Row item?
std::string CQVItemTree::Items_DeleteQuestion(XmlNode item) {
    const std::string title = XmlDoc::ChildText(item, "title");
    std::string text = "Delete ";
    if (title.empty())
        text += "this " + KindName(XmlDoc::Attr(item, "t")) + " item";
    else
        text += "\"" + title + "\"";
    const int nested = Items_CountNested(item);
    if (nested == 1)
        text += " and the item inside it";
    else if (nested > 1)
        text += " and the " + std::to_string(nested) + " items inside it";
    return text + "?";
}

// Replaces a url that is there and adds none. Nested items are visited even when the item itself
// is a link or has no url, and each name is stored before the next is proposed. Marking the
// document changed is left to the caller, as Items_Duplicate and Items_Paste do.
void CQVItemTree::Items_RenamePages(XmlNode item, bool recursive) {
    XmlNode url = XmlDoc::FirstChild(item, "url");
    if (url && !OneOf(XmlDoc::Attr(item, "t"),
                      {"Icon Description", "Link", "Pedigree Link", "Person Link", "RSS Feed"}))
        XmlDoc::SetText(url, CQVItemLinks::Items_ProposeName(m_site));
    if (recursive)
        for (XmlNode child : XmlDoc::Children(item, ItemElement))
            Items_RenamePages(child, true);
}

std::string CQVItemTree::Items_ClipboardTag(const std::string& listKey) {
    std::string tag;
    // "User Items.Items" gives "useritems". The cast matters for bytes above 127, which may be
    // negative as char and are then no valid argument for tolower.
    for (char c : SplitListKey(listKey).first)
        if (c != ' ')
            tag += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tag;
}

std::string CQVItemTree::Items_ClipboardVersion() {
    return Padded(ProgramInfo::VersionMajor, 4) + "." + Padded(ProgramInfo::VersionMinor, 3) + "." +
           Padded(ProgramInfo::VersionRevision, 3);
}

// The start tag must match the one Items_Paste builds character for character, so both have to be
// changed together. Ids and page names go out unchanged; they are dealt with when pasting.
std::string CQVItemTree::Items_Copy(const std::string& listKey, XmlNode item) {
    const std::string tag = Items_ClipboardTag(listKey);
    if (tag.empty() || !IsItem(item))
        return {};
    return "<" + tag + " v=\"" + Items_ClipboardVersion() + "\">" + XmlDoc::OuterXml(item) + "</" +
           tag + ">";
}

CQVItemTree::PasteResult CQVItemTree::Items_Paste(const std::string& listKey, XmlNode selected,
                                                  const std::string& clipboardText) {
    PasteResult result;
    const std::string tag = Items_ClipboardTag(listKey);
    if (tag.empty())
        return result;
    const std::string startTag = "<" + tag + " v=\"" + Items_ClipboardVersion() + "\">";
    // Compared as text before any parsing, so foreign clipboard content is refused without a
    // loader error. Text from another list's section or another program version fails here too.
    if (!clipboardText.starts_with(startTag)) {
        result.Refused = true;
        return result;
    }
    XmlDocument text = XML_Utilities::XML_LoadString(clipboardText);
    XmlNode source = text.Node().SelectSingleNode(tag + "/item");
    // A right start tag without an item inside pastes nothing, but does not count as refused.
    if (!source)
        return result;
    if (Item_IsFixedSection(source)) {
        result.Refused = true;
        return result;
    }
    // With an item selected the copy goes into that item's parent, so a selected custom page gets
    // it beside itself, not inside.
    XmlNode container =
        IsItem(selected) ? XmlDoc::Parent(selected) : Items_InsertionParent(listKey, selected);
    if (!container)
        return result;
    XmlNode copy = container.AppendCopy(source);
    // The item may still be in the document, or be pasted several times, so its ids cannot be
    // kept.
    m_site.RenumberItemIds(copy, true);
    // A page name held twice would make two pages write one file.
    const std::string url = XmlDoc::ChildText(copy, "url");
    // In the User Items list the copy just added is found as well, so one hit is its own and two
    // mean a clash. An item copied, deleted and pasted back thus keeps its page name.
    if (!url.empty() &&
        m_site.Documents()
                .Values()
                .Select(XmlNode(), "/*/s[n='User Items']/p[n='Items']//item/url[.=" +
                                       XML_Utilities::XML_QuoteXPath(url) + "]")
                .size() > 1)
        Items_RenamePages(copy, true);
    Changed();
    result.Pasted = copy;
    return result;
}

void CQVItemTree::Changed() {
    m_site.SetChanged(true);
}
