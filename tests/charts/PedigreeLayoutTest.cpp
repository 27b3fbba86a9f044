#include "charts/CChartPedigreeComp.h"
#include "charts/CChartPedigreeWide.h"
#include "charts/CQVChartItem.h"
#include "charts/CQVChartTable.h"
#include "charts/CTMGTreeSortKey.h"
#include "foundation/XML_Utilities.h"

#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Person {
    char Sex = 'M';
    int32_t Father = 0;
    int32_t Mother = 0;
    std::string Accent;
};
using People = std::map<int32_t, Person>;

// A chart with round sizes: boxes 100 by 40 with 3 pixels of padding and border on each side,
// connectors 10 wide starting 12 from a box, 8 pixels between rows.
struct ChartFixture {
    explicit ChartFixture(const std::string& itemXml = "<item/>")
        : Doc(XML_Utilities::XML_LoadString(itemXml)), Item(std::make_shared<CQVChartItem>()) {
        Item->UserItem = Doc.Root();
        Item->BoxWidth = 100;
        Item->BoxHeight = 40;
        Item->BoxExtra = 3;
        Item->ConnectorWidth = 10;
        Item->ConnectorOffset = 12;
        Item->RowLeading = 8;
        Item->DescSubject = "Subject";
        Item->DescFemale = "Female";
        Item->DescMale = "Male";
        Item->DescUnknown = "Unknown";
        Item->DescDuplicate = "Repeated";
        Item->Number = Table.RegisterChart(Item);
        Table.ChartNo = Item->Number;
        Table.ChartType = "lp";
    }

    // Adds the boxes of a person and his ancestors as the ancestor walk does: the person, his
    // father's line, then his mother's line, each box a row of the table with contents "P" and
    // the person number. A repeated person is drawn once more without ancestors when
    // suppressDuplicates is on.
    int32_t Walk(IPedigreeChart& chart, int32_t personNo, int16_t generation = 1,
                 int32_t relation = CTMGTreeSortKey::Subject, const std::string& childKey = "") {
        const Person& person = Folks.at(personNo);
        const int32_t index = chart.Add();
        const CQVChartTable::Row* earlier = Table.FindRow(Item->Number, personNo);
        const bool repeated = SuppressDuplicates && earlier;
        if (repeated)
            chart.Node(earlier->ItemNumber).Duplicate = 1;
        Table.AddRow(personNo, 0, index, Anchor, generation, repeated ? "" : person.Accent, true,
                     "P" + std::to_string(personNo));
        const std::string key = *CTMGTreeSortKey::MakeKey(generation, relation, childKey);
        chart.SetSortKey(index, key);
        PedigreeNode& node = chart.Node(index);
        node.ID = personNo;
        node.Gender = person.Sex;
        node.Generation = generation;
        node.Duplicate = repeated ? 2 : 0;
        node.AnchorNumber = Anchor++;
        if (repeated)
            return index;
        if (person.Father > 0) {
            const int32_t father =
                Walk(chart, person.Father, generation + 1, CTMGTreeSortKey::Father, key);
            chart.Node(index).FatherIndex = father;
        }
        if (person.Mother > 0) {
            const int32_t mother =
                Walk(chart, person.Mother, generation + 1, CTMGTreeSortKey::Mother, key);
            chart.Node(index).MotherIndex = mother;
        }
        return index;
    }

    std::string Draw(IPedigreeChart& chart) {
        chart.SetChartItem(Item);
        Item->SuppressDuplicates = SuppressDuplicates;
        Walk(chart, 1);
        return chart.GetHtml(Table);
    }

    XmlDocument Doc;
    std::shared_ptr<CQVChartItem> Item;
    CQVChartTable Table;
    People Folks;
    bool SuppressDuplicates = false;
    int32_t Anchor = 0;
};

// The subject 1 with father 2 and mother 3, who have no parents.
People Parents() {
    return {{1, {'M', 2, 3, ""}}, {2, {'M', 0, 0, ""}}, {3, {'F', 0, 0, ""}}};
}

// A full pedigree of the given depth: person n has father 2n and mother 2n + 1.
People FullTree(int32_t generations) {
    People people;
    const int32_t last = (1 << generations) - 1;
    for (int32_t n = 1; n <= last; ++n) {
        const bool hasParents = 2 * n + 1 <= last;
        people[n] = {n % 2 == 0 ? 'M' : 'F', hasParents ? 2 * n : 0, hasParents ? 2 * n + 1 : 0,
                     ""};
    }
    return people;
}

