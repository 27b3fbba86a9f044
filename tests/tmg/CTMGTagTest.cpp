/*
 * Checks how a CTMGTag record is filled from events, parent-child rows, names, co-parents and
 * flags, and which sort keys it then yields. A project written as text becomes a database; a
 * loader steps to a row, and a fill method copies that row into the tag, taking labels and groups
 * from CTMGTagTypes where the row has a type. The fixture reuses one tag within a test, so the
 * checks also show which fields a fill resets and which it leaves. The later tests run the real
 * loaders and sort lists of facts by key.
 */
#include "tests/tmg/TestProject.h"

#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGMemoFiles.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGParentChildLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGStyleFormatter.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

// Events 1 to 3 each carry a note reference: a file that exists, one that is absent, and an
// absolute path outside the project. In table E the ROLE and PRIMARY columns vary, so that role
// substitution, letter case and the witness flag can be told apart.
const char* const TagProject = R"(project tags
table T
columns ETYPENUM | ADMIN | ETYPENAME | ABBREV | TSENTENCE
1 | 4 | Birth | Birth | [LABELS:][RL=00001][L=ENGLISH]Child[:LABELS]
2 | 5 | Death | Death | [LABELS:][RL=00001][L=ENGLISH]Deceased[:LABELS]
3 | 6 | Marriage | Marr | [LABELS:][RL=00001][L=ENGLISH]Spouse[:LABELS]
6 | 2 | Father-Biological | Father | [LABELS:][RL=00001][L=ENGLISH]Father[:LABELS]
8 | 1 | NameVar | Name | [LABELS:][RL=00001][L=ENGLISH]Name[:LABELS]
table $
columns PER_NO | REF_ID | SEX | PBIRTH | PDEATH
1 | 1 | M | 118500312030000000000 | 119200105030000000000
2 | 2 | F | 118551120030000000000 |
3 | 3 | ? | 118780704030000000000 |
table G
columns RECNO | ETYPE | PER1 | PER2 | EDATE | SRTDATE | PLACENUM | EFOOT
1 | 1 | 3 | 0 | 118780704030000000000 | 118780704030000000000 | 2 | !notes/birth.txt
2 | 3 | 1 | 2 | 118770601030000000000 | 118770601030000000000 | 1 | !missing.txt
3 | 2 | 2 | 0 | 119200105030000000000 | 119200105030000000000 | 1 | !/etc/passwd
table E
columns EPER | GNUM | ROLE | PRIMARY | WITMEMO
3 | 1 | 00001 | T | !NOTES/Birth.TXT
1 | 2 | Principal | T | plain
2 | 2 | principal | T | plain
1 | 3 | Witness | F | plain
)";

class CTMGTagTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(project.Folder().Path() / "notes");
        // The byte F6 is ö in the single-byte Windows encoding, while the tests expect UTF-8, so
        // reading a memo file has to include the conversion.
        std::ofstream(project.Folder().Path() / "notes" / "birth.txt", std::ios::binary)
            << "Born at home in Malm\xF6.";
        project.Attach(db);
        ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
        types.LoadTags(db, nullptr, "ENGLISH");
        events.OpenTable(db);
        people.OpenTable(db);
        // Memo files may come from the data folder alone; a refused path is reported through the
        // callback, which collects the text for the tests to count.
        tag.SetMemoFiles(std::make_shared<CTMGMemoFiles>(
            std::vector<std::filesystem::path>{db.DataFolder()},
            [this](const std::string& text) { refusals.push_back(text); }));
    }
    // Leaves the event loader standing on the wanted row, because the fills read the loader's
    // current fields. FAIL ends this helper but not the calling test, which would go on after it.
    void LoadRow(int32_t person, int32_t event) {
        events.SeekWitnesses("EvByPer", person);
        while (events.NextWitness())
            if (events.GNum == event)
                return;
        FAIL() << "no row of " << person << " in " << event;
    }
    // Declared first, so the project is destroyed after the database and the loaders that work on
    // its files.
    TestProject project{TestProject::Parse(TagProject)};
    CTMGDB db;
    CTMGTagTypes types;
    CTMGEventLoader events;
    CTMGPersonLoader people;
    CTMGTag tag;
    std::vector<std::string> refusals;
};

