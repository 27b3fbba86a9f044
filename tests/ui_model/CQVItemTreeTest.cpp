/*
 * Runs the tree commands of CQVItemTree on a small site held as XML and checks the document that
 * results. ItemTreeSite writes a definitions file and a site file to a scratch folder, loads them
 * in that order and puts the tree on top. The tests pick nodes by title with Item, run a command
 * and compare the whole list as one string from Order, such as Home(Welcome,Tree),Surnames.
 * Several also read the site's changed flag, which a successful command sets and a refused one
 * leaves alone. Tables whose rows alter the document build a new ItemTreeSite for each row.
 */
#include "ui/model/CQVItemTree.h"

#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/XmlDoc.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A list is addressed by section name and property name with a full stop between, so the two
// declared here are User Items.Items and Person Entry.Sections.
constexpr const char* Definitions = R"(<?xml version="1.0" encoding="UTF-8"?>
<pd>
  <s><n>User Items</n><p t="Item List"><n>Items</n><v/></p></s>
  <s><n>Person Entry</n><p t="Item List"><n>Sections</n><v/></p></s>
</pd>
)";

// A custom page with a text and a chart inside, a link, an empty custom page and a heading;
// two person sections, the first one of the fixed kind.
constexpr const char* Site = R"(<?xml version="1.0" encoding="UTF-8"?>
<values>
  <s><n>User Items</n><p><n>Items</n><v/>
    <item t="SubPage" id="x"><title>Home</title><url>index</url><enabled>1</enabled>
      <item t="Text" id="x"><title>Welcome</title><enabled>1</enabled></item>
      <item t="Chart" st="Descendant" id="x"><title>Tree</title><url>tree</url></item>
    </item>
    <item t="Link" id="x"><title>Surnames</title><url>surname_index</url><enabled>0</enabled></item>
    <item t="SubPage" id="x"><title>Charts</title><url>ui05</url></item>
    <item t="Heading" id="x"><title>Last</title></item>
  </p></s>
  <s><n>Person Entry</n><p><n>Sections</n><v/>
    <item t="Person Section" st="sn" id="x"><title>Names</title></item>
    <item t="Person Section" st="lit" id="x"><title>Literal</title></item>
  </p></s>
</values>
)";

// The section name alone will not do: Items_Find and Items_LoadTree find no items under a key
// without the property part.
constexpr const char* UserItems = "User Items.Items";

// The fixture's site file loaded over its definitions, with the tree commands on it.
struct ItemTreeSite {
    // The initialisers pass m_docs to m_site and m_site to m_tree, which relies on the members
    // being declared in that order. The braces around each stream end its life at once, so the
    // file is flushed and closed before it is read below.
    ItemTreeSite() : m_site(m_docs), m_tree(m_site) {
        { std::ofstream(m_scratch.Path() / "pd.xml") << Definitions; }
        { std::ofstream(m_scratch.Path() / "site.sdf") << Site; }
        CQVNoChoiceLists lists;
        // Definitions are loaded before Values_Create and the site file comes last, so its values
        // arrive in documents that already know both lists.
        m_docs.Properties_Load(m_scratch.Path() / "pd.xml", lists);
        m_docs.Values_Create();
        m_site.Load(m_scratch.Path() / "site.sdf");
    }

    // The item of the list with that title.
    XmlNode Item(const std::string& title, const std::string& list = UserItems) const {
        // The search goes to any depth and gives the first match in document order, so after a
        // duplicate the title still finds the source, which stands before its copy. The title is
        // put between single quotes and so must not hold an apostrophe itself.
        return m_tree.ListElement(list).SelectSingleNode(".//item[title='" + title + "']");
    }

    // The list's titles in document order, the items of a custom page in brackets.
    std::string Order(const std::string& list = UserItems) const {
        return Titles(m_tree.ListElement(list));
    }
    // Calls itself for an item that holds items, so the depth of the document shows as nested
    // brackets. The untouched fixture gives Home(Welcome,Tree),Surnames,Charts,Last.
    static std::string Titles(XmlNode parent) {
        std::string text;
        for (XmlNode item : XmlDoc::Children(parent, "item")) {
            text += (text.empty() ? "" : ",") + XmlDoc::ChildText(item, "title");
            // An empty custom page gets no brackets, so Charts reads like a plain item until
            // something is moved into it.
            if (item.FirstChildElement("item"))
                text += "(" + Titles(item) + ")";
        }
        return text;
    }

