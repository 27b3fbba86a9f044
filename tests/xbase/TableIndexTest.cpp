/*
 * Exercises index tags on xBase tables through DbfCursor: walking and seeking in key order,
 * filtering with DbfQuery, evaluating key expressions, and keeping the order right while a table
 * grows or is edited. The first tests share the six rows that Witnesses writes to disk and opens
 * again, so their expected record numbers can be read off that list; the later ones build work
 * tables with CreateWork and fill them row by row. A test typically selects a tag, moves the
 * cursor, then reads RecNo or a DbfField bound to that cursor, which follows its current record.
 */
#include "platform/xbase/TableIndex.h"
#include "platform/xbase/DbfCursor.h"
#include "platform/xbase/DbfField.h"
#include "platform/xbase/DbfQuery.h"
#include "platform/xbase/DbfTable.h"
#include "platform/xbase/DbfWriter.h"
#include "platform/xbase/KeyExpression.h"
#include "platform/xbase/XBaseError.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Witness-like rows: person, event, role, name; record 4 is deleted.
std::shared_ptr<DbfTable> Witnesses(const ScratchFolder& folder) {
    DbfWriter writer(DbfWriter::Format::VisualFoxPro, {{"EPER", 'I', 0, 0},
                                                       {"GNUM", 'I', 0, 0},
                                                       {"ROLE", 'C', 8, 0},
                                                       {"SURNAME", 'C', 12, 0},
                                                       {"NOTE", 'M', 0, 0}});
    const char* rows[][5] = {
        {"7", "30", "00001", "smith", "b"},   {"3", "12", "00002", "Ölund", ""},
        {"7", "10", "00001", "Smith", "a"},   {"3", "11", "00001", "adams", ""},
        {"7", "10", "00002", "smithson", ""}, {"12", "1", "00001", "Öberg", "c"},
    };
    int recno = 0;
    for (auto& row : rows) {
        ++recno;
        writer.AddRow({recno == 4, {row[0], row[1], row[2], row[3], row[4]}});
    }
    writer.Write(folder.Path() / "e.dbf");
    auto table = DbfTable::Open(folder.Path() / "e.dbf");
    table->DefineTag({"EvByPer", "EPER", ""});
    table->DefineTag({"EvPerson", "STR(EPER,10)+STR(GNUM,10)", ""});
    table->DefineTag({"BySurname", "UPPER(SURNAME)", ".NOT. DELETED()"});
    table->DefineTag({"ByNote", "LEFT(NOTE,5)", ""});
    return table;
}

// Collects the record numbers in the order of the selected tag. It moves the cursor from the top
// until Skip fails, so a caller must position it again before reading a field.
std::vector<uint32_t> Walk(DbfCursor& cursor) {
    std::vector<uint32_t> order;
    for (bool ok = cursor.Top(); ok; ok = cursor.Skip())
        order.push_back(cursor.RecNo());
    return order;
}

