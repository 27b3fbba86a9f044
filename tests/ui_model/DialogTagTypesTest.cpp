/*
 * Checks which tag types a dialog offers, using a small project given as text. The fixture parses
 * that text, opens it as a dataset and loads the tag types, so each test starts from the same nine
 * types. One query filters and sorts the names for an events list; the other returns every type
 * with its number, unsorted.
 */
#include "ui/model/DialogTagTypes.h"

#include "tests/tmg/TestProject.h"

#include "tmg/CTMGDB.h"
#include "tmg/CTMGTagTypes.h"

#include <gtest/gtest.h>

namespace {

// One tag type of each group an events list weighs, out of name order.
const char* const MixedGroups = R"(project groups
version 9.05
table D
columns DSID | DSNAME
1 | Main
table T
columns ETYPENUM | ADMIN | ETYPENAME | ABBREV | PASTTENSE | DSID | TSENTENCE
1 | 99 | census | Cen | counted | 0 |
2 | 1 | Name-Var | Name | named | 0 |
3 | 4 | Birth | Birth | born | 0 |
4 | 2 | Father-Biological | Father | fathered | 0 |
5 | 3 | Mother-Biological | Mother | mothered | 0 |
6 | 8 | History | Hist | happened | 0 |
7 | 12 | Parent-Adopted | Parent | adopted | 0 |
8 | 10 | Address | Addr | lived | 0 |
9 | 5 | Death | Death | died | 0 |
)";

class DialogTagTypesTest : public testing::Test {
protected:
    // The order matters: the project is attached before the dataset is opened, and the tags are
    // loaded last, once DSID names the dataset to use.
    DialogTagTypesTest() {
        project.Attach(db);
        EXPECT_TRUE(db.OpenDataset());
        db.DSID = 1;
        types.LoadTags(db, nullptr, "");
    }
    TestProject project{TestProject::Parse(MixedGroups)};
    CTMGDB db;
    CTMGTagTypes types;
};

TEST_F(DialogTagTypesTest, EventTypesLeaveOutNameParentAndHistoryGroupsAndSortWithoutCase) {
    // The rows with ADMIN 1, 2, 3, 8 and 12 drop out, leaving four. Ignoring case puts "census"
    // between "Birth" and "Death"; a plain byte comparison would put it last.
    EXPECT_EQ(DialogTagTypes::EventTypeNames(types),
              (std::vector<std::string>{"Address", "Birth", "census", "Death"}));
}

TEST_F(DialogTagTypesTest, FlagEventsOfABuildAreEventTypes) {
    // A type added after loading has no row in the project text, yet must be listed too.
    types.AddVirtualTagType(CTMGTagTypes::GroupOther, "Emigrated", "Emig");
    EXPECT_EQ(DialogTagTypes::EventTypeNames(types),
              (std::vector<std::string>{"Address", "Birth", "census", "Death", "Emigrated"}));
}

TEST_F(DialogTagTypesTest, EveryTypeIsListedWithItsNumberInTableOrder) {
    const std::vector<std::pair<std::string, int32_t>> expected = {{"census", 1},
                                                                   {"Name-Var", 2},
                                                                   {"Birth", 3},
                                                                   {"Father-Biological", 4},
                                                                   {"Mother-Biological", 5},
                                                                   {"History", 6},
                                                                   {"Parent-Adopted", 7},
                                                                   {"Address", 8},
                                                                   {"Death", 9}};
    EXPECT_EQ(DialogTagTypes::NamesAndNumbers(types), expected);
}

TEST(DialogTagTypesEmptyTest, AListWithoutTypesOffersNothing) {
    const CTMGTagTypes none;
    EXPECT_TRUE(DialogTagTypes::EventTypeNames(none).empty());
    EXPECT_TRUE(DialogTagTypes::NamesAndNumbers(none).empty());
}

} // namespace
