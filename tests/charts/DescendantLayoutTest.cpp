// The linked descendant chart's layout over families given by the test: rows and columns of
// the boxes, partners and their children, repeated people, a person among his own descendants,
// the generation limit and the two levels of compaction; and the subtree cells it counts with.
#include "charts/CChartDescendant.h"
#include "charts/CDescendantFamily.h"
#include "charts/CQVChartItem.h"
#include "charts/CQVChartTable.h"
#include "charts/CQVSubTreeCells.h"
#include "foundation/XML_Utilities.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Box = CChartDescendant::DescendantBox;

// Children by (parent, other parent); other parent 0 stands for one not known.
class GivenFamily : public CDescendantFamily {
public:
    explicit GivenFamily(CQVChartTable& table) : CDescendantFamily(table, nullptr) {}

    std::map<int32_t, std::vector<int32_t>> Spouses;
    std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> Kids;

    void Children(int32_t parent, std::vector<int32_t> kids, int32_t other = 0) {
        Kids[{parent, other}] = std::move(kids);
    }
    std::vector<int32_t> GetSpouses(int32_t person) override {
        const auto found = Spouses.find(person);
        return found == Spouses.end() ? std::vector<int32_t>() : found->second;
    }
    std::vector<int32_t> GetChildren(int32_t person, int32_t other) override {
        std::vector<int32_t> all;
        for (const auto& [key, kids] : Kids)
            if (key.first == person && (other == -1 || key.second == other))
                all.insert(all.end(), kids.begin(), kids.end());
        return all;
    }
};

// Boxes 100 by 40 with 3 pixels of padding and border a side (outer 106 by 46), connectors 10
// long starting 12 from a box, 8 pixels between rows.
struct LayoutFixture {
    LayoutFixture()
        : Doc(XML_Utilities::XML_LoadString("<item/>")), Item(std::make_shared<CQVChartItem>()),
          Family(Table), Chart(Family, nullptr) {
        Item->UserItem = Doc.Root();
        Item->BoxWidth = 100;
        Item->BoxHeight = 40;
        Item->BoxExtra = 3;
        Item->ConnectorWidth = 10;
        Item->ConnectorOffset = 12;
        Item->RowLeading = 8;
        Item->Number = Table.RegisterChart(Item);
        Table.ChartNo = Item->Number;
        Table.ChartType = "id";
        Chart.SetChartItem(Item);
    }

    // Grid column and row of each box (in list order), from the placed pixels.
    std::vector<std::pair<int32_t, int32_t>> Cells() {
        Chart.Layout(1);
        const int32_t gap = (Item->IncludeSpouses ? 2 : 1) * 22;
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (const Box& box : Chart.Boxes()) {
            const int32_t left = box.Left - 8 - (box.Kind == CChartDescendant::Spouse ? 22 : 0);
            EXPECT_EQ(left % (106 + gap), 0);
            EXPECT_EQ((box.Top - 8) % 54, 0);
            cells.emplace_back(left / (106 + gap), (box.Top - 8) / 54);
        }
        return cells;
    }
    std::vector<int32_t> People() const {
        std::vector<int32_t> people;
        for (const Box& box : Chart.Boxes())
            people.push_back(box.PersonNo);
        return people;
    }

    XmlDocument Doc;
    std::shared_ptr<CQVChartItem> Item;
    CQVChartTable Table;
    GivenFamily Family;
    CChartDescendant Chart;
};

using Cells = std::vector<std::pair<int32_t, int32_t>>;

TEST(SubTreeCells, CountsChildrenAndPartners) {
    CQVSubTreeCells leaf;
    EXPECT_EQ(leaf.Width(), 1);
    EXPECT_EQ(leaf.Height(), 1);
    CQVSubTreeCells two;
    two.AddChild(leaf);
    two.AddChild(leaf);
    EXPECT_EQ(two.Width(), 2);
    EXPECT_EQ(two.Height(), 2);
    // A partner's cells start in the person's column, on a row of their own.
    CQVSubTreeCells person;
    person.AddSpouse(two);
    EXPECT_EQ(person.Width(), 2);
    EXPECT_EQ(person.Height(), 3);
    person.AddChild(two);
    EXPECT_EQ(person.Width(), 3);
    EXPECT_EQ(person.Height(), 5);
    person.Reset();
    EXPECT_EQ(person.Width(), 1);
    EXPECT_EQ(person.Height(), 1);
}

