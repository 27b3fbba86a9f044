// The lines of descent of DNA and multiple-relationship charts (which parents are followed, the
// shortest line, loops and the depth bound, merging and ordering lines that share ancestors)
// and their grid (branches, space optimisation, positions).
#include "charts/CChartDNAGrid.h"
#include "charts/CChartDNALines.h"
#include "platform/base/QVError.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

using Line = CChartDNALines::Line;

// A family as person -> (father, mother); people not listed cannot be loaded.
struct Family {
    std::map<int32_t, std::pair<int32_t, int32_t>> Parents;
    int Lookups = 0;

    CChartDNALines::ParentsOf Of() {
        return [this](int32_t person, int32_t& father, int32_t& mother) {
            ++Lookups;
            const auto it = Parents.find(person);
            if (it == Parents.end())
                return false;
            father = it->second.first;
            mother = it->second.second;
            return true;
        };
    }
};

// 1 progenitor; 2 his son, 3 his daughter; 4 son of 2; 5 son of 3 (mother's line only);
// 6 son of 4 and of 7, daughter of 3: his father's line and his mother's line are equally
// long, and 8, son of 6 by 9 daughter of 3, has a shorter line through his mother.
Family Sample() {
    Family f;
    f.Parents = {{1, {0, 0}}, {2, {1, 0}}, {3, {0, 1}}, {4, {2, 0}}, {5, {0, 3}},
                 {6, {4, 7}}, {7, {0, 3}}, {8, {6, 9}}, {9, {0, 3}}};
    return f;
}

TEST(DnaLines, FathersOnlyOrBothParentsShortestFirst) {
    struct Case {
        int32_t Member;
        bool FollowMother;
        Line Expected;
    };
    const Case cases[] = {
        {4, false, {1, 2, 4}},
        {4, true, {1, 2, 4}},
        {5, false, {}}, // his line reaches the progenitor through his mother only
        {5, true, {1, 3, 5}},
        {6, true, {1, 2, 4, 6}}, // fathers' line beats the mothers' line of the same length
        {8, true, {1, 3, 9, 8}}, // the shorter line through the mother wins
        {8, false, {1, 2, 4, 6, 8}},
        {1, false, {1}}, // the progenitor as his own member
    };
    for (const Case& c : cases) {
        Family family = Sample();
        CChartDNALines lines(family.Of(), true, c.FollowMother);
        EXPECT_EQ(lines.FindLine(1, c.Member), c.Expected)
            << "member " << c.Member << " mothers " << c.FollowMother;
    }
}

// Parent data in a loop (two men each other's father) ends the search normally, and a wide
// tree where every line meets again is searched once per person and depth, not once per path.
TEST(DnaLines, LoopsEndAndSharedAncestorsAreSearchedOnce) {
    Family loop;
    loop.Parents = {{1, {0, 0}}, {10, {11, 0}}, {11, {10, 0}}, {12, {10, 0}}};
    CChartDNALines loopLines(loop.Of(), true, true);
    EXPECT_TRUE(loopLines.FindLine(1, 12).empty());
    EXPECT_LT(loop.Lookups, 10);

    // 40 generations of two people, each the child of both people of the generation above:
    // 2^40 paths, but 80 people.
    Family ladder;
    ladder.Parents[1] = {0, 0};
    ladder.Parents[2] = {0, 0};
    for (int32_t g = 1; g < 40; ++g)
        for (int32_t k = 1; k <= 2; ++k)
            ladder.Parents[2 * g + k] = {2 * g - 1, 2 * g};
    CChartDNALines ladderLines(ladder.Of(), true, true);
    const Line line = ladderLines.FindLine(999, 79);
    EXPECT_TRUE(line.empty());
    EXPECT_LT(ladder.Lookups, 1000);
    EXPECT_EQ(ladderLines.FindLine(1, 79).size(), 40u);
}

// A line holds at most 1024 people: a progenitor 1023 generations up is found, one more is
// beyond the bound and the search ends with no line.
TEST(DnaLines, DepthBound) {
    Family chain;
    chain.Parents[1] = {0, 0};
    for (int32_t p = 2; p <= 1100; ++p)
        chain.Parents[p] = {p - 1, 0};
    CChartDNALines lines(chain.Of(), true, false);
    EXPECT_EQ(lines.FindLine(1, 1024).size(), 1024u);
    EXPECT_TRUE(lines.FindLine(1, 1025).empty());
}

TEST(DnaLines, AncestorThatCannotBeLoadedFailsTheSearch) {
    Family broken;
    broken.Parents = {{1, {0, 0}}, {3, {2, 0}}}; // 2 is missing
    CChartDNALines lines(broken.Of(), true, false);
    lines.SetChartTitle("Rask");
    try {
        lines.FindLine(1, 3);
        FAIL() << "no error";
    } catch (const QVError& error) {
        EXPECT_EQ(error.Description(), "Ancestor could not be loaded  in \"Rask\"");
    }
}

