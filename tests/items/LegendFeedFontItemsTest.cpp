#include "items/CQVUIconDescription.h"
#include "items/CQVURssFeed.h"
#include "items/CQVURssFeedReader.h"
#include "items/CQVUWebFontList.h"
#include "items/CQVWebFont.h"
#include "platform/base/QVError.h"
#include "platform/xml/XmlDocument.h"
#include "tests/items/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

struct RowCase {
    const char* Values;
    const char* Icon;
};

TEST(IconDescriptionItem, WritesOneLegendRowPerItem) {
    const RowCase cases[] = {
        {"<type>Button Image</type><title>Fast Forward</title>",
         "<span class=\"iconlegend iconffwd\" role=\"img\" aria-label=\"Fast Forward\"></span>"},
        // Names the dialog does not offer still have their class; case is ignored.
        {"<type>Button Image</type><title>RECORD</title>",
         "<span class=\"iconlegend iconrecord\" role=\"img\" aria-label=\"RECORD\"></span>"},
        {"<type>Button Image</type><title>close extended</title>",
         "<span class=\"iconlegend iconclosex\" role=\"img\" aria-label=\"close "
         "extended\"></span>"},
        {"<type>Button Image</type><title>Bogus\"x</title>",
         "<span class=\"iconlegend \" role=\"img\" aria-label=\"Bogus&quot;x\"></span>"},
        // Any type but "Image" is a button's picture.
        {"<type>Other</type><title>Previous</title>",
         "<span class=\"iconlegend iconprev\" role=\"img\" aria-label=\"Previous\"></span>"},
        // Without graphics (outside a build) an image has no icon, but the row is written.
        {"<title>home</title>", ""},
        {"<type>Image</type><title>NONE</title>", ""},
    };
    ItemMarkup markup;
    CQVUIconDescription item{UserItemServices{}};
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.Values);
        CScriptPage page = NewPage();
        XmlNode element = markup.Item(std::string("<item t=\"Icon Description\">") + c.Values +
                                      "<description>Plays &lt;b&gt;on&lt;/b&gt;\nnext</description>"
                                      "</item>");
        EXPECT_EQ(item.GetSubPageContent(element, page, ""),
                  std::string("<tr><td class=\"icondesc-icon\">") + c.Icon +
                      "</td><td>Plays <b>on</b>\r\nnext</td></tr>\r\n");
    }
}

TEST(WebFont, FamilyRequestListsTheChosenVariants) {
    ItemMarkup markup;
    EXPECT_EQ(
        CQVWebFont::FamilyRequest(markup.Item("<item><code>Open+Sans</code><variant code=\"400\"/>"
                                              "<variant code=\"700italic\"/></item>")),
        "Open+Sans:400,700italic");
    EXPECT_EQ(CQVWebFont::FamilyRequest(markup.Item("<item><code>Lobster</code></item>")),
              "Lobster");

    // Two items on one page: one request for both families.
    auto services = std::make_shared<PageServices>();
    services->TagClose = "/>";
    CScriptPage page(services);
    EXPECT_EQ(page.WebFontCSS(), "");
    CQVWebFont::AddToPage(markup.Item("<item><code>A</code><variant code=\"400\"/>"
                                      "<variant code=\"700\"/></item>"),
                          page);
    CQVWebFont::AddToPage(markup.Item("<item><code>B</code></item>"), page);
    EXPECT_EQ(page.WebFontCSS(),
              " <link type=\"text/css\" rel=\"stylesheet\" "
              "href=\"https://fonts.googleapis.com/css?family=A:400,700|B\"/>\r\n");
}

// Regression: family and variant codes from the site file went into every page's link
// unchanged, so a code could end the address and the element ("\"><script>...").
TEST(WebFont, CodesCannotLeaveTheRequestOrTheLink) {
    ItemMarkup markup;
    const XmlNode item = markup.Item("<item><code>Open Sans\"&gt;&lt;script&gt;x()|B</code>"
                                     "<variant code=\"400&amp;a=1,7\"/></item>");
    EXPECT_EQ(CQVWebFont::FamilyRequest(item),
              "Open%20Sans%22%3E%3Cscript%3Ex%28%29%7CB:400%26a%3D1%2C7");
    CScriptPage page(std::make_shared<PageServices>());
    CQVWebFont::AddToPage(item, page);
    const std::string link = page.WebFontCSS();
    EXPECT_EQ(std::count(link.begin(), link.end(), '<'), 1) << link;
    EXPECT_EQ(std::count(link.begin(), link.end(), '>'), 1) << link;
    EXPECT_EQ(std::count(link.begin(), link.end(), '"'), 6) << link;
}

