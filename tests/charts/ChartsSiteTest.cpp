// Charts in whole site builds: the chart pages of the chart items, charts placed on custom
// pages, the chart membership of person entries, and what a chart item that cannot be made
// leaves in the log.
#include "tests/charts/ChartsSiteFixture.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

using namespace ChartsSiteFixture;

// The pedigree project with the chart items of the tests below that read only their own chart
// pages and the log, built once.
class ChartPagesSite : public SharedChartsSite<ChartPagesSite> {
public:
    static std::string Items();
};

// The family's pedigrees in both layouts, through the whole build and the chart-page layout.
TEST_F(ChartsSite, FamilyPedigreesInBothLayouts) {
    Build(ChartItem("comp", "Pedigree (Comp)", "pedcomp", "10") +
              ChartItem("wide", "Pedigree (Wide)", "pedwide", "14",
                        "<on-chart-links>1</on-chart-links>"),
          false);
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    ExpectGolden(Content(site->Output() / "pedcomp.htm"), "family-pedigree-comp.htm");
    ExpectGolden(Content(site->Output() / "pedwide.htm"), "family-pedigree-wide.htm");
    EXPECT_TRUE(Contains(log, "Making chart comp of "));
}

// Cousins who married: their son reaches his great-grandparents on two lines. Each shared
// ancestor's line is drawn once; his second box is a duplicate box, and his person entry
// links both boxes, numbered.
TEST_F(ChartPagesSite, PedigreeCollapseDrawsSharedAncestorsOnce) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string comp = Content(site.Output() / "olof.htm");
    ExpectGolden(comp, "collapse-pedigree-comp.htm");
    ExpectGolden(Content(site.Output() / "olofwide.htm"), "collapse-pedigree-wide.htm");
    // Adam and Eva: each first box and each repeat.
    EXPECT_EQ(Occurrences(comp, "class=\"cbp cdb\" style"), 4) << comp;
    EXPECT_EQ(Occurrences(comp, "#i1\">Adam Berg</a>"), 2) << comp;
}

// Two men recorded as each other's father: the loop ends with a duplicate box.
TEST_F(ChartPagesSite, ParentLoopEnds) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string page = Content(site.Output() / "nils.htm");
    ExpectGolden(page, "parent-loop-pedigree-wide.htm");
    EXPECT_NE(page.find("<!-- P=4, G=4 -->"), std::string::npos) << page;
}