// Lines that are leading parts of others merge into them (a member listed twice, an ancestor
// who is a member); the rest follow the line they share the most with, the earliest first.
TEST(DnaLines, OrderMergesAndChainsLinesBySharedAncestors) {
    struct Case {
        std::vector<Line> In;
        std::vector<Line> Out;
    };
    const Case cases[] = {
        {{{1, 2, 4}, {1, 2, 4}}, {{1, 2, 4}}},
        {{{1, 2}, {1, 3, 5}, {1, 2, 4, 6}}, {{1, 2, 4, 6}, {1, 3, 5}}},
        {{{1}, {1, 2}}, {{1, 2}}},
        {{{1, 2, 4, 8}, {1, 3, 5}, {1, 2, 6}, {1, 2, 4, 9}},
         {{1, 2, 4, 8}, {1, 2, 4, 9}, {1, 2, 6}, {1, 3, 5}}},
        // A tie goes to the earliest line.
        {{{1, 2, 4}, {1, 3, 6}, {1, 2, 5}, {1, 2, 7}},
         {{1, 2, 4}, {1, 2, 5}, {1, 2, 7}, {1, 3, 6}}},
    };
    for (const Case& c : cases) {
        std::vector<Line> lines = c.In;
        CChartDNALines::OrderLines(lines);
        EXPECT_EQ(lines, c.Out);
    }
    std::vector<Line> lines = {{1, 2, 4, 8}, {1, 2, 4, 9}, {1, 2, 6}, {1, 3, 5}};
    CChartDNALines::ClearSharedPrefixes(lines);
    const std::vector<Line> cleared = {{1, 2, 4, 8}, {0, 0, 0, 9}, {0, 0, 6}, {0, 3, 5}};
    EXPECT_EQ(lines, cleared);
}

// Shared ancestors drawn once: each later line's first own box hangs from the nearest line
// above with a box one generation earlier, and the branch point and its next box are kept.
TEST(DnaGrid, BranchesHangFromTheLineAbove) {
    CChartDNAGrid grid;
    grid.Build({{1, 2, 4, 8}, {0, 0, 0, 9}, {0, 0, 6}, {0, 3, 5}}, {1, 8, 9, 6, 5});
    ASSERT_EQ(grid.LineCount(), 4);
    ASSERT_EQ(grid.Generations(), 4);
    EXPECT_EQ(grid.At(0, 1).ParentLine, 0);
    EXPECT_EQ(grid.At(1, 3).ParentLine, 0);
    EXPECT_EQ(grid.At(2, 2).ParentLine, 0);
    EXPECT_EQ(grid.At(3, 1).ParentLine, 0);
    EXPECT_EQ(grid.At(3, 2).ParentLine, 3);
    EXPECT_EQ(grid.At(0, 0).ParentLine, -1);
    EXPECT_TRUE(grid.At(0, 1).Keep); // 2: the branch point of line 2 and line 3's next box
    EXPECT_TRUE(grid.At(0, 2).Keep);
    EXPECT_TRUE(grid.At(0, 0).IsMember);
    EXPECT_FALSE(grid.At(0, 2).IsMember);
    EXPECT_EQ(grid.At(2, 3).PersonNo, 0); // past the end of a line
    EXPECT_FALSE(grid.At(2, 3).ShowName);
    EXPECT_EQ(grid.FindPreviousGeneration(3, 2), 1);
    EXPECT_EQ(grid.FindLineAbove(2, 2), 0);
}

// A progenitor, five generations without data and the member: one gap box counting 5, and
// the member pulled in right after it. A box with a note stays.
TEST(DnaGrid, CompactCountsLeftOutBoxesAndPullsInTheLast) {
    CChartDNAGrid grid;
    grid.Build({{1, 2, 3, 4, 5, 6, 7}}, {1, 7});
    grid.Compact();
    ASSERT_EQ(grid.Generations(), 3);
    EXPECT_EQ(grid.At(0, 0).PersonNo, 1);
    EXPECT_EQ(grid.At(0, 1).PersonNo, 0);
    EXPECT_EQ(grid.At(0, 1).SkippedCount, 5);
    EXPECT_EQ(grid.At(0, 2).PersonNo, 7);

    CChartDNAGrid noted;
    noted.Build({{1, 2, 3, 4, 5, 6, 7}}, {1, 7});
    noted.At(0, 3).Keep = true; // a person with a summary note
    noted.Compact();
    ASSERT_EQ(noted.Generations(), 6);
    EXPECT_EQ(noted.At(0, 1).SkippedCount, 2);
    EXPECT_EQ(noted.At(0, 3).PersonNo, 4);
    EXPECT_EQ(noted.At(0, 4).SkippedCount, 2); // the gap box stops the pull-in
    EXPECT_EQ(noted.At(0, 5).PersonNo, 7);
}

// Positions in both directions; a row of boxes with text under them pushes later rows by
// E + 16, and the last row's text adds to the height.
TEST(DnaGrid, LayoutBothDirections) {
    const CChartDNAGrid::Metrics m{8, 150, 40, 15, 10, 20};
    CChartDNAGrid grid;
    grid.Build({{1, 2, 4}, {0, 3, 5}}, {1, 4, 5});
    grid.At(0, 1).SummaryHtml = "R1b";
    grid.Layout(true, m);
    EXPECT_EQ(grid.At(1, 2).Left, 20 + 1 * (150 + 20 + 8));
    EXPECT_EQ(grid.At(1, 1).Top, 20 + 1 * (20 + 10 + 40 + 8));
    EXPECT_EQ(grid.At(1, 2).Top, 20 + 2 * (20 + 10 + 40 + 8) + 24);
    EXPECT_EQ(grid.Width(), 198 + 150 + 20 + 8);
    EXPECT_EQ(grid.Height(), 20 + 156 + 24 + 40 + 20 + 8);

    grid.Layout(false, m);
    EXPECT_EQ(grid.At(1, 2).Left, 15 + 2 * (20 + 10 + 150 + 8));
    EXPECT_EQ(grid.At(1, 0).Top, 15 + (40 + 15 + 8) + 24);
    EXPECT_EQ(grid.Width(), 391 + 150 + 20 + 8);
    // The second line's top with its extra counted again, then the box and margins.
    EXPECT_EQ(grid.Height(), 102 + 24 + 40 + 20 + 8);
}

} // namespace
