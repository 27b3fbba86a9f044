#include "ui/model/AccessKeys.h"

#include <gtest/gtest.h>

#include <set>

TEST(AccessKeysTest, KeyAndPlainTextOfACaption) {
    EXPECT_EQ(AccessKeys::KeyOf("Save &As..."), 'a');
    EXPECT_EQ(AccessKeys::KeyOf("Fish && Chips"), 0);
    EXPECT_EQ(AccessKeys::KeyOf("Fish && &Chips"), 'c');
    EXPECT_EQ(AccessKeys::KeyOf("Trailing &"), 0);
    EXPECT_EQ(AccessKeys::Plain("Fish && &Chips"), "Fish & Chips");
}

// Captions from quorvel.ini came without access keys; each gets the first letter its menu
// leaves free, and an ampersand of its own stays text.
TEST(AccessKeysTest, AssignTakesTheFirstFreeLetterOrDigit) {
    std::set<char> taken = {'n', 'o', 'l'};
    struct Case {
        const char* text;
        const char* caption;
    } const cases[] = {
        {"Notes", "No&tes"},       {"Listing", "L&isting"},
        {"Invoices", "In&voices"}, // the i went to Listing
        {"R&D log", "&R&&D log"},  {"nol", "nol"},
        {"42 tips", "&42 tips"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccessKeys::Assign(c.text, taken), c.caption) << c.text;
}
