/*
 * Tests three work tables that are filled, ordered and then read back: the site index, the place
 * references and the string ID index. Each goes through Create, Append and CreateIndex before
 * MoveFirst and MoveNext walk the rows, and the values of the current row are read from public
 * fields of the table object. Most tests use a database with no project open; the one that formats
 * names opens the family project.
 */
#include "platform/base/QVError.h"
#include "tests/tmg/TestProject.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPlaceReference.h"
#include "tmg/CTMGSiteIndex.h"
#include "tmg/CTMGStringIDIndex.h"
#include "tmg/CTMGStyleFormatter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Site index tables on a database with no project open; their rows are never named.
class SiteIndexTest : public testing::Test {
protected:
    CTMGDB db;
    CTMGNameLoader names{std::make_shared<CTMGStyleFormatter>()};
};

// Input for one Append; the record number is derived from the person when the row is added.
struct Row {
    int16_t type;
    int32_t person;
    std::string key;
};

// Reads the table from the start on every call, so one index can be read again after more rows are
// added.
std::vector<std::pair<int32_t, std::string>> ReadAll(CTMGSiteIndex& index) {
    std::vector<std::pair<int32_t, std::string>> rows;
    bool found = false;
    index.MoveFirst(found);
    // MoveFirst only stands before the first row; the first MoveNext loads it, so no row is
    // skipped here.
    for (index.MoveNext(found); found; index.MoveNext(found))
        rows.emplace_back(index.PersonID, index.SortKey1);
    return rows;
}

// Keys compare as 16-bit units: U+00E9 before U+0100, a character beyond U+FFFF (two
// surrogate units, 0xD83D...) before U+FFFD, a key before every longer key it begins, and
// equal keys in the order they were added. Keys of any bytes come back unchanged.
TEST_F(SiteIndexTest, ReadsRowsInUnitOrderWithTiesInAppendOrder) {
    CTMGSiteIndex index;
    EXPECT_EQ(index.FilePrefix(), "zquorvel");
    EXPECT_TRUE(index.PrimaryOnly);
    ASSERT_TRUE(index.Create(db, names));
    // Types are mixed to show that they play no part in the order: person 7 of type 1 stays
    // between persons 4 and 10, which have the same key. The control character 0x01 sorts before
    // "C", so "AB\x01Z" comes before "ABC". The last key starts with U+8D8F, which is below the
    // surrogate 0xD83D and so comes before person 5.
    const std::vector<Row> rows = {{2, 1, "\xEF\xBF\xBD"},
                                   {2, 2, "ABC"},
                                   {2, 3, "\xC4\x80"},
                                   {2, 4, "AB"},
                                   {2, 5, "\xF0\x9F\x98\x80"},
                                   {2, 6, "\xC3\xA9"},
                                   {1, 7, "AB"},
                                   {2, 8, "AB\x01Z"},
                                   {-1, 9, ""},
                                   {2, 10, "AB"},
                                   {2, 11, "\xE8\xB6\x8F\xE9\xB6\x90"}}; // bytes 8D 8F 9D 90
    for (const Row& row : rows)
        index.Append(row.type, row.person, row.person * 100, row.key);
    ASSERT_TRUE(index.CreateIndex());
    std::vector<std::pair<int32_t, std::string>> expected = {{9, ""},
                                                             {4, "AB"},
                                                             {7, "AB"},
                                                             {10, "AB"},
                                                             {8, "AB\x01Z"},
                                                             {2, "ABC"},
                                                             {6, "\xC3\xA9"},
                                                             {3, "\xC4\x80"},
                                                             {11, "\xE8\xB6\x8F\xE9\xB6\x90"},
                                                             {5, "\xF0\x9F\x98\x80"},
                                                             {1, "\xEF\xBF\xBD"}};
    EXPECT_EQ(ReadAll(index), expected);
}

// The first key has 95 + 2 = 97 units. A cut at 96 would leave half of the pair, so the whole
// character goes and 95 units remain.
TEST_F(SiteIndexTest, CutsKeysToNinetySixUnitsWithoutSplittingAPair) {
    CTMGSiteIndex index;
    index.Create(db, names);
    const std::string smile = "\xF0\x9F\x98\x80";
    index.Append(2, 1, 1, std::string(95, 'a') + smile); // the pair would be units 96-97
    index.Append(2, 2, 2, std::string(100, 'b'));
    // Uncut, this key would sort before row 2, since "a" is less than "b" at position 97. Row 2
    // coming first shows that the order uses the cut keys.
    index.Append(2, 3, 3, std::string(96, 'b') + "a"); // equal to row 2 once cut
    index.CreateIndex();
    auto rows = ReadAll(index);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].second, std::string(95, 'a'));
    EXPECT_EQ(rows[1], (std::pair<int32_t, std::string>{2, std::string(96, 'b')}));
    EXPECT_EQ(rows[2].first, 3);
}

