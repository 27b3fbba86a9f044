/*
 * Follows the user items of a site from their XML to the finished menus: the item tree that
 * scripts read, the address and markup of a link, proposed file names, and whole pages drawn by
 * the layouts. Sample XML is copied into a new site, and LoadUserItems builds the tree from it
 * with a CQVItemLinks whose person pages, names and graphics come from small fakes. Site values
 * that affect the items are set before that load. The tree is then read both directly and through
 * scripts, and the last test compares rendered pages with stored golden files.
 */
#include "TemplatingTestSupport.h"

#include "foundation/IGraphicSource.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVItemLinks.h"
#include "templating/CQVPageSetLoader.h"
#include "templating/CQVProgramFiles.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVSiteObject.h"
#include "templating/CQVTemplate.h"
#include "templating/CQVUserItem.h"
#include "templating/CScriptPage.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace TemplatingTest;

namespace {

// Graphics "home" (16 x 12) and "broken" (cannot be measured).
class FakeGraphics : public IGraphicSource {
public:
    // An empty path means that there is no graphic of that name.
    std::string GetFilePath(std::string_view name) const override {
        if (name == "home")
            return "/themes/Blue/home.png";
        if (name == "broken")
            return "/themes/Blue/broken.gif";
        return {};
    }
    // Decides by the path that GetFilePath returned. On failure width and height stay as they
    // were, so clearing them is up to the caller.
    bool GetImageSize(const std::string& path, int32_t& width, int32_t& height) const override {
        if (path.ends_with("broken.gif"))
            return false;
        width = 16;
        height = 12;
        return true;
    }
};

// A small User Items tree: a menu with nesting, a disabled branch, a heading and charts.
const char* const MenuItems = R"~(<p><n>Items</n>
<item t="SubPage" id="1"><enabled>1</enabled><title>Home</title><url>index</url>
  <menu>Top, Bottom</menu><image>home</image>
  <item t="Heading" id="2"><enabled>1</enabled><title>Welcome</title><menu>Top</menu></item>
  <item t="SubPage" id="3"><enabled>1</enabled><title>History</title><url>docs/history</url>
    <menu>SubMenu</menu></item>
</item>
<item t="Link" id="4"><enabled>1</enabled><title>Elsewhere</title><url>http://example.org/</url>
  <menu>MenuBar</menu><target>_blank</target></item>
<item t="SubPage" id="5"><enabled>0</enabled><title>Hidden</title><url>hidden</url><menu>Top</menu>
  <item t="SubPage" id="6"><enabled>1</enabled><title>Under hidden</title><url>under</url>
    <menu>Top</menu></item>
</item>
<item t="Custom Index" id="7"><enabled>1</enabled><title>Places</title><url>places</url>
  <menu>SideBar</menu></item>
<item t="Link" id="8"><enabled>1</enabled><title>Surnames</title><url>surname_index</url>
  <menu>SideBar</menu></item>
<item t="Chart" st="Pedigree (Wide)" id="9"><enabled>1</enabled><title>Tree</title><url>tree</url>
  <menu>None</menu><item-class>Page Item</item-class></item>
<item t="Chart" st="Pedigree (Paged)" id="10"><enabled>1</enabled><title>Paged</title>
  <url>paged</url><menu>Top</menu><item-class>Content Item</item-class></item>
<item t="SubPage" id="11"><enabled>1</enabled><title>Charts</title><url>charts</url>
  <menu>None</menu>
  <item t="Chart" st="Descendant" id="12"><enabled>1</enabled><title>Desc</title><url>desc</url>
    <menu>Bottom</menu><item-class>Page Item</item-class><image>home</image></item>
  <item t="Chart" st="Descendant" id="13"><enabled>1</enabled><title>No menu</title>
    <url>nomenu</url><item-class>Page Item</item-class></item>
</item>
</p>)~";

