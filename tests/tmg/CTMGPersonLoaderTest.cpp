#include "tests/tmg/TestProject.h"

#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTagTypes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::vector<int32_t> Items(const CSetLong& set) {
    std::vector<int32_t> items;
    for (int32_t i = 0; i < set.Count(); ++i)
        items.push_back(set.Item(i));
    return items;
}

// Person 1 has children with 2, 3 and an unknown mother, a late marriage with 2, a partner
// event (type 20) with 4, a marriage without a partner and a marriage he only witnessed.
// Person 7 appears twice, first in data set 2. Person 13 of data set 2 is a child of 1.
const char* const PersonProject = R"(project people
flag EMIGRANT 1
flag STATUS 2
table D
columns DSID | DSNAME
1 | Main
2 | Other
table C
columns FLAGFIELD | FLAGLABEL | FLAGVALUE | DSID
EMIGRANT | Moved | ?NY | 1
STATUS | moved | ?,Open | 0
table T
columns ETYPENUM | ADMIN | ETYPENAME | DSID
1 | 4 | Birth | 0
3 | 6 | Marriage | 0
4 | 6 | Civil marriage | 2
20 | 99 | Partner | 0
table $
columns PER_NO | REF_ID | FATHER | MOTHER | SEX | LIVING | PBIRTH | EMIGRANT | STATUS | SPOULAST | DSID
1 | 101 | 0 | 0 | M | N | 118600101030000000000 | Y | Op | 0 | 1
2 | 102 | 0 | 0 | F | N | | N | Do | 0 | 1
3 | 103 | 0 | 0 | F | N | | N | | 0 | 1
4 | 104 | 0 | 0 | F | N | | N | | 0 | 1
7 | 1 | 0 | 0 | M | N | | N | | 0 | 2
7 | 107 | 0 | 0 | ? | N | | N | | 0 | 1
10 | 110 | 1 | 2 | M | N | | N | | 0 | 1
11 | 111 | 1 | 3 | F | N | | N | | 0 | 1
12 | 112 | 1 | 0 | F | N | | N | | 0 | 1
* 14 | 114 | 1 | 2 | F | N | | N | | 0 | 1
13 | 2 | 1 | 3 | M | N | | N | | 0 | 2
table G
columns RECNO | ETYPE | PER1 | PER2 | SRTDATE | DSID
1 | 1 | 10 | 0 | 119000101030000000000 | 1
2 | 1 | 11 | 0 | 118900101030000000000 | 1
3 | 1 | 12 | 0 | 118950101030000000000 | 1
4 | 3 | 1 | 2 | 119200101030000000000 | 1
5 | 20 | 4 | 1 | 119300101030000000000 | 1
6 | 3 | 1 | 0 | 118800101030000000000 | 1
7 | 3 | 5 | 6 | 118700101030000000000 | 1
8 | 1 | 13 | 0 | 118990101030000000000 | 2
9 | 4 | 1 | 3 | 117000101030000000000 | 2
10 | 9 | 1 | 0 | 118000101030000000000 | 0
table E
columns EPER | GNUM | ROLE | PRIMARY
10 | 1 | 00001 | T
11 | 2 | 00001 | T
12 | 3 | 00001 | T
1 | 4 | 00001 | T
2 | 4 | 00001 | T
4 | 5 | 00001 | T
1 | 5 | 00001 | T
1 | 6 | 00001 | T
1 | 7 | 00002 | F
13 | 8 | 00001 | T
1 | 9 | 00001 | T
)";

class CTMGPersonLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        project.Attach(db);
        ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
        db.DSID = 1;
        types.LoadTags(db, nullptr, "");
        events.OpenTable(db);
        people.OpenTable(db);
    }
    TestProject project{TestProject::Parse(PersonProject)};
    CTMGDB db;
    CTMGTagTypes types;
    CTMGEventLoader events;
    CTMGPersonLoader people;
};