TEST(WebFontList, OffersLatinGoogleFamiliesWithTheirNamedVariants) {
    std::string many;
    for (int i = 1; i <= 25; ++i)
        many += "<variant name=\"V" + std::to_string(i) + "\" code=\"" + std::to_string(i) + "\"/>";
    const XmlDocument doc = XmlDocument::LoadText(
        "<document>"
        "<family source=\"Google\" name=\"Serif One\" code=\"Serif+One\">"
        "<subset name=\"cyrillic\"><variant name=\"Cyr\" code=\"c\"/></subset>"
        "<subset name=\"latin\"><variant name=\"\" code=\"x\"/><variant name=\"Regular\" "
        "code=\"regular\"/></subset></family>"
        "<family source=\"Other\" name=\"Elsewhere\" code=\"E\"><subset name=\"latin\"/></family>"
        "<family source=\"Google\" name=\"No Latin\" code=\"N\"><subset name=\"greek\"/></family>"
        "<family source=\"Google\" name=\"\" code=\"Blank\"><subset name=\"latin\"/></family>"
        "<family source=\"Google\" name=\"Many\" code=\"M\" alt=\"cursive\">"
        "<subset name=\"latin\">" +
        many + "</subset></family></document>");
    const auto families = CQVUWebFontList::Families(doc.Root());
    ASSERT_EQ(families.size(), 2u);
    EXPECT_EQ(families[0].Name, "Serif One");
    EXPECT_EQ(families[0].Code, "Serif+One");
    EXPECT_EQ(families[0].Alt, "serif");
    ASSERT_EQ(families[0].Variants.size(), 1u);
    EXPECT_EQ(families[0].Variants[0].Code, "regular");
    EXPECT_EQ(families[1].Alt, "cursive");
    ASSERT_EQ(families[1].Variants.size(), CQVUWebFontList::MaxVariants);
    EXPECT_EQ(families[1].Variants.back().Name, "V20");
}

TEST(WebFontList, TheProgramsListOffersEveryFamily) {
    const XmlDocument doc =
        XmlDocument::LoadFile(std::filesystem::path(QV_SOURCE_DIR) / "data" / "webfonts.xml");
    const auto families = CQVUWebFontList::Families(doc.Root());
    EXPECT_EQ(families.size(), doc.Root().SelectNodes("family").size());
    for (const auto& family : families) {
        SCOPED_TRACE(family.Name);
        EXPECT_NE(family.Code, "");
        EXPECT_EQ(family.Code.find_first_of(" \"&<>|:,"), std::string::npos);
        EXPECT_FALSE(family.Variants.empty());
    }
}

// ---- feeds ----

std::vector<CQVURssFeedReader::Entry> ParseOk(const std::string& xml) {
    std::string error;
    auto entries = CQVURssFeedReader::Parse(xml, error);
    EXPECT_TRUE(entries.has_value()) << error;
    return entries.value_or(std::vector<CQVURssFeedReader::Entry>{});
}

const char* const Rss =
    "<?xml version=\"1.0\"?><rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
    "<channel><title>Blog</title><link>https://example.org/</link>"
    "<item><title>First &amp; foremost</title><link>https://example.org/1</link>"
    "<dc:creator>A</dc:creator></item>"
    "<item><title><![CDATA[Second <b>bold</b>]]></title>\n<link>\n "
    "http://example.org/2?a=1&amp;b=2 "
    "</link></item>"
    "<item><title>Third</title><link>javascript:alert(1)</link></item>"
    "<item><link>https://example.org/4</link></item>"
    "<item><description>nothing to show</description></item>"
    "</channel></rss>";

