// DNA and multiple-relationship charts in whole site builds over the Rask Y-DNA study
// (tests/fixtures/dna.tmgdesc): which lines are drawn, how shared ancestors merge, and what a
// member or progenitor that cannot be charted leaves in the log.
#include "tests/charts/ChartsSiteFixture.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ChartsSiteFixture;

std::string Members(const std::vector<std::string>& ids) {
    std::string xml;
    for (const std::string& id : ids)
        xml += "<dna-member><subjectid>" + id + "</subjectid></dna-member>";
    return xml;
}

// A site over the DNA study with items put first in the user items, ready to open.
std::unique_ptr<BuildSite> DnaStudySite(const std::string& items) {
    auto site = std::make_unique<BuildSite>(
        TMGFixture::ReadDescription(std::string(QV_SOURCE_DIR) + "/tests/fixtures/dna.tmgdesc"),
        "proj\\dna__.pjc");
    site->EditSdf({{ItemsMarker, ItemsMarker + items}});
    return site;
}

// The DNA study with the charts of the tests that read only their own chart pages and the log,
// built once. A chart's element ids count the site's items before it, so a chart whose page is
// compared with a golden file is first among the user items: in this site or in one of its own.
class DnaSite : public SharedChartsSite<DnaSite> {
public:
    static std::unique_ptr<BuildSite> Prepare() { return DnaStudySite(Items()); }
    static std::string Items();
};

// A Y-line chart from Johan: the daughter's grandson Jonas has no father line to him and an
// unknown ID names nobody; both are logged and left out, the other men drawn. With space
// optimisation the generations without notes become gap boxes counting them; the notes of
// the Y-DNA summary events stand under the boxes.
TEST_F(DnaSite, DnaChartFollowsFathersOnly) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_TRUE(Contains(log, "Progenitor not ancestor of 16 in &quot;Y lines of Johan Rask&quot;; "
                              "the member was left out."))
        << log;
    EXPECT_TRUE(Contains(log, "Member not found: ID 99 in &quot;Y lines of Johan Rask&quot;"))
        << log;
    const std::string page = Content(site.Output() / "ylines.htm");
    ExpectGolden(page, "dna-ylines.htm");
    EXPECT_TRUE(Contains(page, "class=\"cf chartdna chartdnatb\"")) << page;
    EXPECT_FALSE(Contains(page, "Jonas")) << page;
    EXPECT_FALSE(Contains(page, "Maria")) << page;
    EXPECT_EQ(Occurrences(page, ">Johan Rask<"), 1) << page;
    // Per, Anders and Erik are kept as branch points; Lars (Karl's line) and Gustav (Mats's)
    // are left out and counted.
    EXPECT_TRUE(Contains(page, "Anders Rask")) << page;
    EXPECT_FALSE(Contains(page, "Lars Rask")) << page;
    EXPECT_TRUE(Contains(page, "class=\"dnaskipped\"")) << page;
    EXPECT_EQ(Occurrences(page, "1&nbsp;</div>"), 2) << page;
    // Sven's note keeps his box; Axel's detail note is his tooltip.
    EXPECT_TRUE(Contains(page, "Sven Rask")) << page;
    EXPECT_TRUE(Contains(page, ">Derived: R1b<")) << page;
    EXPECT_TRUE(Contains(page, "t12\" href=\"#\"></a></div>")) << page;
    EXPECT_TRUE(Contains(page, "t12\">Tested 2019 at 37 markers</div></div></div>")) << page;
    // Results are not asked for: the tested men show their names, no kit number or signature.
    EXPECT_TRUE(Contains(page, "Axel Rask")) << page;
    EXPECT_FALSE(Contains(page, "K1001")) << page;
    EXPECT_FALSE(Contains(page, "dnasig")) << page;
    EXPECT_FALSE(Contains(page, "***")) << page;
    const std::string whole = Page("ylines.htm");
    EXPECT_TRUE(Contains(whole, "cluetip.css")) << whole;
    EXPECT_TRUE(Contains(whole, "dna.css")) << whole;
}

std::string Results(const std::string& extra) {
    return "<include-results>1</include-results><test-id>FT-Y12</test-id>" + extra;
}

