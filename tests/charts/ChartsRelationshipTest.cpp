// Relationship charts in whole site builds: the line of descent from the common ancestor of two
// people down to each, and what a pair that cannot be charted leaves in the log.
#include "tests/charts/ChartsSiteFixture.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ChartsSiteFixture;

std::string Pair(int first, int second, const std::string& more = "") {
    return "<p1>" + std::to_string(first) + "</p1><p2>" + std::to_string(second) + "</p2>" + more;
}

// Half-brothers through different mothers, with partners: the father's box spans both columns
// and holds each line's mother. Second cousins without partners: the great-grandparent is
// centred over the two columns. A son and his mother: one line, both ends subject boxes, the
// father in the mother's box.
TEST_F(ChartsSite, FamilyRelationshipCharts) {
    Build(ChartItem("half", "Relationship", "half", "", Pair(14, 15), "Half-brothers") +
              ChartItem("cousins", "Relationship", "cousins", "",
                        Pair(19, 24, "<include-spouses>0</include-spouses>"), "Cousins") +
              ChartItem("mother", "Relationship", "mother", "", Pair(14, 8), "Mother"),
          false);
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string half = Content(site->Output() / "half.htm");
    ExpectGolden(half, "family-relationship-half.htm");
    EXPECT_TRUE(Contains(half, "<!-- Target and Subject are Cousins -->")) << half;
    // W 150, L 15: the father's box is 2 × (150 + 15) + E wide, from the first column's left.
    EXPECT_EQ(Occurrences(half, "class=\"cbp cmb\" id=\"a0\" style=\"left:15px;width:3"), 1)
        << half;
    EXPECT_EQ(Occurrences(half, "<div class=\"crpartners\">"), 1) << half; // the two mothers
    EXPECT_EQ(Occurrences(half, "margin-left:"), 1) << half;
    const std::string cousins = Content(site->Output() / "cousins.htm");
    ExpectGolden(cousins, "family-relationship-cousins.htm");
    EXPECT_EQ(Occurrences(cousins, "class=\"cbp csb\""), 2) << cousins;
    EXPECT_EQ(Occurrences(cousins, "class=\"cctlr\""), 1) << cousins;
    EXPECT_FALSE(Contains(cousins, "crpartners")) << cousins;
    const std::string mother = Page("mother.htm");
    EXPECT_TRUE(Contains(mother, "<!-- Target is Descendant of Subject -->")) << mother;
    EXPECT_EQ(Occurrences(mother, "class=\"cbp csb\""), 2) << mother;
    EXPECT_FALSE(Contains(mother, "cub")) << mother;
}

// The pedigree project with the relationship charts of the tests below, built once.
class RelationshipChartsSite : public SharedChartsSite<RelationshipChartsSite> {
public:
    static std::string Items();
};

// Cousins who married: their son reaches his great-grandfather on two lines of the same
// length and is drawn down his father's. A person with himself is one subject box. A chart
// placed on a custom page continues the page's anchors in its title block.
TEST_F(RelationshipChartsSite, PedigreeRelationshipCharts) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    const std::string olof = Content(site.Output() / "olof.htm");
    ExpectGolden(olof, "pedigree-relationship-olof.htm");
    EXPECT_EQ(Occurrences(olof, "class=\"ccl\""), 3) << olof;
    EXPECT_LT(olof.find("Erik Berg"), olof.find("Olof Berg")) << olof;
    // Adam's and Erik's partners, through whom the line goes on; Karl's son has no mother.
    EXPECT_EQ(Occurrences(olof, "<div class=\"crpartners\">"), 2) << olof;
    const std::string self = Page("self.htm");
    EXPECT_EQ(Occurrences(self, "\" id=\"a"), 1) << self;
    EXPECT_TRUE(Contains(self, "class=\"cbp csb\" id=\"a0\"")) << self;
    const std::string page = Page("mycharts.htm");
    EXPECT_TRUE(Contains(page, "<div class=\"charttitle\">Siblings</div>")) << page;
    EXPECT_TRUE(Contains(page, "<div class=\"cf chartrel\"")) << page;
    EXPECT_TRUE(Contains(page, "id=\"a1\"")) << page;
    EXPECT_FALSE(Contains(page, "id=\"a0\"")) << page;
}

// People who are not related (a man with no relatives, an empty or unknown ID, a son of a
// parent loop with a stranger) are logged naming the two and the chart, which is left out;
// the build goes on to the next chart.
TEST_F(RelationshipChartsSite, UnrelatedPeopleAreLoggedAndSkipped) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    for (const char* chart : {"lars", "empty", "nobody", "loop"})
        EXPECT_FALSE(Exists(std::string(chart) + ".htm")) << chart;
    EXPECT_TRUE(Contains(log, "Subjects are not related in relationship chart &quot;Lars&quot; "
                              "(IDs 8 and 7)"))
        << log;
    EXPECT_TRUE(Contains(log, "chart &quot;Empty&quot; (IDs 7 and )")) << log;
    EXPECT_TRUE(Contains(log, "chart &quot;Nobody&quot; (IDs 7 and 999)")) << log;
    EXPECT_TRUE(Contains(log, "chart &quot;Loop&quot; (IDs 11 and 8)")) << log;
    // Nils, his father Loop and Pool, each the other's father: Pool is Nils's grandfather.
    const std::string good = Page("good.htm");
    EXPECT_TRUE(Contains(good, "<!-- Target is Descendant of Subject -->")) << good;
    EXPECT_EQ(Occurrences(good, "\" id=\"a"), 3) << good;
}

