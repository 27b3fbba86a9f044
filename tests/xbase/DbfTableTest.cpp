#include "platform/xbase/DbfTable.h"
#include "platform/xbase/DbfCursor.h"
#include "platform/xbase/DbfField.h"
#include "platform/xbase/DbfWriter.h"
#include "platform/xbase/XBaseError.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) {
    const std::string bytes = ScratchFolder::Read(path);
    return {bytes.begin(), bytes.end()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

const std::vector<DbfWriter::Field> PeopleFields = {{"PER_NO", 'I', 0, 0}, {"NAME", 'C', 20, 0},
                                                    {"WEIGHT", 'N', 6, 2}, {"LIVING", 'L', 0, 0},
                                                    {"BORN", 'D', 0, 0},   {"NOTE", 'M', 0, 0}};

std::string WritePeople(const ScratchFolder& folder, DbfWriter::Format format,
                        const std::string& fileName = "people.dbf") {
    DbfWriter writer(format, PeopleFields);
    writer.AddRow(
        {false, {"1", "Åsa Öberg", "61.50", "T", "19470312", "Born in Malmö.\r\nFarmer."}});
    writer.AddRow({true, {"2", "Deleted Row", "1", "F", "", ""}});
    writer.AddRow({false, {"-3", "Zoë €uro", "", "F", "", ""}});
    std::string path = folder.Path() / fileName;
    writer.Write(path);
    return path;
}

class DbfReadTest : public testing::TestWithParam<DbfWriter::Format> {};

TEST_P(DbfReadTest, ReadsFieldsRecordsMemosAndDeletedFlag) {
    ScratchFolder folder;
    auto table = DbfTable::Open(WritePeople(folder, GetParam()));
    ASSERT_EQ(table->RecordCount(), 3u);
    EXPECT_EQ(table->IsVisualFoxPro(), GetParam() == DbfWriter::Format::VisualFoxPro);
    EXPECT_EQ(table->Fields()[0].Type, GetParam() == DbfWriter::Format::VisualFoxPro ? 'I' : 'N');
    EXPECT_EQ(table->FieldIndex("weight"), 2);
    EXPECT_EQ(table->FieldIndex("missing"), -1);

    DbfCursor cursor(table);
    DbfField perNo(cursor, table->RequireField("Per_No"));
    DbfField name(cursor, table->RequireField("NAME"));
    DbfField weight(cursor, table->RequireField("WEIGHT"));
    DbfField living(cursor, table->RequireField("LIVING"));
    DbfField born(cursor, table->RequireField("BORN"));
    DbfField note(cursor, table->RequireField("NOTE"));

    ASSERT_TRUE(cursor.Top());
    EXPECT_EQ(perNo.Long(), 1);
    EXPECT_EQ(name.TrimmedText(), "Åsa Öberg");
    EXPECT_EQ(name.Text().size(), std::string("Åsa Öberg").size() + 11); // full width
    EXPECT_DOUBLE_EQ(weight.Number(), 61.5);
    EXPECT_TRUE(living.True());
    EXPECT_EQ(born.Text(), "19470312");
    EXPECT_EQ(note.Memo(), "Born in Malmö.\r\nFarmer.");
    EXPECT_FALSE(cursor.Deleted());

    ASSERT_TRUE(cursor.Skip());
    EXPECT_TRUE(cursor.Deleted());
    EXPECT_EQ(note.Memo(), "");
    ASSERT_TRUE(cursor.Skip());
    EXPECT_EQ(perNo.Long(), -3);
    EXPECT_EQ(name.TrimmedText(), "Zoë €uro");
    EXPECT_FALSE(cursor.Skip());
    EXPECT_TRUE(cursor.Eof());
    EXPECT_EQ(cursor.RecNo(), 4u);
    EXPECT_EQ(perNo.Long(), 0);
    EXPECT_EQ(name.TrimmedText(), "");
}

INSTANTIATE_TEST_SUITE_P(BothTableForms, DbfReadTest,
                         testing::Values(DbfWriter::Format::VisualFoxPro,
                                         DbfWriter::Format::FoxPro2));

TEST(DbfTable, OpensATableWithoutRecords) {
    ScratchFolder folder;
    DbfWriter(DbfWriter::Format::VisualFoxPro, PeopleFields).Write(folder.Path() / "empty.dbf");
    auto table = DbfTable::Open(folder.Path() / "empty.dbf");
    EXPECT_EQ(table->RecordCount(), 0u);
    EXPECT_TRUE(table->Warnings().empty());
}

TEST(DbfTable, FindsMemoFileWhateverTheLetterCase) {
    ScratchFolder folder;
    std::string path = WritePeople(folder, DbfWriter::Format::VisualFoxPro, "PEOPLE.DBF");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "PEOPLE.FPT"));
    std::filesystem::rename(folder.Path() / "PEOPLE.FPT", folder.Path() / "people.fpt");
    auto table = DbfTable::Open(path);
    EXPECT_EQ(table->Text(1, table->RequireField("NOTE")), "Born in Malmö.\r\nFarmer.");
}

