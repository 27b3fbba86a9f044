/*
 * Checks that plain string sorting of the keys from CTMGTreeSortKey::MakeKey puts a
 * three-generation tree in order from top to bottom, each parent's key being built from the
 * child's, and that relations other than subject, father and mother give no key.
 */
#include "charts/CTMGTreeSortKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A full three-generation tree, keys made as the ancestor walk makes them.
TEST(TreeSortKey, ThreeGenerationsOrderFathersAboveAndMothersBelow) {
    const std::string subject = *CTMGTreeSortKey::MakeKey(1, CTMGTreeSortKey::Subject, "");
    const std::string father = *CTMGTreeSortKey::MakeKey(2, CTMGTreeSortKey::Father, subject);
    const std::string mother = *CTMGTreeSortKey::MakeKey(2, CTMGTreeSortKey::Mother, subject);
    std::vector<std::string> keys = {
        subject,
        father,
        mother,
        *CTMGTreeSortKey::MakeKey(3, CTMGTreeSortKey::Father, father),
        *CTMGTreeSortKey::MakeKey(3, CTMGTreeSortKey::Mother, father),
        *CTMGTreeSortKey::MakeKey(3, CTMGTreeSortKey::Father, mother),
        *CTMGTreeSortKey::MakeKey(3, CTMGTreeSortKey::Mother, mother),
    };
    std::sort(keys.begin(), keys.end());
    // The comparison goes character by character, not by length: "021" falls between "01" and
    // "10", below the father and above the subject.
    EXPECT_EQ(keys, (std::vector<std::string>{"001", "01", "021", "10", "201", "21", "221"}));
}

TEST(TreeSortKey, OtherRelationsHaveNoKey) {
    EXPECT_FALSE(CTMGTreeSortKey::MakeKey(2, 3, "10").has_value());
    EXPECT_FALSE(CTMGTreeSortKey::MakeKey(2, -1, "10").has_value());
}

} // namespace