// Replaces the site's user items with the items of the text.
void SetItems(CQVDFile& site, const std::string& itemsXml) {
    // The assertion below needs a void function and leaves only this helper, so on failure the
    // calling test goes on.
    XmlNode element = site.UserItemsElement();
    ASSERT_TRUE(element);
    for (XmlNode old : XmlDoc::Children(element, "item"))
        XmlDoc::Remove(old);
    // The parsed document ends with this function, so its items are copied into the site's
    // document and not merely linked.
    XmlDoc parsed = XmlDoc::FromString(itemsXml, "test");
    for (XmlNode item : XmlDoc::Children(parsed.Root(), "item"))
        element.AppendCopy(item);
}

// Callers keep the returned document in a variable while they use its root node, because the
// document owns the nodes.
XmlDoc OneItem(const std::string& xml) {
    return XmlDoc::FromString(xml, "test");
}

// Builds links for a world with one known person: id 7 has the page p1.htm#i7 and the name Ann
// Smith. For other ids the page is an empty string and the name is nullopt, which stand for "no
// page" and "unknown person".
CQVItemLinks Links(bool framed = false) {
    CQVItemLinks links(LinkSettings(), framed, [](int32_t id) {
        return id == 7 ? std::string("p1.htm#i7") : std::string();
    });
    links.SetGraphics(std::make_shared<FakeGraphics>());
    links.SetPersonName([](int32_t id) -> std::optional<std::string> {
        if (id == 7)
            return std::string("Ann Smith");
        return std::nullopt;
    });
    return links;
}

// siteObject is initialised from site, so site has to stay declared first.
struct MenuFixture : ::testing::Test {
    std::shared_ptr<CQVDFile> site = NewSite();
    CQVSiteObject siteObject{site};

    void Load(bool framed = false) {
        // Must come before LoadUserItems: with "Ignore" here the image fields of the items stay
        // empty.
        site->SetValue("Styles.Button Images", "Use Button Images");
        SetItems(*site, MenuItems);
        siteObject.LoadUserItems(std::make_shared<CQVItemLinks>(Links(framed)));
    }
};

} // namespace

TEST_F(MenuFixture, TreeHoldsEnabledItemsWithLevelsAndMenus) {
    Load();
    std::shared_ptr<CQVUserItem> root = siteObject.GetUserItems();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Title, "Root");
    EXPECT_EQ(root->Level, 0);
    // Home, Elsewhere, Places, Surnames, Tree, Paged, Charts; the disabled branch is gone.
    ASSERT_EQ(root->Count(), 7);
    EXPECT_EQ(root->Item(0)->Title, "Home");
    EXPECT_EQ(root->Item(0)->Level, 1);
    EXPECT_EQ(root->Item(0)->HRef, "index.htm");
    // The file name alone, although the graphic source returned a path with folders.
    EXPECT_EQ(root->Item(0)->ImageFile, "home.png");
    EXPECT_EQ(root->Item(0)->ImageWidth, 16);
    EXPECT_EQ(root->Item(0)->ImageHeight, 12);
    for (int32_t i = 0; i < root->Count(); ++i)
        EXPECT_NE(root->Item(i)->Title, "Hidden");

    // "Top, Bottom" is in both menus; the paged chart is a content item without address.
    EXPECT_EQ(root->CountByMenu("Top"), 1);
    // Desc, below Charts, is in the Bottom menu too, but the count covers direct children only, so
    // Home is the single hit.
    EXPECT_EQ(root->CountByMenu("Bottom"), 1);
    EXPECT_EQ(root->ItemByMenu(0, "Bottom")->Title, "Home");
    EXPECT_EQ(root->CountByMenu("MenuBar"), 1);
    EXPECT_EQ(root->CountByMenu("SideBar"), 2);
    // The index counts within the menu: Places and Surnames are children 2 and 3 of the root, but
    // entries 0 and 1 of SideBar.
    EXPECT_EQ(root->ItemByMenu(1, "SideBar")->Title, "Surnames");
    // Menu names are compared with their case, so "top" is not "Top".
    EXPECT_EQ(root->CountByMenu("top"), 0);
    // An unknown menu and an index past the end give null instead of an error, for ItemByMenu as
    // for Item.
    EXPECT_EQ(root->ItemByMenu(0, "Left"), nullptr);
    EXPECT_EQ(root->ItemByMenu(5, "Top"), nullptr);
    EXPECT_EQ(root->Item(99), nullptr);

    // Nesting: the heading has no address, so it is a child but in no menu.
    std::shared_ptr<CQVUserItem> home = root->Item(0);
    ASSERT_EQ(home->Count(), 2);
    EXPECT_EQ(home->Item(0)->ItemType, "Heading");
    EXPECT_EQ(home->Item(0)->HRef, "");
    EXPECT_EQ(home->CountByMenu("Top"), 0);
    EXPECT_EQ(home->Item(1)->Level, 2);
    EXPECT_EQ(home->Item(1)->HRef, "docs/history.htm");
    EXPECT_EQ(home->ItemByMenu(0, "SubMenu")->Title, "History");
    // The item keeps its menu text even though the missing address keeps it out of the menu's
    // count.
    EXPECT_EQ(home->Item(0)->Menu, "Top");
    // Item 6 is Charts and its second child has no menu element, which is read as "None".
    EXPECT_EQ(root->Item(6)->Item(1)->Menu, "None"); // no menu child
}

