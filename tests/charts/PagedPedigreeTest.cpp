// The paged pedigree layout over hand-made nodes: the page geometry, which ancestors root
// further pages and how the pages link each other.
#include "charts/CChartPedigreePaged.h"
#include "charts/CQVChartItem.h"
#include "charts/CQVChartTable.h"
#include "foundation/XML_Utilities.h"

#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Person {
    char Sex = 'M';
    int32_t Father = 0;
    int32_t Mother = 0;
};

// A paged chart over people keyed by person number, walked as the ancestor walk does (the
// person, his father's line, his mother's line), each box a table row with contents "P<n>".
struct PagedFixture {
    explicit PagedFixture(int32_t generationsPerPage)
        : Doc(XML_Utilities::XML_LoadString("<item/>")), Item(std::make_shared<CQVChartItem>()) {
        Item->UserItem = Doc.Root();
        Item->ChartFile = "tree";
        Item->GenerationsPerPage = generationsPerPage;
        Item->SubCharts = true;
        Item->BoxWidth = 150;
        Item->BoxHeight = 40;
        Item->BoxExtra = 2;
        Item->ConnectorWidth = 10;
        Item->ConnectorOffset = 10;
        Item->RowLeading = 15;
        Item->LegendPosition = "Bottom";
        Item->DescSubject = "Subject";
        Item->DescFemale = "Mother";
        Item->DescMale = "Father";
        Item->DescUnknown = "Unknown";
        Item->Number = Table.RegisterChart(Item);
        Table.ChartNo = Item->Number;
        Table.ChartType = "bp";
        Chart.SetChartItem(Item);
    }

    int32_t Walk(int32_t personNo, int16_t generation = 1) {
        const Person& person = Folks.at(personNo);
        const int32_t index = Chart.Add();
        Table.AddRow(personNo, 0, index, Anchor, generation, "", true,
                     "P" + std::to_string(personNo));
        PedigreeNode& node = Chart.Node(index);
        node.ID = personNo;
        node.Gender = person.Sex;
        node.Generation = generation;
        node.AnchorNumber = Anchor++;
        if (person.Father > 0)
            Chart.Node(index).FatherIndex = Walk(person.Father, generation + 1);
        if (person.Mother > 0)
            Chart.Node(index).MotherIndex = Walk(person.Mother, generation + 1);
        return index;
    }

    void Build() {
        Walk(1);
        Chart.Layout();
    }

    std::string Page(int32_t root) {
        Chart.SetPage(root);
        return Chart.GetHtml(Table);
    }

    XmlDocument Doc;
    std::shared_ptr<CQVChartItem> Item;
    CQVChartTable Table;
    CChartPedigreePaged Chart;
    std::map<int32_t, Person> Folks;
    int32_t Anchor = 0;
};

// A full pedigree of the given depth: person n has father 2n and mother 2n + 1.
std::map<int32_t, Person> FullTree(int32_t generations) {
    std::map<int32_t, Person> people;
    const int32_t last = (1 << generations) - 1;
    for (int32_t n = 1; n <= last; ++n) {
        const bool hasParents = 2 * n + 1 <= last;
        people[n] = {n % 2 == 0 ? 'M' : 'F', hasParents ? 2 * n : 0, hasParents ? 2 * n + 1 : 0};
    }
    return people;
}

std::vector<int32_t> Column(const CChartPedigreePaged& chart, int32_t first, int32_t last,
                            bool tops) {
    std::vector<int32_t> values;
    for (int32_t i = first; i <= last; ++i)
        values.push_back(tops ? chart.SlotAt(i).Top : chart.SlotAt(i).Left);
    return values;
}

