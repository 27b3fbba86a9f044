/*
 * Checks when the find options allow a search and how they carry over to the finder that runs it.
 */
#include "ui/model/FindOptions.h"

#include "foundation/FindAndReplace.h"

#include <gtest/gtest.h>

namespace {

TEST(FindOptionsTest, FindNeedsTextAndWholeWordNeedsPlainText) {
    FindOptions options;
    EXPECT_FALSE(options.FindEnabled());
    EXPECT_TRUE(options.WholeWordEnabled());
    options.Text = "x";
    options.UsePattern = true;
    EXPECT_TRUE(options.FindEnabled());
    EXPECT_FALSE(options.WholeWordEnabled());
}

TEST(FindOptionsTest, TheFinderSearchesAsTheOptionsSay) {
    FindAndReplace finder;
    FindOptions options{"Cat", true, false, false};
    options.ApplyTo(finder);
    EXPECT_EQ(finder.Pattern(), "Cat");
    // "concatenate" contains "cat", but not as a whole word.
    EXPECT_EQ(finder.Execute("concatenate").Count(), 0);
    EXPECT_EQ(finder.ExecuteAll("a cat, a CAT").Count(), 2);

    // The same finder is reused, so ApplyTo must replace the earlier settings. "Cut" fits C.t;
    // "cat" and "CAT" fail on case.
    options = {"C.t", true, true, true};
    options.ApplyTo(finder);
    EXPECT_TRUE(finder.UsePatternMatching());
    EXPECT_TRUE(finder.MatchCase());
    // A pattern takes no word bounds, and case now counts.
    EXPECT_EQ(finder.ExecuteAll("Cut concatenate CAT").Count(), 1);
}

} // namespace
