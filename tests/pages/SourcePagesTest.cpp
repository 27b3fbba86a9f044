/*
 * Tests how source citations become links and pages, first on CQVSourceLinks alone and then on
 * whole built sites. The unit tests feed it text and source numbers and compare the HTML and page
 * numbers it returns. The site tests change a setting, run a build and read the written pages and
 * the log. Throughout, the order of citation decides which page a source falls on, and the page
 * size decides when the next page begins.
 */
#include "tests/sitebuild/BuildFixture.h"

#include "pages/CQVSourceLinks.h"

#include <gtest/gtest.h>

#include <cctype>

namespace fs = std::filesystem;

namespace {

// Both switches are on because Source_Link gives an anchor only with source pages; without them
// the tests below expect plain "S7" or nothing.
CQVSourceLinks Links(bool truncate = true, int32_t perPage = 10) {
    CQVSourceLinks::Settings settings;
    settings.SourcePagesOn = true;
    settings.ShowCitationSourceNumbers = true;
    settings.TruncateLongURLs = truncate;
    settings.SourcesPerPage = perPage;
    return CQVSourceLinks(settings, {});
}

std::string Repeat(char c, std::size_t n) {
    return std::string(n, c);
}

} // namespace

TEST(SourceLinks, AddressesInSourceTextBecomeLinks) {
    // An address of 80 characters whose part before "?" has 50, and one whose part before
    // "?" has 70 with its last "/" at character 50.
    const std::string shortHead = "http://example.org/" + Repeat('a', 31);
    // The fixed start has 19 characters: 19 + 31 = 50, and "?q=" with 27 more makes 80. Dropping
    // the query is enough here, so the link text is the head without an ellipsis.
    const std::string shortQuery = shortHead + "?q=" + Repeat('b', 27);
    // 19 + 30 + 1 puts the last "/" at 50, and 20 more make 70. This head is still too long
    // without its query, so the link text is cut after that "/" and ends in an ellipsis.
    const std::string longHead = "http://example.org/" + Repeat('c', 30) + "/" + Repeat('d', 20);
    const std::string longQuery = longHead + "?x=1";
    // Besides shortening, the cases fix where an address ends: before a closing bracket, a
    // sentence's full stop or "&gt;". An existing link gains the class but is not wrapped in a
    // second one, an image address stays untouched, and the scheme is put in lower case.
    const struct {
        std::string text;
        std::string html;
    } cases[] = {
        {"no address here", "no address here"},
        {"(see http://a.org/x)",
         "(see <a class=\"ext\" href=\"http://a.org/x\">http://a.org/x</a>)"},
        {"At http://a.org.", "At <a class=\"ext\" href=\"http://a.org\">http://a.org</a>."},
        {"<a href=\"http://a.org\">A</a> and http://b.org",
         "<a class=\"ext\" href=\"http://a.org\">A</a> and "
         "<a class=\"ext\" href=\"http://b.org\">http://b.org</a>"},
        {"&lt;http://a.org/x&gt; end",
         "&lt;<a class=\"ext\" href=\"http://a.org/x\">http://a.org/x</a>&gt; end"},
        {"HTTP://A.org", "<a class=\"ext\" href=\"http://A.org\">http://A.org</a>"},
        {"http://a.org/?a=1&b=2",
         "<a class=\"ext\" href=\"http://a.org/?a=1&b=2\">http://a.org/?a=1&amp;b=2</a>"},
        {"<img src=\"http://a.org/i.png\">", "<img src=\"http://a.org/i.png\">"},
        {shortQuery, "<a class=\"ext\" href=\"" + shortQuery + "\">" + shortHead + "</a>"},
        {longQuery, "<a class=\"ext\" href=\"" + longQuery + "\">http://example.org/" +
                        Repeat('c', 30) + "/&hellip;</a>"},
    };
    CQVSourceLinks links = Links();
    for (const auto& c : cases)
        EXPECT_EQ(links.Source_FixURL(c.text), c.html) << c.text;
    // The expected texts are built from the same strings as the input, so these checks keep an
    // edited Repeat count from quietly changing what the two long cases test.
    ASSERT_EQ(shortQuery.size(), 80u);
    ASSERT_EQ(longHead.size(), 70u);
    // Without truncation the whole address is the link text.
    EXPECT_EQ(Links(false).Source_FixURL(longQuery),
              "<a class=\"ext\" href=\"" + longQuery + "\">" + longQuery + "</a>");
}