TEST_F(MenuFixture, ChartListHoldsPageChartsWithAMenu) {
    Load();
    std::shared_ptr<CQVUserItem> charts = siteObject.GetChartItems();
    ASSERT_TRUE(charts);
    EXPECT_TRUE(charts->ChartList);
    // Not the "None" chart, not the content item, not the one without a menu child.
    ASSERT_EQ(charts->Count(), 1);
    std::shared_ptr<CQVUserItem> desc = charts->Item(0);
    EXPECT_EQ(desc->Title, "Desc");
    EXPECT_TRUE(desc->ChartList);
    // The list is flat: Desc sits below Charts in the tree, yet counts as a first-level entry
    // here.
    EXPECT_EQ(desc->Level, 1);
    EXPECT_EQ(desc->ImageFile, ""); // the chart list never loads images
    EXPECT_EQ(charts->CountByMenu("Bottom"), 1);
}

TEST_F(MenuFixture, ButtonImagesIgnoredLeavesImageFieldsEmpty) {
    Load();
    // The load before this has filled the image fields, so finding them empty shows that the
    // second load replaced the old items and read the changed setting.
    site->SetValue("Styles.Button Images", "Ignore");
    siteObject.LoadUserItems(std::make_shared<CQVItemLinks>(Links()));
    EXPECT_EQ(siteObject.GetUserItems()->Item(0)->ImageFile, "");
    EXPECT_EQ(siteObject.GetUserItems()->Item(0)->ImageWidth, 0);
}

TEST_F(MenuFixture, FrameTargetsByType) {
    Load(true);
    // A separate pass over the loaded tree, so it has to follow LoadUserItems. The main.htm
    // address checked at the end comes from the framed links instead, which were chosen at load
    // time.
    siteObject.Items_SetFrameTargets();
    std::shared_ptr<CQVUserItem> root = siteObject.GetUserItems();
    EXPECT_EQ(root->Item(0)->Target, "qvmain");
    EXPECT_EQ(root->Item(0)->Item(1)->Target, "qvmain"); // nested too
    EXPECT_EQ(root->Item(1)->Target, "_blank");          // a Link's own target
    EXPECT_EQ(root->Item(2)->Target, "qvindex");         // Custom Index
    EXPECT_EQ(root->Item(3)->Target, "qvindex");         // the surname index page
    EXPECT_EQ(root->Item(0)->HRef, "main.htm");          // the home page of a framed site
}