TEST(DescendantLayout, SubjectAloneIsOneBoxInItsMargin) {
    LayoutFixture f;
    f.Chart.Layout(1);
    ASSERT_EQ(f.Chart.Boxes().size(), 1U);
    EXPECT_EQ(f.Chart.Boxes()[0].Left, 8);
    EXPECT_EQ(f.Chart.Boxes()[0].Top, 8);
    EXPECT_EQ(f.Chart.Width(), 8 + 106 + 8);
    EXPECT_EQ(f.Chart.Height(), 8 + 46 + 8);
}

// A first child on its parent's row, each further child below everything drawn so far.
TEST(DescendantLayout, ChildrenWithoutPartners) {
    LayoutFixture f;
    f.Family.Children(1, {2, 3});
    f.Family.Children(2, {4, 5});
    EXPECT_EQ(f.Cells(), (Cells{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 2}}));
    EXPECT_EQ(f.People(), (std::vector<int32_t>{1, 2, 4, 5, 3}));
    const std::vector<Box>& boxes = f.Chart.Boxes();
    EXPECT_EQ(boxes[0].ChildCount, 2);
    EXPECT_EQ(boxes[4].ParentIndex, 0);
    EXPECT_EQ(boxes[1].SubtreeColumns, 2);
    EXPECT_EQ(boxes[1].SubtreeRows, 2);
    EXPECT_EQ(f.Chart.Width(), 8 + 2 * 128 + 106 + 8);
    // Box numbers and chart rows follow the order the boxes are made.
    EXPECT_EQ(boxes[3].AnchorNumber, 3);
    ASSERT_NE(f.Table.FindRow(f.Item->Number, 5), nullptr);
    EXPECT_EQ(f.Table.FindRow(f.Item->Number, 5)->AnchorNumber, 3);
}

// Children whose other parent is not known hang from the person's own box, before every
// partner; each partner stands below the person, his column, the couple's children from him.
TEST(DescendantLayout, PartnersCarryTheirChildren) {
    LayoutFixture f;
    f.Item->IncludeSpouses = true;
    f.Family.Spouses[1] = {0, 10, 11};
    f.Family.Children(1, {2}, 0);
    f.Family.Children(1, {3, 4}, 10);
    // 11 had no children with him: no box unless childless partners are asked for.
    EXPECT_EQ(f.Cells(), (Cells{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {1, 2}}));
    EXPECT_EQ(f.People(), (std::vector<int32_t>{1, 2, 10, 3, 4}));
    const std::vector<Box>& boxes = f.Chart.Boxes();
    EXPECT_EQ(boxes[0].ChildCount, 1);
    EXPECT_EQ(boxes[2].ChildCount, 2);
    EXPECT_EQ(boxes[3].ParentIndex, 2);
    EXPECT_EQ(boxes[2].Left, 8 + 22); // a partner sits one connector right of the person
    EXPECT_EQ(f.Chart.GridColumns(), 2);
    EXPECT_EQ(f.Chart.GridRows(), 3);

    f.Item->ChildlessSpouses = true;
    f.Chart.Layout(1);
    EXPECT_EQ(f.People(), (std::vector<int32_t>{1, 2, 10, 3, 4, 11}));
}

// One generation: the subject and his partners only.
TEST(DescendantLayout, GenerationLimit) {
    LayoutFixture f;
    f.Item->IncludeSpouses = true;
    f.Item->Generations = 1;
    f.Family.Spouses[1] = {10};
    f.Family.Children(1, {3}, 10);
    f.Chart.Layout(1);
    EXPECT_EQ(f.People(), (std::vector<int32_t>{1, 10}));
    EXPECT_EQ(f.Chart.Boxes()[1].ChildCount, 0);
    f.Item->IncludeSpouses = false;
    f.Item->Generations = 2;
    f.Family.Children(3, {5});
    f.Chart.Layout(1);
    EXPECT_EQ(f.People(), (std::vector<int32_t>{1, 3}));
}