std::string RelationshipChartsSite::Items() {
    // PedigreeRelationshipCharts
    const std::string content = "<item-class>Content Item</item-class>";
    std::string items =
        ChartItem("olof", "Relationship", "olof", "", Pair(7, 1), "Olof and Adam") +
        ChartItem("self", "Relationship", "self", "", Pair(7, 7), "Olof") +
        "<item t=\"SubPage\" id=\"cp\"><title>Charts</title><menu>None</menu>"
        "<url>mycharts</url><enabled>1</enabled>" +
        ChartItem("siblings", "Relationship", "", "", Pair(3, 4) + content, "Siblings") + "</item>";
    // UnrelatedPeopleAreLoggedAndSkipped
    items += ChartItem("lars", "Relationship", "lars", "", Pair(8, 7), "Lars") +
             ChartItem("empty", "Relationship", "empty", "", "<p1>7</p1>", "Empty") +
             ChartItem("nobody", "Relationship", "nobody", "", Pair(7, 999), "Nobody") +
             ChartItem("loop", "Relationship", "loop", "", Pair(11, 8), "Loop") +
             ChartItem("good", "Relationship", "good", "", Pair(11, 10), "Good");
    return items;
}

// The pedigree project with rows of the person table changed or added.
std::string EditedPedigree(const std::string& row, const std::string& replacement) {
    std::string description =
        ReadText(std::string(QV_SOURCE_DIR) + "/tests/fixtures/pedigree.tmgdesc");
    const std::size_t at = description.find(row);
    EXPECT_NE(at, std::string::npos) << row;
    return at == std::string::npos ? description : description.replace(at, row.size(), replacement);
}

const std::string IdaRow =
    "12 | 12 | 3 | 0 | F | N | 118850808030000000000 | 100000000030000000000 | 1 | 20240315\n";

// A person of unknown sex between the two ends gets the unknown-sex box, and the legend
// explains it.
TEST(ChartsRelationshipEdited, UnknownSexIsInTheLegend) {
    const std::string karl =
        "3 | 3 | 1 | 2 | M | N | 118500303030000000000 | 119200303030000000000 | 1 | 20240315\n";
    std::string unknown = karl;
    unknown.replace(unknown.find("| M |"), 5, "| ? |");
    BuildSite site("proj\\pedigree__.pjc", "1", EditedPedigree(karl, unknown));
    site.EditSdf({{ItemsMarker, ItemsMarker + ChartItem("ida", "Relationship", "ida", "",
                                                        Pair(12, 1), "Ida and Adam")}});
    ASSERT_TRUE(site.Open()) << site.Out();
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Log();
    const std::string page = ReadText(site.Output() / "ida.htm");
    EXPECT_TRUE(Contains(page, "<div class=\"cbp cub\" id=\"a2\"")) << page; // Karl
    EXPECT_TRUE(Contains(page, "\"cbp cub legendbox\"")) << page;
}

// A line of ancestry deeper than the search follows (1026 generations of bad data): the chart
// is logged with error 28 and the IDs nearest the overflow, and the build goes on.
TEST(ChartsRelationshipEdited, DeepLineIsLoggedAndSkipped) {
    // Persons 100 to 1125, each the son of the next.
    std::string rows;
    for (int person = 100; person <= 1125; ++person)
        rows += std::to_string(person) + " | " + std::to_string(person) + " | " +
                std::to_string(person < 1125 ? person + 1 : 0) +
                " | 0 | M | N | 100000000030000000000 | 100000000030000000000 | 1 | 20240315\n";
    BuildSite site("proj\\pedigree__.pjc", "1", EditedPedigree(IdaRow, IdaRow + rows));
    site.EditSdf(
        {{ItemsMarker, ItemsMarker +
                           ChartItem("deep", "Relationship", "deep", "", Pair(100, 1125), "Deep") +
                           ChartItem("good", "Relationship", "good", "", Pair(7, 1))}});
    ASSERT_TRUE(site.Open()) << site.Out();
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Log();
    const std::string log = site.Log();
    EXPECT_TRUE(Contains(log, "Error building relationship chart &quot;Deep&quot;")) << log;
    EXPECT_TRUE(Contains(log, "Error 28")) << log;
    // The 24 people nearest the overflow, the deepest first.
    EXPECT_TRUE(Contains(log, "Check TMG IDs: 1123, 1122, 1121,")) << log;
    EXPECT_TRUE(Contains(log, ", 1100")) << log;
    EXPECT_FALSE(Contains(log, ", 1099")) << log;
    EXPECT_FALSE(std::filesystem::exists(site.Output() / "deep.htm"));
    EXPECT_TRUE(std::filesystem::exists(site.Output() / "good.htm"));
}

} // namespace