TEST_F(MenuFixture, GetUserItemByUrlAndScriptsReadTheModel) {
    Load();
    // The argument is the url as the definition stores it, without the .htm that HRef carries.
    EXPECT_EQ(siteObject.GetUserItemByUrl("docs/history")->Title, "History");
    // History is at level 2 in the tree, so the lookup hands out an item of its own and not the
    // tree's node.
    EXPECT_EQ(siteObject.GetUserItemByUrl("docs/history")->Level, 0);
    // A miss gives an item with an empty title and not null, so the result can be used without a
    // check.
    EXPECT_EQ(siteObject.GetUserItemByUrl("hidden")->Title, ""); // disabled
    // The item itself is enabled. Its disabled parent keeps it out of the tree but does not hide
    // it from this lookup.
    EXPECT_EQ(siteObject.GetUserItemByUrl("under")->Title, "Under hidden");

    CQVScriptHost host;
    // The host is handed a shared pointer, which the fixture's plain siteObject member cannot
    // supply, so a second object is loaded from the same site.
    auto shared = std::make_shared<CQVSiteObject>(site);
    shared->LoadUserItems(std::make_shared<CQVItemLinks>(Links()));
    host.SetSite(shared);
    // Checks that scripts work on the model itself: the title "Start" set through one GetUserItems
    // call is read back through the next. An item printed without a member gives its title,
    // GetUserItems works with or without the Site prefix, and a menu without entries yields
    // Nothing.
    host.Script_RunPage(
        nullptr,
        "<% Dim r, i\n"
        "Set r = Site.GetUserItems\n"
        "For i = 0 To r.CountByMenu(\"SideBar\") - 1\n"
        "  r.ItemByMenu(i, \"SideBar\").Title = \"x\"\n"
        "Next %>"
        "<%= GetUserItems.ItemByMenu(1, \"SideBar\").HRef %>|"
        "<% GetUserItems.Item(0).Title = \"Start\" %><%= GetUserItems.Item(0) %>|"
        "<%= GetUserItems.Count %>|<%= GetUserItems.ItemByMenu(0, \"Left\") Is Nothing %>");
    EXPECT_EQ(host.ScriptOutput(), "surname_index.htm|Start|7|True");
    // The tree can be read only between loading and releasing; afterwards GetUserItems gives null.
    shared->ReleaseUserItems();
    EXPECT_EQ(shared->GetUserItems(), nullptr);
}