// Four generations a page with 150 x 40 boxes, 2 pixels of padding and border, connectors 10
// wide and 10 from the box, 15 pixels between rows: every box and line to the pixel.
TEST(PagedPedigree, GeometryOfAFourGenerationPage) {
    PagedFixture f(4);
    f.Folks = FullTree(4);
    f.Build();
    ASSERT_EQ(f.Chart.SlotCount(), 15);
    EXPECT_EQ(Column(f.Chart, 8, 15, true),
              (std::vector<int32_t>{15, 78, 141, 204, 267, 330, 393, 456}));
    EXPECT_EQ(Column(f.Chart, 4, 7, true), (std::vector<int32_t>{46, 172, 298, 424}));
    EXPECT_EQ(Column(f.Chart, 2, 3, true), (std::vector<int32_t>{109, 361}));
    EXPECT_EQ(f.Chart.SlotAt(1).Top, 235);
    EXPECT_EQ((std::vector<int32_t>{f.Chart.SlotAt(1).Left, f.Chart.SlotAt(2).Left,
                                    f.Chart.SlotAt(4).Left, f.Chart.SlotAt(8).Left}),
              (std::vector<int32_t>{36, 210, 384, 558}));

    const std::string html = f.Page(0);
    EXPECT_EQ(f.Chart.Width(), 769);
    EXPECT_EQ(f.Chart.Height(), 515);
    EXPECT_TRUE(Contains(html, "<div class=\"cf chartpedpaged\" "
                               "style=\"position:relative;width:769px;height:515px;\">\r\n"
                               "<!-- connectors -->\r\n"
                               "<div class=\"cct\" style=\"left:189px;top:257px;height:1px;"
                               "width:11px;\"></div>\r\n"
                               "<div class=\"cctlb\" style=\"left:200px;top:131px;height:252px;"
                               "width:174px;\"></div>\r\n"))
        << html;
    EXPECT_TRUE(Contains(html, "<div class=\"cctlb\" style=\"left:548px;top:37px;height:63px;"
                               "width:10px;\"></div>\r\n"))
        << html;
    EXPECT_EQ(Occurrences(html, "class=\"cctlb\""), 7) << html;
    EXPECT_TRUE(Contains(html, "<div id=\"a0\" class=\"cbp csb\" style=\"left:36px;top:235px;"
                               "width:150px;height:40px;\">P1</div>\r\n"))
        << html;
    EXPECT_TRUE(Contains(html, "<div id=\"a14\" class=\"cbp cfb\" style=\"left:558px;top:456px;"
                               "width:150px;height:40px;\">P15</div>\r\n"))
        << html;
    // Nobody in the last column has parents: no arrows anywhere, and no further page.
    EXPECT_FALSE(Contains(html, "cnav")) << html;
    for (int32_t n = 1; n < f.Chart.Count(); ++n)
        EXPECT_FALSE(f.Chart.IsPageRoot(n)) << n;
}

// Pages hold G generations, the last of one page the first of the next; every page draws all
// its boxes and connector pairs, filled or not.
TEST(PagedPedigree, PagesOfFourFiveAndSixGenerations) {
    struct Case {
        int32_t G;
        int32_t Boxes;
        std::vector<int16_t> RootGenerations;
    };
    for (const Case& c : std::vector<Case>{
             {4, 15, {1, 4, 7, 10, 13}}, {5, 31, {1, 5, 9, 13}}, {6, 63, {1, 6, 11, 16}}}) {
        PagedFixture f(c.G);
        // One line of fathers, 14 generations deep.
        for (int32_t n = 1; n <= 14; ++n)
            f.Folks[n] = {'M', n < 14 ? n + 1 : 0, 0};
        f.Build();
        std::vector<int16_t> roots;
        for (int32_t n = 0; n < f.Chart.Count(); ++n)
            if (f.Chart.IsPageRoot(n))
                roots.push_back(f.Chart.Node(n).Generation);
        std::vector<int16_t> expected;
        for (int16_t g : c.RootGenerations)
            if (g < 14)
                expected.push_back(g);
        EXPECT_EQ(roots, expected) << c.G;
        const std::string html = f.Page(0);
        EXPECT_EQ(Occurrences(html, "class=\"cbp "), c.Boxes) << c.G;
        EXPECT_EQ(Occurrences(html, "class=\"cctlb\""), (c.Boxes - 1) / 2) << c.G;
        EXPECT_EQ(Occurrences(html, "<div id="), c.G) << c.G;
    }
}

