/*
 * Checks how CTMGEventLoader finds events and the people in them. A small project written as text
 * is opened as a database; its table G holds events and table E links persons to them. Walks start
 * with a Seek call and go on with a Next call until it returns false, and each hit fills the
 * loader's fields, which walks, searches and single loads share. A failed search leaves those
 * fields as they were. CQVSharedEvent is tested on top of the same loader.
 */
#include "tests/tmg/TestProject.h"

#include "tmg/CQVSharedEvent.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGTagTypes.h"

#include <gtest/gtest.h>

namespace {

// Person 1's rows reach events that are fine, missing, deleted and of another data set.
// Person 2 witnesses events 10 to 16 with sentences that may mark the row excluded.
const char* const EventProject = R"(project events
table D
columns DSID | DSNAME
1 | Main
2 | Other
table T
columns ETYPENUM | ADMIN | ETYPENAME | DSID
1 | 4 | Birth | 0
3 | 6 | Marriage | 0
9 | 99 | Note | 0
table G
columns RECNO | ETYPE | PER1 | PER2 | EDATE | SRTDATE | PLACENUM | EFOOT | DSID
1 | 1 | 1 | 0 |  |  | 4 | \s born at home\s | 1
* 3 | 9 | 1 | 0 | 118000101030000000000 | 118000101030000000000 | 0 |  | 1
4 | 9 | 1 | 0 | 118100101030000000000 | 118100101030000000000 | 0 |  | 2
5 | 3 | 1 | 3 | 118200101030000000000 | 118200101030000000000 | 4 | wedding | 1
6 | 9 | 3 | 0 | 118300101030000000000 | 118300101030000000000 | 4 |  | 1
10 | 9 | 5 | 0 |  |  | 0 |  | 1
11 | 9 | 5 | 0 |  |  | 0 |  | 1
12 | 9 | 5 | 0 |  |  | 0 |  | 1
13 | 9 | 5 | 0 |  |  | 0 |  | 1
14 | 9 | 5 | 0 |  |  | 0 |  | 1
15 | 9 | 5 | 0 |  |  | 0 |  | 1
16 | 9 | 5 | 0 |  |  | 0 |  | 1
table E
columns EPER | GNUM | ROLE | PRIMARY | WSENTENCE | WITMEMO | SEQUENCE
1 | 1 | 00001 | T |  | \s note\s | 1
1 | 2 | 00001 | T |  |  | 1
1 | 3 | 00001 | T |  |  | 1
1 | 4 | 00001 | T |  |  | 1
1 | 5 | 00001 | T |  |  | 3
3 | 5 | 00001 | T |  |  | 1
4 | 5 | Witness | F |  |  | 2
* 6 | 5 | Witness | F |  |  | 0
1 | 6 | Witness | F |  |  | 1
2 | 10 | 00002 | F | [L=ENGLISH]-gone |  | 1
2 | 11 | 00002 | F | [L=ENGLISH]--gone in every mode |  | 1
2 | 12 | 00002 | F | [L=GERMAN]-gone |  | 1
2 | 13 | 00002 | F | [L=ENGLISH] |  | 1
2 | 14 | 00002 | F | [L=ENGLISH][W] was there |  | 1
2 | 15 | 00002 | F | [L=ENGLISH]x-kept |  | 1
2 | 16 | 00002 | F | -no language prefix |  | 1
)";

class CTMGEventLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        project.Attach(db);
        // A failure here also keeps the test body from running. The error object is read only on
        // failure, because the streamed message is not evaluated otherwise.
        ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
        // Data set 1 becomes the current one; LoadEvent later refuses event 4 because its row
        // belongs to data set 2.
        db.DSID = 1;
        types.LoadTags(db, nullptr, "");
        events.OpenTable(db);
    }
    std::vector<int32_t> WalkPerson(int32_t person) {
        std::vector<int32_t> found;
        events.SeekWitnesses("EvByPer", person);
        while (events.NextWitness())
            found.push_back(events.GNum);
        return found;
    }
    TestProject project{TestProject::Parse(EventProject)};
    CTMGDB db;
    CTMGTagTypes types;
    CTMGEventLoader events;
};

TEST_F(CTMGEventLoaderTest, AWitnessWalkPassesOverRowsWithoutAnEvent) {
    // Event 2 is missing and 3 deleted: the walk goes on to the person's later events.
    // Event 4 of the other data set is reached through its witness row.
    EXPECT_EQ(WalkPerson(1), (std::vector<int32_t>{1, 4, 5, 6}));
    EXPECT_FALSE(events.NextWitness());
}