    // Members are built from top to bottom and destroyed in reverse, so the tree goes before the
    // site it works on and the scratch folder goes last.
    ScratchFolder m_scratch;
    CQVSiteDocuments m_docs;
    CQVDFile m_site;
    CQVItemTree m_tree;
};

// Keeping the site in a plain struct lets a table row build one of its own, while inheriting it
// gives the tests m_tree, m_site and the helpers directly.
class ItemTreeTest : public testing::Test, protected ItemTreeSite {};

} // namespace

TEST_F(ItemTreeTest, LoadTreeMirrorsTheListWithImagesAndCheckBoxes) {
    // The root is not an item of the list: its text is the caption passed in, and its children are
    // the top items in document order.
    const ItemTreeNode root = m_tree.Items_LoadTree(UserItems, "Site Menu");
    EXPECT_EQ(root.Key, "top");
    EXPECT_EQ(root.Text, "Site Menu");
    EXPECT_EQ(root.Image, 5);
    ASSERT_EQ(root.Children.size(), 4U);
    const ItemTreeNode& home = root.Children[0];
    // The node key is the item's id, which is what Items_Find takes to get from a tree node back
    // to the XML.
    EXPECT_EQ(home.Key, XmlDoc::Attr(Item("Home"), "id"));
    EXPECT_EQ(home.Image, 12);
    EXPECT_TRUE(home.Checked);
    ASSERT_EQ(home.Children.size(), 2U);
    EXPECT_EQ(home.Children[1].Text, "Tree");
    EXPECT_EQ(home.Children[1].Image, 8);
    EXPECT_FALSE(home.Children[1].Checked) << "no enabled element counts as unchecked";
    EXPECT_FALSE(root.Children[1].Checked) << "enabled 0";
    // Without a property name there is no list to show, and the result is a bare root instead of
    // an error.
    EXPECT_TRUE(m_tree.Items_LoadTree("User Items", "x").Children.empty());
}