TEST_F(CTMGTagTest, AnEventTakesTheRowAndReadsMemoFilesInsideTheProject) {
    LoadRow(3, 1);
    // An event fill does not write Sentence, so a value set beforehand survives it.
    tag.Sentence = "kept";
    tag.FieldsFromEventXML(events, types, "Main", "Guest");
    EXPECT_EQ(tag.TagType, CTMGTag::KindEvent);
    EXPECT_EQ(tag.Relation, CTMGTag::RelEvent);
    EXPECT_EQ(tag.TagTType, 1);
    EXPECT_EQ(tag.TagGroup, 4);
    EXPECT_EQ(tag.Label, "Birth");
    EXPECT_EQ(tag.RecNo, 1);
    EXPECT_EQ(tag.PlaceNum, 2);
    EXPECT_EQ(tag.Sentence, "kept");
    EXPECT_EQ(tag.Memo, "Born at home in Malmö.");
    EXPECT_EQ(tag.WitMemo, "Born at home in Malmö."); // the path's letter case may differ
    EXPECT_EQ(tag.Role, "00001");
    EXPECT_EQ(tag.RoleLabel, "Child");
    EXPECT_TRUE(refusals.empty());
}

TEST_F(CTMGTagTest, AMemoFileOutsideTheAllowedFoldersIsRefusedAndAMissingOneKept) {
    // The row's role Witness becomes the caller's word Guest, and the row with PRIMARY F sets the
    // Witness flag. The refused reference stays in Memo as written, and exactly one refusal is
    // reported.
    LoadRow(1, 3);
    tag.FieldsFromEventXML(events, types, "Main", "Guest");
    EXPECT_EQ(tag.Memo, "!/etc/passwd");
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_NE(refusals[0].find("/etc/passwd"), std::string::npos);
    EXPECT_EQ(tag.Role, "Guest");
    EXPECT_TRUE(tag.Witness);

    LoadRow(1, 2);
    tag.FieldsFromEventXML(events, types, "Main", "Guest");
    EXPECT_EQ(tag.Memo, "!missing.txt");
    // Principal is swapped for the caller's Main, yet RoleLabel follows the row's own role text
    // and not the substitute.
    EXPECT_EQ(tag.Role, "Main");
    EXPECT_EQ(tag.RoleLabel, "Principal"); // not numeric: unchanged
    // The swap respects letter case: this row says principal in lower case and keeps it, although
    // PRIMARY is T.
    LoadRow(2, 2);
    tag.FieldsFromEventXML(events, types, "Main", "Guest");
    EXPECT_EQ(tag.Role, "principal");
}

// Replaces the relationship loader with plain fields; FieldsFromParentChild accepts either type.
// PType 6 is Father-Biological in the project above, and ShowParent picks which of the two people
// the tag is about.
struct FakeParentChildLoader {
    int32_t Child = 0, Parent = 0, PType = 6, RecNo = 7;
    bool Primary = true;
    std::string PNote = "note";
    bool ShowParent = true;
};