// The name index pages order the table and a later writer orders it again; the second call
// keeps the order and takes in rows appended between the two.
TEST_F(SiteIndexTest, CreatingTheIndexAgainKeepsTheOrderAndTakesInNewRows) {
    CTMGSiteIndex index;
    index.Create(db, names);
    index.Append(2, 1, 1, "C");
    index.Append(2, 2, 2, "A");
    ASSERT_TRUE(index.CreateIndex());
    const std::vector<std::pair<int32_t, std::string>> once = {{2, "A"}, {1, "C"}};
    EXPECT_EQ(ReadAll(index), once);
    ASSERT_TRUE(index.CreateIndex());
    EXPECT_EQ(ReadAll(index), once);
    // Rows may still be added after the table was ordered, but they take their place only with the
    // next CreateIndex.
    index.Append(2, 3, 3, "B");
    ASSERT_TRUE(index.CreateIndex());
    const std::vector<std::pair<int32_t, std::string>> grown = {{2, "A"}, {3, "B"}, {1, "C"}};
    EXPECT_EQ(ReadAll(index), grown);
}

TEST_F(SiteIndexTest, TablesOfDifferentNamesAreIndependentAndNeedCreate) {
    CTMGSiteIndex first, custom;
    custom.SetFilePrefix("../family_$");
    // Setting the prefix does not make a table: Append before Create throws.
    EXPECT_THROW(custom.Append(2, 1, 1, "x"), QVError);
    first.Create(db, names);
    custom.Create(db, names);
    first.Append(2, 1, 1, "one");
    custom.Append(2, 2, 2, "two");
    custom.Append(2, 3, 3, "three");
    first.CreateIndex();
    custom.CreateIndex();
    EXPECT_EQ(ReadAll(first).size(), 1u);
    EXPECT_EQ(ReadAll(custom).size(), 2u);
    // Has the same default prefix as "first", whose row must not show up here.
    CTMGSiteIndex empty;
    empty.Create(db, names);
    empty.CreateIndex();
    // Starts as true so that a call that fails to set it is noticed.
    bool found = true;
    empty.MoveFirst(found);
    EXPECT_FALSE(found);
    empty.MoveNext(found);
    EXPECT_FALSE(found);
}

// Rows name their records in their own sub-style through the name loader.
TEST(SiteIndexNames, FormatsTheNameRecordOfEachRow) {
    TestProject project(TestProject::Family());
    CTMGDB db;
    project.Attach(db);
    ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
    db.DSID = 1;
    auto formatter = std::make_shared<CTMGStyleFormatter>();
    formatter->LoadStyles(db);
    CTMGNameLoader names(formatter);
    names.OpenTable(db);
    // Gives the expected name and surname part straight from the loader. The surname part belongs
    // to the name formatted last, so FormatName needs a statement of its own: C++ does not fix the
    // order in which the arguments of make_pair are evaluated.
    auto formatted = [&](int32_t record, int32_t subStyle) {
        EXPECT_TRUE(names.LoadNameByRecNo(record));
        std::string name = names.FormatName(subStyle);
        return std::make_pair(name, names.FormattedSurnamePart());
    };
    const auto ake = formatted(15, 2), hanna = formatted(27, 4);
    // Without this check, blank names on both sides would pass the comparison below.
    ASSERT_FALSE(ake.first.empty());

    CTMGSiteIndex index;
    index.Create(db, names);
    // The first argument is the sub-style and the third the name record, so these two rows must
    // match formatted(15, 2) and formatted(27, 4).
    index.Append(2, 15, 15, "A");
    index.Append(4, 9, 27, "B");
    // Record 27 does exist; it is the type of -1 that leaves this row without a name.
    index.Append(-1, 9, 27, "C"); // no name
    index.Append(2, 29, 30, "D"); // a deleted name record
    index.CreateIndex();
    std::vector<std::pair<std::string, std::string>> read;
    bool found = false;
    index.MoveFirst(found);
    for (index.MoveNext(found); found; index.MoveNext(found)) {
        // GetName comes first because it formats the record that GetSurnamePart then reports on.
        // The surname part is not asked for when there is no name.
        std::string name = index.GetName();
        read.emplace_back(name, name.empty() ? "" : index.GetSurnamePart());
    }
    EXPECT_EQ(read,
              (std::vector<std::pair<std::string, std::string>>{ake, hanna, {"", ""}, {"", ""}}));
}