TEST_F(ItemTreeTest, IconIndexFollowsTypeThenSubtype) {
    // What has no image of its own ends in one of two ways: an unknown person section such as xx
    // gets 32, while a chart without a subtype or a type such as Web Font gets 0. Case counts,
    // since chart with DNA gives 0 where Chart with DNA gives 27.
    const struct {
        const char* t;
        const char* st;
        int image;
    } cases[] = {
        {"Chart", "VCF", 8},           {"Chart", "Indented Pedigree", 9},
        {"Chart", "DNA", 27},          {"Chart", "Relationship", 10},
        {"Chart", "Timeline", 11},     {"Chart", "", 0},
        {"Person Section", "lit", 17}, {"Person Section", "rf", 18},
        {"Person Section", "fl", 34},  {"Person Section", "xx", 32},
        {"Person Link", "", 13},       {"SubPage", "", 12},
        {"Web Font", "", 0},           {"Flag Event", "", 0},
        {"chart", "DNA", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQVItemTree::Items_IconIndex(c.t, c.st), c.image) << c.t << "/" << c.st;
}

TEST_F(ItemTreeTest, FindLooksAtAnyDepthOfTheOneList) {
    // The file gives every item the id x, so this lookup can tell Tree from Home only because the
    // ids differ once the site is loaded.
    const std::string chartId = XmlDoc::Attr(Item("Tree"), "id");
    EXPECT_EQ(m_tree.Items_Find(UserItems, chartId), Item("Tree"));
    EXPECT_FALSE(m_tree.Items_Find("Person Entry.Sections", chartId));
    EXPECT_FALSE(m_tree.Items_Find("User Items", chartId)) << "a key without a full stop";
}

TEST_F(ItemTreeTest, CommandStateTable) {
    // add, edit, duplicate, delete, up, down, left, right, find
    const struct {
        // An empty title stands for the root, where add and find are on and the rest is off.
        const char* title;
        const char* list;
        // False turns off add, edit, duplicate and delete, while the moves and find keep their
        // state: compare the two rows for Last.
        bool project;
        // Up is on for Welcome although it is the first in its page, because it can still leave
        // the page. Left is on for Tree, the last item of its page, and off for Welcome, which has
        // one after it. Right needs a custom page just before the item, as Home is for Surnames.
        // Names is a section of the fixed kind, so it can be neither duplicated nor deleted.
        ItemCommandStates states;
    } cases[] = {
        {"", UserItems, true, {1, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"Home", UserItems, true, {1, 1, 1, 1, 0, 1, 0, 0, 1}},
        {"Welcome", UserItems, true, {1, 1, 1, 1, 1, 1, 0, 0, 1}},
        {"Tree", UserItems, true, {1, 1, 1, 1, 1, 1, 1, 0, 1}},
        {"Surnames", UserItems, true, {1, 1, 1, 1, 1, 1, 0, 1, 1}},
        {"Last", UserItems, true, {1, 1, 1, 1, 1, 0, 0, 1, 1}},
        {"Last", UserItems, false, {0, 0, 0, 0, 1, 0, 0, 1, 1}},
        {"Names", "Person Entry.Sections", true, {1, 1, 0, 0, 0, 1, 0, 0, 0}},
        {"Literal", "Person Entry.Sections", true, {1, 1, 1, 1, 1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        XmlNode item = *c.title ? Item(c.title, c.list) : XmlNode();
        // The third argument switches find. Both sides of the comparison are pointers, so it
        // compares addresses: a row for the main list has to use the UserItems constant and not
        // spell out the same text.
        EXPECT_EQ(CQVItemTree::Items_SetCommandState(item, c.project, c.list == UserItems),
                  c.states)
            << c.title << " project " << c.project;
    }
}

TEST_F(ItemTreeTest, MovesChangeTheDocumentAndNothingMovesAtTheEnds) {
    enum Move { Up, Down, Left, Right };
    // Moving down from the end of a page leaves it: Tree lands just after Home, the same place
    // Left gives it. Moving up past a page does not enter it, so Surnames lands before Home. Left
    // is refused for Welcome because Tree follows it, and Right for Charts because the item before
    // it is a link and not a page.
    const struct {
        const char* title;
        Move move;
        const char* order; // empty: refused, the order stays as it was
    } cases[] = {
        {"Home", Up, ""},
        {"Last", Down, ""},
        {"Welcome", Up, "Welcome,Home(Tree),Surnames,Charts,Last"},
        {"Tree", Down, "Home(Welcome),Tree,Surnames,Charts,Last"},
        {"Surnames", Up, "Surnames,Home(Welcome,Tree),Charts,Last"},
        {"Surnames", Down, "Home(Welcome,Tree),Charts,Surnames,Last"},
        {"Tree", Left, "Home(Welcome),Tree,Surnames,Charts,Last"},
        {"Welcome", Left, ""},
        {"Surnames", Right, "Home(Welcome,Tree,Surnames),Charts,Last"},
        {"Last", Right, "Home(Welcome,Tree),Surnames,Charts(Last)"},
        {"Charts", Right, ""},
    };
    const std::string start = Order();
    for (const auto& c : cases) {
        // Each row needs a new site, since a move in one row would change the starting order of
        // the next.
        ItemTreeSite fresh;
        // Clears the flag so that it can be compared with the result of this one move.
        fresh.m_site.SetChanged(false);
        XmlNode item = fresh.Item(c.title);
        // The last argument picks the direction: true means up in one method and left in the
        // other.
        const bool moved = c.move == Up || c.move == Down
                               ? fresh.m_tree.Items_MoveUpDown(item, c.move == Up)
                               : fresh.m_tree.Items_MoveLeftRight(item, c.move == Left);
        EXPECT_EQ(moved, *c.order != 0) << c.title << " " << c.move;
        EXPECT_EQ(fresh.Order(), *c.order ? c.order : start) << c.title << " " << c.move;
        EXPECT_EQ(fresh.m_site.Changed(), moved) << c.title << " " << c.move;
    }
}

TEST_F(ItemTreeTest, DropMakesASiblingAndIsRefusedIntoItsOwnChild) {
    // The dragged item comes first and the target second. A target inside the dragged page would
    // make that page its own descendant, which a tree cannot hold.
    EXPECT_FALSE(CQVItemTree::Items_DropAllowed(Item("Home"), Item("Tree")));
    EXPECT_FALSE(CQVItemTree::Items_DropAllowed(Item("Home"), Item("Home")));
    // A drop makes the item a sibling of the target, and the root, given as a null node, can have
    // no siblings.
    EXPECT_FALSE(CQVItemTree::Items_DropAllowed(Item("Home"), XmlNode())) << "the root";
    EXPECT_FALSE(m_tree.Items_MoveNode(Item("Home"), Item("Welcome"), true));
    EXPECT_EQ(Order(), "Home(Welcome,Tree),Surnames,Charts,Last");
    EXPECT_FALSE(m_site.Changed());

    // True puts the item before the target and false after it. The target's parent decides the new
    // level, so Last goes from the top of the list into Home.
    EXPECT_TRUE(m_tree.Items_MoveNode(Item("Last"), Item("Tree"), true));
    EXPECT_EQ(Order(), "Home(Welcome,Last,Tree),Surnames,Charts");
    EXPECT_TRUE(m_tree.Items_MoveNode(Item("Welcome"), Item("Charts"), false));
    EXPECT_EQ(Order(), "Home(Last,Tree),Surnames,Charts,Welcome");
    // A drop on the present place returns true, unlike a move at the ends of the list, which is
    // refused with false.
    EXPECT_TRUE(m_tree.Items_MoveNode(Item("Surnames"), Item("Home"), false));
    EXPECT_EQ(Order(), "Home(Last,Tree),Surnames,Charts,Welcome") << "already there";
    EXPECT_TRUE(m_site.Changed());
}

TEST_F(ItemTreeTest, DuplicateRenumbersIdsAndRenamesPagesButNotLinks) {
    // False puts the copy right after its source; true, used further down, puts it at the end.
    XmlNode copy = m_tree.Items_Duplicate(Item("Home"), false);
    EXPECT_EQ(Order(), "Home(Welcome,Tree),Home(Welcome,Tree),Surnames,Charts,Last");
    std::vector<std::string> ids;
    for (XmlNode item : m_tree.ListElement(UserItems).SelectNodes(".//item"))
        ids.push_back(XmlDoc::Attr(item, "id"));
    // After sorting, equal ids would stand side by side, so adjacent_find reaching the end shows
    // that no two match. The search takes in nested items, which need new ids as much as the
    // copied page does.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "ids stay unique";
    // 9 items now: the page gets ui10, its chart then finds ui10 taken and gets ui11.
    EXPECT_EQ(XmlDoc::ChildText(copy, "url"), "ui10");
    EXPECT_EQ(XmlDoc::ChildText(copy.SelectSingleNode("item[title='Tree']"), "url"), "ui11");
    EXPECT_EQ(XmlDoc::ChildText(Item("Home"), "url"), "index") << "the source keeps its name";
    EXPECT_TRUE(m_site.Changed());

    // A link's url names the page it leads to, so the copy has to keep it, where a copied page
    // needs a name of its own.
    XmlNode link = m_tree.Items_Duplicate(Item("Surnames"), true);
    EXPECT_EQ(XmlDoc::ChildText(link, "url"), "surname_index");
    // Surnames has eight letters, so the last eight characters of the order are that title when
    // the copy stands last at the top level.
    EXPECT_EQ(Titles(XmlDoc::Parent(link)).substr(Titles(XmlDoc::Parent(link)).size() - 8),
              "Surnames")
        << "Shift puts the copy last";

    // Welcome now occurs in both Home pages, and the one copied is the first in document order,
    // inside the source page.
    XmlNode inner = m_tree.Items_Duplicate(Item("Welcome"), false);
    EXPECT_EQ(XmlDoc::Parent(inner), Item("Home")) << "the copy stays in its page";
}

// Deleting a custom page was refused while it held items, and nothing asked before an item
// went: the question now names the item and what goes with it, and the page takes its items.
TEST_F(ItemTreeTest, DeleteTakesTheNestedItemsItsQuestionCounts) {
    EXPECT_EQ(CQVItemTree::Items_DeleteQuestion(Item("Home")),
              "Delete \"Home\" and the 2 items inside it?");
    EXPECT_EQ(CQVItemTree::Items_DeleteQuestion(Item("Charts")), "Delete \"Charts\"?");
    // With Welcome's title and the Tree item gone, the same call reaches two other wordings: a
    // single nested item is asked about without a number, and an item without a title is named by
    // its type.
    XmlDoc::Remove(XmlDoc::FirstChild(Item("Welcome"), "title"));
    XmlDoc::Remove(Item("Tree"));
    EXPECT_EQ(CQVItemTree::Items_DeleteQuestion(Item("Home")),
              "Delete \"Home\" and the item inside it?");
    // Item looks up by title and this one has none any more, so it is reached as the first item of
    // Home.
    EXPECT_EQ(CQVItemTree::Items_DeleteQuestion(Item("Home").FirstChildElement("item")),
              "Delete this Text item?");
    // The question changes nothing, but the XML was edited above, so the flag is cleared to show
    // the effect of Items_Delete alone.
    m_site.SetChanged(false);

    EXPECT_EQ(m_tree.Items_Delete(XmlNode()), CQVItemTree::DeleteResult::NoItem);
    EXPECT_FALSE(m_site.Changed());
    EXPECT_EQ(m_tree.Items_Delete(Item("Home")), CQVItemTree::DeleteResult::Deleted);
    EXPECT_EQ(Order(), "Surnames,Charts,Last");
    EXPECT_TRUE(m_site.Changed());
}

// New items went to the end of the list whatever was selected.
TEST_F(ItemTreeTest, NewItemsGoNextToTheSelectionOrIntoASelectedPage) {
    struct Case {
        const char* selected; // "" for the root
        const char* order;
    } const cases[] = {
        {"", "Home(Welcome,Tree),Surnames,Charts,Last,New"},
        {"Home", "Home(Welcome,Tree,New),Surnames,Charts,Last"},
        {"Welcome", "Home(Welcome,New,Tree),Surnames,Charts,Last"},
        {"Surnames", "Home(Welcome,Tree),Surnames,New,Charts,Last"},
        {"Last", "Home(Welcome,Tree),Surnames,Charts,Last,New"},
    };
    for (const Case& c : cases) {
        ItemTreeSite fresh;
        XmlNode selected = *c.selected ? fresh.Item(c.selected) : XmlNode();
        // The place has two parts: the container to append to and the item to go after. A selected
        // page is itself the container, while for Welcome the container is the page around it.
        const CQVItemTree::InsertionPlace place =
            fresh.m_tree.Items_InsertionPlace(UserItems, selected);
        // Appending puts the new item at the end, so with Welcome selected the page reads
        // Welcome,Tree,New until Items_PlaceAfter turns it into Welcome,New,Tree.
        XmlNode added = XmlDoc::AppendElement(place.Container, "item");
        XmlDoc::AppendElement(added, "title", "New");
        // Go on with the returned node and not with the one passed in; the title check below reads
        // through it.
        added = fresh.m_tree.Items_PlaceAfter(added, place.After);
        EXPECT_EQ(XmlDoc::ChildText(added, "title"), "New") << c.selected;
        EXPECT_EQ(fresh.Order(), c.order) << c.selected;
    }
}

TEST_F(ItemTreeTest, SetEnabledAddsTheValueWhenMissing) {
    // Tree has no enabled element and Home has one set to 1, which covers both adding the element
    // and changing its text.
    m_tree.Item_SetEnabled(Item("Tree"), "1");
    m_tree.Item_SetEnabled(Item("Home"), "0");
    EXPECT_EQ(XmlDoc::ChildText(Item("Tree"), "enabled"), "1");
    // The old element must be reused: appending another would leave the item with two values.
    EXPECT_EQ(XmlDoc::Children(Item("Home"), "enabled").size(), 1U);
    EXPECT_EQ(XmlDoc::ChildText(Item("Home"), "enabled"), "0");
    EXPECT_TRUE(m_site.Changed());
}

TEST_F(ItemTreeTest, ClipboardTextRoundTrips) {
    // The clipboard text is one element named after the list, with a version attribute, around the
    // copied item.
    const std::string text = CQVItemTree::Items_Copy(UserItems, Item("Surnames"));
    EXPECT_TRUE(text.starts_with("<useritems v=\"0008.")) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(CQVItemTree::Items_Copy(UserItems, XmlNode()), "");
    // The tag is the section part of the key in lower case without blanks, so Web Fonts.Fonts
    // gives webfonts.
    EXPECT_EQ(CQVItemTree::Items_ClipboardTag("Person Entry.Sections"), "personentry");
    EXPECT_EQ(CQVItemTree::Items_ClipboardTag("Web Fonts.Fonts"), "webfonts");

    // With an item selected the copy goes last into that item's list; a link keeps its url.
    CQVItemTree::PasteResult pasted = m_tree.Items_Paste(UserItems, Item("Welcome"), text);
    ASSERT_TRUE(pasted.Pasted);
    EXPECT_EQ(Order(), "Home(Welcome,Tree,Surnames),Surnames,Charts,Last");
    EXPECT_EQ(XmlDoc::ChildText(pasted.Pasted, "url"), "surname_index");
    // The path has no leading .// and so looks at the top level alone. That picks the original
    // link, where Item would return the new copy inside Home, which comes first in document order.
    EXPECT_NE(XmlDoc::Attr(pasted.Pasted, "id"),
              XmlDoc::Attr(m_tree.ListElement(UserItems).SelectSingleNode("item[title='Surnames']"),
                           "id"));
    EXPECT_TRUE(m_site.Changed());

    // With the root selected it goes to the end of the list; a page held twice is renamed.
    pasted = m_tree.Items_Paste(UserItems, XmlNode(),
                                CQVItemTree::Items_Copy(UserItems, Item("Charts")));
    ASSERT_TRUE(pasted.Pasted);
    EXPECT_EQ(XmlDoc::Parent(pasted.Pasted), m_tree.ListElement(UserItems));
    // The list held seven items after the first paste and this one makes eight, so the new name
    // starts at nine, written with two digits.
    EXPECT_EQ(XmlDoc::ChildText(pasted.Pasted, "url"), "ui09");
    EXPECT_EQ(XmlDoc::ChildText(Item("Charts"), "url"), "ui05");
}

TEST_F(ItemTreeTest, PasteRefusesOtherListsVersionsAndFixedSections) {
    const std::string item = CQVItemTree::Items_Copy(UserItems, Item("Surnames"));
    const std::string sections = "Person Entry.Sections";
    const std::string fixed = CQVItemTree::Items_Copy(sections, Item("Names", sections));
    std::string oldVersion = item;
    // Skips the three characters before the version and overwrites its first four digits, so 0008
    // becomes 0007 and the rest stays.
    oldVersion.replace(oldVersion.find("v=\"") + 3, 4, "0007");
    // The rows are an item from another list, an older version, a section of the fixed kind and
    // text with no wrapper at all. These refusals come back in Refused and not as an exception.
    for (const auto& [list, text] : std::vector<std::pair<std::string, std::string>>{
             {sections, item}, {UserItems, oldVersion}, {sections, fixed}, {UserItems, "text"}}) {
        const CQVItemTree::PasteResult result = m_tree.Items_Paste(list, XmlNode(), text);
        EXPECT_TRUE(result.Refused) << list << " " << text;
        EXPECT_FALSE(result.Pasted);
    }
    // The fixture starts out unchanged, and four refused pastes must leave it so.
    EXPECT_FALSE(m_site.Changed());

    // Literal goes into the same list that refused Names, so it was the kind of section that
    // counted there and not the list.
    const std::string literal = CQVItemTree::Items_Copy(sections, Item("Literal", sections));
    EXPECT_TRUE(m_tree.Items_Paste(sections, XmlNode(), literal).Pasted);

    // Taking the current version from the class keeps the wrapper acceptable, so the two texts
    // below are judged by their content.
    const std::string start = "<useritems v=\"" + CQVItemTree::Items_ClipboardVersion() + "\">";
    try {
        m_tree.Items_Paste(UserItems, XmlNode(), start + "<item t=\"Link\"></useritems>");
        ADD_FAILURE() << "malformed text pasted";
    } catch (const QVError& e) {
        // Malformed XML is reported by an exception from the parser's side, so a caller of
        // Items_Paste has to handle both this and Refused.
        EXPECT_EQ(e.Number(), -1);
        EXPECT_EQ(e.Source(), "XML_LoadString");
    }
    // A well-formed wrapper with nothing in it throws nothing and simply yields no pasted item.
    EXPECT_FALSE(m_tree.Items_Paste(UserItems, XmlNode(), start + "</useritems>").Pasted);
}
