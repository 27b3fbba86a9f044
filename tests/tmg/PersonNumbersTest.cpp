/*
 * Checks the conversion between person numbers and reference IDs, once through the open table of
 * CTMGPersonNumbers and once through the index that CTMGCrossIndex builds in advance, which also
 * serves sources. Both work for the data set in db.DSID, so the tests set that field before they
 * open a table or build an index. A number without a live record in that data set gives 0, not an
 * error. The last test covers TMG 4, where number and reference ID are the same.
 */
#include "tests/tmg/TestProject.h"

#include "tmg/CTMGCrossIndex.h"
#include "tmg/CTMGPersonNumbers.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Starts from -99 so that a 0 in the tests proves that the index wrote it. An index that left the
// value untouched would show up as -99.
int32_t Lookup(const CTMGCrossIndex& index, int32_t at) {
    int32_t value = -99;
    index.Lookup(at, value);
    return value;
}

class PersonNumbersTest : public testing::Test {
protected:
    // A helper instead of SetUp, since the data set to start with is an argument.
    void Open(int32_t dataSet) {
        project.Attach(db);
        ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
        db.DSID = dataSet;
    }
    TestProject project{TestProject::Family()};
    CTMGDB db;
};

// Data set 2 holds persons 27 and 28 with reference IDs 1 and 2; person 29 is deleted.
TEST_F(PersonNumbersTest, ConvertsWithinTheOpenDataSet) {
    Open(1);
    {
        // The inner block ends the life of this object before the table count is checked below,
        // which shows that its destructor closes the table.
        CTMGPersonNumbers numbers;
        numbers.OpenTable(db);
        EXPECT_EQ(numbers.RefIDFromPerNo(15), 15);
        // Reference ID 1 occurs in both data sets; here it must lead to person 1 and not to person
        // 27.
        EXPECT_EQ(numbers.PerNoFromRefID(1), 1);
        EXPECT_EQ(numbers.RefIDFromPerNo(27), 0); // another data set
        EXPECT_EQ(numbers.RefIDFromPerNo(29), 0); // deleted
        EXPECT_EQ(numbers.PerNoFromRefID(29), 0);
        EXPECT_EQ(numbers.RefIDFromPerNo(500), 0);
        EXPECT_EQ(numbers.RefIDFromPerNo(3), 3); // back to the person-number order
    }
    EXPECT_EQ(db.TableCount(), 0);
    db.DSID = 2;
    CTMGPersonNumbers numbers;
    numbers.OpenTable(db);
    EXPECT_EQ(numbers.RefIDFromPerNo(27), 1);
    EXPECT_EQ(numbers.PerNoFromRefID(2), 28);
    // The limit works in both directions: person 1 of data set 1 is unknown from data set 2.
    EXPECT_EQ(numbers.RefIDFromPerNo(1), 0);
}

TEST_F(PersonNumbersTest, CrossIndexesPeopleAndSources) {
    Open(1);
    CTMGCrossIndex people;
    people.BuildPersonRefIDs(db);
    EXPECT_EQ(people.HighValue, 29); // the deleted last person counts for the size only
    // Persons 27 and 28 belong to data set 2 and 29 is deleted, which leaves 26 of the 29 numbers.
    EXPECT_EQ(people.Records, 26);
    EXPECT_EQ(Lookup(people, 26), 26);
    EXPECT_EQ(Lookup(people, 27), 0);
    EXPECT_EQ(Lookup(people, 29), 0);
    // Numbers above the highest, zero and negative numbers are valid questions with the answer 0.
    EXPECT_EQ(Lookup(people, 30), 0);
    EXPECT_EQ(Lookup(people, 0), 0);
    EXPECT_EQ(Lookup(people, -1), 0);
    db.DSID = 2;
    people.BuildPersonRefIDs(db); // a new build replaces the array
    EXPECT_EQ(people.Records, 2);
    EXPECT_EQ(Lookup(people, 27), 1);
    EXPECT_EQ(Lookup(people, 28), 2);
    // Person 5 was in the first build, so a 0 shows that nothing of it is left.
    EXPECT_EQ(Lookup(people, 5), 0);

    db.DSID = 1;
    CTMGCrossIndex sources;
    sources.BuildSourceRefIDs(db);
    EXPECT_EQ(sources.Records, 6); // sources 1-3 and 5-7
    EXPECT_EQ(Lookup(sources, 2), 2);
    // The only source checked here whose number and reference ID differ; a lookup that merely
    // returned its argument would fail.
    EXPECT_EQ(Lookup(sources, 5), 7);
    EXPECT_EQ(Lookup(sources, 4), 0); // deleted
    EXPECT_EQ(Lookup(sources, 8), 0); // data set 2
    // The builds close the tables they read.
    EXPECT_EQ(db.TableCount(), 0);
}

// The same person number in two data sets: the row of the open data set is found whichever
// comes first; an empty source table gives an empty index.
TEST(PersonNumbersDataSets, FindsTheRowOfTheOpenDataSet) {
    // For person 5 the row of data set 2 comes first, so taking the first hit would give 50
    // instead of 7 in data set 1. The row marked "*" is deleted: person 6 has no reference ID in
    // data set 1 but has 61 in data set 2.
    TestProject project(TestProject::Parse("table $\n"
                                           "columns PER_NO | REF_ID | DSID\n"
                                           "5 | 50 | 2\n"
                                           "5 | 7 | 1\n"
                                           "* 6 | 60 | 1\n"
                                           "6 | 61 | 2\n"));
    CTMGDB db;
    project.Attach(db);
    ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
    for (int32_t set : {1, 2}) {
        db.DSID = set;
        // Made anew in each round, after the data set is chosen.
        CTMGPersonNumbers numbers;
        numbers.OpenTable(db);
        EXPECT_EQ(numbers.RefIDFromPerNo(5), set == 1 ? 7 : 50);
        EXPECT_EQ(numbers.RefIDFromPerNo(6), set == 1 ? 0 : 61);
        EXPECT_EQ(numbers.PerNoFromRefID(7), set == 1 ? 5 : 0);
    }
    CTMGCrossIndex sources;
    sources.BuildSourceRefIDs(db);
    EXPECT_EQ(sources.HighValue, 0);
    EXPECT_EQ(sources.Records, 0);
    EXPECT_EQ(Lookup(sources, 0), 0);
}

TEST(PersonNumbersOld, Tmg4NumbersAreTheirOwnReferenceIDs) {
    TestProject project(TestProject::Parse("project old\nversion none\nformat foxpro2\n"
                                           "names upper\n"));
    {
        // The block closes the stream, so the version line is on disk before OpenDataset looks for
        // it.
        std::ofstream old(project.Folder().Path() / "OLD__.TMG");
        old << "TMG Version 4.0d\r\n";
    }
    CTMGDB db;
    project.Attach(db);
    ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
    // An ASSERT, because the results below mean something only for a version 4 project.
    ASSERT_EQ(db.VersionMajor, 4);
    CTMGPersonNumbers numbers;
    numbers.OpenTable(db);
    // The description lists no person 12, so the answer comes from the argument and not from a
    // record.
    EXPECT_EQ(numbers.RefIDFromPerNo(12), 12);
    EXPECT_EQ(numbers.PerNoFromRefID(12), 12);
}

} // namespace