TEST(SourceLinks, EMailAddressesBecomeScriptLinks) {
    CQVSourceLinks links = Links();
    EXPECT_EQ(links.Source_SuppressEMail("no address"), "no address");
    // The address is split at the "@" into two script arguments. Dots inside the domain belong to
    // it, but the full stop that ends the sentence stays behind the link.
    EXPECT_EQ(links.Source_SuppressEMail("Write to anna.berg@mail.example.se or erik@x.org."),
              "Write to <a href=\"javascript:hemlink('anna.berg','mail.example.se')\">e-mail "
              "address</a> or <a href=\"javascript:hemlink('erik','x.org')\">e-mail "
              "address</a>.");
    // Latin-1 letters may stand in the part before the "@".
    EXPECT_EQ(links.Source_SuppressEMail("björn@x.se"),
              "<a href=\"javascript:hemlink('björn','x.se')\">e-mail address</a>");
}

TEST(SourceLinks, SourcesTakeThePageOfTheirFirstCitation) {
    CQVSourceLinks links = Links(true, 10);
    for (int32_t n = 101; n <= 110; ++n)
        EXPECT_EQ(links.SourcePage_Assign(n), 1);
    // 5 is lower than all the numbers before it and still goes to page 2, so the order of citation
    // counts, not the number.
    EXPECT_EQ(links.SourcePage_Assign(5), 2); // the 11th source opens page 2
    // A source seen before keeps its page and takes no new place.
    EXPECT_EQ(links.SourcePage_Assign(101), 1);
    // Numbers far beyond any table size still get a page of their own.
    EXPECT_EQ(links.SourcePage_Assign(25000), 2);
    EXPECT_EQ(links.SourcePage_Assign(2147483647), 2);
    // Zero and negative numbers get page 0, meaning none, and do not appear in the list of page 2
    // checked below.
    EXPECT_EQ(links.SourcePage_Assign(0), 0);
    EXPECT_EQ(links.SourcePage_Assign(-3), 0);
    EXPECT_EQ(links.PageCount(), 2);
    // Each page lists its sources in ascending number, not in citation order.
    const std::vector<std::vector<int32_t>> pages = links.SourcesByPage();
    // Fatal, because pages[1] would otherwise read past the end. Index 1 is page 2.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1], (std::vector<int32_t>{5, 25000, 2147483647}));

    EXPECT_EQ(links.Source_Link(25000), "<a href=\"s2.htm#s25000\">S25000</a>");
    EXPECT_EQ(links.Source_Link(0), "");
}