TEST_F(CTMGEventLoaderTest, LoadsTheFieldsOfTheRowAndItsEvent) {
    events.SeekWitnesses("evbyper", 1);
    ASSERT_TRUE(events.NextWitness());
    EXPECT_EQ(events.EPer, 1);
    EXPECT_EQ(events.EType, 1);
    // A blank date in the table is loaded as the empty-date value, not as an empty string.
    EXPECT_EQ(events.EDate, "100000000030000000000");
    EXPECT_EQ(events.SrtDate, "100000000030000000000");
    EXPECT_EQ(events.EFoot, "born at home");
    EXPECT_EQ(events.WitMemo, "note");
    EXPECT_EQ(events.Role, "00001");
    EXPECT_EQ(events.PlaceNum, 4);
    EXPECT_EQ(events.GRecNo, 1);
    EXPECT_TRUE(events.Primary);
    // Person 1 is PER1 of this event; in event 6 below, where only person 3 is a principal, the
    // same person is a witness.
    EXPECT_FALSE(events.Witness);
    ASSERT_TRUE(events.NextWitness());
    ASSERT_TRUE(events.NextWitness());
    EXPECT_EQ(events.Per2, 3);
    ASSERT_TRUE(events.NextWitness());
    EXPECT_EQ(events.GNum, 6);
    EXPECT_TRUE(events.Witness);
    EXPECT_FALSE(events.Primary);
}

TEST_F(CTMGEventLoaderTest, AWalkGoesOnAfterOtherCallsMovedTheCursors) {
    std::vector<int32_t> found;
    events.SeekWitnesses("EvByPer", 1);
    while (events.NextWitness()) {
        // The walk must keep its own place, since the three calls below search the same tables and
        // LoadEvent loads another event.
        found.push_back(events.GNum);
        events.GetBirthSortDate(3, types);
        events.GetEventPeople(5);
        events.LoadEvent(6);
    }
    EXPECT_EQ(found, (std::vector<int32_t>{1, 4, 5, 6}));
}

TEST_F(CTMGEventLoaderTest, ExcludedWitnessesAreSkippedByTheMemoModesMarker) {
    EXPECT_EQ(WalkPerson(2), (std::vector<int32_t>{10, 11, 12, 13, 14, 15, 16}));
    // The marker is now a single hyphen. It also matches the double one of event 11 and the
    // sentence of event 16 without a language prefix; event 15 stays, because its hyphen does not
    // come first.
    events.SetSkipExcludedWitnesses(true); // memo mode 0: "-"
    EXPECT_TRUE(events.SkipExcludedWitnesses());
    // The marker counts right after the language prefix, whatever the language.
    EXPECT_EQ(WalkPerson(2), (std::vector<int32_t>{13, 14, 15}));
    db.Text.MemoMode = 1;
    EXPECT_EQ(WalkPerson(2), (std::vector<int32_t>{13, 14, 15})); // taken when it was set
    events.SetSkipExcludedWitnesses(true); // the marker follows the mode when set: "--"
    // With the double hyphen only event 11 is left out.
    EXPECT_EQ(WalkPerson(2), (std::vector<int32_t>{10, 12, 13, 14, 15, 16}));
}

TEST_F(CTMGEventLoaderTest, LoadEventTestsTheDataSetOthersDoNot) {
    EXPECT_TRUE(events.LoadEvent(5));
    EXPECT_EQ(events.EFoot, "wedding");
    EXPECT_FALSE(events.LoadEvent(4)); // data set 2
    EXPECT_FALSE(events.LoadEvent(3)); // deleted
    EXPECT_FALSE(events.LoadEvent(2)); // missing
    EXPECT_EQ(events.GRecNo, 5);       // fields stay
    // This search does not look at the data set and returns event 4, which LoadEvent has just
    // refused.
    EXPECT_TRUE(events.FindEventByType(1, -1, 9, true));
    EXPECT_EQ(events.GNum, 4);
}