// A plain name gets .htm, while report.pdf and page#top stay as they are. A Person Link holding a
// number goes through the person page lookup, so 7 gives p1.htm#i7 and 8 gives nothing, but
// smith.htm is taken as a page. Among the pedigree charts, the paged one starts at tree-0.htm and
// the wide and compact ones at the anchor #a0 of one page; a chart that is a content item has no
// address.
TEST(ItemLinks, UrlByType) {
    struct Case {
        const char* item;
        // In a framed site the top-level index page becomes main, in any letter case and with its
        // extension kept: index.html gives main.html. An index in a subfolder, such as docs/index,
        // is left alone.
        bool framed;
        // An empty string means that the item has no address to link to.
        const char* url;
    };
    const Case cases[] = {
        {R"~(<item t="Link"><url>http://x.org/a</url></item>)~", false, "http://x.org/a"},
        {R"~(<item t="Link"><url>family</url></item>)~", false, "family.htm"},
        {R"~(<item t="Link"><url>report.pdf</url></item>)~", false, "report.pdf"},
        {R"~(<item t="Link"><url>page#top</url></item>)~", false, "page#top"},
        {R"~(<item t="Person Link"><url>7</url></item>)~", false, "p1.htm#i7"},
        {R"~(<item t="Person Link"><url>8</url></item>)~", false, ""},
        {R"~(<item t="Person Link"><url>smith.htm</url></item>)~", false, "smith.htm"},
        {R"~(<item t="Pedigree Link"><url>42</url><generations>5</generations></item>)~", false,
         "i-p.htm?p=42&g=5"},
        {R"~(<item t="Pedigree Link"><url>42</url></item>)~", false, "i-p.htm?p=42"},
        {R"~(<item t="Chart" st="Pedigree (Paged)"><url>tree</url></item>)~", false, "tree-0.htm"},
        {R"~(<item t="Chart" st="Pedigree (Wide)"><url>tree</url></item>)~", false, "tree.htm#a0"},
        {R"~(<item t="Chart" st="Pedigree (Comp)"><url>tree</url></item>)~", false, "tree.htm#a0"},
        {R"~(<item t="Chart" st="Pedigree (Wide)"><url>tree</url>)~"
         R"~(<item-class>Content Item</item-class></item>)~",
         false, ""},
        {R"~(<item t="SubPage"><url>index</url></item>)~", false, "index.htm"},
        {R"~(<item t="SubPage"><url>Index</url></item>)~", true, "main.htm"},
        {R"~(<item t="SubPage"><url>docs/index</url></item>)~", true, "docs/index.htm"},
        {R"~(<item t="SubPage"><url>report.pdf</url></item>)~", false, "report.pdf"},
        {R"~(<item t="SubPage"><url>index.html</url></item>)~", true, "main.html"},
        {R"~(<item t="Custom Index"><url>places</url></item>)~", false, "places.htm"},
        {R"~(<item t="SubPage"></item>)~", false, ""},
        // Values that would leave the site give no address.
        {R"~(<item t="SubPage"><url>../x</url></item>)~", false, ""},
        {R"~(<item t="SubPage"><url>docs/../../x</url></item>)~", false, ""},
        {R"~(<item t="SubPage"><url>/etc/passwd</url></item>)~", false, ""},
        {R"~(<item t="Chart"><url>C:\temp\x</url></item>)~", false, ""},
        {R"~(<item t="Link"><url>..\x</url></item>)~", false, ""},
        {R"~(<item t="Link"><url>\\server\share</url></item>)~", false, ""},
        // Only web and mail addresses lead elsewhere: other schemes would run or open
        // something from every page's menu, however a browser is made to read them.
        {R"~(<item t="Link"><url>https://x.org/a?b=c</url></item>)~", false, "https://x.org/a?b=c"},
        {R"~(<item t="Link"><url>mailto:ann@x.org</url></item>)~", false, "mailto:ann@x.org"},
        {R"~(<item t="Link"><url>javascript:alert(1)</url></item>)~", false, ""},
        {R"~(<item t="Link"><url> JavaScript:alert(1)</url></item>)~", false, ""},
        {"<item t=\"Link\"><url>java\tscript:alert(1)</url></item>", false, ""},
        {R"~(<item t="Link"><url>data:text/html,&lt;script&gt;x()&lt;/script&gt;</url></item>)~",
         false, ""},
        {R"~(<item t="Link"><url>vbscript:x</url></item>)~", false, ""},
        {R"~(<item t="Link"><url>file:///etc/passwd</url></item>)~", false, ""},
        {R"~(<item t="SubPage"><url>javascript:x()</url></item>)~", false, ""},
        // Regression: the address is written with its "&" as it is, and the browser reads the
        // references in it, so a scheme spelt with them passed the check.
        {R"~(<item t="Link"><url>javascript&amp;#58;alert(1)</url></item>)~", false, ""},
        {R"~(<item t="Link"><url>javascript&amp;#x3a;alert(1)</url></item>)~", false, ""},
        {R"~(<item t="Link"><url>javascript&amp;#0058alert(1)</url></item>)~", false, ""},
        {R"~(<item t="Link"><url>&amp;#x6A;avascript:alert(1)</url></item>)~", false, ""},
        {R"~(<item t="Link"><url>&amp;#106avascript:alert(1)</url></item>)~", false, ""},
        {R"~(<item t="Link"><url>javascript&amp;colon;alert(1)</url></item>)~", false, ""},
        {R"~(<item t="Link"><url>java&amp;Tab;script:alert(1)</url></item>)~", false, ""},
        {R"~(<item t="Link"><url>&amp;#32;java&amp;NewLine;script:x()</url></item>)~", false, ""},
        {R"~(<item t="Chart"><url>vbscript&amp;colon;x</url></item>)~", false, ""},
        // What a browser reads as no scheme, or a web one, stays a link.
        {R"~(<item t="Link"><url>page.htm?a=1&amp;b=javascript:x</url></item>)~", false,
         "page.htm?a=1&b=javascript:x"},
        {R"~(<item t="Link"><url>java&amp;amp;script:x</url></item>)~", false,
         "java&amp;script:x.htm"},
        {R"~(<item t="Link"><url>http&amp;#58;//x.org/</url></item>)~", false, "http&#58;//x.org/"},
    };
    for (const Case& c : cases) {
        // Parsing takes away one level of escaping. A url written as javascript&amp;#58;alert(1)
        // reaches Item_GetURL as javascript&#58;alert(1), which a browser would read with a colon.
        XmlDoc doc = OneItem(c.item);
        EXPECT_EQ(Links(c.framed).Item_GetURL(doc.Root(), "url"), c.url) << c.item;
    }
    // The second argument names the child element that holds the address, and a value from href
    // gets its extension by the same rule as one from url.
    XmlDoc picture = OneItem(R"~(<item t="Picture"><href>family</href></item>)~");
    EXPECT_EQ(Links().Item_GetURL(picture.Root(), "href"), "family.htm");
}

