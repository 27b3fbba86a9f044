/*
 * Pins down the order and index rules of the list-like sets and of the sort helpers in Utility.
 * Adding returns the entry's index, and the tests follow those indices through growth, lookups and
 * reordering. The two small helpers turn a CSetLong into a vector and back, so whole lists can be
 * compared at once. The sort tests matter most for equal keys: QuickSortByKey leaves them in an
 * order of its own, while SortBySequence and InsertionSortByLong keep the order they had.
 */
#include "foundation/CSetLong.h"
#include "foundation/CSetLongSequence.h"
#include "foundation/CSetString.h"
#include "foundation/Utility.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> Items(const CSetLong& set) {
    std::vector<int32_t> items;
    for (int32_t k = 0; k < set.Count(); ++k)
        items.push_back(set.Item(k));
    return items;
}

CSetLong SetOf(const std::vector<int32_t>& values) {
    CSetLong set;
    for (int32_t value : values)
        set.Add(value);
    return set;
}

} // namespace

TEST(CSetLong, AddKeepsIndicesAcrossGrowth) {
    CSetLong set;
    for (int32_t k = 0; k < 32; ++k)
        EXPECT_EQ(set.Add(k * 10), k);
    // The 33rd entry must follow the first 32 without moving them, so both ends are read back
    // afterwards.
    EXPECT_EQ(set.Add(320), 32);
    EXPECT_EQ(set.Count(), 33);
    EXPECT_EQ(set.Item(0), 0);
    EXPECT_EQ(set.Item(32), 320);
}

TEST(CSetLong, LookupAndUniqueAdd) {
    CSetLong set;
    EXPECT_EQ(set.IndexOf(5), -1);
    EXPECT_FALSE(set.Contains(5));
    set.Add(7);
    set.Add(5);
    // Add accepts a duplicate, so the list is 7, 5, 5. IndexOf then reports the first 5, at index
    // 1, and AddUnique returns that index without adding.
    set.Add(5);
    EXPECT_EQ(set.IndexOf(5), 1);
    EXPECT_EQ(set.AddUnique(5), 1);
    EXPECT_EQ(set.Count(), 3);
    EXPECT_EQ(set.AddUnique(9), 3);
    EXPECT_EQ(set.IndexOf(9), 3);
}

TEST(CSetLong, Reorderings) {
    struct Case {
        std::vector<int32_t> input;
        // A pointer to a member function lets each row name the reordering it tests.
        void (CSetLong::*operation)();
        std::vector<int32_t> expected;
    };
    // The other values keep their relative order: 5, 0, 7, 0, 9 becomes 0, 0, 5, 7, 9.
    const std::vector<Case> cases = {
        {{5, 0, 7, 0, 9}, &CSetLong::MoveZerosToFront, {0, 0, 5, 7, 9}},
        {{0, 3, 0}, &CSetLong::MoveZerosToFront, {0, 0, 3}},
        {{4, 3}, &CSetLong::MoveZerosToFront, {4, 3}},
    };
    for (const Case& c : cases) {
        CSetLong set = SetOf(c.input);
        (set.*c.operation)();
        EXPECT_EQ(Items(set), c.expected) << "input of " << c.input.size() << " entries";
    }
}

TEST(CSetLong, SortByKeys) {
    CSetLong set = SetOf({10, 20, 30});
    // Keys are matched to entries by position: 20 has key a, so it comes first.
    set.SortByKeys(std::vector<std::string>{"b", "a", "c"});
    EXPECT_EQ(Items(set), (std::vector<int32_t>{20, 10, 30}));

    // A keys array shorter than the list sorts only that many entries.
    CSetLong partial = SetOf({10, 20, 30});
    partial.SortByKeys(std::vector<std::string>{"b", "a"});
    EXPECT_EQ(Items(partial), (std::vector<int32_t>{20, 10, 30}));

    CSetLong single = SetOf({10});
    // With no keys at all the entry must stay as it is.
    single.SortByKeys(std::vector<std::string>{});
    EXPECT_EQ(Items(single), (std::vector<int32_t>{10}));
}

// Equal keys end in the order the quicksort's swaps leave them, which pages show; a stable
// sort, or a pivot taken at the lower middle, gives other orders.
TEST(CSetLong, SortByKeysKeepsTheQuicksortOrderOfEqualKeys) {
    CSetLong set = SetOf({10, 20, 30, 40});
    // A stable sort would give 20, 40, 10, 30. Here 30 ends before 10 although both have key b.
    set.SortByKeys(std::vector<std::string>{"b", "a", "b", "a"});
    EXPECT_EQ(Items(set), (std::vector<int32_t>{20, 40, 30, 10}));
}