TEST(DbfTable, DecodesOtherCodePagesThroughIconv) {
    ScratchFolder folder;
    DbfWriter writer(DbfWriter::Format::FoxPro2, {{"NAME", 'C', 10, 0}});
    writer.AddRow({false, {"Ivan"}});
    std::string path = folder.Path() / "cyr.dbf";
    writer.Write(path);
    auto bytes = ReadBytes(path);
    bytes[29] = 0xC9; // Windows-1251
    size_t record = bytes[8] | (bytes[9] << 8);
    bytes[record + 1] = 0xC8; // И
    WriteBytes(path, bytes);
    auto table = DbfTable::Open(path);
    EXPECT_EQ(table->Codepage().Name(), "CP1251");
    EXPECT_EQ(table->Text(1, 0), "Иvan      ");
}

// A project's text used to bring its control characters along into pages and GENDEX.txt
// (a bell, an escape, a C1 control from an undefined Windows-1252 byte); only TAB, LF and CR
// are kept. A work table's text is the program's own and keeps its marks.
TEST(DbfTable, ProjectTextLosesControlCharactersWorkTablesKeepTheirs) {
    ScratchFolder folder;
    DbfWriter writer(DbfWriter::Format::VisualFoxPro, {{"NAME", 'C', 12, 0}, {"NOTE", 'M', 0, 0}});
    writer.AddRow({false,
                   {"Bell\aEsc\x1b"
                    "X",
                    "a\tb\r\nc\x01"
                    "d"}});
    std::string path = folder.Path() / "controls.dbf";
    writer.Write(path);
    auto bytes = ReadBytes(path);
    const std::string marker = "Esc\x1b"
                               "X";
    auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    ASSERT_NE(at, bytes.end());
    at[4] = 0x81; // undefined in Windows-1252: U+0081
    WriteBytes(path, bytes);
    auto table = DbfTable::Open(path);
    EXPECT_EQ(table->Text(1, 0), "BellEsc  ");
    EXPECT_EQ(table->Text(1, 1), "a\tb\r\ncd");

    auto work = DbfTable::CreateWork("work", {{"KEY", 'C', 8, 0}});
    work->SetText(work->AppendBlank(), 0,
                  "a\x01"
                  "b");
    EXPECT_EQ(work->Text(1, 0), "a\x01"
                                "b     ");
}

// A work table keeps its records in blocks: records on either side of a block's end read back
// what was written, and a new record starts blank (binary integers as zero).
TEST(DbfTable, WorkTableRecordsSpanSeveralBlocks) {
    auto work = DbfTable::CreateWork(
        "work", {{"KEY", 'C', 200, 0}, {"ID", 'I', 4, 0}, {"AMOUNT", 'N', 10, 0}});
    const uint32_t rows = 5000; // several blocks of 256 KiB at 215 bytes a record
    for (uint32_t row = 1; row <= rows; ++row) {
        const uint32_t recno = work->AppendBlank();
        ASSERT_EQ(recno, row);
        EXPECT_EQ(work->Long(recno, 1), 0);
        EXPECT_EQ(work->Text(recno, 0), std::string(200, ' '));
        work->SetText(recno, 0, "row " + std::to_string(row));
        work->SetNumber(recno, 1, row);
        work->SetNumber(recno, 2, row * 2);
    }
    for (uint32_t row = 1; row <= rows; ++row) {
        ASSERT_EQ(work->Text(row, 0).substr(0, 10).find("row " + std::to_string(row)), 0u);
        ASSERT_EQ(work->Long(row, 1), row);
        ASSERT_EQ(work->Number(row, 2), row * 2.0);
    }
}