TEST(TableIndex, WalksInKeyThenRecordOrder) {
    ScratchFolder folder;
    auto table = Witnesses(folder);
    DbfCursor cursor(table);
    struct Case {
        const char* tag;
        std::vector<uint32_t> order;
    } cases[] = {
        {"EVBYPER", {2, 4, 1, 3, 5, 6}},  // ties on 3 and 7 in record order, deleted row kept
        {"EvPerson", {4, 2, 3, 5, 1, 6}}, // right-aligned numbers sort numerically
        {"BySurname", {1, 3, 5, 6, 2}},   // no deleted row; Ö after Z in the code page
        {"ByNote", {2, 4, 5, 3, 1, 6}},   // memo key, blanks first
    };
    for (const Case& c : cases) {
        // "EVBYPER" was defined as "EvByPer": tag names are matched without regard to case. In
        // EvPerson the keys are (3,11), (3,12), (7,10), (7,10), (7,30), (12,1), which gives
        // records 4, 2, 3, 5, 1, 6.
        cursor.SelectTag(c.tag);
        EXPECT_EQ(Walk(cursor), c.order) << c.tag;
    }
    cursor.SelectTag("");
    EXPECT_EQ(Walk(cursor), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
}

TEST(TableIndex, SeeksNumericKeysAndWalksTies) {
    ScratchFolder folder;
    auto table = Witnesses(folder);
    DbfCursor cursor(table);
    DbfField gnum(cursor, table->RequireField("GNUM"));
    cursor.SelectTag("EvByPer");
    ASSERT_EQ(cursor.Seek(7.0), DbfCursor::Found);
    std::vector<int64_t> events;
    // Seek lands on the first of equal keys and SeekNext steps to the following one: records 1, 3
    // and 5 hold person 7, with events 30, 10 and 10.
    for (auto r = DbfCursor::Found; r == DbfCursor::Found; r = cursor.SeekNext(7.0))
        events.push_back(gnum.Long());
    EXPECT_EQ(events, (std::vector<int64_t>{30, 10, 10}));
    EXPECT_EQ(cursor.RecNo(), 6u); // after the last 7 comes 12

    // No person 5 exists, so the cursor stops on the next higher key, the first 7 at record 1;
    // above the highest key, 12, there is no such record and the seek ends at end of file.
    EXPECT_EQ(cursor.Seek(5.0), DbfCursor::After);
    EXPECT_EQ(cursor.RecNo(), 1u);
    EXPECT_EQ(cursor.Seek(99.0), DbfCursor::AtEnd);
    EXPECT_TRUE(cursor.Eof());
    EXPECT_THROW(cursor.Seek("7"), QVError);
}

TEST(TableIndex, SeeksCharacterKeysExactlyAndPartly) {
    ScratchFolder folder;
    auto table = Witnesses(folder);
    DbfCursor cursor(table);
    cursor.SelectTag("EvPerson");
    // The key must be spelled as STR(EPER,10)+STR(GNUM,10) builds it: two numbers right-aligned in
    // ten columns each. Person 7 with event 10 is in records 3 and 5; the next key up is event 30
    // in record 1.
    EXPECT_EQ(cursor.Seek("         7        10"), DbfCursor::Found);
    EXPECT_EQ(cursor.RecNo(), 3u);
    EXPECT_EQ(cursor.SeekNext("         7        10"), DbfCursor::Found);
    EXPECT_EQ(cursor.RecNo(), 5u);
    EXPECT_EQ(cursor.SeekNext("         7        10"), DbfCursor::After);
    EXPECT_EQ(cursor.RecNo(), 1u);

    cursor.SelectTag("BySurname");
    EXPECT_EQ(cursor.Seek("SMITH"), DbfCursor::Found); // partial: first of three
    EXPECT_EQ(cursor.RecNo(), 1u);
    EXPECT_EQ(cursor.SeekExact("SMITH"), DbfCursor::Found);
    // SeekNext takes a key of its own and searches forward for it: from a SMITH row it reaches
    // SMITHSON at record 5.
    EXPECT_EQ(cursor.SeekNext("SMITHSON"), DbfCursor::Found);
    EXPECT_EQ(cursor.RecNo(), 5u);
    // Seek would accept SMIT as the start of SMITH; SeekExact wants the whole key, so the cursor
    // rests on the next higher one.
    EXPECT_EQ(cursor.SeekExact("SMIT"), DbfCursor::After);
    EXPECT_EQ(cursor.Seek("ÖBERG"), DbfCursor::Found); // UTF-8 key, code-page comparison
    EXPECT_EQ(cursor.RecNo(), 6u);
    EXPECT_EQ(cursor.Seek("ADAMS"), DbfCursor::After); // deleted row is not in the tag
    EXPECT_EQ(cursor.RecNo(), 1u);
}

TEST(TableIndex, KeepsThePositionAcrossTagChangesAndSkips) {
    ScratchFolder folder;
    auto table = Witnesses(folder);
    DbfCursor cursor(table);
    cursor.SelectTag("EvByPer");
    // The tag order is 2, 4, 1, 3, 5, 6. Go sets the place by record number, and Skip counts from
    // there along the tag: 3 to 5, then three back over 3 and 1 to 4.
    ASSERT_TRUE(cursor.Go(3));
    EXPECT_TRUE(cursor.Skip());
    EXPECT_EQ(cursor.RecNo(), 5u);
    EXPECT_TRUE(cursor.Skip(-3));
    EXPECT_EQ(cursor.RecNo(), 4u);
    // Just record 2 lies before record 4, so five steps back run out: Skip fails, Bof is set and
    // the cursor stays on the first record.
    EXPECT_FALSE(cursor.Skip(-5));
    EXPECT_TRUE(cursor.Bof());
    EXPECT_EQ(cursor.RecNo(), 2u);
    ASSERT_TRUE(cursor.Bottom());
    EXPECT_EQ(cursor.RecNo(), 6u);
    EXPECT_FALSE(cursor.Skip());
    EXPECT_TRUE(cursor.Skip(-1)); // back from end of file to the last record
    EXPECT_EQ(cursor.RecNo(), 6u);
}

// Selecting the selected tag again keeps the order and the record; a tag defined anew under
// the same name (any case) is the one a later selection walks.
TEST(TableIndex, SelectingATagAgainFollowsItsLatestDefinition) {
    ScratchFolder folder;
    auto table = Witnesses(folder);
    DbfCursor cursor(table);
    cursor.SelectTag("EvByPer");
    ASSERT_TRUE(cursor.Go(3));
    cursor.SelectTag("evbyper");
    EXPECT_EQ(cursor.RecNo(), 3u);
    EXPECT_TRUE(cursor.Skip());
    EXPECT_EQ(cursor.RecNo(), 5u);
    table->DefineTag({"EVBYPER", "GNUM", ""});
    cursor.SelectTag("EvByPer");
    EXPECT_EQ(Walk(cursor), (std::vector<uint32_t>{6, 3, 5, 4, 2, 1}));
}

TEST(DbfQuery, WalksTheMatchingRecordsInTagOrder) {
    ScratchFolder folder;
    auto table = Witnesses(folder);
    DbfCursor cursor(table);
    cursor.SelectTag("EvPerson");
    DbfQuery query(cursor);
    query.SetQuery("ROLE = '00001' .AND. .NOT. DELETED()");
    std::vector<uint32_t> order;
    for (bool ok = query.Top(); ok; ok = query.Skip())
        order.push_back(cursor.RecNo());
    // EvPerson order is 4, 2, 3, 5, 1, 6; record 4 is deleted, and 2 and 5 have role 00002. The
    // query moves the cursor it was given, which is why RecNo is read there.
    EXPECT_EQ(order, (std::vector<uint32_t>{3, 1, 6}));
    EXPECT_THROW(query.SetQuery("EPER + 1"), QVError);
}

TEST(KeyExpression, EvaluatesTheFunctionsKeysUse) {
    auto table = DbfTable::CreateWork("w", {{"N", 'N', 6, 2},
                                            {"C", 'C', 8, 0},
                                            {"L", 'L', 1, 0},
                                            {"D", 'D', 8, 0},
                                            {"I", 'I', 4, 0},
                                            {"M", 'M', 4, 0}});
    uint32_t r = table->AppendBlank();
    table->SetNumber(r, 0, 12.5);
    table->SetText(r, 1, "abç");
    table->SetNumber(r, 2, 1);
    table->SetText(r, 3, "20240131");
    table->SetNumber(r, 4, 42);
    table->SetText(r, 5, "a memo that is long");
    struct Case {
        const char* expression;
        const char* text;
    } cases[] = {
        {"STR(N)", "        13"},      {"STR(N,6,1)", "  12.5"},
        {"STR(I,3)+C", " 42abç     "}, {"UPPER(C)", "ABÇ     "},
        {"PADR(UPPER(C),4)", "ABÇ "},  {"PADL(TRIM(C),5,'*')", "**abç"},
        {"LEFT(M,6)", "a memo"},       {"RIGHT(TRIM(M),4)", "long"},
        {"SUBSTR(C,2,2)", "bç"},       {"DTOS(D)", "20240131"},
        {"ALLTRIM(\"  x  \")", "x"},   {"TRIM(C)-'z'", "abçz"},
        {"IIF(L,'yes','no')", "yes"},  {"STR(RECNO(),2)", " 1"},
        {"STR(-I,5)", "  -42"},        {"STR(99999,3)", "***"},
    };
    for (const Case& c : cases) {
        KeyExpression expression(*table, c.expression);
        // Evaluate gives text in the table's code page, so it is converted to UTF-8 before it is
        // compared with the literals. STR(N) uses ten columns and no decimals by default, turning
        // 12.5 into 13; a number too wide for its columns, 99999 in three, becomes asterisks.
        EXPECT_EQ(table->Codepage().ToUtf8(expression.Evaluate(r).text), c.text) << c.expression;
    }
    // The single = is satisfied by a matching start, so C = 'ab' holds for "abç", while ==
    // compares the whole text with trailing blanks left out.
    const char* trueOnes[] = {
        ".NOT. DELETED()", "L .AND. N > 12",    "I = 42 .OR. .F.",  "!(N < 1)", "C = 'ab'",
        "'bç' $ C",        "VAL('7') * 2 = 14", "(I - 2) / 4 = 10", "C <> 'x'", "C == 'abç'"};
    for (const char* text : trueOnes)
        EXPECT_TRUE(KeyExpression(*table, text).IsTrue(r)) << text;
    const char* bad[] = {"NOSUCH", "STR(C)", "UPPER(N)", "N +",      "LEFT(C)",
                         "FOO(1)", "'open",  "N = 'x'",  "C .AND. L"};
    for (const char* text : bad)
        EXPECT_THROW(KeyExpression(*table, text), QVError) << text;
}

TEST(WorkTable, AppendsIndexesAndSeeksWhileGrowing) {
    auto table = DbfTable::CreateWork("stringidindex", {{"ID", 'N', 10, 0}, {"VALUE", 'M', 10, 0}});
    table->DefineTag({"ByValue", "PADR(VALUE,48)", ""});
    table->DefineTag({"ByID", "ID", ""});
    DbfCursor cursor(table);
    DbfField id(cursor, 0);
    cursor.SelectTag("ByValue");
    const char* values[] = {"Paris", "Lyon", "Paris", "Berlin", "Lyon"};
    for (const char* value : values) {
        // Each value is sought before it is added, so the tag must already hold the rows just
        // appended: the second Paris and Lyon are found and skipped, leaving Paris, Lyon, Berlin
        // as records 1 to 3.
        if (cursor.SeekExact(value) == DbfCursor::Found)
            continue;
        uint32_t r = table->AppendBlank();
        table->SetNumber(r, 0, r * 10);
        table->SetText(r, 1, value);
    }
    ASSERT_EQ(table->RecordCount(), 3u);
    EXPECT_EQ(Walk(cursor), (std::vector<uint32_t>{3, 2, 1}));
    ASSERT_EQ(cursor.SeekExact("Lyon"), DbfCursor::Found);
    EXPECT_EQ(id.Long(), 20);

    table->SetText(1, 1, "Aachen"); // an edit of an indexed record reorders the tag
    EXPECT_EQ(Walk(cursor), (std::vector<uint32_t>{1, 3, 2}));
    cursor.SelectTag("ByID");
    ASSERT_EQ(cursor.Seek(30.0), DbfCursor::Found);
    EXPECT_EQ(cursor.RecNo(), 3u);
    EXPECT_THROW(DbfTable::CreateWork("bad", {{"X", 'Q', 1, 0}}), QVError);
    EXPECT_THROW(cursor.SelectTag("NoSuchTag"), QVError);
}

// Marking rows while walking a work table in key order must not re-sort it at every step; only
// edits of a field that the key or filter reads change the order.
TEST(WorkTable, EditsOfFieldsOutsideTheKeyKeepTheOrder) {
    auto table = DbfTable::CreateWork(
        "placeindex", {{"ENTRY", 'N', 10, 0}, {"PLACE", 'M', 10, 0}, {"MARK", 'N', 2, 0}});
    table->DefineTag({"ByPlace", "UPPER(LEFT(PLACE,240))", ""});
    table->DefineTag({"ByEntry", "ENTRY", ".NOT. DELETED()"});
    for (const char* place : {"Oslo", "Bergen", "oslo"})
        table->SetText(table->AppendBlank(), 1, place);
    DbfCursor cursor(table);
    cursor.SelectTag("ByPlace");
    TableIndex& byPlace = table->Tag("ByPlace");
    const uint64_t generation = byPlace.Generation();
    int entry = 0;
    for (bool ok = cursor.Top(); ok; ok = cursor.Skip()) {
        // ENTRY and MARK are not read by UPPER(LEFT(PLACE,240)), so writing them in mid-walk must
        // leave the generation as it was.
        table->SetNumber(cursor.RecNo(), 0, ++entry);
        table->SetNumber(cursor.RecNo(), 2, 1);
    }
    EXPECT_EQ(byPlace.Generation(), generation);
    EXPECT_EQ(Walk(cursor), (std::vector<uint32_t>{2, 1, 3}));

    cursor.SelectTag("ByEntry"); // reads ENTRY
    EXPECT_EQ(Walk(cursor), (std::vector<uint32_t>{2, 1, 3}));
    table->SetNumber(2, 0, 9);
    EXPECT_EQ(Walk(cursor), (std::vector<uint32_t>{1, 3, 2}));
    // AALBORG now sorts before BERGEN, so the edit must reach ByPlace although another tag was
    // selected when it was made.
    table->SetText(1, 1, "Aalborg");
    cursor.SelectTag("ByPlace");
    EXPECT_EQ(Walk(cursor), (std::vector<uint32_t>{1, 2, 3}));
}

} // namespace