TEST(QuickSortByKey, TieOrderOfLongerLists) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<int32_t> expected;
    };
    // The expected numbers are indices into keys. In the second row 1 and 5 have key a, then 4, 0
    // and 2 have m, and 3 has z. The last row shows that case counts: Abe, Zed, abe.
    const std::vector<Case> cases = {
        {{"b", "a", "c", "a", "b", "a", "c", "b"}, {5, 3, 1, 7, 4, 0, 6, 2}},
        {{"m", "a", "m", "z", "m", "a"}, {1, 5, 4, 0, 2, 3}},
        {{"Zed", "abe", "Abe"}, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> order(c.keys.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            order[k] = static_cast<int32_t>(k);
        // The keys stay in place and only the index list is rearranged. The upper bound is
        // inclusive, hence size minus 1.
        Utility::QuickSortByKey(c.keys, order, 0, static_cast<int32_t>(order.size()) - 1);
        EXPECT_EQ(order, c.expected) << c.keys.front();
    }
}

TEST(QuickSortByKey, SortsOnlyTheGivenRange) {
    const std::vector<std::string> keys = {"d", "c", "b", "a"};
    std::vector<int32_t> order = {0, 1, 2, 3};
    // Positions 1 and 2 hold the indices of c and b, which change places. Index 0 stays in front
    // although its key d is the largest.
    Utility::QuickSortByKey(keys, order, 1, 2);
    EXPECT_EQ(order, (std::vector<int32_t>{0, 2, 1, 3}));
}

TEST(CompareUtf16Order, OrdersByUtf16CodeUnits) {
    struct Case {
        std::string a;
        std::string b;
        int expected;
    };
    // UTF-8 byte order would give another answer for the pairs: U+1F600 starts with the unit D83D
    // in UTF-16, below E000, but with the byte F0 in UTF-8, above EE.
    const std::vector<Case> cases = {
        {"Zed", "abe", -1},
        {"abe", "abe", 0},
        {"ab", "abe", -1},
        {"", "a", -1},
        {"é", "z", 1},
        // A character beyond U+FFFF is a surrogate pair in UTF-16 and sorts before U+E000.
        {"\U0001F600", "\uE000", -1},
        {"\uFFFD", "\U00010000", 1},
        {"\U0001F600", "\U0001F601", -1},
        {"x\U0001F600", "x\uFFFF", -1},
    };
    for (const Case& c : cases) {
        const int result = Utility::CompareUtf16Order(c.a, c.b);
        // Only the sign of the result is compared, since its size is not part of the contract. The
        // swapped call must give the opposite sign, or sorting with it would be inconsistent.
        EXPECT_EQ((result > 0) - (result < 0), c.expected) << c.a << " vs " << c.b;
        const int reverse = Utility::CompareUtf16Order(c.b, c.a);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(CSetLongSequence, SortBySequenceIsStable) {
    CSetLongSequence set;
    EXPECT_EQ(set.Add(7, 2), 0);
    EXPECT_EQ(set.Add(8, 1), 1);
    EXPECT_EQ(set.Add(9, 2), 2);
    EXPECT_EQ(set.AddUnique(8, 0), 1); // present: its sequence stays 1
    EXPECT_EQ(set.AddUnique(6, 1), 3);
    // Before the sort the pairs are 7/2, 8/1, 9/2, 6/1. Those with sequence 1 come first, 8 before
    // 6 as they were added, then 7 before 9.
    set.SortBySequence();
    const std::vector<std::pair<int32_t, int32_t>> expected = {{8, 1}, {6, 1}, {7, 2}, {9, 2}};
    ASSERT_EQ(set.Count(), 4);
    for (int32_t k = 0; k < set.Count(); ++k) {
        EXPECT_EQ(set.Item(k), expected[static_cast<std::size_t>(k)].first);
        EXPECT_EQ(set.Sequence(k), expected[static_cast<std::size_t>(k)].second);
    }
    // Lookups follow the new order: 9 was added at index 2 and is now at 3.
    EXPECT_EQ(set.IndexOf(9), 3);
    EXPECT_EQ(set.IndexOf(99), -1);
}

TEST(InsertionSortByLong, SortsTheRangeOnlyAndKeepsEqualKeysInOrder) {
    std::vector<int32_t> values = {1, 2, 3, 4, 5, 6};
    std::vector<int32_t> keys = {9, 5, 3, 5, 1, 0};
    // Both bounds are inclusive and both vectors move together. Keys 5, 3, 5, 1 become 1, 3, 5, 5
    // and their values 2, 3, 4, 5 become 5, 3, 2, 4. The last key, 0, lies outside the range and
    // stays last.
    Utility::InsertionSortByLong(values, keys, 1, 4);
    EXPECT_EQ(values, (std::vector<int32_t>{1, 5, 3, 2, 4, 6}));
    EXPECT_EQ(keys, (std::vector<int32_t>{9, 1, 3, 5, 5, 0}));
}

TEST(CSetString, ExactMatchesOnly) {
    CSetString set;
    EXPECT_EQ(set.IndexOf("Smith"), -1);
    EXPECT_EQ(set.Add("Smith"), 0);
    EXPECT_TRUE(set.Contains("Smith"));
    EXPECT_FALSE(set.Contains("smith"));
    EXPECT_EQ(set.AddUnique("Smith"), 0);
    EXPECT_EQ(set.AddUnique("smith"), 1);
    for (int k = 0; k < 20; ++k)
        set.Add("n" + std::to_string(k));
    // Two names plus twenty numbered ones make 22, so n19 sits at index 21.
    EXPECT_EQ(set.Count(), 22);
    EXPECT_EQ(set.Item(1), "smith");
    EXPECT_EQ(set.Item(21), "n19");
}