// Two lines that intermarry in each of 14 generations: everyone of the last generation descends
// from the first couples on 2^13 lines. Without the duplicate setting the charts drew each line
// again in full, so that the indented pedigree and the descendant charts doubled with every
// generation (thousands of entries for 56 people) and no browser could show the pages. Past
// the repeat limit a person met again is a repeat with the button to his first box.
TEST_F(ChartsSite, ChartsOfIntermarriedLinesStayBounded) {
    constexpr int Generations = 14;
    std::string people, names, parts, links;
    int link = 0;
    for (int g = 0; g < Generations; ++g) {
        for (int k = 0; k < 4; ++k) {
            const int n = 4 * g + k + 1;
            // Each generation's first and last are children of the couple 1+2 before them, the
            // middle two of the couple 3+4; 1 marries 2 and 3 marries 4.
            const int father = g == 0 ? 0 : 4 * (g - 1) + (k == 0 || k == 3 ? 1 : 3);
            const int mother = father == 0 ? 0 : father + 1;
            const char* sex = k % 2 == 0 ? "M" : "F";
            people += std::to_string(n) + " | " + std::to_string(n) + " | " +
                      std::to_string(father) + " | " + std::to_string(mother) + " | " + sex +
                      " | N | 1\n";
            names += std::to_string(n) + " | " + std::to_string(n) + " | 8 | T | 1 | 1\n";
            // The given name (dictionary entry n) and the line's surname (entry 100 + k).
            for (const auto& [value, type] : {std::pair{n, 3}, std::pair{100 + k, 5}})
                parts += std::to_string(n) + " | " + std::to_string(value) + " | " +
                         std::to_string(type) + " | 0\n";
            for (int parent : {father, mother})
                if (parent > 0)
                    links += std::to_string(++link) + " | " + std::to_string(n) + " | " +
                             std::to_string(parent) + " | " + (parent == father ? "6" : "7") +
                             " | T | 1\n";
        }
    }
    std::string dictionary;
    for (int n = 1; n <= 4 * Generations; ++n)
        dictionary += std::to_string(n) + " | Person" + std::to_string(n) + " | 0\n";
    for (int k = 0; k < 4; ++k)
        dictionary += std::to_string(100 + k) + " | Line" + std::to_string(k) + " | 0\n";
    const std::string description =
        "project lines\nversion 9.05\nformat vfp\nnames lower\n"
        "table D\ncolumns DSID | DSNAME\n1 | Lines\n"
        "table ST\ncolumns STYLEID | STYLENAME | ST_TYPE | GROUP | ST_OUTPUT | DSID | ST_DISPLAY\n"
        "1 | Standard name | N | N | [GIVENNAME] [SURNAME] | 0 | GivenName, Surname\n"
        "table $\ncolumns PER_NO | REF_ID | FATHER | MOTHER | SEX | LIVING | DSID\n" +
        people + "table N\ncolumns RECNO | NPER | ALTYPE | PRIMARY | DSID | STYLEID\n" + names +
        "table ND\ncolumns UID | VALUE | DSID\n" + dictionary +
        "table NPV\ncolumns RECNO | UID | TYPE | DSID\n" + parts +
        "table F\ncolumns RECNO | CHILD | PARENT | PTYPE | PRIMARY | DSID\n" + links;
    site = std::make_unique<BuildSite>(TMGFixture::ParseDescription(description, "lines"),
                                       "proj\\lines__.pjc");
    const std::string last = std::to_string(4 * Generations - 3);
    const std::string unlimited = "<generations>Unlimited</generations>";
    site->EditSdf(
        {{ItemsMarker, ItemsMarker + ChartItem("ind", "Indented Pedigree", "ind", last, unlimited) +
                           ChartItem("desc", "Descendant", "desc", "1",
                                     unlimited + "<include-spouses>1</include-spouses>") +
                           ChartItem("inddesc", "Indented Descendant", "inddesc", "1",
                                     unlimited + "<include-spouses>1</include-spouses>")}});
    ASSERT_TRUE(site->Open()) << site->Out();
    outcome = site->Build().MakeSite(true, true);
    log = site->Log();
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    for (const char* page : {"ind.htm", "desc.htm", "inddesc.htm"}) {
        const std::string html = Page(page);
        const int boxes = Occurrences(html, "<li id=\"a") + Occurrences(html, "class=\"cbp c");
        EXPECT_GT(boxes, 900) << page;
        EXPECT_LT(boxes, 1200) << page;
        EXPECT_GT(Occurrences(html, "data-rev=\"#a"), 0) << page;
    }
}

// Every chart type the item editor offers reaches its maker (a relationship chart without its
// second person is skipped); an unknown type is logged and the build goes on.
TEST_F(ChartPagesSite, DispatchOverEveryChartType) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    for (int k : {1, 2, 3, 4, 5, 6, 7, 10, 11})
        EXPECT_TRUE(Exists("k" + std::to_string(k) + ".htm")) << k;
    EXPECT_TRUE(Exists("k8-0.htm"));
    for (int k : {8, 9, 12, 13})
        EXPECT_FALSE(Exists("k" + std::to_string(k) + ".htm")) << k;
    EXPECT_TRUE(Contains(log, "unknown chart type &quot;Bogus&quot;")) << log;
    EXPECT_TRUE(Contains(log, "unknown chart type &quot;pedigree (comp)&quot;")) << log;
}