// The subject alone: one box, no connectors, the box and the margins around it.
TEST(PedigreeLayouts, OneBox) {
    CChartPedigreeComp comp;
    CChartPedigreeWide wide;
    for (auto [chart, kind] : {std::pair<IPedigreeChart*, std::string>{&comp, "chartpedcomp"},
                               {&wide, "chartpedwide"}}) {
        ChartFixture f;
        f.Folks = {{1, {'F', 0, 0, ""}}};
        EXPECT_EQ(f.Draw(*chart),
                  "<div class=\"cf " + kind +
                      "\" style=\"position:relative;width:122px;height:62px;\">\r\n"
                      "<!-- connectors -->\r\n"
                      "<!-- boxes -->\r\n"
                      "<div id=\"a0\" class=\"cbp csb\" style=\"left:8px;top:8px;width:100px;"
                      "height:40px;\">P1</div>\r\n"
                      "</div>\r\n"
                      "<!-- P=1, G=1 -->\r\n")
            << kind;
        EXPECT_EQ(chart->Width(), 8 + 100 + 6 + 8) << kind;
        EXPECT_EQ(chart->Height(), 8 + 40 + 6 + 8) << kind;
    }
}

TEST(PedigreeComp, FatherAndMother) {
    ChartFixture f;
    f.Folks = Parents();
    CChartPedigreeComp chart;
    // Rows of 54 pixels: father, subject, mother; parents indented by 22.
    EXPECT_EQ(f.Draw(chart),
              "<div class=\"cf chartpedcomp\" style=\"position:relative;width:144px;"
              "height:170px;\">\r\n"
              "<!-- connectors -->\r\n"
              "<div class=\"cctlb\" style=\"left:20px;top:31px;height:107px;width:10px;\">"
              "</div>\r\n"
              "<!-- boxes -->\r\n"
              "<div id=\"a1\" class=\"cbp cmb\" style=\"left:30px;top:8px;width:100px;"
              "height:40px;\">P2</div>\r\n"
              "<div id=\"a0\" class=\"cbp csb\" style=\"left:8px;top:62px;width:100px;"
              "height:40px;\">P1</div>\r\n"
              "<div id=\"a2\" class=\"cbp cfb\" style=\"left:30px;top:116px;width:100px;"
              "height:40px;\">P3</div>\r\n"
              "</div>\r\n"
              "<!-- P=3, G=2 -->\r\n");
    chart.Reset();
    EXPECT_EQ(chart.Count(), 0);
    EXPECT_EQ(chart.Data(), "");
}

TEST(PedigreeComp, OneParentConnectors) {
    ChartFixture onlyFather;
    onlyFather.Folks = {{1, {'M', 2, 0, ""}}, {2, {'M', 0, 0, ""}}};
    CChartPedigreeComp a;
    // From the father's middle down to the child's top edge.
    EXPECT_NE(onlyFather.Draw(a).find("<div class=\"cctl\" style=\"left:20px;top:31px;"
                                      "height:31px;width:10px;\"></div>\r\n"),
              std::string::npos);

    ChartFixture onlyMother;
    onlyMother.Folks = {{1, {'M', 0, 3, ""}}, {3, {'F', 0, 0, ""}}};
    CChartPedigreeComp b;
    // From the child's top plus its content height down to the mother's top less half a box.
    EXPECT_NE(onlyMother.Draw(b).find("<div class=\"cclb\" style=\"left:20px;top:48px;"
                                      "height:31px;width:10px;\"></div>\r\n"),
              std::string::npos);
}