// Five generations on pages of four: the subject's page, one page for each of the four great
// grandparents in its last column who have parents, numbered as the walk met them, linked both
// ways. The arrows are named for a screen reader by their text and the person beside them.
TEST(PagedPedigree, PagesLinkEachOther) {
    PagedFixture f(4);
    f.Chart.SetArrowTexts("Next", "Previous");
    f.Folks = FullTree(5);
    // The father's side only reaches a fifth generation; person 15 has no parents.
    for (int32_t n : {12, 13, 14, 15})
        f.Folks[n].Father = f.Folks[n].Mother = 0;
    f.Build();
    std::vector<int32_t> roots;
    for (int32_t n = 0; n < f.Chart.Count(); ++n)
        if (f.Chart.IsPageRoot(n))
            roots.push_back(n);
    // Node numbers in walk order: 8 is node 3, 9 node 6, 10 node 10, 11 node 13.
    ASSERT_EQ(roots, (std::vector<int32_t>{0, 3, 6, 10, 13}));
    for (int32_t n : {3, 6, 10, 13})
        EXPECT_EQ(f.Chart.PageAnchor(n), 0) << n;
    EXPECT_EQ(f.Chart.PageAnchor(f.Chart.Node(3).FatherIndex), 3);

    const std::string first = f.Page(0);
    EXPECT_EQ(Occurrences(first, "class=\"cnavnext\""), 4) << first;
    EXPECT_TRUE(Contains(first, "<a class=\"cnavnext\" style=\"top:15px;left:712px;\" "
                                "href=\"tree-3.htm\" title=\"Next: P8\" aria-label=\"Next: P8\">"
                                "</a>"))
        << first;
    EXPECT_FALSE(Contains(first, "cnavprev")) << first;

    // Person 8's page: him as the subject-styled root, his parents, empty boxes behind them.
    const std::string page = f.Page(3);
    EXPECT_TRUE(Contains(page, "<a class=\"cnavprev\" style=\"top:235px;left:21px;\" "
                               "href=\"tree-0.htm\" title=\"Previous: P8\" "
                               "aria-label=\"Previous: P8\"></a>"))
        << page;
    EXPECT_TRUE(Contains(page, "class=\"cbp csb\" style=\"left:36px;top:235px;width:150px;"
                               "height:40px;\">P8</div>"))
        << page;
    EXPECT_EQ(Occurrences(page, "<div id="), 3) << page;
    EXPECT_EQ(Occurrences(page, "<div class=\"cbp cmb\""), 6) << page;
    EXPECT_EQ(Occurrences(page, "<div class=\"cbp cfb\""), 6) << page;
    EXPECT_FALSE(Contains(page, "cnavnext")) << page;
}

// A box of neither sex adds the legend's "Unknown" from that page on, also to later pages
// that draw none; the legend never names repeated boxes.
TEST(PagedPedigree, UnknownSexLegendHoldsForLaterPages) {
    PagedFixture f(4);
    f.Folks = FullTree(5);
    f.Folks[8].Sex = '?';
    f.Build();
    f.Page(0);
    EXPECT_TRUE(Contains(f.Chart.GetLegendBottom(), "Unknown"));
    EXPECT_EQ(f.Chart.GetLegendTop(), "");
    const std::string page = f.Page(13);
    EXPECT_FALSE(Contains(page, "cub")) << page;
    const std::string legend = f.Chart.GetLegendBottom();
    EXPECT_TRUE(Contains(legend, "Unknown")) << legend;
    EXPECT_TRUE(Contains(legend, "Mother")) << legend;
    EXPECT_FALSE(Contains(legend, "cdb")) << legend;
}

// A person on two lines of one chart shows his first row (anchor and contents) in both boxes.
TEST(PagedPedigree, PersonTwiceShowsHisFirstBox) {
    PagedFixture f(4);
    f.Folks = {{1, {'M', 2, 3}}, {2, {'M', 4, 0}}, {3, {'F', 4, 0}}, {4, {'M', 0, 0}}};
    f.Build();
    const std::string html = f.Page(0);
    EXPECT_EQ(Occurrences(html, "<div id=\"a2\" class=\"cbp cmb\""), 2) << html;
    EXPECT_EQ(Occurrences(html, ">P4</div>"), 2) << html;
}

} // namespace
