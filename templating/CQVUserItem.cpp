/*
 * Builds the tree of menu nodes from the site's item elements and lets scripts read and change it
 * by member name. LoadNode and LoadList fill a node, append its children and note each child's
 * index in the menu lists, so a child must be loaded before it is entered. Scripts come in through
 * GetMember and SetMember, which go to one shared member table. The menu lists hold indexes into
 * the child list, not nodes, and children are only ever appended, so an index stays valid.
 */
#include "templating/CQVUserItem.h"

#include "platform/script/ScriptMemberTable.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVItemLinks.h"

#include <algorithm>

namespace {

using U = CQVUserItem;
using V = ScriptVariant;

// Only the exact count passes, so the entries below can read a[0] and a[1] without a bounds test.
void Count(ScriptArgs a, std::size_t n) {
    if (a.size() != n)
        ScriptError::Throw(ScriptError::WrongArgumentCount);
}

// An index outside the bounds or a menu name outside the five gives Nothing, which a script
// can test with `Is Nothing`.
V ObjectOrNothing(std::shared_ptr<CQVUserItem> item) {
    if (!item)
        return V::Nothing();
    return V(std::shared_ptr<IScriptObject>(std::move(item)));
}

// Captures the member pointer by value, because the two lambdas live on in the table after this
// call returns. An assigned value is converted to text, whatever type the script gave.
template <typename Field>
ScriptMemberTable<U>& TextField(ScriptMemberTable<U>& table, std::string_view name, Field field) {
    return table.Get(name, [field](U& u, ScriptArgs) { return V(u.*field); })
        .Let(name, [field](U& u, ScriptArgs, const V& v) { u.*field = v.ToString(); });
}

template <typename Field>
ScriptMemberTable<U>& LongField(ScriptMemberTable<U>& table, std::string_view name, Field field) {
    return table.Get(name, [field](U& u, ScriptArgs) { return V(u.*field); })
        .Let(name, [field](U& u, ScriptArgs, const V& v) { u.*field = v.ToLong(); });
}

const ScriptMemberTable<U>& Members() {
    // Built once, on the first use, by a lambda that is called on the spot, since the field
    // helpers need a table they can change.
    static const auto table = [] {
        ScriptMemberTable<U> t;
        TextField(t, "Title", &U::Title);
        TextField(t, "ItemType", &U::ItemType);
        TextField(t, "ItemSubType", &U::ItemSubType);
        TextField(t, "ItemID", &U::ItemID);
        TextField(t, "Menu", &U::Menu);
        TextField(t, "ImageFile", &U::ImageFile);
        LongField(t, "ImageHeight", &U::ImageHeight);
        LongField(t, "ImageWidth", &U::ImageWidth);
        LongField(t, "Level", &U::Level);
        TextField(t, "Target", &U::Target);
        TextField(t, "HRef", &U::HRef);
        t.Get("ChartList", [](U& u, ScriptArgs) { return V(u.ChartList); })
            .Let("ChartList", [](U& u, ScriptArgs, const V& v) { u.ChartList = v.ToBool(); })
            .Get("Count", [](U& u, ScriptArgs) { return V(u.Count()); })
            .Get("Item",
                 [](U& u, ScriptArgs a) {
                     Count(a, 1);
                     return ObjectOrNothing(u.Item(a[0].ToLong()));
                 })
            .Get("CountByMenu",
                 [](U& u, ScriptArgs a) {
                     Count(a, 1);
                     return V(u.CountByMenu(a[0].ToString()));
                 })
            .Get("ItemByMenu",
                 [](U& u, ScriptArgs a) {
                     Count(a, 2);
                     return ObjectOrNothing(u.ItemByMenu(a[0].ToLong(), a[1].ToString()));
                 })
            .Default("Title");
        return t;
    }();
    return table;
}

} // namespace