// A connector longer than 400 pixels gets a link beside each end, named after the person it leads
// to; 400 itself gets none.
TEST(PedigreeLayouts, NavigationLinksOnlyBesideConnectorsLongerThan400) {
    struct Case {
        bool wide;
        bool mother;
        int32_t boxHeight;
        const char* links;
    } cases[] = {
        // Comp rows are BoxHeight + 6 + 8 apart; a parent one row away.
        {false, false, 386, ""},
        {false, false, 387,
         "<a class=\"cnavup\" href=\"#a1\" style=\"left:12px;top:389px;\" title=\"P2\" "
         "aria-label=\"P2\"></a>\r\n"
         "<a class=\"cnavdn\" href=\"#a0\" style=\"left:12px;top:405px;\" title=\"P1\" "
         "aria-label=\"P1\"></a>\r\n"},
        {false, true, 387,
         "<a class=\"cnavdn\" href=\"#a1\" style=\"left:12px;top:405px;\" title=\"P3\" "
         "aria-label=\"P3\"></a>\r\n"
         "<a class=\"cnavup\" href=\"#a0\" style=\"left:12px;top:389px;\" title=\"P1\" "
         "aria-label=\"P1\"></a>\r\n"},
        // Wide: the link stands beside the connector, right of the child's box.
        {true, false, 387,
         "<a class=\"cnavup\" href=\"#a1\" style=\"left:118px;top:389px;\" title=\"P2\" "
         "aria-label=\"P2\"></a>\r\n"
         "<a class=\"cnavdn\" href=\"#a0\" style=\"left:118px;top:405px;\" title=\"P1\" "
         "aria-label=\"P1\"></a>\r\n"},
        {true, false, 386, ""},
    };
    for (const Case& c : cases) {
        ChartFixture f("<item><on-chart-links>1</on-chart-links></item>");
        f.Item->BoxHeight = c.boxHeight;
        if (c.mother)
            f.Folks = {{1, {'M', 0, 3, ""}}, {3, {'F', 0, 0, ""}}};
        else
            f.Folks = {{1, {'M', 2, 0, ""}}, {2, {'M', 0, 0, ""}}};
        std::unique_ptr<IPedigreeChart> chart;
        if (c.wide)
            chart = std::make_unique<CChartPedigreeWide>();
        else
            chart = std::make_unique<CChartPedigreeComp>();
        const std::string html = f.Draw(*chart);
        const std::size_t from = html.find("<a ");
        const std::string links = from == std::string::npos
                                      ? std::string()
                                      : html.substr(from, html.find("<!-- boxes") - from);
        EXPECT_EQ(links, c.links) << "wide " << c.wide << ", mother " << c.mother << ", box height "
                                  << c.boxHeight;
    }
}

TEST(PedigreeLayouts, NoNavigationLinksUnlessAskedFor) {
    ChartFixture f;
    f.Item->BoxHeight = 500;
    f.Folks = Parents();
    CChartPedigreeComp chart;
    EXPECT_EQ(f.Draw(chart).find("<a "), std::string::npos);
}

// A common ancestor (4, father of both parents) with repeats suppressed: the first box is a
// duplicate that keeps its accent, the repeat is only a duplicate; the legend then names them.
TEST(PedigreeComp, DuplicateBoxesAndTheirAccents) {
    ChartFixture f("<item><accent><v>B</v><n>Bold</n></accent></item>");
    f.Item->LegendPosition = "Top";
    f.Item->AccentPosition = "bottom";
    f.SuppressDuplicates = true;
    f.Folks = {
        {1, {'M', 2, 3, ""}}, {2, {'M', 4, 0, ""}}, {3, {'F', 4, 0, ""}}, {4, {'M', 0, 0, "B"}}};
    CChartPedigreeComp chart;
    const std::string html = f.Draw(chart);
    EXPECT_NE(html.find("<div id=\"a2\" class=\"cbp cdb accent1\""), std::string::npos) << html;
    EXPECT_NE(html.find("<div id=\"a4\" class=\"cbp cdb\""), std::string::npos) << html;
    // Both boxes show the first row of the person.
    EXPECT_EQ(Occurrences(html, ">P4</div>"), 2u);
    EXPECT_EQ(chart.GetLegendTop(), "<div class=\"legend legendtop\">"
                                    "<div class=\"cbp csb legendbox\">Subject</div>"
                                    "<div class=\"cbp cfb legendbox\">Female</div>"
                                    "<div class=\"cbp cmb legendbox\">Male</div>"
                                    "<div class=\"cbp cdb legendbox\">Repeated</div>"
                                    "<div class=\"stretch\"></div></div>\r\n");
    EXPECT_EQ(chart.GetLegendBottom(), "<div class=\"legend legendbottom\">"
                                       "<div class=\"cbp accent1 legendbox\">Bold</div>"
                                       "<div class=\"stretch\"></div></div>\r\n");
}

