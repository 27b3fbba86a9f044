/*
 * Builds whole sites from a sample project whose site definition gets icon description, RSS feed
 * and web font items, then checks the written pages and the build log. Feed items point at a local
 * HTTP server, so a test starts the server first, puts its address into the item markup and keeps
 * it running through the build. The fixture's BuildHome runs the build, after which outcome, log
 * and the output folder hold what the checks read.
 */
#include "tests/sitebuild/BuildFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The values go in as raw markup, so a caller escapes any text itself, as in "&lt;b&gt;".
std::string Item(const std::string& type, const std::string& id, const std::string& values) {
    return "<item t=\"" + type + "\" id=\"" + id + "\"><enabled>1</enabled><ps>0</ps>" + values +
           "</item>";
}

std::string Feed(const std::string& url, const std::string& more = {}) {
    return Item("RSS Feed", "ui92",
                "<title>Family news</title><show-title>1</show-title><url>" + url +
                    "</url><format>Links</format>" + more);
}

// Has three entries, one more than the max-entries of 2 used below. The second title decodes to a
// real script tag once the XML is parsed, so the page has to escape it again.
const char* const News =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>News</title>"
    "<item><title>Reunion in June &amp; July</title><link>https://example.org/reunion</link>"
    "</item><item><title>&lt;script&gt;alert(1)&lt;/script&gt; Öberg letters</title>"
    "<link>https://example.org/letters?a=1&amp;b=2</link></item>"
    "<item><title>Older news</title><link>https://example.org/older</link></item>"
    "</channel></rss>";

class LegendFeedFontSite : public BuiltSiteTest {
protected:
    // Both replacements put the marker's surroundings back: the items are followed by the closing
    // "</item>", and the Fonts heading is repeated before the fonts. Without fonts the second one
    // changes nothing.
    void BuildHome(const std::string& items, const std::string& fonts = {}) {
        Build({{HomeEnd, "<page-set>Main Page</page-set>" + items + "</item>"},
               {"<n>Fonts</n><v/>", "<n>Fonts</n><v/>" + fonts}});
    }
    std::string Home() const { return ReadText(site.Output() / "index.htm"); }
};

TEST_F(LegendFeedFontSite, IconLegendAndAFeedReadDuringTheBuild) {
    LocalHttpServer server({{"/news.xml", {"application/rss+xml", News, 200}}});
    // A two by one pixel graphic of the site's input folder.
    site.Write("site-i/legendkey.gif",
               std::string("GIF89a\x02\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!"
                           "\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x02\x00\x01"
                           "\x00\x00\x02\x02\x44\x01\x00;",
                           42));
    // The last icon's title is the base name of the graphic written above, which is why the file
    // is put in place before the build.
    BuildHome(
        Item("Icon Description", "ui90",
             "<type>Button Image</type><title>Previous</title><description>The previous "
             "page</description>") +
        Item("Icon Description", "ui91",
             "<type>Button Image</type><title>Record</title><description>Start "
             "&lt;b&gt;recording&lt;/b&gt;</description>") +
        Item("Icon Description", "ui93",
             "<type>Image</type><title>legendkey</title><description>A picture</description>") +
        Feed(server.Url("/news.xml"), "<max-entries>2</max-entries>"));
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    std::string content = Content(site.Output() / "index.htm");
    const std::string url = server.Url("/news.xml");
    // The golden file holds a fixed address, so this run's server address is swapped for it. Only
    // the first occurrence is replaced; if the page lacked the address, replace would throw and
    // fail the test.
    content.replace(content.find(url), url.size(), "http://127.0.0.1/news.xml");
    ExpectGolden(content, "icon-legend-and-feed.htm");
    EXPECT_FALSE(Contains(Home(), "<script>alert")) << Home();
    // A feed that can't be read is logged with the words "RSS feed", so their absence shows that
    // the read succeeded.
    EXPECT_FALSE(Contains(log, "RSS feed")) << log;
}

TEST_F(LegendFeedFontSite, AFeedThatNeverAnswersLeavesTheBoxEmpty) {
    LocalHttpServer server({});
    // Set before the build, which reads the feeds; one second keeps the wait for the silent
    // address short.
    site.FeedTimeoutSeconds = 1;
    BuildHome(Feed(server.Url("/silent")) + Feed(server.Url("/missing.xml")));
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string home = Home();
    // The box keeps its heading and a link to the feed, and closes right after them. Both items
    // have the id ui92, so feed0 and feed1 number the boxes rather than repeat the item's id.
    EXPECT_TRUE(Contains(home, "<div class=\"feed\" id=\"feed0\"><h2>Family news</h2><a "
                               "class=\"feed-link ext\" href=\"" +
                                   server.Url("/silent") + "\">Blog</a></div>"))
        << home;
    EXPECT_TRUE(Contains(home, "id=\"feed1\"><h2>Family news</h2><a class")) << home;
    EXPECT_TRUE(Contains(log, "Unable to read the RSS feed '" + server.Url("/silent") + "'"))
        << log;
    EXPECT_TRUE(Contains(log, "Unable to read the RSS feed '" + server.Url("/missing.xml") +
                                  "': HTTP status 404"))
        << log;
    // The build went on to write the other pages.
    EXPECT_TRUE(fs::exists(site.Output() / "surname_index.htm"));
}

std::string WebFont(const std::string& id, const std::string& values) {
    return "<item t=\"Web Font\" id=\"" + id + "\"><source>Google</source>" + values + "</item>";
}

TEST_F(LegendFeedFontSite, WebFontsOfEachPageSet) {
    // Four cases: a font for all pages, one with variants for person pages, a disabled one, and an
    // enabled one without a page set.
    BuildHome("", WebFont("wf1", "<title>Lobster</title><enabled>1</enabled><code>Lobster</code>"
                                 "<alt>cursive</alt><page-set>All</page-set>") +
                      WebFont("wf2", "<title>Open Sans</title><enabled>1</enabled><code>Open+Sans"
                                     "</code><alt>sans-serif</alt><page-set>Person Pages</page-set>"
                                     "<variant code=\"regular\"/><variant code=\"700italic\"/>") +
                      WebFont("wf3", "<title>Roboto</title><enabled>0</enabled><code>Roboto</code>"
                                     "<page-set>All</page-set>") +
                      WebFont("wf4", "<title>Lora</title><enabled>1</enabled><code>Lora</code>"));
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string home = Home();
    const std::size_t headEnd = home.find("</head>");
    // Stops here because substr with npos would compare the whole page instead of its head.
    ASSERT_NE(headEnd, std::string::npos) << home;
    ExpectGolden(home.substr(0, headEnd), "web-font-head.htm");
    EXPECT_EQ(Occurrences(home, "fonts.googleapis.com"), 1) << home;
    // Person pages ask for their own family too.
    std::string person;
    // Searches all folders, so the test doesn't depend on where the person page is put. The text
    // stays empty when there is none.
    for (const auto& entry : fs::recursive_directory_iterator(site.Output()))
        if (entry.path().filename() == "p1.htm")
            person = ReadText(entry.path());
    ASSERT_NE(person, "");
    // One request names both families, joined by "|", with the variants after a colon and joined
    // by commas. The closing quote in the expected text shows that no further family follows.
    EXPECT_TRUE(Contains(person, "css?family=Lobster|Open+Sans:regular,700italic\"")) << person;
    EXPECT_FALSE(Contains(person, "Roboto")) << person;
    EXPECT_FALSE(Contains(person, "Lora")) << person;
}

} // namespace