// A chart item that names nobody, or whose page would leave the output folder, is logged and
// skipped; the next chart is made.
TEST_F(ChartPagesSite, BadChartItemsAreLoggedAndSkipped) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_TRUE(Contains(log, "Invalid subject ID, can't make chart; Subject ID=999")) << log;
    EXPECT_TRUE(Contains(log, "Invalid subject ID, can't make chart; Subject ID=seven")) << log;
    EXPECT_TRUE(Contains(log, "Chart &quot;away of ")) << log;
    EXPECT_FALSE(fs::exists(site.Output().parent_path() / "away.htm"));
    EXPECT_TRUE(Exists("good.htm"));
    EXPECT_FALSE(Exists("none.htm"));
}

// More named accents than a chart holds: the chart is drawn with those that fit and the log
// names the one left out.
TEST_F(ChartPagesSite, TooManyAccentsAreLoggedNotFatal) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_TRUE(Contains(log, "Too many named accents; accent 25 (Accent Y)")) << log;
    const std::string page = Page("accents.htm");
    EXPECT_TRUE(Contains(page, "Accent X")) << page;
    EXPECT_FALSE(Contains(page, "Accent Y")) << page;
}

// A person in two boxes of one chart is listed twice under the chart's title, numbered, each
// linking its box; a chart whose "pecl" is off lists nobody.
TEST_F(ChartsSite, ChartMembershipNumbersTheBoxes) {
    Build(ChartItem("olof", "Pedigree (Comp)", "olof", "7") +
          ChartItem("hidden", "Pedigree (Comp)", "hidden", "7", "<pecl>0</pecl>"));
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string adam = Page("g0/p1.htm");
    EXPECT_TRUE(Contains(adam, "olof of ")) << adam;
    EXPECT_TRUE(Contains(adam, " (#1)")) << adam;
    EXPECT_TRUE(Contains(adam, " (#2)")) << adam;
    EXPECT_FALSE(Contains(adam, "hidden of ")) << adam;
}

// Two charts with one page name: the second overwrote the first's page, and the person entries
// linked boxes that were no longer there. The first keeps its page; the second is not made
// and the log names both.
TEST_F(ChartsSite, TwoItemsOfOnePageNameKeepTheFirstAndWarn) {
    Build(ChartItem("olof", "Pedigree (Comp)", "tree", "7") +
          ChartItem("other", "Pedigree (Wide)", "Tree", "11"));
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_TRUE(Contains(log, "names the page tree.htm that Chart &quot;olof of [P]&quot; ("))
        << log;
    EXPECT_TRUE(Contains(log, "Chart &quot;other of [P]&quot; (")) << log;
    EXPECT_TRUE(Contains(Page("tree.htm"), "olof of ")) << Page("tree.htm");
    const std::string adam = Page("g0/p1.htm");
    EXPECT_TRUE(Contains(adam, "olof of ")) << adam;
    EXPECT_FALSE(Contains(adam, "other of ")) << adam;
}

// Items inside a disabled custom page were still built (their chart pages, their sub pages):
// a disabled page builds nothing below it.
TEST_F(ChartsSite, ADisabledCustomPageBuildsNothingBelowIt) {
    Build("<item t=\"SubPage\" id=\"off\"><title>Off</title><menu>MenuBar</menu><url>off</url>"
          "<enabled>0</enabled>" +
          ChartItem("inner", "Pedigree (Comp)", "inner", "7") +
          "<item t=\"SubPage\" id=\"deeper\"><title>Deeper</title><menu>MenuBar</menu>"
          "<url>deeper</url><enabled>1</enabled></item></item>");
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    for (const char* page : {"off.htm", "inner.htm", "deeper.htm"})
        EXPECT_FALSE(Exists(page)) << page;
    EXPECT_FALSE(Contains(Page("g0/p1.htm"), "inner of ")) << Page("g0/p1.htm");
}