// Boxes an accent colours show the accent's colour, not their kind's: the box legend explains
// only the colours of kinds that some box shows (here the mother's), not those accents cover.
TEST(PedigreeComp, LegendLeavesOutColoursThatAccentsCover) {
    ChartFixture f("<item><accent><v>B</v><n>Bold</n></accent></item>");
    f.Item->LegendPosition = "Top";
    f.Folks = {{1, {'M', 2, 3, "B"}}, {2, {'M', 0, 0, "B"}}, {3, {'F', 0, 0, ""}}};
    CChartPedigreeComp chart;
    const std::string html = f.Draw(chart);
    EXPECT_NE(html.find("class=\"cbp csb accent1\""), std::string::npos) << html;
    EXPECT_EQ(chart.GetLegendTop(), "<div class=\"legend legendtop\">"
                                    "<div class=\"cbp cfb legendbox\">Female</div>"
                                    "<div class=\"stretch\"></div></div>\r\n");
}

TEST(PedigreeComp, UnknownSexAndItsLegend) {
    ChartFixture f;
    f.Item->LegendPosition = "top and BOTTOM";
    f.Folks = {{1, {'U', 2, 3, ""}}, {2, {'m', 0, 0, ""}}, {3, {'F', 0, 0, ""}}};
    CChartPedigreeComp chart;
    chart.SetChartItem(f.Item);
    const std::string before = chart.GetLegendTop();
    EXPECT_EQ(before.find("cub"), std::string::npos);

    const std::string html = f.Draw(chart);
    EXPECT_NE(html.find("id=\"a0\" class=\"cbp csb\""), std::string::npos);
    EXPECT_NE(html.find("id=\"a1\" class=\"cbp cub\""), std::string::npos);
    const std::string unknown = "<div class=\"cbp cub legendbox\">Unknown</div>";
    EXPECT_NE(chart.GetLegendTop().find(unknown), std::string::npos);
    EXPECT_NE(chart.GetLegendBottom().find(unknown), std::string::npos);
    // No box repeats another: no duplicate entry.
    EXPECT_EQ(chart.GetLegendTop().find("cdb"), std::string::npos);
}

TEST(PedigreeWide, FatherAndMotherKeepTheirRows) {
    ChartFixture f;
    f.Folks = Parents();
    CChartPedigreeWide chart;
    // Columns 128 pixels apart, rows 54.
    EXPECT_EQ(f.Draw(chart),
              "<div class=\"cf chartpedwide\" style=\"position:relative;width:250px;"
              "height:170px;\">\r\n"
              "<!-- connectors -->\r\n"
              "<div class=\"cctl\" style=\"left:113px;top:85px;height:1px;width:13px;\">"
              "</div>\r\n"
              "<div class=\"cctlb\" style=\"left:126px;top:31px;height:108px;width:10px;\">"
              "</div>\r\n"
              "<!-- boxes -->\r\n"
              "<div id=\"a1\" class=\"cbp cmb\" style=\"left:136px;top:8px;width:100px;"
              "height:40px;\">P2</div>\r\n"
              "<div id=\"a0\" class=\"cbp csb\" style=\"left:8px;top:62px;width:100px;"
              "height:40px;\">P1</div>\r\n"
              "<div id=\"a2\" class=\"cbp cfb\" style=\"left:136px;top:116px;width:100px;"
              "height:40px;\">P3</div>\r\n"
              "</div>\r\n"
              "<!-- P=3, G=2 -->\r\n");
}

// Which connector elements a child gets for the kinds of its parents: 1 a parent without
// parents, 2 one with parents. Long lines are 128 wide, short ones 10.
TEST(PedigreeWide, ConnectorsByKindOfParent) {
    struct Case {
        const char* what;
        People folks;
        std::vector<std::string> subjectElements;
    } cases[] = {
        {"male line",
         {{1, {'M', 2, 0, ""}}, {2, {'M', 4, 0, ""}}, {4, {'M', 0, 0, ""}}},
         {"<div class=\"cctl\" style=\"left:126px;top:85px;height:54px;width:128px;\"></div>"}},
        {"father of kind 2, mother of kind 1",
         {{1, {'M', 2, 3, ""}}, {2, {'M', 4, 0, ""}}, {3, {'F', 0, 0, ""}}, {4, {'M', 0, 0, ""}}},
         {"<div class=\"cctl\" style=\"left:126px;top:85px;height:54px;width:128px;\"></div>",
          "<div class=\"cclb\" style=\"left:126px;top:139px;height:54px;width:10px;\"></div>"}},
        {"mother of kind 2 alone",
         {{1, {'M', 0, 3, ""}}, {3, {'F', 0, 7, ""}}, {7, {'F', 0, 0, ""}}},
         {"<div class=\"cclb\" style=\"left:126px;top:31px;height:54px;width:128px;\"></div>"}},
        {"both of kind 2",
         {{1, {'M', 2, 3, ""}},
          {2, {'M', 4, 0, ""}},
          {3, {'F', 6, 0, ""}},
          {4, {'M', 0, 0, ""}},
          {6, {'M', 0, 0, ""}}},
         {"<div class=\"cctlb\" style=\"left:126px;top:85px;height:108px;width:128px;\">"
          "</div>"}},
    };
    for (Case& c : cases) {
        ChartFixture f;
        f.Folks = c.folks;
        CChartPedigreeWide chart;
        const std::string html = f.Draw(chart);
        // The subject's elements are the ones at its connector's left edge.
        std::vector<std::string> found;
        for (std::size_t at = html.find("<div class=\"cc"); at != std::string::npos;
             at = html.find("<div class=\"cc", at + 1)) {
            const std::string element = html.substr(at, html.find("\r\n", at) - at);
            if (element.find("left:126px;") != std::string::npos)
                found.push_back(element);
        }
        EXPECT_EQ(found, c.subjectElements) << c.what << "\n" << html;
        // Every element is closed in lower case, so the markup stays well-formed.
        EXPECT_EQ(Occurrences(html, "<div"), Occurrences(html, "</div>")) << c.what;
    }
}