// The person shown decides the relation: the parent's sex with ShowParent, otherwise the child's.
// Parent 2 is female and gives RelMother, while the label remains the type's Father-Biological.
// For a child the part before the hyphen is replaced: person 2 turns it into Dau-Biological,
// person 3 with sex ? into Child-Biological.
TEST_F(CTMGTagTest, ARelationshipIsNamedBySideAndSex) {
    struct Case {
        int32_t child, parent;
        bool showParent;
        int32_t relation;
        std::string label;
    };
    const Case cases[] = {
        {3, 2, true, CTMGTag::RelMother, "Father-Biological"},
        {3, 1, true, CTMGTag::RelFather, "Father-Biological"},
        {3, 1, false, CTMGTag::RelChild, "Child-Biological"},
        {2, 1, false, CTMGTag::RelDaughter, "Dau-Biological"},
        {1, 2, false, CTMGTag::RelSon, "Son-Biological"},
        {9, 1, false, CTMGTag::RelEvent, "Father-Biological"}, // child not found
    };
    for (const Case& c : cases) {
        FakeParentChildLoader row;
        row.Child = c.child;
        row.Parent = c.parent;
        row.ShowParent = c.showParent;
        // One tag serves all cases, so the last case also proves that an unknown child yields
        // RelEvent and the type's own label instead of the RelSon left by the case before.
        tag.FieldsFromParentChild(row, people, events, types);
        EXPECT_EQ(tag.Relation, c.relation) << c.child << " " << c.parent;
        EXPECT_EQ(tag.Label, c.label) << c.child << " " << c.parent;
        EXPECT_EQ(tag.Per1, c.showParent ? c.parent : c.child);
        EXPECT_EQ(tag.TagType, CTMGTag::KindRelationship);
        EXPECT_EQ(tag.Memo, "note");
    }
    FakeParentChildLoader row;
    row.Child = 3;
    row.Parent = 1;
    tag.FieldsFromParentChild(row, people, events, types);
    // TagDate and Extra2 are the person's PBIRTH and PDEATH, but SortDate is the SRTDATE of a
    // birth event. Person 1 has only a marriage and a witnessed death in table E, hence the empty
    // string; person 3 has event 1.
    EXPECT_EQ(tag.TagDate, "118500312030000000000");
    EXPECT_EQ(tag.SortDate, ""); // person 1 has no birth event
    EXPECT_EQ(tag.Extra2, "119200105030000000000");
    row.Parent = 3;
    tag.FieldsFromParentChild(row, people, events, types);
    EXPECT_EQ(tag.SortDate, "118780704030000000000");
}

TEST_F(CTMGTagTest, NamesCoParentsFlagsAndClearedRecordsSetWhatTheyOwn) {
    // The tag is filled from an event first, so the empty WitMemo and Role below show the name
    // fill clearing them.
    LoadRow(3, 1);
    tag.FieldsFromEventXML(events, types, "Main", "Guest");
    CTMGTag::NameRow name{8, 4, "d", "s", 3, true, "!notes/birth.txt"};
    tag.FieldsFromName(name, types);
    EXPECT_EQ(tag.TagType, CTMGTag::KindName);
    EXPECT_EQ(tag.Relation, CTMGTag::RelName);
    EXPECT_EQ(tag.WitMemo, "");
    EXPECT_EQ(tag.Memo, "Born at home in Malmö.");
    EXPECT_EQ(tag.Role, "");
    EXPECT_EQ(tag.TagGroup, 1);

    // A co-parent's SortDate is PBIRTH, unlike in the relationship fill: person 2 has no birth
    // event and still gets a date. The empty PDEATH of the same row arrives as the string checked
    // for Extra2.
    tag.FieldsFromCoParent(2, people);
    EXPECT_EQ(tag.Label, "CoParent");
    EXPECT_EQ(tag.Relation, CTMGTag::RelCoParent);
    EXPECT_EQ(tag.SortDate, "118551120030000000000");
    EXPECT_EQ(tag.Extra2, "100000000030000000000");
    // Person 0 is not in the table, and the date of person 2 must not linger from the call before.
    tag.FieldsFromCoParent(0, people);
    EXPECT_EQ(tag.SortDate, "");

    // No types object is passed, so type 120 need not be loaded and the group is 99 all the same.
    // Unlike the event fill, this one writes Sentence.
    tag.FieldsFromFlagEvent({120, "Emigrated", "1d", "1s", "memo", "[P] left", "Emigrant"}, 5);
    EXPECT_EQ(tag.TagGroup, 99);
    EXPECT_EQ(tag.Abbr, "Emigrated");
    EXPECT_EQ(tag.Sentence, "[P] left");
    EXPECT_TRUE(tag.Primary);

    // ClearForPerson is not a full reset: Sentence stays, so code that reuses a tag has to set
    // that field itself.
    tag.IsFSN = true;
    tag.ClearForPerson(4);
    EXPECT_EQ(tag.TagGroup, 255);
    EXPECT_EQ(tag.Per1, 4);
    EXPECT_FALSE(tag.IsFSN);
    EXPECT_EQ(tag.Sentence, "[P] left"); // not touched
}

