// Descendant charts in whole site builds, linked boxes and indented lists: partners with their
// marriages, cousins who married (a grandchild on two lines), a person recorded among his own
// descendants, a subject who is nobody, and charts placed on a custom page.
#include "tests/charts/ChartsSiteFixture.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ChartsSiteFixture;

const std::string Spouses = "<include-spouses>1</include-spouses>"
                            "<include-marriage-date>1</include-marriage-date>";

// The family's descendants of its eldest couple, with and without partners, in both kinds.
TEST_F(ChartsSite, FamilyDescendantsInBothKinds) {
    Build(ChartItem("desc", "Descendant", "desc", "1",
                    Spouses + "<use-spouse-style>1</use-spouse-style>"
                              "<generation-position>After name</generation-position>") +
              ChartItem("descplain", "Descendant", "descplain", "1",
                        "<optimize-space>More optimization</optimize-space>") +
              ChartItem("ind", "Indented Descendant", "ind", "1",
                        Spouses + "<use-chart-colors>1</use-chart-colors>"
                                  "<open-collapsed>Collapsed</open-collapsed>") +
              ChartItem("indplain", "Indented Descendant", "indplain", "1"),
          false);
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string desc = Content(site->Output() / "desc.htm");
    ExpectGolden(desc, "family-descendant-spouses.htm");
    ExpectGolden(Content(site->Output() / "descplain.htm"), "family-descendant.htm");
    const std::string ind = Content(site->Output() / "ind.htm");
    ExpectGolden(ind, "family-inddescendant-spouses.htm");
    ExpectGolden(Content(site->Output() / "indplain.htm"), "family-inddescendant.htm");
    // Partner boxes in the spouse style, and their entry in the legend below the chart.
    EXPECT_TRUE(Contains(desc, "class=\"cbp cspb icg0\"")) << desc;
    EXPECT_TRUE(Contains(desc, "class=\"cbp cspb legendbox\"")) << desc;
    const std::string indPage = Page("ind.htm");
    EXPECT_TRUE(Contains(indPage, "').descendView({animated:'fast',collapse:true,control:'#tcui"))
        << indPage;
    EXPECT_TRUE(Contains(indPage, "descendview/descendview.css")) << indPage;
    EXPECT_TRUE(Contains(log, "Making chart desc of ")) << log;
}

// The pedigree project with the descendant charts of the tests that share it, built once. An
// indented chart's element ids count the site's items before it, so a chart whose page is
// compared with a golden file stays where its test puts it: first among the user items.
class DescendantChartsSite : public SharedChartsSite<DescendantChartsSite> {
public:
    static std::string Items();
};

// Olof is a great-grandchild of Adam on two lines. Repeats suppressed, his second box or entry
// is a repeat whose up button jumps to the first; else both are drawn alike.
TEST_F(DescendantChartsSite, GrandchildOnTwoLines) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string adam = Content(site.Output() / "adam.htm");
    ExpectGolden(adam, "collapse-descendant.htm");
    EXPECT_EQ(Occurrences(adam, "class=\"cbp cdb icg3\""), 1) << adam;
    EXPECT_EQ(Occurrences(adam, "<button type=\"button\" class=\"icon bciconup\" data-rev=\"#a"), 1)
        << adam;
    EXPECT_TRUE(Contains(adam, "class=\"cbp cdb legendbox\"")) << adam;
    const std::string spouses = Content(site.Output() / "adamsp.htm");
    ExpectGolden(spouses, "collapse-descendant-spouses.htm");
    EXPECT_TRUE(Contains(spouses, "class=\"cbp cdb")) << spouses;
    const std::string all = Content(site.Output() / "adamall.htm");
    EXPECT_EQ(Occurrences(all, ">Olof Berg</a>"), 2) << all;
    EXPECT_FALSE(Contains(all, "cdb")) << all;
    const std::string ind = Content(site.Output() / "adamind.htm");
    ExpectGolden(ind, "collapse-inddescendant.htm");
    EXPECT_EQ(Occurrences(ind, " icduplicate icg3"), 1) << ind;
    EXPECT_EQ(Occurrences(ind, "<button type=\"button\" class=\"icon iciconup\" data-rev=\"#a"), 1)
        << ind;
}