TEST(ItemLinks, LinkEntryMarkup) {
    // The description holds a real line break, which comes out as a line end followed by a break
    // tag. [P] in the title stands for the name of the person in subjectid.
    XmlDoc doc = OneItem(R"~(<item t="SubPage"><url>history</url><title>[P] history</title>)~"
                         R"~(<subjectid>7</subjectid><description>Old
days</description><image>home</image><target>side</target></item>)~");
    EXPECT_EQ(*Links().Item_GetLink(doc.Root(), "ul", ""),
              "<li><img src=\"home.png\" alt=\"\" width=\"16\" height=\"12\"> "
              "<a href=\"history.htm\">Ann Smith history</a> Old\r\n<br>days</li>");
    // The list type is accepted in capitals. A definition list puts the description into its own
    // dd element, where the other lists append it after the link, and the target is written only
    // because this site is framed.
    EXPECT_EQ(*Links(true).Item_GetLink(doc.Root(), "DL", ""),
              "<dt><img src=\"home.png\" alt=\"\" width=\"16\" height=\"12\"> "
              "<a href=\"history.htm\" target=\"side\">Ann Smith history</a></dt>"
              "<dd> Old\r\n<br>days</dd>");

    // "NONE" in any case means no picture. For a Custom Index the frame qvindex wins over the
    // item's own target "side", and an unframed site gets no target at all.
    XmlDoc plain = OneItem(R"~(<item t="Custom Index"><url>places</url><title>Places</title>)~"
                           R"~(<image>NONE</image><target>side</target></item>)~");
    EXPECT_EQ(*Links().Item_GetLink(plain.Root(), "ul", ""),
              "<li><a href=\"places.htm\">Places</a></li>");
    EXPECT_EQ(*Links(true).Item_GetLink(plain.Root(), "ul", ""),
              "<li><a href=\"places.htm\" target=\"qvindex\">Places</a></li>");

    // Person 9 has no name, so the lower-case [p] becomes "unknown person". The graphic is found
    // but cannot be measured, and the entry is then written without a picture.
    XmlDoc unknown = OneItem(R"~(<item t="Link"><url>x</url><title>[p] x</title>)~"
                             R"~(<subjectid>9</subjectid><image>broken</image></item>)~");
    EXPECT_EQ(*Links().Item_GetLink(unknown.Root(), "ul", ""),
              "<li><a href=\"x.htm\">unknown person x</a></li>");

    XmlDoc noPage = OneItem(R"~(<item t="Person Link"><url>8</url><title>T</title></item>)~");
    // Without an address the whole entry is left out, title included; the empty optional tells the
    // caller so.
    EXPECT_FALSE(Links().Item_GetLink(noPage.Root(), "ul", "").has_value());
}