TEST_F(CTMGTagTest, ALoaderErrorIsPassedOnWithTheFillsName) {
    // The highest type here is 8 and the index reaches 512 above it, so 5000 makes the lookup
    // throw. The fill puts its own name in front of the error's source; rfind at position 0 tests
    // for that prefix.
    events.EType = 5000; // beyond the tag types' number index
    try {
        tag.FieldsFromEventXML(events, types, "Main", "Guest");
        FAIL();
    } catch (const QVError& e) {
        EXPECT_EQ(e.Source().rfind("[CTMGTag.FieldsFromEventXML] ", 0), 0u) << e.Source();
    }
}

TEST(CTMGTagSortKeys, KeysPutTheFactsInPageOrder) {
    CTMGTag father;
    father.ClearForPerson(12);
    father.Relation = CTMGTag::RelFather;
    father.Primary = true;
    father.SortDate = "118500312030000000000";
    // The key has fixed widths so that plain text comparison works: two digits for the relation,
    // the 21-character date padded with 9 blanks to 30, then two person numbers of seven digits,
    // where 12 becomes 0000012.
    EXPECT_EQ(father.SortKeyByRelation(),
              "01" + father.SortDate + std::string(9, ' ') + "0000012" + "0000000");

    auto groupKey = [](int16_t group, bool primary, const std::string& date) {
        CTMGTag tag;
        tag.ClearForPerson(1);
        tag.TagGroup = group;
        tag.Primary = primary;
        tag.SortDate = date;
        return tag.SortKeyByGroup();
    };
    const std::string date = "118500312030000000000";
    // The dates are chosen to work against the ranks. The primary birth has date 9, which sorts
    // after 1185..., yet it must precede the other birth, so the primary mark outweighs the date.
    // Marriage, group 6, comes before death, group 5, so the rank is not the group number.
    std::vector<std::pair<std::string, std::string>> keys = {
        {"relationship", groupKey(255, true, date)}, {"death", groupKey(5, true, date)},
        {"other", groupKey(99, true, date)},         {"marriage", groupKey(6, true, date)},
        {"birth", groupKey(4, false, date)},         {"name", groupKey(1, true, "1")},
        {"not loaded", groupKey(0, true, "2")},      {"birth primary", groupKey(4, true, "9")},
    };
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<std::string> order;
    for (const auto& key : keys)
        order.push_back(key.first);
    EXPECT_EQ(order, (std::vector<std::string>{"name", "not loaded", "birth primary", "birth",
                                               "marriage", "death", "other", "relationship"}));

    // Equal dates fall back to the people, then keep their order.
    CTMGTag a, b;
    a.ClearForPerson(3);
    b.ClearForPerson(2);
    a.TagGroup = b.TagGroup = 4;
    a.SortDate = b.SortDate = date;
    EXPECT_LT(b.SortKeyByGroup(), a.SortKeyByGroup());
    // No relation was set after ClearForPerson; the leading Z sorts such a tag after those whose
    // key starts with digits.
    EXPECT_EQ(a.SortKeyByRelation().front(), 'Z');
}

} // namespace