namespace {

// Person numbers are sought by their place in a table of first positions when the keys are
// whole numbers close together: every seek must land where a binary search lands, for keys
// present, missing, below and above the range, fractional, with ties and with gaps, and after
// the table grows.
TEST(TableIndex, SeeksDenseWholeNumbersAsABinarySearchDoes) {
    auto table = DbfTable::CreateWork("dense", {{"PER", 'N', 10, 2}});
    table->DefineTag({"ByPer", "PER", ""});
    DbfCursor cursor(table);
    DbfField per(cursor, 0);
    std::vector<double> keys;
    // 3 to 300 with every fifth number missing and every seventh twice.
    for (int n = 3; n <= 300; ++n) {
        // 300 is itself a multiple of five, so the highest key is 299 and the seek for 300 below
        // must give AtEnd.
        if (n % 5 == 0)
            continue;
        for (int copy = 0; copy < (n % 7 == 0 ? 2 : 1); ++copy) {
            const uint32_t row = table->AppendBlank();
            table->SetNumber(row, 0, n);
            keys.push_back(n);
        }
    }
    cursor.SelectTag("ByPer");
    // Works out the answer with std::lower_bound over a sorted copy of the same keys: the first
    // key not below the one sought, Found when equal, After when greater. 150, for example, is
    // missing, so the cursor must rest on 151.
    auto expect = [&](double key) {
        std::vector<double> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        const auto at = std::lower_bound(sorted.begin(), sorted.end(), key);
        const DbfCursor::SeekResult result = cursor.Seek(key);
        if (at == sorted.end()) {
            EXPECT_EQ(result, DbfCursor::AtEnd) << key;
            return;
        }
        EXPECT_EQ(result, *at == key ? DbfCursor::Found : DbfCursor::After) << key;
        EXPECT_EQ(per.Number(), *at) << key;
    };
    for (double key : {-4.0, 0.0, 2.0, 3.0, 4.0, 5.0, 7.0, 14.0, 149.5, 150.0, 300.0, 301.0, 1e12})
        expect(key);
    // Rows added later (a fractional key among them) are sought as well.
    for (double added : {2.0, 155.25, 400.0}) {
        // Two of them lie outside the former range and one between whole numbers; 155 is absent,
        // so a seek for it must now stop on 155.25.
        table->SetNumber(table->AppendBlank(), 0, added);
        keys.push_back(added);
    }
    for (double key : {1.0, 2.0, 155.0, 155.25, 156.0, 399.0, 400.0, 401.0})
        expect(key);
}

} // namespace