TEST(ItemLinks, HostileValuesAreEscaped) {
    // The quotes in url and target have to stay inside their attributes. After parsing, the title
    // holds one ready-made &amp; and one bare ampersand: the first is kept as it is and the second
    // is escaped, so neither is escaped twice.
    XmlDoc doc =
        OneItem(R"~(<item t="Link"><url>a" onclick="x</url>)~"
                R"~(<title>&lt;script&gt;alert(1)&lt;/script&gt; &amp;amp; R&amp;D</title>)~"
                R"~(<target>t" onload="y</target></item>)~");
    EXPECT_EQ(*Links(true).Item_GetLink(doc.Root(), "ul", ""),
              "<li><a href=\"a&quot; onclick=&quot;x.htm\" target=\"t&quot; onload=&quot;y\">"
              "&lt;script&gt;alert(1)&lt;/script&gt; &amp; R&amp;D</a></li>");
    // A script expression is the page's to expand.
    XmlDoc script = OneItem(R"~(<item t="Link"><url>&lt;%= Site.Param("home") %&gt;</url>)~"
                            R"~(<title>Home</title></item>)~");
    // The expression passes through with its quotes as they are and without an added extension,
    // since escaping would spoil it for the script run.
    EXPECT_EQ(*Links().Item_GetLink(script.Root(), "ul", ""),
              "<li><a href=\"<%= Site.Param(\"home\") %>\">Home</a></li>");
    XmlDoc outside =
        OneItem(R"~(<item t="SubPage"><url>../../etc/x</url><title>x</title></item>)~");
    EXPECT_FALSE(Links().Item_GetLink(outside.Root(), "ul", "").has_value());
}

TEST(ItemLinks, LoadImage) {
    CQVItemLinks links = Links();
    // Odd starting values, so that a field which is not written would show.
    std::string file = "old";
    int32_t width = 5;
    int32_t height = 5;
    // The last argument asks for the full path; with false the file name alone is returned.
    EXPECT_TRUE(links.Item_LoadImage("home", file, width, height, true));
    EXPECT_EQ(file, "/themes/Blue/home.png");
    EXPECT_TRUE(links.Item_LoadImage("home", file, width, height, false));
    EXPECT_EQ(file, "home.png");
    // No code, the word None, an unknown name and a file that cannot be measured all fail alike,
    // and the outputs are cleared and do not keep the earlier picture.
    for (const char* code : {"", "None", "missing", "broken"}) {
        EXPECT_FALSE(links.Item_LoadImage(code, file, width, height, false)) << code;
        EXPECT_EQ(file, "");
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
    }
}

// The proposed number starts at the count of items plus one, in at least two digits, and moves on
// while the name is taken. Nine items give ui10, but the fourth uses that as its url, so the
// answer is ui11. Nested items count as well: two at the top and one inside give ui04.
TEST(ItemLinks, ProposeNameSkipsUsedNames) {
    std::shared_ptr<CQVDFile> site = NewSite();
    SetItems(*site, "<p></p>");
    EXPECT_EQ(CQVItemLinks::Items_ProposeName(*site), "ui01");
    std::string items = "<p>";
    for (int i = 1; i <= 9; ++i)
        items += "<item t='SubPage'><url>" + std::string(i == 4 ? "ui10" : "p") + "</url></item>";
    SetItems(*site, items + "</p>");
    EXPECT_EQ(CQVItemLinks::Items_ProposeName(*site), "ui11");
    SetItems(*site, "<p><item t='Link'/><item t='Link'><item t='Link'/></item></p>");
    EXPECT_EQ(CQVItemLinks::Items_ProposeName(*site), "ui04");
}