// Entries come in numeric order (10 after 9), within an entry by sort key, ties as appended.
TEST(PlaceReference, ReadsEntryThenSortKeyOrder) {
    CTMGDB db;
    CTMGPlaceReference refs;
    EXPECT_EQ(refs.FilePrefix(), "placeref");
    refs.Create(db);
    // Reference and record numbers are the person plus 100 and plus 1000, so a row that mixes up
    // its fields is caught in the loop below.
    refs.Append(10, 1, 101, 1001, "A");
    refs.Append(9, 2, 102, 1002, "Z");
    refs.Append(9, 3, 103, 1003, "B");
    refs.Append(10, 4, 104, 1004, "\xC4\x80");
    refs.Append(9, 5, 105, 1005, "B");
    EXPECT_EQ(refs.Count(), 5);
    ASSERT_TRUE(refs.CreateIndex());
    std::vector<int32_t> people;
    bool found = false;
    refs.MoveFirst(found);
    for (refs.MoveNext(false, found); found; refs.MoveNext(false, found)) {
        people.push_back(refs.PerNo);
        EXPECT_EQ(refs.RefID, 100 + refs.PerNo);
        EXPECT_EQ(refs.RecNo, 1000 + refs.PerNo);
    }
    // Entry 9 gives "B", "B", "Z" as persons 3, 5, 2, and entry 10 gives "A" and U+0100 as persons
    // 1 and 4.
    EXPECT_EQ(people, (std::vector<int32_t>{3, 5, 2, 1, 4}));
    // The MoveNext that finds no more rows leaves the fields of the last row in place.
    EXPECT_EQ(refs.SortKey1, "\xC4\x80");
    refs.MoveFirst(found);
    // With true the row is read without its sort key, and the key of an earlier row must not
    // linger in the field.
    refs.MoveNext(true, found);
    EXPECT_EQ(refs.IndexID, 9);
    EXPECT_EQ(refs.SortKey1, "");
}

TEST(StringIDIndex, OrdersByValueIdAndUser) {
    CTMGDB db;
    CTMGStringIDIndex index;
    ASSERT_TRUE(index.Create(db, "masterplace"));
    // Exactly as long as the part of a value that ByValue compares, so what follows it cannot
    // affect the order.
    const std::string common(48, 'm');
    index.Append(1, 30, common + "zzz");
    index.Append(2, 10, "Bergen\x01<a>");
    index.Append(3, 20, common + "aaa"); // equal to row 1 in its first 48 characters
    index.Append(4, 10, "Åre");
    EXPECT_EQ(index.Count(), 4);
    ASSERT_TRUE(index.CreateIndex());
    // Picks an order and reads all IDs in it. The order is selected before MoveFirst, and here
    // MoveNext reports the end through its return value.
    auto walk = [&](const char* order) {
        index.SelectOrder(order);
        std::vector<int32_t> ids;
        bool found = false;
        index.MoveFirst(found);
        while (index.MoveNext())
            ids.push_back(index.ID);
        return ids;
    };
    // Rows 1 and 3 tie on their first 48 characters and stay as appended, although "aaa" would
    // sort before "zzz". "Åre" comes last, after the lower-case "m".
    EXPECT_EQ(walk("ByValue"), (std::vector<int32_t>{2, 1, 3, 4}));
    // The full value of the last row read, ID 4, is still there after the walk.
    EXPECT_EQ(index.Value, "Åre");
    // User 10 has rows 2 and 4, in the order they were added, followed by user 20 with row 3 and
    // user 30 with row 1.
    EXPECT_EQ(walk("ByUser"), (std::vector<int32_t>{2, 4, 3, 1}));
    EXPECT_EQ(walk("ByID"), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(index.User, 10);
    // An order name the table does not know throws instead of falling back to another order.
    EXPECT_THROW(index.SelectOrder("ByNothing"), QVError);

    CTMGStringIDIndex empty;
    // The table name may be left out. A table without rows can still be indexed and walked, and it
    // reports the end at once.
    empty.Create(db);
    empty.CreateIndex();
    empty.SelectOrder("ByValue");
    bool found = true;
    empty.MoveFirst(found);
    EXPECT_FALSE(found);
    EXPECT_FALSE(empty.MoveNext());
}

} // namespace
