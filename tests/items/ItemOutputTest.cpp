#include "tests/items/ItemTestSupport.h"

#include "items/CQVUHeading.h"
#include "items/CQVUListType.h"
#include "items/CQVUPlaceIndex.h"
#include "items/CQVUTableRow.h"
#include "items/CQVUText.h"
#include "items/CQVUserItemFactory.h"
#include "templating/PageText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct OutputCase {
    const char* Name;
    const char* Markup;
    const char* Expected;
};

std::string Output(IUserItem& item, XmlNode element, const std::string& enclosure = "") {
    CScriptPage page = NewPage();
    return item.GetSubPageContent(element, page, enclosure);
}

TEST(HeadingItem, WritesHeadingElementThenText) {
    const OutputCase cases[] = {
        {"level and clear",
         "<item id='ui3'><level>h3</level><clear>Both</clear>"
         "<title>Title</title></item>",
         "<h3 id=\"ui3\" style=\"clear:both;\">Title</h3>\r\n"},
        {"clear none", "<item id='ui7'><clear>None</clear><title>Title</title></item>",
         "<h2 id=\"ui7\">Title</h2>\r\n"},
        {"clear NONE", "<item id='ui7'><clear>NONE</clear><title>Title</title></item>",
         "<h2 id=\"ui7\">Title</h2>\r\n"},
        {"no id", "<item><title>T</title></item>", "<h2 id=\"\">T</h2>\r\n"},
        {"text lines", "<item id='ui1'><title>T</title><text>a\nb</text></item>",
         "<h2 id=\"ui1\">T</h2>\r\na\r\nb"},
        // The author's markup, script blocks and ampersands go in as they stand.
        {"markup kept",
         "<item id='ui1'><title>&lt;em&gt;A &amp; B&lt;/em&gt;</title>"
         "<text>&lt;%= Site.Title %&gt; &amp;amp;</text></item>",
         "<h2 id=\"ui1\"><em>A & B</em></h2>\r\n<%= Site.Title %> &amp;"},
        // An empty level is no element name.
        {"empty level", "<item id='ui1'><level/><title>T</title></item>",
         "<h2 id=\"ui1\">T</h2>\r\n"},
        // A hand-edited id cannot end the attribute.
        {"hostile id", "<item id='x\"&gt;&lt;script&gt;'><title>T</title></item>",
         "<h2 id=\"x&quot;&gt;&lt;script&gt;\">T</h2>\r\n"},
    };
    ItemMarkup markup;
    CQVUHeading heading;
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Output(heading, markup.Item(c.Markup)), c.Expected);
    }
}

TEST(TextItem, WritesTextWithOptionalClearingDivision) {
    const OutputCase cases[] = {
        {"plain", "<item><title>Label</title><text>Hello</text></item>", "Hello\r\n"},
        {"empty text", "<item/>", "\r\n"},
        {"clear none", "<item><clear>none</clear><text>Hi</text></item>", "Hi\r\n"},
        {"clear left", "<item><clear>Left</clear><text>Hi</text></item>",
         "<div style=\"clear:left;\">Hi</div>\r\n"},
        // The text keeps its own line ends.
        {"lines kept", "<item><text>a\nb</text></item>", "a\nb\r\n"},
        {"markup kept", "<item><text>&lt;p&gt;x &amp; y&lt;/p&gt;</text></item>",
         "<p>x & y</p>\r\n"},
    };
    ItemMarkup markup;
    CQVUText text;
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Output(text, markup.Item(c.Markup)), c.Expected);
    }
}

// What it does to the next list is the custom page's business (SubPageItemTest).
TEST(ListTypeItem, WritesNothing) {
    ItemMarkup markup;
    CQVUListType listType;
    EXPECT_EQ(Output(listType, markup.Item("<item><title>Ordered List</title></item>")), "");
}