// The tested brothers' sons Axel and Hans differ at markers 3 and 7: their boxes show their
// kit numbers, their signatures those two values. Their grandfather Anders, where the lines
// part, gets the merged row with its marker table; Johan above takes it over unchanged and
// shows it without a table.
TEST_F(DnaSite, DnaChartShowsResultsAndDerivedSignatures) {
    const std::unique_ptr<BuildSite> own = DnaStudySite(
        ChartItem("results", "DNA", "results", "1",
                  Results("<derive-signature>1</derive-signature>") + Members({"12", "13"}),
                  "Results of [P]"));
    ASSERT_TRUE(own->Open()) << own->Out();
    ASSERT_EQ(own->Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << own->Log();
    const std::string page = Content(own->Output() / "results.htm");
    ExpectGolden(page, "dna-results.htm");
    EXPECT_FALSE(Contains(page, "Axel Rask")) << page;
    EXPECT_TRUE(Contains(page, "\">K1001</div>")) << page;
    EXPECT_TRUE(Contains(page, "\">K1002</div>")) << page;
    EXPECT_TRUE(Contains(page, "<div class=\"dnasig\">14,12</div>")) << page;
    EXPECT_TRUE(Contains(page, "<div class=\"dnasig\">15,13</div>")) << page;
    EXPECT_EQ(Occurrences(page, "<div class=\"dnasig\">{14,15},{12,13}</div>"), 2) << page;
    // Tables for Axel, Hans and Anders; Johan's row is Anders's.
    EXPECT_TRUE(Contains(page, "t5\"><div class=\"dnatable\">")) << page;
    EXPECT_TRUE(Contains(page, "t12\"><div>Haplogroup: <span "
                               "class=\"dnahappre\">R1b-U106</span></div>"))
        << page;
    EXPECT_FALSE(Contains(page, "t1\">")) << page;
    EXPECT_EQ(Occurrences(page, "<table class=\"dnatable\">"), 3) << page;
    EXPECT_EQ(Occurrences(page, " vm\""), 6) << page;
    const std::string whole = ReadText(own->Output() / "results.htm");
    EXPECT_TRUE(Contains(whole, "cluetip.js")) << whole;
    // The tooltip script and its style sheet go into the site with the site's scripts.
    EXPECT_TRUE(std::filesystem::exists(own->Output() / "cluetip.js"));
    EXPECT_TRUE(std::filesystem::exists(own->Output() / "cluetip.css"));
}

// Karl's result is of the 25-marker test, converted to the chart's 12 markers, and allows his
// name; his father Lars and grandfather Nils take his row over (signatures, no tables). Mats's
// kit number is escaped. Letters: signatures without separators, tables with a letter row.
TEST_F(DnaSite, ConvertedResultsAndAlphabeticSignatures) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string page = Content(site.Output() / "letters.htm");
    EXPECT_TRUE(Contains(page, ">Karl Rask<")) << page;
    EXPECT_TRUE(Contains(page, ">Petter Rask<")) << page;
    EXPECT_TRUE(Contains(page, "\">&lt;K1004&gt;</div>")) << page;
    // Markers 1, 2 and 3 vary: Axel 13 24 14, Karl 14 22 15, Mats 13 23 14.
    EXPECT_TRUE(Contains(page, "<div class=\"dnasig\">mxn</div>")) << page;
    EXPECT_EQ(Occurrences(page, "<div class=\"dnasig\">nvo</div>"), 2) << page; // Karl, Nils
    EXPECT_TRUE(Contains(page, "<div class=\"dnasig\">mwn</div>")) << page;
    EXPECT_TRUE(Contains(page, "t11\"><div>Haplogroup: <span "
                               "class=\"dnahapcon\">I1-M253</span></div>"))
        << page;
    EXPECT_FALSE(Contains(page, "t3\">")) << page;
    EXPECT_EQ(Occurrences(page, "<tr><td class=\"v\">"), 2 * Occurrences(page, "<tbody>")) << page;
    EXPECT_TRUE(Contains(page, "<td class=\"v\">n</td><td class=\"v\">v</td>")) << page;
}