TEST_F(CTMGEventLoaderTest, SearchesByPersonLookAtPrincipalRows) {
    EXPECT_TRUE(events.FindMarriage(1, 3, types));
    EXPECT_EQ(events.GNum, 5);
    EXPECT_EQ(events.EType, 3);
    EXPECT_TRUE(events.FindMarriage(3, 1, types));
    EXPECT_FALSE(events.FindMarriage(1, 4, types));
    EXPECT_FALSE(events.FindMarriage(4, 1, types)); // a witness only

    EXPECT_TRUE(events.FindEventByGroup(1, types, CTMGTagTypes::GroupBirth));
    EXPECT_EQ(events.GNum, 1);
    EXPECT_FALSE(events.FindEventByGroup(3, types, CTMGTagTypes::GroupBirth));
    EXPECT_EQ(events.GNum, 1); // fields unchanged after a failed search

    // Person 1's birth has a blank sort date and person 3 has no birth at all; both give an empty
    // string.
    EXPECT_EQ(events.GetBirthSortDate(1, types), ""); // blank, no empty-date value
    EXPECT_EQ(events.GetBirthSortDate(3, types), "");

    struct Case {
        // The value -1 for other accepts anyone. With principalOnly false, rows where the person
        // is just a witness count too: person 4 then finds event 5, and persons 1 and 3 meet in
        // event 6.
        int32_t person, other, type;
        bool principalOnly, found;
        int32_t gnum;
    };
    const Case cases[] = {
        {1, -1, 9, true, true, 4},  {1, 3, 3, true, true, 5},   {1, 4, 3, true, false, 0},
        {4, -1, 3, true, false, 0}, {4, -1, 3, false, true, 5}, {1, -1, 9, false, true, 4},
        {1, 3, 9, false, true, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(events.FindEventByType(c.person, c.other, c.type, c.principalOnly), c.found)
            << c.person << " " << c.other << " " << c.type;
        // After a failed search the fields still hold the previous hit, so they are compared only
        // on success.
        if (c.found) {
            EXPECT_EQ(events.GNum, c.gnum);
            EXPECT_EQ(events.EPer, c.person);
        }
    }
    EXPECT_TRUE(events.IsPrincipal(1, 5));
    EXPECT_FALSE(events.IsPrincipal(4, 5));
    EXPECT_FALSE(events.IsPrincipal(4, 1));
}

TEST_F(CTMGEventLoaderTest, WitnessRecordsComeInSequenceOrder) {
    CSetLongSequence records = events.GetWitnessRecords(5);
    ASSERT_EQ(records.Count(), 3); // the deleted row is left out
    std::vector<int32_t> people;
    ASSERT_TRUE(events.LoadEvent(5));
    for (int i = 0; i < records.Count(); ++i) {
        ASSERT_TRUE(events.GoWitnessRecord(records.Item(i)));
        people.push_back(events.EPer);
    }
    // The sequence numbers are 1 for person 3, 2 for person 4 and 3 for person 1, so the records
    // come out as 6, 7 and 5.
    EXPECT_EQ(people, (std::vector<int32_t>{3, 4, 1}));
    EXPECT_FALSE(events.Witness); // the last row loaded is Per1's
    EXPECT_FALSE(events.GoWitnessRecord(999));
    // Record 8 is person 6's deleted row, which GetWitnessRecords left out.
    EXPECT_TRUE(events.GoWitnessRecord(8)); // deleted rows are taken
    EXPECT_EQ(events.EPer, 6);

    CSetLong inEvent = events.GetEventPeople(5);
    ASSERT_EQ(inEvent.Count(), 3);
    EXPECT_EQ(inEvent.Item(0), 1);
    EXPECT_TRUE(events.EventHasPerson(5, 4));
    EXPECT_FALSE(events.EventHasPerson(5, 6)); // deleted row
}

TEST_F(CTMGEventLoaderTest, EventWalkFollowsTheNamedTag) {
    std::vector<int32_t> found;
    events.SeekEvents("PLACENUM", 4);
    while (events.NextEvent()) {
        // GRecNo is read before LoadEvent(1) overwrites it with 1; the walk over place 4 still
        // goes on to events 5 and 6.
        found.push_back(events.GRecNo);
        events.LoadEvent(1);
    }
    EXPECT_EQ(found, (std::vector<int32_t>{1, 5, 6}));
    events.SeekEvents("PlaceNum", 77);
    EXPECT_FALSE(events.NextEvent());
}

TEST_F(CTMGEventLoaderTest, TheSharedEventIsAnEventOfTheTypeWithBothAsPrincipals) {
    CQVSharedEvent shared;
    EXPECT_EQ(shared.EventType, -1);
    // No event has this number, so a load during the failed search would show.
    events.GNum = -5;
    EXPECT_FALSE(shared.FindSharedEvent(1, 3, events));
    EXPECT_EQ(events.GNum, -5); // untouched
    shared.EventType = types.FindTypeByLabel("nothing");
    EXPECT_FALSE(shared.FindSharedEvent(1, 3, events));
    shared.EventType = types.FindTypeByLabel("marriage");
    EXPECT_TRUE(shared.FindSharedEvent(1, 3, events));
    EXPECT_EQ(events.GNum, 5);
    EXPECT_FALSE(shared.FindSharedEvent(4, 1, events)); // 4 only witnessed it
}

// Without a sequence field the rows stay in index order.
TEST(CTMGEventLoaderLayouts, WitnessRecordsWithoutSequenceKeepIndexOrder) {
    // The layout line gives table E a set of fields without SEQUENCE and WITMEMO.
    TestProject project(TestProject::Parse(R"(project noseq
layout E EPER:I GNUM:I ROLE:C:25 PRIMARY:L WSENTENCE:M NAMEREC:I DSID:I
table G
columns RECNO | ETYPE | PER1
1 | 1 | 1
table E
columns EPER | GNUM | PRIMARY
3 | 1 | F
1 | 1 | T
2 | 1 | F
)"));
    CTMGDB db;
    project.Attach(db);
    ASSERT_TRUE(db.OpenDataset());
    CTMGEventLoader events;
    events.OpenTable(db);
    CSetLongSequence records = events.GetWitnessRecords(1);
    ASSERT_EQ(records.Count(), 3);
    // The items are record numbers, not persons: record 1 belongs to person 3.
    EXPECT_EQ(records.Item(0), 1);
    EXPECT_EQ(records.Item(2), 3);
    ASSERT_TRUE(events.GoWitnessRecord(1));
    // The layout has no memo field, and the loader then gives empty text.
    EXPECT_EQ(events.WitMemo, "");
}

} // namespace