TEST(TableRowItem, WritesOneRowOfCells) {
    const OutputCase cases[] = {
        {"data row", "<item><cells>2</cells><c1>Born</c1><c2>1850</c2></item>",
         "<tr><td>Born</td><td>1850</td></tr>"},
        {"no cells", "<item><c1>x</c1></item>", "<tr></tr>"},
        {"heading row", "<item><row-type>Heading</row-type><cells>1</cells><c1>A</c1></item>",
         "<tr><th>A</th></tr>"},
        {"missing middle cell", "<item><cells>3</cells><c1>a</c1><c3>c</c3></item>",
         "<tr><td>a</td><td></td><td>c</td></tr>"},
        {"cells beyond the count", "<item><cells>1</cells><c1>a</c1><c2>b</c2></item>",
         "<tr><td>a</td></tr>"},
        {"cell lines and markup", "<item><cells>1</cells><c1>&lt;b&gt;a&lt;/b&gt;\nb</c1></item>",
         "<tr><td><b>a</b>\r\nb</td></tr>"},
        {"not a number", "<item><cells>many</cells><c1>a</c1></item>", "<tr></tr>"},
        {"negative", "<item><cells>-2</cells><c1>a</c1></item>", "<tr></tr>"},
        // An empty row type would make the element "t".
        {"empty row type", "<item><row-type/><cells>1</cells><c1>a</c1></item>",
         "<tr><td>a</td></tr>"},
    };
    ItemMarkup markup;
    CQVUTableRow row;
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Output(row, markup.Item(c.Markup)), c.Expected);
    }
}

// A damaged or hostile site file asking for billions of cells gets a bounded row.
TEST(TableRowItem, HugeCellCountIsBounded) {
    ItemMarkup markup;
    CQVUTableRow row;
    const std::string text = Output(row, markup.Item("<item><cells>99999999999</cells></item>"));
    std::size_t cells = 0;
    for (std::size_t at = text.find("<td>"); at != std::string::npos;
         at = text.find("<td>", at + 1))
        ++cells;
    EXPECT_EQ(cells, static_cast<std::size_t>(CQVUTableRow::MaxCells));
}

// The link writer as the tests see it: it records what it was asked and answers an entry for
// items with a url.
struct FakeLinks {
    std::vector<std::string> Calls;
    void Install(UserItemServices& services) {
        services.ItemGetLink = [this](XmlNode item, const std::string& listTag,
                                      const std::string& suffix) -> std::optional<std::string> {
            Calls.push_back(listTag + "|" + suffix);
            const std::string url = XmlDoc::ChildText(item, "url");
            if (url.empty())
                return std::nullopt;
            return "<li><a href=\"" + url + "\">" + XmlDoc::ChildText(item, "title") + "</a></li>";
        };
    }
};

TEST(LinkItems, PlaceTheLinkWritersEntry) {
    ItemMarkup markup;
    UserItemServices services;
    FakeLinks links;
    links.Install(services);
    for (const char* type : {"Link", "Person Link", "Pedigree Link", "Place Index"}) {
        SCOPED_TRACE(type);
        links.Calls.clear();
        auto item = UserItems_New(type, "", services);
        EXPECT_EQ(
            Output(*item, markup.Item("<item><url>p12.htm</url><title>Smith</title></item>"), "ol"),
            "<li><a href=\"p12.htm\">Smith</a></li>");
        EXPECT_EQ(Output(*item, markup.Item("<item><title>No address</title></item>"), "dl"), "");
        EXPECT_EQ(links.Calls, (std::vector<std::string>{"ol|", "dl|"}));
        CScriptPage page = NewPage();
        EXPECT_EQ(item->GetContent(markup.Item("<item/>"), page), "");
    }
    // Without the link writer (outside a build) a link places nothing.
    auto bare = UserItems_New("Link", "", UserItemServices{});
    EXPECT_EQ(Output(*bare, markup.Item("<item><url>x.htm</url></item>")), "");
}

