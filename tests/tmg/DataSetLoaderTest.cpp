/*
 * Checks that the data-set loader skips deleted rows both when walking table D and when loading
 * one set by number. Load builds a project from row text and opens the table; WalkAll then calls
 * MoveFirst once and MoveNext until nothing is found, collecting the loader's public fields after
 * each step.
 */
#include "tests/tmg/TestProject.h"

#include "tmg/CTMGDataSetLoader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Walked {
    std::vector<int32_t> ids;
    std::vector<std::string> names;
};

Walked WalkAll(CTMGDataSetLoader& sets) {
    Walked walked;
    bool found = false;
    // MoveFirst only prepares the walk, and its result is overwritten at once; the first row is
    // delivered by MoveNext.
    sets.MoveFirst(found);
    for (sets.MoveNext(found); found; sets.MoveNext(found)) {
        walked.ids.push_back(sets.DSID);
        walked.names.push_back(sets.DSName);
    }
    return walked;
}

class DataSetLoaderTest : public testing::Test {
protected:
    void Load(const std::string& rows) {
        project = std::make_unique<TestProject>(TestProject::Parse(
            "table D\ncolumns DSID | DSNAME | DSLOCATION | DSLOCKED | DCOMMENT\n" + rows));
        project->Attach(db);
        ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
        sets.OpenTable(db);
    }
    std::unique_ptr<TestProject> project;
    CTMGDB db;
    CTMGDataSetLoader sets;
};

TEST_F(DataSetLoaderTest, ReadsEveryRowThatIsNotDeleted) {
    // Deleted rows stand at the start, in the middle and at the end, the three places where
    // skipping could go wrong.
    Load("* 1 | Gone | | F |\n"
         "2 | \\s Main \\s | Sweden | T | First line\\r\\nsecond\n"
         "* 3 | Also gone | | F |\n"
         "7 | Seven | | F |\n"
         "* 8 | Last gone | | F |\n");
    Walked walked = WalkAll(sets);
    EXPECT_EQ(walked.ids, (std::vector<int32_t>{2, 7}));
    EXPECT_EQ(walked.names, (std::vector<std::string>{"Main", "Seven"}));
    bool found = true;
    // After the end, the fields still hold the last row found, so found has to be tested before
    // they are used.
    sets.MoveNext(found); // the walk stays ended
    EXPECT_FALSE(found);
    EXPECT_EQ(sets.DSID, 7);

    sets.LoadDataset(2, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(sets.DSName, "Main");
    EXPECT_EQ(sets.DSLocation.substr(0, 7), "Sweden ");
    EXPECT_TRUE(sets.DSLocked);
    EXPECT_EQ(sets.DComment, "First line\r\nsecond");
    sets.MoveNext(found); // LoadDataset leaves the end of the walk as it was
    EXPECT_FALSE(found);
    // A failed load leaves the fields of data set 2 in place.
    sets.LoadDataset(3, found); // only a deleted row has it
    EXPECT_FALSE(found);
    EXPECT_EQ(sets.DSID, 2);
}

TEST_F(DataSetLoaderTest, FindsNothingWhenEveryRowIsDeleted) {
    Load("* 1 | Gone | | F |\n* 2 | Gone too | | F |\n");
    // Starting from true shows that the loader writes false itself.
    bool found = true;
    sets.MoveFirst(found);
    EXPECT_FALSE(found);
    sets.MoveNext(found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(WalkAll(sets).ids.empty());
}

} // namespace