TEST(FeedReader, ReadsRssEntriesInOrder) {
    const auto entries = ParseOk(Rss);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].Title, "First & foremost");
    EXPECT_EQ(entries[0].Link, "https://example.org/1");
    EXPECT_EQ(entries[1].Title, "Second <b>bold</b>");
    EXPECT_EQ(entries[1].Link, "http://example.org/2?a=1&b=2");
    // A script address never becomes a link.
    EXPECT_EQ(entries[2].Link, "");
}

TEST(FeedReader, ReadsAtomAndRdfFeeds) {
    const auto atom = ParseOk(
        "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>T</title>"
        "<entry><title type=\"html\">One</title><link rel=\"edit\" href=\"https://x/edit\"/>"
        "<link rel=\"alternate\" href=\"https://x/1\"/></entry>"
        "<entry><title>Two</title><link href=\"https://x/2\"/></entry></feed>");
    ASSERT_EQ(atom.size(), 2u);
    EXPECT_EQ(atom[0].Title, "One");
    EXPECT_EQ(atom[0].Link, "https://x/1");
    EXPECT_EQ(atom[1].Link, "https://x/2");

    const auto rdf =
        ParseOk("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                "xmlns=\"http://purl.org/rss/1.0/\"><channel><title>C</title></channel>"
                "<item><title>Old</title><link>http://x/old</link></item></rdf:RDF>");
    ASSERT_EQ(rdf.size(), 1u);
    EXPECT_EQ(rdf[0].Link, "http://x/old");
}

TEST(FeedReader, RefusesWhatIsNoSafeFeed) {
    const char* const bad[] = {
        "",
        "<rss><channel><item><title>cut",
        "<html><body>not a feed</body></html>",
        // Entities, even declared in the feed itself, are not expanded.
        "<!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaa\">]><rss><channel><item><title>&a;</title>"
        "</item></channel></rss>",
        "<!DOCTYPE rss SYSTEM \"http://127.0.0.1:1/x.dtd\"><rss/>",
    };
    for (const char* xml : bad) {
        SCOPED_TRACE(xml);
        std::string error;
        EXPECT_FALSE(CQVURssFeedReader::Parse(xml, error).has_value());
        EXPECT_NE(error, "");
    }
}

TEST(FeedReader, WritesEntriesAsEscapedTextAndLinks) {
    const auto entries = ParseOk(Rss);
    EXPECT_EQ(CQVURssFeedReader::EntriesHtml(entries, 10),
              "<ul class=\"feed-entries\">"
              "<li><a href=\"https://example.org/1\">First &amp; foremost</a></li>"
              "<li><a href=\"http://example.org/2?a=1&amp;b=2\">Second &lt;b&gt;bold&lt;/b&gt;</a>"
              "</li><li>Third</li>"
              "<li><a href=\"https://example.org/4\">https://example.org/4</a></li></ul>");
    EXPECT_EQ(CQVURssFeedReader::EntriesHtml(entries, 1),
              "<ul class=\"feed-entries\"><li><a href=\"https://example.org/1\">First &amp; "
              "foremost</a></li></ul>");
    EXPECT_EQ(CQVURssFeedReader::EntriesHtml(entries, 0), "");
    EXPECT_EQ(CQVURssFeedReader::EntriesHtml({}, 5), "");
    // A double quote in a link cannot end the (double-quoted) attribute.
    EXPECT_EQ(CQVURssFeedReader::EntriesHtml({{"t", "https://x/\"onmouseover='y'", "", ""}}, 5),
              "<ul class=\"feed-entries\"><li><a href=\"https://x/&quot;onmouseover='y'\">"
              "t</a></li></ul>");
}