void CQVUserItem::Load(XmlNode item, int32_t level, bool loadImages, const CQVItemLinks& links) {
    // Target, ChartList and the children are left alone, so a caller may set ChartList before
    // loading.
    Title = links.FixSubjectReference(XmlDoc::ChildText(item, "title"),
                                      XmlDoc::ChildText(item, "subjectid"));
    ItemType = XmlDoc::Attr(item, "t");
    ItemSubType = XmlDoc::Attr(item, "st");
    ItemID = XmlDoc::Attr(item, "id");
    XmlNode menu = XmlDoc::FirstChild(item, "menu");
    // An item without a menu element gets "None", which holds none of the five names, so it is in
    // no menu.
    Menu = menu ? menu.Text() : std::string("None");
    HRef = links.Item_GetURL(item, "url");
    // Cleared first, because with loadImages false nothing below would replace an earlier image.
    ImageFile.clear();
    ImageWidth = ImageHeight = 0;
    if (loadImages)
        links.Item_LoadImage(XmlDoc::ChildText(item, "image"), ImageFile, ImageWidth, ImageHeight,
                             false);
    Level = level;
}

void CQVUserItem::LoadNode(XmlNode element, int32_t level, bool loadImages,
                           const CQVItemLinks& links) {
    if (XmlDoc::Name(element) != "item")
        Title = "Root";
    else
        Load(element, level, loadImages, links);
    // Works depth first: a child has its whole subtree before it is appended here. Called with
    // level 0 on a root, this gives its children level 1 and theirs level 2.
    for (XmlNode child : XmlDoc::Children(element, "item")) {
        // A disabled child is dropped with everything below it, as the recursion never reaches its
        // children.
        if (XmlDoc::ChildText(child, "enabled") != "1")
            continue;
        auto node = std::make_shared<CQVUserItem>();
        node->LoadNode(child, level + 1, loadImages, links);
        m_children.push_back(node);
        // A child without an address, such as a mere heading, stays in the tree but is in no menu
        // list.
        if (!node->HRef.empty())
            AddToMenus(*node, Count() - 1);
    }
}

void CQVUserItem::LoadList(const std::vector<XmlNode>& items, bool loadImages,
                           const CQVItemLinks& links) {
    Title = "Root";
    for (XmlNode element : items) {
        auto node = std::make_shared<CQVUserItem>();
        // Set before the load, which does not touch it, so list entries carry the flag of their
        // root.
        node->ChartList = ChartList;
        node->LoadNode(element, Level + 1, loadImages, links);
        m_children.push_back(node);
        AddToMenus(*node, Count() - 1);
    }
}

void CQVUserItem::AddToMenus(const CQVUserItem& child, int32_t index) {
    for (std::size_t i = 0; i < MenuNames.size(); ++i) {
        std::vector<int32_t>& list = m_menus[i];
        // The menu text may name several menus, so this is a substring search. No menu name is
        // part of another, so "SubMenu" cannot also match "MenuBar". The second test keeps an
        // index from being entered twice.
        if (child.Menu.find(MenuNames[i]) != std::string::npos &&
            std::find(list.begin(), list.end(), index) == list.end())
            list.push_back(index);
    }
}

std::shared_ptr<CQVUserItem> CQVUserItem::Item(int32_t index) const {
    // A negative index has to be caught before the cast, which would turn it into a huge position.
    if (index < 0 || index >= Count())
        return nullptr;
    return m_children[static_cast<std::size_t>(index)];
}

int CQVUserItem::MenuIndex(const std::string& menu) {
    for (std::size_t i = 0; i < MenuNames.size(); ++i)
        if (menu == MenuNames[i])
            return static_cast<int>(i);
    return -1;
}

int32_t CQVUserItem::CountByMenu(const std::string& menu) const {
    int i = MenuIndex(menu);
    return i < 0 ? 0 : static_cast<int32_t>(m_menus[static_cast<std::size_t>(i)].size());
}

std::shared_ptr<CQVUserItem> CQVUserItem::ItemByMenu(int32_t index, const std::string& menu) const {
    int i = MenuIndex(menu);
    if (i < 0 || index < 0 || index >= CountByMenu(menu))
        return nullptr;
    // Goes from list position to child index to child. If children 1 and 2 are the ones in
    // "Bottom", its list is {1, 2} and position 1 gives child 2.
    return Item(m_menus[static_cast<std::size_t>(i)][static_cast<std::size_t>(index)]);
}

ScriptVariant CQVUserItem::GetMember(std::string_view name, ScriptArgs args) {
    return Members().Call(*this, name, args);
}

void CQVUserItem::SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value) {
    Members().Assign(*this, name, args, value);
}

bool CQVUserItem::HasMember(std::string_view name) const {
    return Members().Has(name);
}