TEST_F(CTMGPersonLoaderTest, LoadsAPersonsFields) {
    ASSERT_TRUE(people.LoadPerson(1));
    EXPECT_EQ(people.Per_No, 1);
    EXPECT_EQ(people.ID(), 101);
    EXPECT_EQ(people.Sex, "M");
    EXPECT_EQ(people.PBirth, "118600101030000000000");
    EXPECT_EQ(people.PDeath, "100000000030000000000");
    EXPECT_EQ(people.DSID, 1);
    EXPECT_EQ(people.CustomFlag, "");
    // Flags: the later of two equal labels wins; values as stored.
    int count = 0;
    people.FlagCount(count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(people.FlagFieldName(0), "EMIGRANT");
    EXPECT_EQ(people.FlagLabel(0), "Moved");
    EXPECT_EQ(people.flag("MOVED"), "Op");
    EXPECT_EQ(people.flag("nothing"), "");

    // A failed load leaves Per_No 0 and the other fields as they were.
    EXPECT_FALSE(people.LoadPerson(99));
    EXPECT_EQ(people.Per_No, 0);
    EXPECT_EQ(people.Ref_ID, 101);
    // Number 0 is nobody, even right after a failed load has set Per_No to 0.
    EXPECT_FALSE(people.LoadPerson(0));
    EXPECT_FALSE(people.LoadPerson(14)); // deleted
    // The current person is answered without reading.
    people.Per_No = 99;
    EXPECT_TRUE(people.LoadPerson(99));
}

// A person loaded again (by number or by reference ID) is answered from what the loader
// remembers of him: the same fields, flags and custom flag as a read, the cursor on his row for
// fields read from it, and a new custom flag field read afresh.
TEST_F(CTMGPersonLoaderTest, APersonLoadedAgainReadsAsTheFirstTime) {
    people.SetCustomFlagField("EMIGRANT");
    const DbfField status = db.GetField(people.TableAlias() + "STATUS");
    ASSERT_TRUE(people.LoadPerson(1));
    const std::string firstBirth = people.PBirth;
    for (int32_t other : {2, 10, 11})
        people.LoadPerson(other);
    people.GetChildren(-1);
    ASSERT_TRUE(people.LoadPerson(1));
    EXPECT_EQ(people.Ref_ID, 101);
    EXPECT_EQ(people.Sex, "M");
    EXPECT_EQ(people.PBirth, firstBirth);
    EXPECT_EQ(people.CustomFlag, "Y");
    EXPECT_EQ(people.flag("moved"), "Op");
    EXPECT_EQ(status.Text(), "Op");
    ASSERT_TRUE(people.LoadPerson(2));
    EXPECT_EQ(people.flag("moved"), "Do");
    EXPECT_EQ(status.Text(), "Do");
    // Found by reference ID, the row remembered by number reads the same.
    ASSERT_TRUE(people.LoadPersonByID(101));
    EXPECT_EQ(people.Per_No, 1);
    EXPECT_EQ(people.PBirth, firstBirth);
    EXPECT_EQ(people.CustomFlag, "Y");
    EXPECT_EQ(people.flag("moved"), "Op");
    EXPECT_EQ(status.Text(), "Op");
    ASSERT_TRUE(people.LoadPerson(2));
    people.SetCustomFlagField("STATUS");
    ASSERT_TRUE(people.LoadPerson(1));
    EXPECT_EQ(people.CustomFlag, "Op");
    EXPECT_FALSE(people.LoadPerson(14)); // deleted, however often asked
    EXPECT_FALSE(people.LoadPerson(14));
}

TEST_F(CTMGPersonLoaderTest, APersonOfAnotherDataSetIsPassedOver) {
    ASSERT_TRUE(people.LoadPerson(7));
    EXPECT_EQ(people.Ref_ID, 107);
    ASSERT_TRUE(people.LoadPersonByID(110));
    EXPECT_EQ(people.Per_No, 10);
    EXPECT_FALSE(people.LoadPersonByID(2)); // data set 2
}

TEST_F(CTMGPersonLoaderTest, WalksThePeopleOfTheDataSetInNumberOrder) {
    people.SetCustomFlagField("EMIGRANT");
    std::vector<int32_t> walked;
    ASSERT_TRUE(people.MoveFirst());
    bool found = false;
    for (people.MoveNext(found); found; people.MoveNext(found))
        walked.push_back(people.Per_No);
    EXPECT_EQ(walked, (std::vector<int32_t>{1, 2, 3, 4, 7, 10, 11, 12}));
    EXPECT_EQ(people.Per_No, 0);

    std::vector<std::string> flags;
    people.MoveFirst();
    while (people.MoveNextQuick())
        flags.push_back(people.CustomFlag);
    EXPECT_EQ(flags.front(), "Y");
    people.SetCustomFlagField("NOSUCHFIELD");
    EXPECT_EQ(people.CustomFlagField(), "");
    people.MoveFirst();
    ASSERT_TRUE(people.MoveNextQuick());
    EXPECT_EQ(people.CustomFlag, "0");
}

TEST_F(CTMGPersonLoaderTest, ListsChildrenOfEitherParent) {
    ASSERT_TRUE(people.LoadPerson(1));
    // Children are not tested for the data set: 13 belongs to data set 2.
    EXPECT_EQ(Items(people.GetChildren(-1)), (std::vector<int32_t>{10, 11, 12, 13}));
    EXPECT_EQ(Items(people.GetChildren(3)), (std::vector<int32_t>{11, 13}));
    EXPECT_EQ(Items(people.GetChildren(0)), (std::vector<int32_t>{12}));
    ASSERT_TRUE(people.LoadPerson(3));
    EXPECT_EQ(Items(people.GetChildren(-1)), (std::vector<int32_t>{11, 13}));
    ASSERT_TRUE(people.LoadPerson(7));
    EXPECT_EQ(people.GetChildren(-1).Count(), 0);
}

TEST_F(CTMGPersonLoaderTest, OrdersCoParentsByTheirBestDate) {
    ASSERT_TRUE(people.LoadPerson(1));
    struct Case {
        bool includeMarriages;
        int16_t spouseTagType;
        std::vector<int32_t> expected;
    };
    // 0: an unknown mother (child 1895) and a marriage without a partner (1880). 2: a child
    // (1900) and a marriage (1920), which wins however late. 3: children of 1890 and 1899,
    // and a marriage of 1700 in data set 2, whose type is not loaded. 4: partner event 1930.
    const Case cases[] = {
        {false, 0, {3, 0, 2}},
        {true, 0, {0, 3, 2}},
        {true, 20, {0, 3, 2, 4}},
        {false, 20, {3, 0, 2, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Items(people.GetCoParents(events, types, c.includeMarriages, c.spouseTagType)),
                  c.expected)
            << c.includeMarriages << " " << c.spouseTagType;

    // An excluded marriage type does not count.
    types.SetExcluded(3, true);
    EXPECT_EQ(Items(people.GetCoParents(events, types, true, 0)), (std::vector<int32_t>{3, 0, 2}));

    ASSERT_TRUE(people.LoadPerson(2));
    EXPECT_EQ(Items(people.GetCoParents(events, types, true, 0)), (std::vector<int32_t>{1}));
    ASSERT_TRUE(people.LoadPerson(7));
    EXPECT_EQ(people.GetCoParents(events, types, true, 0).Count(), 0);
}

// Which reads test the data set differ per call: every row of this table names one read, its
// result in data set 1, and what makes the difference.
TEST_F(CTMGPersonLoaderTest, EachReadAppliesItsOwnDataSetRule) {
    struct Case {
        const char* read;
        std::function<bool()> call;
        bool expected;
    };
    const Case cases[] = {
        {"tag type of data set 0", [&] { return types.GetGroup(1) == 4; }, true},
        {"tag type of data set 2", [&] { return types.GetGroup(4) == 6; }, false},
        {"person of data set 2 by number", [&] { return people.LoadPerson(13); }, false},
        {"person of data set 2 by reference", [&] { return people.LoadPersonByID(2); }, false},
        {"child of data set 2",
         [&] { return people.LoadPerson(3) && people.GetChildren(-1).Contains(13); }, true},
        {"event of data set 2 loaded by number", [&] { return events.LoadEvent(8); }, false},
        {"event of data set 1 loaded by number", [&] { return events.LoadEvent(1); }, true},
        {"event of data set 0 loaded by number", [&] { return events.LoadEvent(10); }, false},
        {"event of data set 2 through a witness row",
         [&] {
             events.SeekWitnesses("EvByPer", 13);
             return events.NextWitness() && events.GNum == 8;
         },
         true},
        {"event of data set 2 by type", [&] { return events.FindEventByType(1, 3, 4, true); },
         true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.read;
}

TEST(CTMGPersonLoaderLayouts, WithoutRefIDTheReferenceIsThePersonNumber) {
    TestProject project(TestProject::Parse(R"(project noref
layout $ PER_NO:I FATHER:I MOTHER:I LAST_EDIT:D REFERENCE:C:12 SPOULAST:I SCBUFF:C:10 PBIRTH:C:30 PDEATH:C:30 SEX:C:1 LIVING:C:1 BIRTHORDER:C:2 MULTIBIRTH:C:1 ADOPTED:C:1 ANCE_INT:C:1 DESC_INT:C:1
table $
columns PER_NO | SEX
5 | F
)"));
    CTMGDB db;
    project.Attach(db);
    ASSERT_TRUE(db.OpenDataset());
    CTMGPersonLoader people;
    people.OpenTable(db);
    ASSERT_TRUE(people.LoadPersonByID(5));
    EXPECT_EQ(people.Ref_ID, 5);
    EXPECT_EQ(people.DSID, 0);
    EXPECT_EQ(people.TableAlias().back(), '.');
}

} // namespace