namespace {

// The main page of a site whose layout is given, with the menus the layout's scripts draw.
std::string MainPageWithMenus(const std::string& layout) {
    std::shared_ptr<CQVDFile> site = NewSite();
    site->SetValue("Default Layout.Layout", layout);
    site->SetValue("Site.Title", "The Smith Family");
    site->PrepareBuildValues();
    SetItems(*site, MenuItems);
    // Adds an entry to the menu bar whose title is script markup, so that the pages show whether
    // the layouts' scripts write titles as text.
    XmlDoc hostile = XmlDoc::FromString(
        R"~(<p><item t="SubPage" id="20"><enabled>1</enabled><url>odd</url><menu>MenuBar</menu>)~"
        R"~(<title>&lt;script&gt;alert(1)&lt;/script&gt;</title></item></p>)~",
        "test");
    site->UserItemsElement().AppendCopy(XmlDoc::FirstChild(hostile.Root(), "item"));

    CQVScriptHost host;
    auto siteObject = std::make_shared<CQVSiteObject>(site);
    siteObject->LoadUserItems(std::make_shared<CQVItemLinks>(Links()));
    host.SetSite(siteObject);
    auto page = std::make_shared<CScriptPage>(nullptr, site);
    host.SetMainPageContext(page);
    std::vector<std::string> errors;
    host.SetErrorLog([&](const std::string& line) { errors.push_back(line); });
    CQVProgramFiles files(DataFolder().string(), "");
    CQVPageSetLoader loader(files, *site, host, page, ">");
    // The order matters to the page: scripts and sections are made ready in the host before the
    // layouts are loaded and one of them is run.
    loader.PageSets_LoadScripts();
    loader.PageSets_PrepareSections();
    std::unique_ptr<CQVTemplate> layouts = loader.PageSets_LoadLayouts([](const std::string&) {});
    // Resetting puts the page set number back to 0 and clears the page's own values, so the name,
    // file and title are set after it.
    page->Reset();
    page->SetPageSetNumber(0);
    page->SetPageSet(CQVScriptHost::PageSets_GetName(0));
    page->SetFileName("index.htm");
    page->Title = "Home";
    // The layout's scripts run first and write the place of the page's data.
    std::string html = host.Script_RunPageFully(page, layouts->GetTemplate(0));
    // 13 is the length of the marker. If a layout failed to write it, find would give npos and
    // replace would throw, which fails the test.
    html.replace(html.find("%%PAGE-DATA%%"), 13, "<p>Welcome</p>");
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The build line changes with every build.
    std::size_t credit = html.find("<footer");
    // Everything from the footer on is cut off, and a page without one is compared whole.
    return credit == std::string::npos ? html : html.substr(0, credit);
}

} // namespace

// The menu bar (Top and MenuBar entries with their sub menus), the side menu and the bottom
// menu, as the Standard and the Sidebar layouts place them; titles are shown as text.
TEST(MenuScripts, LayoutsDrawTheMenusFromTheModel) {
    for (const std::string layout : {"Standard", "Sidebar"}) {
        const std::string html = MainPageWithMenus(layout);
        const std::filesystem::path golden = std::filesystem::path(QV_SOURCE_DIR) /
                                             ("tests/templating/golden/menu-" + layout + ".htm");
        // With the variable set, the file is written just before it is read, so the comparison
        // below passes by itself; look through the changed golden files before keeping them.
        if (std::getenv("QV_UPDATE_GOLDEN"))
            WriteFile(golden, html);
        EXPECT_EQ(html, ReadText(golden)) << layout;
        // Does not depend on the golden file, so it still catches an unescaped title in a run that
        // has just rewritten it.
        EXPECT_EQ(html.find("<script>alert"), std::string::npos);
    }
}