// Charts placed on a custom page: each in its title block, the box anchors of the second
// going on from the first's.
TEST_F(ChartPagesSite, ContentChartsContinueThePageAnchors) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string page = Content(site.Output() / "mycharts.htm");
    ExpectGolden(page, "content-charts.htm");
    EXPECT_EQ(Occurrences(page, "id=\"a1\""), 1) << page;
    EXPECT_EQ(Occurrences(page, "<div class=\"charttitle\">"), 2) << page;
}

// Titles and descriptions from the site file are page text wherever the chart shows them.
TEST_F(ChartsSite, TitlesAreEscaped) {
    const std::string title = "&lt;i&gt;\"q\" of [P]";
    const std::string content = "<item-class>Content Item</item-class>"
                                "<description>Tom &amp; &lt;b&gt;Jerry&lt;/b&gt;</description>";
    Build("<item t=\"SubPage\" id=\"cp\"><title>Charts</title><menu>None</menu><url>mycharts</url>"
          "<enabled>1</enabled>" +
          ChartItem("t1", "Pedigree (Comp)", "", "5", content, title) + "</item>" +
          ChartItem("t2", "Pedigree (Comp)", "escaped", "5", "", title));
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string custom = Page("mycharts.htm");
    EXPECT_FALSE(Contains(custom, "<i>")) << custom;
    EXPECT_FALSE(Contains(custom, "<b>Jerry")) << custom;
    EXPECT_TRUE(Contains(custom, "&lt;b&gt;Jerry")) << custom;
    const std::string page = Page("escaped.htm");
    EXPECT_FALSE(Contains(page, "<i>")) << page;
    EXPECT_TRUE(Contains(page, "&lt;i&gt;&quot;q&quot; of ")) << page;
}

std::string ChartPagesSite::Items() {
    // PedigreeCollapseDrawsSharedAncestorsOnce
    std::string items = ChartItem("olof", "Pedigree (Comp)", "olof", "7") +
                        ChartItem("olofwide", "Pedigree (Wide)", "olofwide", "7");
    // ParentLoopEnds
    items +=
        ChartItem("nils", "Pedigree (Wide)", "nils", "11", "<generations>Unlimited</generations>");
    // DispatchOverEveryChartType
    int n = 0;
    for (const char* subtype :
         {"Descendant", "Indented Descendant", "DNA", "MultRel", "Pedigree (Comp)",
          "Indented Pedigree", "Pedigree (Wide)", "Pedigree (Paged)", "Relationship", "Timeline",
          "VCF", "Bogus", "pedigree (comp)"}) {
        const std::string id = "k" + std::to_string(++n);
        items += ChartItem(id, subtype, id, "7");
    }
    // BadChartItemsAreLoggedAndSkipped
    items += ChartItem("none", "Pedigree (Comp)", "none", "999") +
             ChartItem("text", "Pedigree (Comp)", "text", "seven") +
             ChartItem("away", "Pedigree (Comp)", "../away", "7") +
             ChartItem("good", "Pedigree (Comp)", "good", "7");
    // TooManyAccentsAreLoggedNotFatal
    std::string accents;
    for (char value = 'A'; value <= 'Y'; ++value)
        accents += std::string("<accent><v>") + value + "</v><n>Accent " + value + "</n></accent>";
    items += ChartItem("accents", "Pedigree (Comp)", "accents", "7",
                       "<accent-position>Bottom</accent-position>" + accents);
    // ContentChartsContinueThePageAnchors
    const std::string content = "<item-class>Content Item</item-class><show-title>1</show-title>";
    items += "<item t=\"SubPage\" id=\"cp\"><title>Charts</title><menu>None</menu>"
             "<url>mycharts</url><enabled>1</enabled>" +
             ChartItem("first", "Pedigree (Comp)", "", "5", content) +
             ChartItem("second", "Pedigree (Wide)", "", "6", content) + "</item>";
    return items;
}

} // namespace