// Loop and Pool are recorded as each other's father: each is among his own descendants. The
// charts end (the line stops at the second box of the person met again) and the log says so.
TEST_F(ChartsSite, DescendantLoopEnds) {
    const std::string unlimited = "<generations>Unlimited</generations>";
    Build(ChartItem("loop", "Descendant", "loop", "9", unlimited) +
          ChartItem("loopsp", "Descendant", "loopsp", "9", unlimited + Spouses) +
          ChartItem("loopind", "Indented Descendant", "loopind", "9", unlimited));
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string loop = Content(site->Output() / "loop.htm");
    ExpectGolden(loop, "loop-descendant.htm");
    EXPECT_TRUE(Contains(loop, "<!-- P=4 -->")) << loop;
    EXPECT_TRUE(Contains(Content(site->Output() / "loopsp.htm"), "<!-- P=4 -->"));
    const std::string ind = Content(site->Output() / "loopind.htm");
    ExpectGolden(ind, "loop-inddescendant.htm");
    EXPECT_TRUE(Contains(ind, "<!-- 4 people -->")) << ind;
    EXPECT_EQ(Occurrences(log, "is among his own descendants"), 3) << log;
}

// A subject ID that names nobody: the linked chart is not made (logged), the indented chart
// is the single entry "?".
TEST_F(DescendantChartsSite, SubjectWhoIsNobody) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_TRUE(Contains(log, "Invalid subject ID, can't make chart; Subject ID=99")) << log;
    EXPECT_EQ(Occurrences(log, "Subject ID=99"), 1) << log;
    const std::string ind = Content(site.Output() / "noneind.htm");
    EXPECT_TRUE(Contains(ind,
                         "class=\"icroot\"><li><span class=\"icbase icnoperson\">(unknown)</span>"
                         "</li></ul>"))
        << ind;
    EXPECT_TRUE(Contains(ind, "<!-- 1 people -->")) << ind;
}

// Both kinds placed on one custom page: the second chart's entries number on from the
// first's boxes, and the page gets the scripts each needs.
TEST_F(ChartsSite, DescendantContentCharts) {
    const std::string content = "<item-class>Content Item</item-class>";
    Build("<item t=\"SubPage\" id=\"cp\"><title>Charts</title><menu>None</menu><url>mycharts</url>"
          "<enabled>1</enabled>" +
          ChartItem("first", "Descendant", "", "3", content) +
          ChartItem("second", "Indented Descendant", "", "3", content) + "</item>");
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string page = Page("mycharts.htm");
    ExpectGolden(Content(site->Output() / "mycharts.htm"), "content-descendants.htm");
    // Karl, Erik, Olof, Ida: boxes a1 to a4, then the entries a5 to a8.
    EXPECT_EQ(Occurrences(page, "id=\"a4\""), 1) << page;
    EXPECT_EQ(Occurrences(page, "<li id=\"a5\">"), 1) << page;
    EXPECT_EQ(Occurrences(page, "qv.initUpLinks('button.bciconup');"), 1) << page;
    EXPECT_EQ(Occurrences(page, "qv.initUpLinks('button.iciconup');"), 1) << page;
}

std::string DescendantChartsSite::Items() {
    // GrandchildOnTwoLines
    const std::string suppress = "<suppress-duplicates>1</suppress-duplicates>";
    std::string items = ChartItem("adam", "Descendant", "adam", "1", suppress) +
                        ChartItem("adamsp", "Descendant", "adamsp", "1", suppress + Spouses) +
                        ChartItem("adamall", "Descendant", "adamall", "1") +
                        ChartItem("adamind", "Indented Descendant", "adamind", "1", suppress);
    // SubjectWhoIsNobody
    items += ChartItem("none", "Descendant", "none", "99") +
             ChartItem("noneind", "Indented Descendant", "noneind", "99");
    return items;
}

// A spouse born 1907, married 1934, with no death known read "(1907 - 1934)", as though she
// had died in 1934: the marriage year is marked as one and the unknown death keeps its place.
TEST(DescendantSpouseDates, AMarriageIsNeverReadAsADeath) {
    const std::string withDeath = "16 | 16 | 0 | 0 | F | N | 119070707030000000000 | "
                                  "119960606030000000000 |";
    std::string text = FamilyDescriptionText();
    ASSERT_TRUE(Contains(text, withDeath));
    text = ReplaceOnce(text, withDeath,
                       "16 | 16 | 0 | 0 | F | N | 119070707030000000000 | "
                       "100000000030000000000 |");
    BuildSite site(TMGFixture::ParseDescription(text, "family"));
    site.EditSdf(
        {{ItemsMarker, ItemsMarker + ChartItem("desc", "Descendant", "desc", "1", Spouses)}});
    ASSERT_TRUE(site.Open()) << site.Out();
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Log();
    const std::string chart = Content(site.Output() / "desc.htm");
    EXPECT_TRUE(Contains(chart, "Märta Nyström</a><br><span class=\"cdt\">"
                                "(1907 - Marr 1934 - )</span>"))
        << chart;
    EXPECT_TRUE(Contains(chart, "Maria Ström</a><br><span class=\"cdt\">"
                                "(1855 - Marr 1877 - 1930)</span>"))
        << chart;
}

} // namespace