namespace {

// The real relationship loader on the family project: the parents of Bo, the children of Anna.
TEST(CTMGTagRelationships, FamilyRelationshipsFromBothSides) {
    TestProject project(TestProject::Family());
    CTMGDB db;
    project.Attach(db);
    ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
    db.DSID = 1;
    CTMGTagTypes types;
    types.LoadTags(db, nullptr, "");
    CTMGPersonLoader people;
    people.OpenTable(db);
    CTMGEventLoader events;
    events.OpenTable(db);
    CTMGParentChildLoader relations;
    relations.OpenTable(db);

    auto walk = [&](const char* tag, int32_t person, bool showParent) {
        std::vector<std::string> found;
        bool more = false;
        relations.SelectTag(tag);
        relations.SeekKey(person, more);
        // SeekKey only positions the loader; the first row too is delivered by NextRow, which is
        // why it runs before the body. ShowParent has to be set before the fill, which reads it to
        // choose the side.
        for (relations.NextRow(more); more; relations.NextRow(more)) {
            relations.ShowParent = showParent;
            CTMGTag tag;
            tag.FieldsFromParentChild(relations, people, events, types);
            found.push_back(std::to_string(tag.Per1) + " " + std::to_string(tag.Relation) + " " +
                            tag.Label + " " + tag.SortDate);
        }
        return found;
    };
    EXPECT_EQ(walk("ByChild", 19, true),
              (std::vector<std::string>{"10 1 Father-Biological 119050505030000000000",
                                        "16 2 Mother-Biological 119070707030000000000"}));
    EXPECT_EQ(walk("ByParent", 4, false),
              (std::vector<std::string>{"12 6 Son-Biological 119020202030000000000",
                                        "13 7 Dau-Biological 119060606030000000000"}));

    // Hanna's names through the name loader: her married name is dated and has a note.
    CTMGNameLoader names(std::make_shared<CTMGStyleFormatter>());
    names.OpenTable(db);
    names.SeekPerson(9);
    std::vector<std::string> found;
    while (names.NextForPerson()) {
        CTMGTag tag;
        tag.FieldsFromName(names, types);
        found.push_back(std::to_string(tag.RecNo) + " " + tag.Label + " " + tag.SortDate + " " +
                        (tag.Primary ? "primary " : "") + tag.Memo);
    }
    EXPECT_EQ(found, (std::vector<std::string>{"9 NameVar 100000000030000000000 primary ",
                                               "27 NameVar 119140601030000000000 Married name."}));
}

// Facts of one date come in group order, principal before witness, then by the people.
TEST(CTMGTagOrder, EventsOfOneDateFollowTheGroupOrder) {
    // All seven events share one date, and their record numbers are scrambled against the expected
    // order, so neither date nor record order could produce it. Type 77 is absent from table T,
    // and event 1 has person 1 only as a witness.
    TestProject project(TestProject::Parse(R"(project sameday
table T
columns ETYPENUM | ADMIN | ETYPENAME
1 | 4 | Birth
2 | 5 | Death
3 | 6 | Marriage
4 | 8 | History
table G
columns RECNO | ETYPE | PER1 | PER2 | SRTDATE
1 | 4 | 2 | 0 | 119000101030000000000
2 | 2 | 1 | 0 | 119000101030000000000
3 | 3 | 3 | 1 | 119000101030000000000
4 | 3 | 1 | 2 | 119000101030000000000
5 | 1 | 1 | 0 | 119000101030000000000
6 | 77 | 1 | 0 | 119000101030000000000
7 | 4 | 1 | 0 | 119000101030000000000
table E
columns EPER | GNUM | PRIMARY
1 | 1 | F
1 | 2 | T
1 | 3 | T
1 | 4 | T
1 | 5 | T
1 | 6 | T
1 | 7 | T
)"));
    CTMGDB db;
    project.Attach(db);
    ASSERT_TRUE(db.OpenDataset());
    CTMGTagTypes types;
    types.LoadTags(db, nullptr, "");
    CTMGEventLoader events;
    events.OpenTable(db);
    std::vector<std::pair<std::string, int32_t>> facts;
    events.SeekWitnesses("EvByPer", 1);
    while (events.NextWitness()) {
        CTMGTag tag;
        tag.FieldsFromEventXML(events, types, "Principal", "Witness");
        facts.emplace_back(tag.SortKeyByGroup(), tag.RecNo);
    }
    std::stable_sort(facts.begin(), facts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int32_t> order;
    for (const auto& fact : facts)
        order.push_back(fact.second);
    // 6: type not loaded (with the names); 5 birth; 4 and 3 marriages by Per1; 2 death;
    // 7 history as principal; 1 history as witness.
    EXPECT_EQ(order, (std::vector<int32_t>{6, 5, 4, 3, 2, 7, 1}));
}

} // namespace