TEST(DbfTable, ReadsDBaseThreeMemos) {
    // A dBase III table: memo pointer as ten digits, text ended by 0x1A in 512-byte blocks.
    std::vector<uint8_t> dbf(32 + 64 + 1, 0);
    dbf[0] = 0x83;
    dbf[4] = 1;
    uint32_t headerLength = 32 + 64 + 1, recordLength = 1 + 5 + 10;
    dbf[8] = headerLength & 0xFF;
    dbf[10] = recordLength;
    auto field = [&](int i, const char* name, char type, uint8_t width) {
        std::memcpy(&dbf[32 + 32 * i], name, std::strlen(name));
        dbf[32 + 32 * i + 11] = static_cast<uint8_t>(type);
        dbf[32 + 32 * i + 16] = width;
    };
    field(0, "CODE", 'C', 5);
    field(1, "NOTE", 'M', 10);
    dbf[32 + 64] = 0x0D;
    std::string record = " ABC           1";
    dbf.insert(dbf.end(), record.begin(), record.end());
    std::vector<uint8_t> dbt(512, 0);
    std::string text = "Old memo text";
    dbt.insert(dbt.end(), text.begin(), text.end());
    dbt.push_back(0x1A);
    dbt.push_back(0x1A);
    auto table = DbfTable::FromBytes(dbf, dbt, "old.dbf");
    EXPECT_EQ(table->Text(1, 1), "Old memo text");
    EXPECT_EQ(table->Text(1, 0), "ABC  ");
}

// Each case damages a good table and expects an error that names the damaged file: when the
// table is opened, or (atRead) when the first record's memo is read, with perhaps a warning
// naming the memo file at the opening.
struct DamageCase {
    const char* name;
    int32_t code;
    const char* words;
    void (*damage)(const ScratchFolder&, const std::string& dbfPath);
    bool atRead = false;
    const char* warning = nullptr;
};

std::vector<uint8_t> Bytes(const std::string& path) {
    return ReadBytes(path);
}

uint32_t HeaderLength(const std::vector<uint8_t>& bytes) {
    return bytes[8] | (uint32_t{bytes[9]} << 8);
}

// Rewrites the record count or the header length of the table's header.
void SetCount(const std::string& path, uint32_t count) {
    auto bytes = Bytes(path);
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<uint8_t>(count >> (8 * i));
    WriteBytes(path, bytes);
}
void MoveHeaderLength(const std::string& path, int by) {
    auto bytes = Bytes(path);
    const uint32_t length = HeaderLength(bytes) + static_cast<uint32_t>(by);
    bytes[8] = static_cast<uint8_t>(length);
    bytes[9] = static_cast<uint8_t>(length >> 8);
    WriteBytes(path, bytes);
}

// The first record's NOTE memo pointer (Visual FoxPro: 4 bytes at record offset 40).
void SetFirstMemoBlock(const std::string& path, uint32_t block) {
    auto bytes = Bytes(path);
    const uint32_t at = HeaderLength(bytes) + 40;
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(block >> (8 * i));
    WriteBytes(path, bytes);
}

const DamageCase DamageCases[] = {
    {"TruncatedRecords", XBaseError::Read, "truncated",
     [](const ScratchFolder&, const std::string& path) {
         auto bytes = Bytes(path);
         bytes.resize(bytes.size() - 20);
         WriteBytes(path, bytes);
     }},
    {"TruncatedHeader", XBaseError::Read, "too short",
     [](const ScratchFolder&, const std::string& path) {
         auto bytes = Bytes(path);
         bytes.resize(20);
         WriteBytes(path, bytes);
     }},
    {"HeaderLengthPastEnd", XBaseError::Read, "past the end",
     [](const ScratchFolder&, const std::string& path) {
         auto bytes = Bytes(path);
         bytes[8] = 0xFF;
         bytes[9] = 0xFF;
         WriteBytes(path, bytes);
     }},
    {"UnknownFieldType", XBaseError::FieldType, "unknown field type 'Q' of field NAME",
     [](const ScratchFolder&, const std::string& path) {
         auto bytes = Bytes(path);
         bytes[32 + 32 + 11] = 'Q';
         WriteBytes(path, bytes);
     }},
    {"MissingMemoFile", XBaseError::Memo, "people.fpt is missing",
     [](const ScratchFolder& folder, const std::string&) {
         std::filesystem::remove(folder.Path() / "people.fpt");
     }},
    {"MissingTable", XBaseError::Open, "cannot open",
     [](const ScratchFolder&, const std::string& path) { std::filesystem::remove(path); }},
    {"NotATable", XBaseError::Data, "not an xBase table",
     [](const ScratchFolder&, const std::string& path) {
         auto bytes = Bytes(path);
         bytes[0] = 'X';
         WriteBytes(path, bytes);
     }},
    // A header that counts fewer records than the file holds would hide the rest.
    {"CountOfNoRecords", XBaseError::Data, "the header counts 0 records but the file holds 3",
     [](const ScratchFolder&, const std::string& path) { SetCount(path, 0); }},
    {"CountOneShort", XBaseError::Data, "the header counts 2 records but the file holds 3",
     [](const ScratchFolder&, const std::string& path) { SetCount(path, 2); }},
    // A header length that is off shifts every record, so every field would be misread.
    {"HeaderLengthOneLong", XBaseError::Data, "header length 489 or the record length 44",
     [](const ScratchFolder&, const std::string& path) { MoveHeaderLength(path, 1); }},
    {"HeaderLengthOneShort", XBaseError::Data, "does not begin with a deletion mark",
     [](const ScratchFolder&, const std::string& path) { MoveHeaderLength(path, -1); }},
    // A memo pointer into the memo file's header reads the header as text.
    {"MemoPointerIntoTheHeader", XBaseError::Memo, "field NOTE of record 1: invalid memo file",
     [](const ScratchFolder&, const std::string& path) { SetFirstMemoBlock(path, 1); }, true},
    // A memo file whose block size reads 1: FoxPro can write such a file, so only a warning,
    // but then the pointers of a file written with 64-byte blocks land in the header.
    {"MemoBlockSizeOfOne", XBaseError::Memo, "lies inside the file's header (block size 1)",
     [](const ScratchFolder& folder, const std::string&) {
         auto memo = Bytes(folder.Path() / "people.fpt");
         memo[6] = 0;
         memo[7] = 1;
         WriteBytes(folder.Path() / "people.fpt", memo);
     },
     true, "has a block size of 1 byte"},
};