// Through fathers and mothers: Jonas reaches Johan through his mother and grandmother, Petter
// (son of cousins) through his father's shorter line; a member listed twice is one line.
// Lines sharing ancestors share their boxes, each ancestor drawn once; an odd box height puts
// the connectors on half pixels.
TEST_F(DnaSite, MultipleRelationshipChartMergesSharedAncestors) {
    std::string item =
        ChartItem("kin", "MultRel", "kin", "1",
                  "<direction>left to right</direction>" + Members({"12", "16", "18", "14", "12"}),
                  "Kin of [P]");
    item.replace(item.find("<box-height>40"), 14, "<box-height>41");
    const std::unique_ptr<BuildSite> own = DnaStudySite(item);
    ASSERT_TRUE(own->Open()) << own->Out();
    ASSERT_EQ(own->Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << own->Log();
    EXPECT_FALSE(Contains(own->Log(), "left out")) << own->Log();
    const std::string page = Content(own->Output() / "kin.htm");
    ExpectGolden(page, "dna-multrel-kin.htm");
    EXPECT_TRUE(Contains(page, "class=\"cf chartdna chartdnalr\"")) << page;
    for (const char* name : {"Johan Rask", "Per Rask", "Anders Rask", "Axel Rask", "Jonas Sjö",
                             "Brita Holm", "Maria Rask", "Petter Rask", "Mats Rask"})
        EXPECT_EQ(Occurrences(page, ">" + std::string(name) + "<"), 1) << name << "\n" << page;
    EXPECT_TRUE(Contains(page, "Karl Rask")) << page;
    EXPECT_FALSE(Contains(page, "Anna Rask")) << page; // the mother's longer line
    EXPECT_TRUE(Contains(page, "class=\"cbp cfb\"")) << page;
    EXPECT_TRUE(Contains(page, ".5px;height:1px;")) << page;
    EXPECT_EQ(Occurrences(page, "class=\"cclb\""), 3) << page; // Olof's, Nils's, Maria's lines
    EXPECT_FALSE(Contains(page, "dnaskipped")) << page;
}

// Members that cannot be charted leave an empty chart (its page and legend stay); a
// progenitor that names nobody fails the chart with its error.
TEST_F(DnaSite, ChartsWithoutLines) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_TRUE(Contains(log, "No member of chart &quot;Nobody&quot; could be drawn")) << log;
    const std::string page = Page("none.htm");
    EXPECT_FALSE(Contains(page, "chartdna")) << page;
    EXPECT_TRUE(Contains(page, "legendbottom")) << page;

    // The failed chart fails the build: a site of its own.
    const std::unique_ptr<BuildSite> lost =
        DnaStudySite(ChartItem("lost", "MultRel", "lost", "500", Members({"12"}), "Lost"));
    ASSERT_TRUE(lost->Open()) << lost->Out();
    EXPECT_NE(lost->Build().MakeSite(true, true), CQVBuild::Outcome::Completed);
    EXPECT_TRUE(Contains(lost->Log(), "Progenitor not found in &quot;Lost&quot;")) << lost->Log();
}

// Regression: a DNA chart that asks for results of a test the catalogue does not hold (or names
// none) ended the whole build. It is the chart's error, logged once; the chart is drawn
// without results (the tested men show their names) and the rest of the site is built.
TEST_F(DnaSite, AChartWithoutATestOfTheCatalogueShowsNoResults) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const struct {
        const char* file;
        const char* error;
    } cases[] = {
        {"notest.htm", "Chart &quot;No test&quot; shows no DNA results: the DNA test catalogue "
                       "has no test &quot;&quot;."},
        {"badtest.htm", "Chart &quot;Unknown test&quot; shows no DNA results: the DNA test "
                        "catalogue has no test &quot;NO-SUCH-TEST&quot;."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Occurrences(log, c.error), 1) << c.file << "\n" << log;
        const std::string page = Content(site.Output() / c.file);
        EXPECT_TRUE(Contains(page, "class=\"cf chartdna")) << page;
        EXPECT_TRUE(Contains(page, "Axel Rask")) << page;
        EXPECT_FALSE(Contains(page, "K1001")) << page;
        EXPECT_FALSE(Contains(page, "dnasig")) << page;
    }
}

std::string DnaSite::Items() {
    // DnaChartFollowsFathersOnly
    std::string items = ChartItem("ylines", "DNA", "ylines", "1",
                                  "<direction>Top to Bottom</direction>"
                                  "<optimize-space>Some optimization</optimize-space>"
                                  "<include-events>1</include-events>" +
                                      Members({"12", "13", "16", "11", "99", "14"}),
                                  "Y lines of [P]");
    // ConvertedResultsAndAlphabeticSignatures
    items += ChartItem("letters", "DNA", "letters", "1",
                       Results("<derive-signature>1</derive-signature>"
                               "<marker-display>Alphabetic</marker-display>") +
                           Members({"12", "18", "14"}),
                       "Letters");
    // ChartsWithoutLines
    items += ChartItem("none", "DNA", "none", "1", Members({"16", "77"}), "Nobody");
    // AChartWithoutATestOfTheCatalogueShowsNoResults
    items += ChartItem("notest", "DNA", "notest", "1",
                       "<include-results>1</include-results>" + Members({"12", "13"}), "No test");
    items += ChartItem("badtest", "DNA", "badtest", "1",
                       "<include-results>1</include-results><test-id>NO-SUCH-TEST</test-id>" +
                           Members({"12", "13"}),
                       "Unknown test");
    return items;
}

} // namespace