// In a male line no box can move: every father keeps his own row.
TEST(PedigreeWide, MaleLineStaysInItsRows) {
    ChartFixture f;
    f.Folks = {
        {1, {'M', 2, 0, ""}}, {2, {'M', 4, 0, ""}}, {4, {'M', 8, 0, ""}}, {8, {'M', 0, 0, ""}}};
    CChartPedigreeWide chart;
    const std::string html = f.Draw(chart);
    EXPECT_EQ(chart.Height(), 8 + 4 * 54);
    EXPECT_EQ(chart.Width(), 8 + 3 * 128 + 106 + 8);
    EXPECT_EQ(Occurrences(html, "class=\"cctl\""), 4u); // the subject's stub and three lines
    EXPECT_EQ(Occurrences(html, "class=\"cctlb\"") + Occurrences(html, "class=\"cclb\""), 0u);
}

// Packing a full pedigree: fewer rows than boxes, no two boxes in one place, every father above
// and every mother below the child, so that connectors still run between them.
TEST(PedigreeWide, CompactionKeepsFathersAboveAndMothersBelow) {
    for (int32_t generations : {3, 5, 7}) {
        ChartFixture f;
        f.Folks = FullTree(generations);
        CChartPedigreeWide chart;
        f.Draw(chart);
        const int32_t boxes = chart.Count();
        EXPECT_LT(chart.Height(), 8 + boxes * 54) << generations;
        std::set<std::pair<int32_t, int32_t>> places;
        for (int32_t n = 0; n < boxes; ++n) {
            const PedigreeNode& node = chart.Node(n);
            EXPECT_TRUE(places.emplace(node.Left, node.Top).second) << generations << " " << n;
            if (node.FatherIndex > 0) {
                EXPECT_LT(chart.Node(node.FatherIndex).Top, node.Top) << generations << " " << n;
            }
            if (node.MotherIndex > 0) {
                EXPECT_GT(chart.Node(node.MotherIndex).Top, node.Top) << generations << " " << n;
            }
        }
    }
}

// Parent indices that could not come from the ancestor walk (a box its own father, a parent
// before its child or past the last box) are no parents: both layouts finish and draw every
// box.
TEST(PedigreeLayouts, ImpossibleParentIndicesAreIgnored) {
    for (bool wide : {false, true}) {
        ChartFixture f;
        f.Folks = Parents();
        std::unique_ptr<IPedigreeChart> chart;
        if (wide)
            chart = std::make_unique<CChartPedigreeWide>();
        else
            chart = std::make_unique<CChartPedigreeComp>();
        chart->SetChartItem(f.Item);
        f.Walk(*chart, 1);
        chart->Node(1).FatherIndex = 1;
        chart->Node(1).MotherIndex = 0;
        chart->Node(2).FatherIndex = 1;
        chart->Node(2).MotherIndex = 99;
        const std::string html = chart->GetHtml(f.Table);
        EXPECT_EQ(Occurrences(html, "class=\"cbp "), 3u) << wide;
        EXPECT_EQ(Occurrences(html, "class=\"cc"), wide ? 2u : 1u) << wide;
    }
}

} // namespace