TEST(ChartItems, PageChartIsALinkAndContentChartItsTextAndChart) {
    ItemMarkup markup;
    UserItemServices services;
    FakeLinks links;
    links.Install(services);
    std::vector<std::string> drawn;
    services.MakeChart = [&](XmlNode item, CScriptPage&) {
        drawn.push_back(XmlDoc::Attr(item, "st"));
        return std::string("<div class=\"chart\"></div>");
    };
    const std::string page = "<item t='Chart' st='Descendant'><url>desc</url>"
                             "<title>Descendants</title></item>";
    auto descendant = UserItems_New("Chart", "Descendant", services);
    EXPECT_EQ(Output(*descendant, markup.Item(page), "ul"),
              "<li><a href=\"desc\">Descendants</a></li>");

    CScriptPage scriptPage = NewPage();
    const std::string content =
        descendant->GetSubPageContent(markup.Item("<item t='Chart' st='Descendant'>"
                                                  "<item-class>Content Item</item-class>"
                                                  "<contents>Intro</contents>"
                                                  "<header>Top</header></item>"),
                                      scriptPage, "");
    EXPECT_EQ(content, PageText::FormatUserText("Intro", ">") + "<div class=\"chart\"></div>");
    EXPECT_EQ(drawn, std::vector<std::string>{"Descendant"});
    EXPECT_EQ(scriptPage.ExtraHeader, PageText::FormatUserText("Top", ">"));

    // A paged pedigree has no maker: only its text.
    auto paged = UserItems_New("Chart", "Pedigree (Paged)", services);
    EXPECT_EQ(Output(*paged, markup.Item("<item t='Chart' st='Pedigree (Paged)'><item-class>"
                                         "Content Item</item-class><contents>Only</contents>"
                                         "</item>")),
              PageText::FormatUserText("Only", ">"));
    EXPECT_EQ(drawn.size(), 1u);

    // A timeline placed as content still writes a link, which without an address is empty.
    auto timeline = UserItems_New("Chart", "Timeline", services);
    EXPECT_EQ(Output(*timeline, markup.Item("<item t='Chart' st='Timeline'><item-class>"
                                            "Content Item</item-class><contents>x</contents>"
                                            "</item>")),
              "");
}

TEST(SettingsItems, WriteNothing) {
    ItemMarkup markup;
    for (const char* type : {"Icon Flag", "Tag Group", "Flag Event", "Web Font"}) {
        SCOPED_TRACE(type);
        auto item = UserItems_New(type, "", UserItemServices{});
        EXPECT_EQ(Output(*item, markup.Item("<item><title>x</title><url>y</url></item>")), "");
    }
}

} // namespace

TEST(PlaceIndexItem, MissingSwitchesReadAsThePagesReadThem) {
    struct Case {
        const char* Children;
        bool StaticIndent, ShowInfo, ShowExcluded, UsePlaceStyle, IndexMapLinks;
    };
    const Case cases[] = {
        // An item of an older program: the switches off but for the map and style switches.
        {"<title>Places</title><url>places</url>", false, false, false, true, true},
        {"<static-indent>1</static-indent><show-info>1</show-info><show-excluded>1</show-excluded>"
         "<use-place-style>0</use-place-style><index-page-map-links>0</index-page-map-links>",
         true, true, true, false, false},
        // Only "1" turns a switch on; an empty element turns a default-on switch off.
        {"<static-indent>yes</static-indent><use-place-style/>", false, false, false, false, true},
    };
    ItemMarkup markup;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Children);
        XmlNode item = markup.Item(std::string("<item t=\"Place Index\">") + c.Children +
                                   "<sites><choice>OpenStreetMap</choice></sites></item>");
        const PlaceIndexSettings read = CQVUPlaceIndex::Settings(item);
        EXPECT_EQ(read.StaticIndent, c.StaticIndent);
        EXPECT_EQ(read.ShowInfo, c.ShowInfo);
        EXPECT_EQ(read.ShowExcluded, c.ShowExcluded);
        EXPECT_EQ(read.UsePlaceStyle, c.UsePlaceStyle);
        EXPECT_EQ(read.IndexPageMapLinks, c.IndexMapLinks);
        EXPECT_EQ(read.Sites, std::vector<std::string>{"OpenStreetMap"});
    }
}