// Person 5 is a grandchild on two lines (his parents 2 and 3 are both the subject's
// children). Suppressed, his second box is a repeat without his son; else both are drawn.
TEST(DescendantLayout, RepeatedDescendant) {
    for (const bool suppress : {false, true}) {
        LayoutFixture f;
        f.Item->SuppressDuplicates = suppress;
        f.Family.Children(1, {2, 3});
        f.Family.Children(2, {5});
        f.Family.Children(3, {5});
        f.Family.Children(5, {6});
        f.Chart.Layout(1);
        const std::vector<Box>& boxes = f.Chart.Boxes();
        if (suppress) {
            EXPECT_EQ(f.People(), (std::vector<int32_t>{1, 2, 5, 6, 3, 5}));
            EXPECT_TRUE(boxes[5].Duplicate);
            EXPECT_EQ(boxes[5].SubtreeRows, 0);
            EXPECT_TRUE(f.Family.DuplicateSeen);
        } else {
            EXPECT_EQ(f.People(), (std::vector<int32_t>{1, 2, 5, 6, 3, 5, 6}));
            EXPECT_FALSE(boxes[5].Duplicate);
        }
    }
}

// With partners and repeats suppressed, the couple 5 and 7 (both descendants) has its
// children only where it is met first; the other partner's box is drawn again.
TEST(DescendantLayout, CoupleExpandedOnce) {
    LayoutFixture f;
    f.Item->IncludeSpouses = true;
    f.Item->SuppressDuplicates = true;
    f.Family.Spouses[1] = {0};
    f.Family.Children(1, {5, 7}, 0);
    f.Family.Spouses[5] = {7};
    f.Family.Spouses[7] = {5};
    f.Family.Children(5, {9}, 7);
    f.Family.Children(7, {9}, 5);
    f.Chart.Layout(1);
    EXPECT_EQ(f.People(), (std::vector<int32_t>{1, 5, 7, 9, 7, 5}));
    const std::vector<Box>& boxes = f.Chart.Boxes();
    EXPECT_TRUE(boxes[4].Duplicate);
    EXPECT_TRUE(boxes[5].Duplicate);
    EXPECT_EQ(boxes[5].ChildCount, 0);
}

// Bad data: 2 is his father's father. The line ends at the second box of the person met
// again, with or without partners and repeats suppressed.
TEST(DescendantLayout, DescendantLoopEnds) {
    for (const bool spouses : {false, true}) {
        for (const bool suppress : {false, true}) {
            LayoutFixture f;
            f.Item->IncludeSpouses = spouses;
            f.Item->SuppressDuplicates = suppress;
            f.Family.Spouses[1] = {0};
            f.Family.Spouses[2] = {0};
            f.Family.Children(1, {2});
            f.Family.Children(2, {1});
            f.Chart.Layout(1);
            EXPECT_EQ(f.People(), (std::vector<int32_t>{1, 2, 1})) << spouses << suppress;
            EXPECT_TRUE(f.Chart.Boxes()[2].Duplicate);
            if (!suppress) {
                EXPECT_EQ(f.Family.LoopPeople(), std::vector<int32_t>{1});
            }
        }
    }
}

// "Some optimization" lifts a subtree only through rows empty across all its columns; "More"
// only needs room for the boxes it moves, so 3's subtree rises a row past 11.
TEST(DescendantLayout, Compaction) {
    const std::vector<std::pair<int16_t, Cells>> cases = {
        {0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}}},
        {1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}}},
        {2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {1, 1}, {2, 1}, {2, 2}, {3, 2}}},
    };
    for (const auto& [level, expected] : cases) {
        LayoutFixture f;
        f.Item->OptimizeSpace = level;
        f.Family.Children(1, {2, 3});
        f.Family.Children(2, {4});
        f.Family.Children(4, {10, 11});
        f.Family.Children(3, {7, 8});
        f.Family.Children(8, {9});
        EXPECT_EQ(f.Cells(), expected) << level;
        EXPECT_EQ(f.People(), (std::vector<int32_t>{1, 2, 4, 10, 11, 3, 7, 8, 9}));
    }
    // A subtree under empty rows rises to its parent's row at most, and rows left empty go.
    LayoutFixture f;
    f.Item->OptimizeSpace = 1;
    f.Family.Children(1, {2, 3});
    f.Family.Children(2, {4});
    f.Family.Children(4, {5, 6, 7});
    EXPECT_EQ(f.Cells(), (Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {1, 1}}));
}

} // namespace