TEST(SourceLinks, WithoutSourcePagesTheNumberIsPlainText) {
    CQVSourceLinks::Settings settings;
    settings.ShowCitationSourceNumbers = true;
    EXPECT_EQ(CQVSourceLinks(settings, {}).Source_Link(7), "S7");
    settings.ShowCitationSourceNumbers = false;
    EXPECT_EQ(CQVSourceLinks(settings, {}).Source_Link(7), "");
    // A page size below 1 holds one source a page.
    settings.SourcesPerPage = 0;
    CQVSourceLinks links(settings, {});
    EXPECT_EQ(links.SourcePage_Assign(1), 1);
    EXPECT_EQ(links.SourcePage_Assign(2), 2);
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class SourcePagesSite : public BuiltSiteTest {};

TEST_F(SourcePagesSite, EveryFootnoteLinkReachesItsSourceOnASourcePage) {
    // Two sources a page split the three cited ones into 2 + 1, hence s1.htm and s2.htm but no
    // s3.htm.
    Build({{Setting("Sources per Page", "50"), Setting("Sources per Page", "2")}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log;
    EXPECT_EQ(site.Build().LogErrors(), 0) << log;
    // Sources 2 and 1 are cited first (page 1), then 7 (page 2).
    const std::string first = ReadText(site.Output() / "s1.htm");
    const std::string second = ReadText(site.Output() / "s2.htm");
    EXPECT_FALSE(fs::exists(site.Output() / "s3.htm"));
    const std::size_t one = first.find("<li id=\"s1\">[S1] ");
    const std::size_t two = first.find("<li id=\"s2\">[S2] ");
    ASSERT_NE(one, std::string::npos) << first;
    ASSERT_NE(two, std::string::npos) << first;
    // Source 2 is cited before source 1, yet the page lists them by number.
    EXPECT_LT(one, two);
    EXPECT_NE(first.find("<ul id=\"sourcelist\">"), std::string::npos);
    EXPECT_NE(second.find("<li id=\"s7\">[S7] "), std::string::npos) << second;
    EXPECT_NE(first.find("<title>Sources"), std::string::npos) << first;
    EXPECT_TRUE(Contains(log, "Sources=3"));
    EXPECT_TRUE(Contains(log, "Source pages=2"));

    // Every source link of every person page names a page and an anchor that exist.
    const std::string prefix = "href=\"../s";
    // Counted so that the test cannot pass by finding no links at all.
    int links = 0;
    for (const fs::path& page : fs::directory_iterator(site.Output() / "g0")) {
        const std::string text = ReadText(page);
        for (std::size_t at = text.find(prefix); at != std::string::npos;
             at = text.find(prefix, at + 1)) {
            // The prefix ends in the "s" that begins the file name, so start points at that
            // letter. For href="../s2.htm#s7" the text from start to hash is "s2", and skipping
            // the five characters of ".htm#" leaves the anchor "s7".
            const std::size_t start = at + prefix.size() - 1;
            // Source pages are "s" and a number ("../site.css" is not one).
            if (!std::isdigit(static_cast<unsigned char>(text[start + 1])))
                continue;
            ++links;
            const std::size_t hash = text.find(".htm#", start);
            const std::size_t end = text.find('"', start);
            // Keeps the ".htm#" inside this attribute's quotes. A missing one gives npos, the
            // largest value, and fails as well.
            ASSERT_LT(hash, end) << text.substr(at, 40);
            // Person pages lie one folder down, so "../" leads to the output folder itself.
            const fs::path target = site.Output() / (text.substr(start, hash - start) + ".htm");
            const std::string anchor = text.substr(hash + 5, end - hash - 5);
            ASSERT_TRUE(fs::exists(target)) << target;
            EXPECT_NE(ReadText(target).find("<li id=\"" + anchor + "\">"), std::string::npos)
                << anchor;
        }
    }
    EXPECT_GT(links, 0);
}

TEST_F(SourcePagesSite, NoSourcePagesWithoutCitationSourceNumbers) {
    Build({{Setting("Show Citation Source Numbers", "1"),
            Setting("Show Citation Source Numbers", "0")}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log;
    EXPECT_FALSE(fs::exists(site.Output() / "s1.htm"));
    EXPECT_FALSE(Contains(log, "Making source pages..."));
}

TEST_F(SourcePagesSite, EscapeWritesThePageInProgressAndStopsTheBuild) {
    // The stop is asked for while the first source page is being made.
    class StopAtSourcePages : public RecordingBuildHost {
    public:
        // Returning true asks the build to stop. That happens once the latest status begins with
        // "Source page ", so all earlier steps run undisturbed; the empty check protects back().
        bool PumpEvents() override {
            return !Statuses.empty() && Statuses.back().rfind("Source page ", 0) == 0;
        }
    } host;
    // The site is edited and opened by hand here, since the host has to be passed to Open.
    site.EditSdf({{Setting("Sources per Page", "50"), Setting("Sources per Page", "2")}});
    ASSERT_TRUE(site.Open(&host)) << site.Out();
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Failed);
    const std::string first = ReadText(site.Output() / "s1.htm");
    // The first source (S1) was listed, the page written, and nothing after it.
    EXPECT_NE(first.find("<li id=\"s1\">"), std::string::npos) << first;
    // With two sources a page, source 2 belongs on this page too. Its absence shows that the stop
    // took effect between two sources, not between two pages.
    EXPECT_EQ(first.find("<li id=\"s2\">"), std::string::npos) << first;
    EXPECT_FALSE(fs::exists(site.Output() / "s2.htm"));
    // Hides the fixture's log, as the fixture's Build is not used in this test.
    const std::string log = site.Log();
    EXPECT_TRUE(Contains(log, CQVBuild::StoppedText)) << log;
}

TEST_F(SourcePagesSite, APageSizeBelowOneIsWarnedAboutAndHoldsOneSource) {
    Build({{Setting("Sources per Page", "50"), Setting("Sources per Page", "0")}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log;
    EXPECT_TRUE(Contains(log, "Page Sizes.Sources per Page is 0; 1 is used")) << log;
    // A size of 0 counts as 1, so three sources make three pages.
    EXPECT_TRUE(Contains(log, "Source pages=3"));
    EXPECT_TRUE(fs::exists(site.Output() / "s3.htm"));
}