// "Summary" and "Full" show an entry's text after its link, as plain escaped text: none of
// the feed's markup reaches the page. Each format falls back on the other text.
TEST(FeedReader, TheBoxFormatChoosesWhatAnEntryShows) {
    const auto entries = ParseOk(
        "<rss version=\"2.0\" xmlns:content=\"http://purl.org/rss/1.0/modules/content/\">"
        "<channel><item><title>One</title><link>https://x/1</link>"
        "<description>&lt;p&gt;Short &amp;amp; &lt;b&gt;sweet&lt;/b&gt;&amp;nbsp;!&lt;/p&gt;"
        "</description><content:encoded><![CDATA[<p>The whole <i>story</i>."
        "<SCRIPT>alert(1)</SCRIPT><style>p{}</style></p>]]></content:encoded></item>"
        "<item><title>Two</title><link>https://x/2</link>"
        "<description>Only a summary &amp;lt;3</description></item>"
        "<item><title>Three</title><link>https://x/3</link></item></channel></rss>");
    ASSERT_EQ(entries.size(), 3u);
    const std::string one = "<li><a href=\"https://x/1\">One</a>";
    const std::string two = "<li><a href=\"https://x/2\">Two</a>";
    const std::string three = "<li><a href=\"https://x/3\">Three</a></li></ul>";
    const struct {
        const char* Format;
        std::string Expected;
    } cases[] = {
        {"Links", "<ul class=\"feed-entries\">" + one + "</li>" + two + "</li>" + three},
        {"", "<ul class=\"feed-entries\">" + one + "</li>" + two + "</li>" + three},
        {"Summary", "<ul class=\"feed-entries\">" + one +
                        "<div class=\"feed-text\">Short &amp; sweet !</div></li>" + two +
                        "<div class=\"feed-text\">Only a summary &lt;3</div></li>" + three},
        {"full", "<ul class=\"feed-entries\">" + one +
                     "<div class=\"feed-text\">The whole story.</div></li>" + two +
                     "<div class=\"feed-text\">Only a summary &lt;3</div></li>" + three},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQVURssFeedReader::EntriesHtml(entries, 10, c.Format), c.Expected) << c.Format;

    const auto atom =
        ParseOk("<feed xmlns=\"http://www.w3.org/2005/Atom\"><entry><title>A</title>"
                "<link href=\"https://x/a\"/><summary>In short</summary>"
                "<content type=\"html\">&lt;p&gt;In full&lt;/p&gt;</content></entry></feed>");
    ASSERT_EQ(atom.size(), 1u);
    EXPECT_EQ(atom[0].Summary, "In short");
    EXPECT_EQ(atom[0].Content, "In full");
}

struct FeedBoxCase {
    const char* Values;
    const char* Expected;
};

TEST(RssFeedItem, WritesTheBoxWithTheLatestEntries) {
    const std::string list = "<ul class=\"feed-entries\"><li><a href=\"https://x/1\">One</a></li>"
                             "<li><a href=\"https://x/2\">Two</a></li></ul>";
    const FeedBoxCase cases[] = {
        {"<url>https://x/feed</url>",
         "<div class=\"feed\" id=\"feed0\">LIST<a class=\"feed-link ext\" href=\"https://x/feed\">"
         "Blog</a></div>"},
        {"<url>https://x/feed</url><show-title>1</show-title><title>News</title>"
         "<user-class>wide</user-class><max-entries>1</max-entries>",
         "<div class=\"feed wide\" id=\"feed0\"><h2>News</h2><ul class=\"feed-entries\"><li><a "
         "href=\"https://x/1\">One</a></li></ul><a class=\"feed-link ext\" "
         "href=\"https://x/feed\">Blog</a></div>"},
        {"<url>https://x/feed</url><show-title>0</show-title><title>News</title>"
         "<max-entries>0</max-entries>",
         "<div class=\"feed\" id=\"feed0\"><a class=\"feed-link ext\" href=\"https://x/feed\">"
         "Blog</a></div>"},
        // The box's format reaches the entries: a summary follows each link.
        {"<url>https://x/feed</url><format>Summary</format><max-entries>1</max-entries>",
         "<div class=\"feed\" id=\"feed0\"><ul class=\"feed-entries\"><li><a "
         "href=\"https://x/1\">One</a><div class=\"feed-text\">First news</div></li></ul>"
         "<a class=\"feed-link ext\" href=\"https://x/feed\">Blog</a></div>"},
        // The title is text: its markup is shown, not run (it once was).
        {"<url>https://x/feed</url><show-title>1</show-title>"
         "<title>News &amp; &lt;b&gt;views&lt;/b&gt;</title><max-entries>0</max-entries>",
         "<div class=\"feed\" id=\"feed0\"><h2>News &amp; &lt;b&gt;views&lt;/b&gt;</h2>"
         "<a class=\"feed-link ext\" href=\"https://x/feed\">Blog</a></div>"},
        // The address and class are the user's text: quotes stay inside their attributes.
        {"<url>https://x/feed?a=\"b\"</url><user-class>a\"b</user-class>",
         "<div class=\"feed a&quot;b\" id=\"feed0\">LIST<a class=\"feed-link ext\" "
         "href=\"https://x/feed?a=&quot;b&quot;\">Blog</a></div>"},
    };
    const std::string feed =
        "<rss><channel><item><title>One</title><link>https://x/1</link>"
        "<description>First "
        "news</description></item><item><title>Two</title><link>https://x/2</link></item>"
        "</channel></rss>";
    UserItemServices services;
    std::vector<std::string> fetched;
    services.FetchFeed = [&](const std::string& url, std::string&) {
        fetched.push_back(url);
        return std::optional<std::string>(feed);
    };
    CQVURssFeed item{services};
    ItemMarkup markup;
    for (const FeedBoxCase& c : cases) {
        SCOPED_TRACE(c.Values);
        CScriptPage page = NewPage();
        std::string expected = c.Expected;
        if (const auto at = expected.find("LIST"); at != std::string::npos)
            expected.replace(at, 4, list);
        EXPECT_EQ(item.GetSubPageContent(markup.Item(std::string("<item>") + c.Values + "</item>"),
                                         page, ""),
                  expected);
        // No script: the page needs none for a box the build filled.
        EXPECT_EQ(page.ScriptTags(), "");
    }
    EXPECT_EQ(fetched.front(), "https://x/feed");
}