class DamagedTableTest : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedTableTest, FailsWithAnErrorNamingTheFile) {
    const DamageCase& c = GetParam();
    ScratchFolder folder;
    std::string path = WritePeople(folder, DbfWriter::Format::VisualFoxPro);
    c.damage(folder, path);
    try {
        auto table = DbfTable::Open(path);
        ASSERT_TRUE(c.atRead) << "opened";
        if (c.warning) {
            ASSERT_EQ(table->Warnings().size(), 1u);
            EXPECT_NE(table->Warnings()[0].find(folder.Path() / "people.fpt"), std::string::npos);
            EXPECT_NE(table->Warnings()[0].find(c.warning), std::string::npos);
        } else {
            EXPECT_TRUE(table->Warnings().empty());
        }
        table->Text(1, table->RequireField("NOTE"));
        FAIL() << "no error";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), c.code);
        EXPECT_NE(e.Description().find(path), std::string::npos) << e.Description();
        if (c.atRead) {
            EXPECT_NE(e.Description().find(folder.Path() / "people.fpt"), std::string::npos);
        }
        EXPECT_NE(e.Description().find(c.words), std::string::npos) << e.Description();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedTableTest, testing::ValuesIn(DamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DbfTable, MemoPointerPastTheEndFailsWhenRead) {
    ScratchFolder folder;
    std::string path = WritePeople(folder, DbfWriter::Format::VisualFoxPro);
    auto memo = Bytes(folder.Path() / "people.fpt");
    memo.resize(memo.size() - 40); // the last memo's block now runs past the end
    WriteBytes(folder.Path() / "people.fpt", memo);
    auto table = DbfTable::Open(path);
    try {
        table->Text(1, table->RequireField("NOTE"));
        FAIL() << "no error";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), XBaseError::Memo);
        EXPECT_NE(e.Description().find("people.fpt"), std::string::npos) << e.Description();
    }
}

// The table is read into memory when it opens: a file that another program shortens (or
// empties) afterwards leaves the table as it was read, where a mapping of the file would end
// the program with SIGBUS.
TEST(DbfTable, KeepsWhatItReadWhenTheFilesShrinkAfterwards) {
    ScratchFolder folder;
    std::string path = WritePeople(folder, DbfWriter::Format::VisualFoxPro);
    auto table = DbfTable::Open(path);
    std::filesystem::resize_file(path, 0);
    std::filesystem::resize_file(folder.Path() / "people.fpt", 0);
    EXPECT_EQ(table->RecordCount(), 3u);
    EXPECT_EQ(table->Text(3, table->RequireField("NAME")), "Zoë €uro            ");
    EXPECT_EQ(table->Text(1, table->RequireField("NOTE")), "Born in Malmö.\r\nFarmer.");
    EXPECT_THROW(DbfTable::Open(path), QVError); // a new opening sees the empty file
}

} // namespace