TEST(RssFeedItem, NumbersTheBoxesOfAPageAndWarnsOfAnUnreadableFeed) {
    UserItemServices services;
    std::vector<std::string> warnings;
    services.ReportError = [&](int32_t level, const std::string& text) {
        EXPECT_EQ(level, 1);
        warnings.push_back(text);
    };
    const std::map<std::string, std::optional<std::string>> feeds = {
        {"https://x/down", std::nullopt}, {"https://x/html", "<html/>"}};
    services.FetchFeed = [&](const std::string& url, std::string& error) {
        error = "timed out";
        return feeds.at(url);
    };
    CQVURssFeed item{services};
    ItemMarkup markup;
    CScriptPage page = NewPage();
    EXPECT_EQ(
        item.GetSubPageContent(markup.Item("<item><url>https://x/down</url></item>"), page, ""),
        "<div class=\"feed\" id=\"feed0\"><a class=\"feed-link ext\" "
        "href=\"https://x/down\">Blog</a></div>");
    EXPECT_EQ(
        item.GetSubPageContent(markup.Item("<item><url>https://x/html</url></item>"), page, ""),
        "<div class=\"feed\" id=\"feed1\"><a class=\"feed-link ext\" "
        "href=\"https://x/html\">Blog</a></div>");
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "Unable to read the RSS feed 'https://x/down': timed out",
                  "Unable to read the RSS feed 'https://x/html': not an RSS or Atom feed"}));
    page.Reset();
    EXPECT_NE(
        item.GetSubPageContent(markup.Item("<item><url>https://x/html</url></item>"), page, "")
            .find("id=\"feed0\""),
        std::string::npos);
}

TEST(RssFeedItem, EntryCountMustBeAWholeNumber) {
    CQVURssFeed item{UserItemServices{}};
    ItemMarkup markup;
    for (const char* count : {"", "abc", "5.5", "99999999999"}) {
        SCOPED_TRACE(count);
        CScriptPage page = NewPage();
        XmlNode element = markup.Item(std::string("<item><url>u</url><max-entries>") + count +
                                      "</max-entries></item>");
        try {
            item.GetSubPageContent(element, page, "");
            ADD_FAILURE() << "no error";
        } catch (const QVError& error) {
            EXPECT_EQ(error.Number(), 13);
        }
    }
}

} // namespace
