/*
 * Holds the records of one xBase table and turns their stored bytes into text, numbers and
 * logicals. A table comes either from a file image, which is read-only and checked as a whole
 * before use, or from CreateWork, whose records live in blocks of memory and can be appended and
 * edited. Both kinds are read through Record, which checks the record number and finds the first
 * byte, and Raw, which cuts out a field; the typed readers decode from there, going on to the memo
 * file for memo fields. Tags are kept as definitions and become indexes when first asked for.
 */
#include "platform/xbase/DbfTable.h"

#include "platform/base/Ascii.h"
#include "platform/base/Utf8.h"
#include "platform/xbase/FixedNumber.h"
#include "platform/xbase/LoadedFile.h"
#include "platform/xbase/MemoFile.h"
#include "platform/xbase/TableIndex.h"
#include "platform/xbase/XBaseError.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// A work table's block holds as many records as fit in 256 KiB, a power of two (at least one).
uint32_t BlockShift(uint32_t recordLength) {
    // A record of 100 bytes gives shift 11: 2048 records take 204800 bytes, while 4096 would take
    // 409600 and pass the limit. A record too long for two to fit gives shift 0, one record a
    // block, and the shift stops at 16 however short the record is.
    constexpr size_t BlockBytes = size_t{256} * 1024;
    uint32_t shift = 0;
    while (shift < 16 && (size_t{recordLength} << (shift + 1)) <= BlockBytes)
        ++shift;
    return shift;
}

// The little-endian readers put the value together byte by byte, so the result does not depend on
// the host's byte order and the pointer needs no alignment, which fields inside a record do not
// have.
uint32_t Little16(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8);
}
uint32_t Little32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
int64_t Little64(const uint8_t* p) {
    uint64_t v = 0;
    // Starts at the highest byte, so that p[0] ends up in the lowest eight bits.
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return static_cast<int64_t>(v);
}

// ParseHeader rejects a file whose first byte is not listed here before it believes any length in
// the header.
bool KnownVersion(uint8_t version) {
    switch (version) {
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x43:
    case 0x63:
    case 0x83:
    case 0x8B:
    case 0x8E:
    case 0xCB:
    case 0xE5:
    case 0xF5:
    case 0xFB:
        return true;
    default:
        return false;
    }
}

// Reads a number stored as text. Blanks and NULs around it are dropped first, because from_chars
// does not skip leading blanks. Text that does not start with a number, such as an empty field or
// one filled with asterisks, gives 0; characters after a valid number are ignored, so "12 kg"
// gives 12.
double ParseNumber(std::string_view raw) {
    while (!raw.empty() && (raw.front() == ' ' || raw.front() == '\0'))
        raw.remove_prefix(1);
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\0'))
        raw.remove_suffix(1);
    // from_chars accepts a minus sign but not a plus sign.
    if (!raw.empty() && raw.front() == '+')
        raw.remove_prefix(1);
    double value = 0;
    auto result = std::from_chars(raw.data(), raw.data() + raw.size(), value);
    if (result.ec != std::errc())
        return 0;
    return value;
}

// Julian day number to "YYYYMMDD" (Visual FoxPro date-times).
std::string JulianToDate(int64_t julian) {
    // Eight blanks keep the width of a date, so text built from the result keeps its layout.
    if (julian <= 0)
        return "        ";
    // Integer arithmetic on a year that begins in March, which puts the leap day last; the month
    // and year lines shift it back to January. For 2451545 the steps give a = 2483589, b = 67, c =
    // 36465, d = 99, e = 306 and m = 10, hence day 1, month 1, year 2000: "20000101".
    int64_t a = julian + 32044;
    int64_t b = (4 * a + 3) / 146097;
    int64_t c = a - 146097 * b / 4;
    int64_t d = (4 * c + 3) / 1461;
    int64_t e = c - 1461 * d / 4;
    int64_t m = (5 * e + 2) / 153;
    int64_t day = e - (153 * m + 2) / 5 + 1;
    int64_t month = m + 3 - 12 * (m / 10);
    int64_t year = 100 * b + d - 4800 + m / 10;
    char text[96];
    std::snprintf(text, sizeof text, "%04lld%02lld%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day));
    return text;
}

// The file beside path with another extension, found without regard to case.
std::string FindSibling(const std::string& path, const std::string& extension) {
    namespace fs = std::filesystem;
    fs::path p(path);
    fs::path wanted = p;
    wanted.replace_extension(extension);
    std::error_code ec;
    // The exact name is tried first, which saves reading the folder and wins over names that
    // differ only in case.
    if (fs::exists(wanted, ec))
        return wanted.string();
    std::string wantedName = Ascii::Upper(wanted.filename().string());
    // A bare file name has no parent path, so the current folder is searched. If the folder cannot
    // be opened, ec takes the error, the loop has nothing to visit and the result is empty.
    fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (Ascii::Upper(entry.path().filename().string()) == wantedName)
            return entry.path().string();
    return {};
}

} // namespace

// Defined here, where LoadedFile, MemoFile and TableIndex are complete types, as deleting them
// through unique_ptr requires.
DbfTable::~DbfTable() = default;

// Every error raised through here names the table, so m_name has to be set before anything that
// can fail.
void DbfTable::Fail(int32_t code, const std::string& what) const {
    XBaseError::Raise(code, "table " + m_name + ": " + what);
}

// The order matters: m_bytes becomes a view of the bytes m_file holds, so the table keeps the file
// for its whole life, and OpenMemo needs the version and the fields that ParseHeader has read.
std::shared_ptr<DbfTable> DbfTable::Open(const std::string& path) {
    std::shared_ptr<DbfTable> table(new DbfTable());
    table->m_name = path;
    table->m_file = std::make_unique<LoadedFile>(path);
    table->ParseHeader(table->m_file->Bytes());
    table->OpenMemo(path);
    return table;
}

// The table keeps a view of dbf and does not copy it, so the caller must keep those bytes alive
// and unchanged as long as the table is used.
std::shared_ptr<DbfTable> DbfTable::FromBytes(std::span<const uint8_t> dbf,
                                              std::span<const uint8_t> memo, std::string name) {
    std::shared_ptr<DbfTable> table(new DbfTable());
    table->m_name = std::move(name);
    table->ParseHeader(dbf);
    bool hasMemo = std::any_of(table->m_fields.begin(), table->m_fields.end(),
                               [](const DbfFieldInfo& f) { return f.Memo; });
    if (hasMemo) {
        MemoFile::Kind kind = table->m_version == 0x83   ? MemoFile::Kind::DBase3
                              : table->m_version == 0x8B ? MemoFile::Kind::DBase4
                                                         : MemoFile::Kind::FoxPro;
        table->m_memo = std::make_unique<MemoFile>(memo, kind, table->m_name + " (memo)");
        table->m_warnings = table->m_memo->Warnings();
    }
    return table;
}

std::shared_ptr<DbfTable> DbfTable::CreateWork(std::string name,
                                               const std::vector<FieldSpec>& fields) {
    std::shared_ptr<DbfTable> table(new DbfTable());
    table->m_name = std::move(name);
    table->m_work = true;
    table->m_version = 0x30;
    table->m_visualFoxPro = true;
    table->m_languageDriver = 0x03;
    uint32_t offset = 1;
    for (const FieldSpec& fieldSpec : fields) {
        DbfFieldInfo info;
        info.Name = Ascii::Upper(fieldSpec.Name);
        info.Type = static_cast<char>(std::toupper(static_cast<unsigned char>(fieldSpec.Type)));
        info.Length = fieldSpec.Length;
        info.Decimals = fieldSpec.Decimals;
        // For M, I, L and D the width follows from the type and replaces whatever the caller gave;
        // only C, N and F use the requested width, from 1 to 254.
        switch (info.Type) {
        case 'M':
            info.Memo = true;
            info.BinaryMemo = true;
            info.Length = 4;
            break;
        case 'I':
            info.Length = 4;
            break;
        case 'L':
            info.Length = 1;
            break;
        case 'D':
            info.Length = 8;
            break;
        case 'C':
        case 'N':
        case 'F':
            if (info.Length == 0 || info.Length > 254)
                table->Fail(XBaseError::Create, "invalid width of field " + info.Name);
            break;
        default:
            table->Fail(XBaseError::FieldType, std::string("unknown field type '") + info.Type +
                                                   "' of field " + info.Name);
        }
        // The field is not in m_fields yet, so a hit here means an earlier field has the same
        // name, upper or lower case alike.
        if (info.Name.empty() || info.Name.size() > 10 || table->FieldIndex(info.Name) >= 0)
            table->Fail(XBaseError::Create, "invalid or repeated field name '" + info.Name + "'");
        info.Offset = offset;
        offset += info.Length;
        table->m_fields.push_back(std::move(info));
    }
    if (table->m_fields.empty())
        table->Fail(XBaseError::Create, "a table needs at least one field");
    table->m_recordLength = offset;
    // One slot more than there are fields: NoteEdit counts field i in slot i + 1, which leaves
    // slot 0 for index -1.
    table->m_fieldEdits.assign(table->m_fields.size() + 1, 0);
    table->m_memo = MemoFile::CreateInMemory(table->m_name);
    return table;
}

// Reads the header and checks it against the real size of the file. Each check guards the reads
// after it: once this returns, every counted record lies inside the bytes and every field inside
// its record, which is why Record and Raw need no check against the file size.
void DbfTable::ParseHeader(std::span<const uint8_t> bytes) {
    m_bytes = bytes;
    const uint64_t size = bytes.size();
    if (size < 32)
        Fail(XBaseError::Read,
             "the file is too short for a table header (" + std::to_string(size) + " bytes)");
    const uint8_t* b = bytes.data();
    m_version = b[0];
    if (!KnownVersion(m_version))
        Fail(XBaseError::Data, "not an xBase table (version byte " + std::to_string(b[0]) + ")");
    m_visualFoxPro = m_version == 0x30 || m_version == 0x31 || m_version == 0x32;
    m_recordCount = Little32(b + 4);
    m_headerLength = Little16(b + 8);
    m_recordLength = Little16(b + 10);
    m_languageDriver = b[29];
    m_codePage = CodePage::FromLanguageDriver(m_languageDriver);
    if (m_headerLength > size)
        Fail(XBaseError::Read, "the header length " + std::to_string(m_headerLength) +
                                   " is past the end of the file (" + std::to_string(size) +
                                   " bytes)");
    // The smallest header is 32 bytes plus the end mark; the smallest record is a deletion mark
    // plus one byte of data.
    if (m_headerLength < 33 || m_recordLength < 2)
        Fail(XBaseError::Data, "invalid header or record length");

    bool terminated = false;
    uint32_t offset = 1;
    // Field descriptors are 32 bytes each and follow the 32-byte header. With two fields the end
    // mark 0x0D stands at offset 96, so the header length is at least 97.
    for (uint32_t pos = 32; pos < m_headerLength; pos += 32) {
        if (b[pos] == 0x0D) {
            terminated = true;
            break;
        }
        // A descriptor cut off by the end of the header is not read; the loop ends without an end
        // mark and the table is rejected below.
        if (pos + 32 > m_headerLength)
            break;
        const uint8_t* d = b + pos;
        DbfFieldInfo info;
        size_t nameLength = 0;
        // The name ends at the first NUL or after 11 bytes, whichever comes first, since a full
        // name has no NUL.
        while (nameLength < 11 && d[nameLength] != 0)
            ++nameLength;
        info.Name.assign(reinterpret_cast<const char*>(d), nameLength);
        while (!info.Name.empty() && info.Name.back() == ' ')
            info.Name.pop_back();
        info.Type = static_cast<char>(std::toupper(d[11]));
        info.Length = d[16];
        info.Decimals = d[17];
        if (info.Type == 'C' && !m_visualFoxPro) {
            // The decimals byte serves as the high byte of the width: 44 and 1 give 44 + 256 =
            // 300.
            info.Length = d[16] + (uint32_t{d[17]} << 8); // long character fields
            info.Decimals = 0;
        }
        // Stays 0 for types whose width is free; memo types have their own check below.
        uint32_t expected = 0;
        switch (info.Type) {
        case 'C':
        case 'N':
        case 'F':
        case '0':
            break;
        case 'L':
            expected = 1;
            break;
        case 'D':
            expected = 8;
            break;
        case 'I':
            expected = 4;
            break;
        case 'T':
        case 'Y':
            expected = 8;
            break;
        case 'B':
            if (m_visualFoxPro)
                expected = 8;
            else
                info.Memo = true;
            break;
        case 'M':
        case 'G':
        case 'P':
            info.Memo = true;
            break;
        default:
            Fail(XBaseError::FieldType, "unknown field type '" +
                                            std::string(1, static_cast<char>(d[11])) +
                                            "' of field " + info.Name);
        }
        if (info.Memo) {
            // The width tells the two pointer forms apart: 4 bytes hold an integer, 10 bytes hold
            // the block number as digits. MemoBlock relies on this flag.
            info.BinaryMemo = info.Length == 4;
            if (info.Length != 4 && info.Length != 10)
                Fail(XBaseError::Data,
                     "memo field " + info.Name + " has width " + std::to_string(info.Length));
        }
        if (expected != 0 && info.Length != expected)
            Fail(XBaseError::Data, "field " + info.Name + " of type " + info.Type + " has width " +
                                       std::to_string(info.Length));
        if (info.Length == 0)
            Fail(XBaseError::Data, "field " + info.Name + " has width 0");
        info.Offset = offset;
        offset += info.Length;
        m_fields.push_back(std::move(info));
    }
    if (!terminated)
        Fail(XBaseError::Data, "the field list has no end mark within the header");
    if (m_fields.empty())
        Fail(XBaseError::Data, "the table has no fields");
    // The offset now equals the deletion mark plus all field widths. A record may be longer than
    // that, which leaves unused bytes at its end, but a shorter one would let fields run into the
    // next record.
    if (offset > m_recordLength)
        Fail(XBaseError::Data, "the fields need " + std::to_string(offset) +
                                   " bytes but a record has " + std::to_string(m_recordLength));
    // Computed in 64 bits, because the record count times the record length can pass 32 bits and a
    // wrapped product would let a truncated file through.
    uint64_t needed = uint64_t{m_headerLength} + uint64_t{m_recordCount} * m_recordLength;
    if (needed > size)
        Fail(XBaseError::Read, "the file is truncated: " + std::to_string(m_recordCount) +
                                   " records of " + std::to_string(m_recordLength) +
                                   " bytes need " + std::to_string(needed) +
                                   " bytes but the file has " + std::to_string(size));
    // Must come after the truncation check, since it reads the first and last records without
    // checking bounds itself.
    CheckRecordLayout(bytes);
    // The deletion marks, one bit a record, read in one pass: a walk in key order asks for
    // them record by record, far apart in the file.
    m_deletedMarks.assign(m_recordCount, false);
    for (uint32_t i = 0; i < m_recordCount; ++i)
        m_deletedMarks[i] = b[m_headerLength + uint64_t{i} * m_recordLength] == '*';
}

void DbfTable::CheckRecordLayout(std::span<const uint8_t> bytes) const {
    const uint64_t size = bytes.size();
    const uint64_t end = uint64_t{m_headerLength} + uint64_t{m_recordCount} * m_recordLength;
    // Whole records after the counted ones, not closed off by the end-of-file mark: a header
    // that undercounts (an interrupted write, a damaged header) would hide them, and a table
    // read without them loses its rows without a word.
    if (size >= end + m_recordLength && bytes[end] != 0x1A) {
        // With a header of 97 bytes, records of 50 and a count of 10, the counted records end at
        // 597. A file of 647 bytes whose byte 597 is not 0x1A holds (647 - 97) / 50 = 11 records
        // and is rejected. Fewer extra bytes than one record are accepted.
        const uint64_t held = (size - m_headerLength) / m_recordLength;
        Fail(XBaseError::Data, "the header counts " + std::to_string(m_recordCount) +
                                   " records but the file holds " + std::to_string(held));
    }
    // Every record begins with its deletion mark. A header length or record length that
    // does not fit the records shifts them, so that the first or the last one begins with
    // some other byte, and every field would be read from the wrong place.
    if (m_recordCount == 0)
        return;
    for (uint32_t recno : {uint32_t{1}, m_recordCount}) {
        const uint8_t mark = bytes[m_headerLength + uint64_t{recno - 1} * m_recordLength];
        if (mark != ' ' && mark != '*')
            Fail(XBaseError::Data, "record " + std::to_string(recno) +
                                       " does not begin with a deletion mark: the header " +
                                       "length " + std::to_string(m_headerLength) +
                                       " or the record length " + std::to_string(m_recordLength) +
                                       " misreads the records");
    }
}

// A table without memo fields needs no memo file and leaves m_memo empty. When there are memo
// fields, a missing file is an error at opening and not at the first read.
void DbfTable::OpenMemo(const std::string& dbfPath) {
    bool hasMemo =
        std::any_of(m_fields.begin(), m_fields.end(), [](const DbfFieldInfo& f) { return f.Memo; });
    if (!hasMemo)
        return;
    bool dBase = m_version == 0x83 || m_version == 0x8B || m_version == 0xCB;
    std::string memoPath = FindSibling(dbfPath, dBase ? ".dbt" : ".fpt");
    // A table not marked as dBase may still have a .dbt beside it. Finding one switches dBase on,
    // so the memo kind below matches the file; finding none leaves it off, so the error names the
    // .fpt file.
    if (memoPath.empty() && !dBase)
        memoPath = FindSibling(dbfPath, ".dbt"), dBase = !memoPath.empty();
    if (memoPath.empty()) {
        std::filesystem::path expected(dbfPath);
        expected.replace_extension(dBase ? ".dbt" : ".fpt");
        Fail(XBaseError::Memo, "the memo file " + expected.string() + " is missing");
    }
    MemoFile::Kind kind = !dBase              ? MemoFile::Kind::FoxPro
                          : m_version == 0x83 ? MemoFile::Kind::DBase3
                                              : MemoFile::Kind::DBase4;
    m_memo = MemoFile::Open(memoPath, kind);
    m_warnings.insert(m_warnings.end(), m_memo->Warnings().begin(), m_memo->Warnings().end());
}

// Compares names without regard to case and returns the first match, or -1. Use RequireField where
// a missing field is an error.
int DbfTable::FieldIndex(std::string_view name) const {
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const std::string& fieldName = m_fields[i].Name;
        if (fieldName.size() == name.size() &&
            std::equal(fieldName.begin(), fieldName.end(), name.begin(), [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) ==
                       std::toupper(static_cast<unsigned char>(b));
            }))
            return static_cast<int>(i);
    }
    return -1;
}

int DbfTable::RequireField(std::string_view name) const {
    int index = FieldIndex(name);
    if (index < 0)
        Fail(XBaseError::FieldName, "no field named " + std::string(name));
    return index;
}

// Record numbers start at 1. In a file with a header of 97 bytes and records of 50, record 3
// starts at 97 + 2 * 50 = 197.
const uint8_t* DbfTable::Record(uint32_t recno) const {
    if (recno == 0 || recno > m_recordCount)
        Fail(XBaseError::Read, "record " + std::to_string(recno) + " does not exist");
    if (m_work)
        return WorkRecord(recno);
    return m_bytes.data() + m_headerLength + size_t{recno - 1} * m_recordLength;
}

bool DbfTable::Deleted(uint32_t recno) const {
    // A work table's mark can change, so it is read from the record itself; m_deletedMarks is
    // filled only by ParseHeader.
    if (m_work)
        return Record(recno)[0] == '*';
    if (recno == 0 || recno > m_recordCount)
        Fail(XBaseError::Read, "record " + std::to_string(recno) + " does not exist");
    return m_deletedMarks[recno - 1];
}

// The view points into the file bytes or a work block and holds the field at full width, padding
// included. In a work table a later edit of the field shows through it.
std::string_view DbfTable::Raw(uint32_t recno, int field) const {
    const DbfFieldInfo& info = m_fields.at(static_cast<size_t>(field));
    return {reinterpret_cast<const char*>(Record(recno) + info.Offset), info.Length};
}

// Returns 0 for "no memo": for a field that is not a memo, a blank pointer, or a number that does
// not fit 32 bits. The upper limit is 2^32, since converting a larger double to uint32_t would be
// undefined.
uint32_t DbfTable::MemoBlock(uint32_t recno, int field) const {
    const DbfFieldInfo& info = m_fields.at(static_cast<size_t>(field));
    std::string_view raw = Raw(recno, field);
    if (!info.Memo)
        return 0;
    if (info.BinaryMemo)
        return Little32(reinterpret_cast<const uint8_t*>(raw.data()));
    double block = ParseNumber(raw);
    return block > 0 && block < 4294967296.0 ? static_cast<uint32_t>(block) : 0;
}

std::string_view DbfTable::MemoBytes(uint32_t recno, int field) const {
    uint32_t block = MemoBlock(recno, field);
    // Block 0 means that the record has no memo, so an empty view is a normal result and not an
    // error.
    if (block == 0 || !m_memo)
        return {};
    try {
        return m_memo->Read(block);
    } catch (const QVError& error) {
        // The memo file names itself; the table, record and field say where the pointer is.
        Fail(error.Number(), "field " + m_fields.at(static_cast<size_t>(field)).Name +
                                 " of record " + std::to_string(recno) + ": " +
                                 error.Description());
    }
}

double DbfTable::Number(uint32_t recno, int field) const {
    const DbfFieldInfo& info = m_fields.at(static_cast<size_t>(field));
    std::string_view raw = Raw(recno, field);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(raw.data());
    switch (info.Type) {
    case 'I':
        // The cast through int32_t restores the sign: bytes FF FF FF FF give -1, not 4294967295.
        return static_cast<int32_t>(Little32(p));
    case 'B':
        if (!info.Memo) {
            double value;
            uint64_t bits = static_cast<uint64_t>(Little64(p));
            // Copies the bits of the stored IEEE double; a cast of the integer would convert its
            // value instead.
            std::memcpy(&value, &bits, sizeof value);
            // Infinities and NaN become 0, so callers can compute and compare without testing for
            // them.
            return std::isfinite(value) ? value : 0;
        }
        return 0;
    case 'Y':
        // Currency is stored as an integer count of ten-thousandths: 123456 stands for 12.3456.
        return static_cast<double>(Little64(p)) / 10000.0;
    case 'L':
        return Logical(recno, field) ? 1 : 0;
    case 'M':
    case 'G':
    case 'P':
        return ParseNumber(MemoBytes(recno, field));
    default:
        // Also serves dates, whose digits read as one number: "20240131" gives 20240131.
        return ParseNumber(raw);
    }
}

// Truncates toward zero, so -2.7 gives -2.
int64_t DbfTable::Long(uint32_t recno, int field) const {
    double value = Number(recno, field);
    // Keeps the value within int64_t, whose limit is about 9.22e18, as the cast is undefined
    // outside it. Written as a negated range so that NaN, for which both comparisons are false,
    // gives 0 too.
    if (!(value > -9.2e18 && value < 9.2e18))
        return 0;
    return static_cast<int64_t>(value);
}

bool DbfTable::Logical(uint32_t recno, int field) const {
    const DbfFieldInfo& info = m_fields.at(static_cast<size_t>(field));
    // L has to be excluded here: Number calls Logical for an L field, and sending it back would
    // recurse without end.
    if (info.Type != 'L' && info.Type != 'C')
        return Number(recno, field) != 0;
    std::string_view raw = Raw(recno, field);
    char c = raw.empty() ? ' ' : raw[0];
    // Anything else, including a blank or "?" for a value not yet entered, counts as false.
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

// Character, date and N or F fields keep their stored width with its blanks; I, Y and B are
// formatted from their binary value and have no fixed width.
std::string DbfTable::Text(uint32_t recno, int field) const {
    const DbfFieldInfo& info = m_fields.at(static_cast<size_t>(field));
    std::string_view raw = Raw(recno, field);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(raw.data());
    switch (info.Type) {
    case 'I':
        return std::to_string(static_cast<int32_t>(Little32(p)));
    case 'Y': {
        char text[48];
        std::snprintf(text, sizeof text, "%.4f", Number(recno, field));
        return text;
    }
    case 'T': {
        // A date-time is two 4-byte integers: the Julian day, then the milliseconds since
        // midnight.
        int64_t julian = static_cast<int32_t>(Little32(p));
        uint32_t ms = Little32(p + 4);
        // An empty date-time reads as 14 blanks, the width of "YYYYMMDDhhmmss".
        if (julian == 0 && ms == 0)
            return std::string(14, ' ');
        // Rounds to the nearest second: 3661499 ms gives 3661 s, "010101", and 3661500 ms gives
        // 3662 s, "010102".
        uint32_t seconds = (ms + 500) / 1000;
        char time[16];
        std::snprintf(time, sizeof time, "%02u%02u%02u", (seconds / 3600) % 24, (seconds / 60) % 60,
                      seconds % 60);
        return JulianToDate(julian) + time;
    }
    case 'B':
        if (!info.Memo) {
            char text[48];
            std::snprintf(text, sizeof text, "%.*f", static_cast<int>(info.Decimals),
                          Number(recno, field));
            return text;
        }
        // Outside Visual FoxPro a B field is a memo pointer, so it is read like the other memos.
        [[fallthrough]];
    case 'M':
    case 'G':
    case 'P':
        return Decoded(MemoBytes(recno, field));
    case '0':
        return std::string(raw.size(), ' ');
    default:
        return Decoded(raw);
    }
}

// Nearly all of a TMG project's text is printable ASCII, the same in every code page and free
// of controls: it is taken as it stands, without a pass to convert it and one to clean it.
std::string DbfTable::Decoded(std::string_view bytes) const {
    const bool plain = std::all_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= 0x20 && byte < 0x80) || byte == '\t' || byte == '\n' || byte == '\r';
    });
    if (plain)
        return std::string(bytes);
    return FileText(m_codePage.ToUtf8(bytes));
}

// Text read from a table file has no control characters but TAB, LF and CR: they have no
// meaning in TMG's text, and the program's own marks in work tables are left alone.
std::string DbfTable::FileText(std::string text) const {
    return m_work ? text : Utf8::WithoutControls(std::move(text));
}

void DbfTable::RequireWork() const {
    if (!m_work)
        Fail(XBaseError::Data, "the table is read-only");
}

uint8_t* DbfTable::MutableRecord(uint32_t recno) {
    RequireWork();
    // WorkRecord does no checking, so this call is what stops record 0 or one past the end from
    // reaching memory outside the blocks.
    Record(recno); // range check
    return WorkRecord(recno);
}

// Splits the zero-based record number into a block and a place in it. With shift 11, record 2050
// has index 2049: block 1, place 1. The caller must have checked recno.
uint8_t* DbfTable::WorkRecord(uint32_t recno) const {
    const uint32_t index = recno - 1;
    const uint32_t inBlock = index & ((uint32_t{1} << m_blockShift) - 1);
    return m_workBlocks[index >> m_blockShift].get() + size_t{inBlock} * m_recordLength;
}

void DbfTable::NoteEdit(uint32_t recno, int field) {
    // Only edits to records up to m_sealedCount are counted; records appended after them can be
    // filled in without touching the counters.
    if (recno <= m_sealedCount) {
        ++m_oldRecordEdits;
        ++m_fieldEdits.at(static_cast<size_t>(field + 1));
    }
}

uint32_t DbfTable::AppendBlank() {
    RequireWork();
    // Set at the first append and fixed from then on: WorkRecord finds every record by this shift,
    // so a change with blocks in use would misplace them.
    if (m_workBlocks.empty())
        m_blockShift = BlockShift(m_recordLength);
    // True when all blocks are full. With shift 11 and 2048 records, 2048 >> 11 is 1, equal to the
    // one block there is, so a second is added. Existing blocks do not move, and pointers into
    // their records stay valid.
    if ((m_recordCount >> m_blockShift) == m_workBlocks.size())
        m_workBlocks.push_back(
            std::make_unique_for_overwrite<uint8_t[]>(size_t{m_recordLength} << m_blockShift));
    // Counted only after the block exists, so a failed allocation leaves the record count as it
    // was.
    const uint32_t recno = ++m_recordCount;
    uint8_t* record = WorkRecord(recno);
    // New blocks are not initialized, so the whole record is filled here. The blank in byte 0 also
    // marks the record as not deleted.
    std::fill_n(record, m_recordLength, uint8_t{' '});
    // Binary fields need zeros: four blanks would read as 0x20202020, that is the number 538976288
    // or a pointer to a memo that does not exist.
    for (const DbfFieldInfo& info : m_fields)
        if (info.Type == 'I' || info.BinaryMemo)
            std::fill_n(record + info.Offset, info.Length, uint8_t{0});
    return recno;
}

void DbfTable::SetText(uint32_t recno, int field, std::string_view utf8) {
    const DbfFieldInfo& info = m_fields.at(static_cast<size_t>(field));
    uint8_t* record = MutableRecord(recno);
    NoteEdit(recno, field);
    if (info.Memo) {
        std::string bytes = m_codePage.FromUtf8(utf8);
        uint32_t block = MemoBlock(recno, field);
        // The first text appends a memo and stores its block number low byte first, the form
        // MemoBlock reads back. Later texts go through the block already stored, and the pointer
        // in the record stays the same.
        if (block == 0) {
            block = m_memo->Append(bytes);
            for (int i = 0; i < 4; ++i)
                record[info.Offset + i] = static_cast<uint8_t>(block >> (8 * i));
        } else {
            m_memo->Replace(block, bytes);
        }
        return;
    }
    if (info.IsNumber()) {
        SetNumber(recno, field, ParseNumber(utf8));
        return;
    }
    std::string bytes = m_codePage.FromUtf8(utf8);
    // Padded or cut after conversion, because the width counts bytes in the code page and not
    // UTF-8 bytes.
    bytes.resize(info.Length, ' ');
    std::memcpy(record + info.Offset, bytes.data(), info.Length);
}

void DbfTable::SetNumber(uint32_t recno, int field, double value) {
    const DbfFieldInfo& info = m_fields.at(static_cast<size_t>(field));
    uint8_t* record = MutableRecord(recno);
    NoteEdit(recno, field);
    if (info.Type == 'I') {
        // Rounds halves away from zero, so 2.5 is stored as 3 and -2.5 as -3. The unsigned copy
        // lets the shifts below split a negative value into its two's complement bytes.
        auto v = static_cast<uint32_t>(static_cast<int32_t>(std::llround(value)));
        for (int i = 0; i < 4; ++i)
            record[info.Offset + i] = static_cast<uint8_t>(v >> (8 * i));
        return;
    }
    if (info.Type == 'L') {
        record[info.Offset] = value != 0 ? 'T' : 'F';
        return;
    }
    std::string out =
        FixedNumber::Format(value, static_cast<int>(info.Length), static_cast<int>(info.Decimals));
    // A result of any other length would spill into the next field or leave old bytes behind, so
    // the field is filled with asterisks, which ParseNumber reads back as 0.
    if (out.size() != info.Length)
        out.assign(info.Length, '*');
    std::memcpy(record + info.Offset, out.data(), info.Length);
}

// Drops the index built from an earlier definition of the same name; the next call of Tag builds a
// new one. References to the old index are dead from here on, and the raised m_tagsRedefined lets
// a holder notice that it must look its tag up again.
void DbfTable::DefineTag(TagDefinition tag) {
    // Taken before the definition is moved from.
    std::string key = Ascii::Upper(tag.Name);
    m_tags.erase(key);
    ++m_tagsRedefined;
    m_tagDefinitions[key] = std::move(tag);
}

// Tells whether the tag is defined, whether or not its index has been built.
bool DbfTable::HasTag(std::string_view name) const {
    return m_tagDefinitions.count(Ascii::Upper(name)) != 0;
}

std::vector<std::string> DbfTable::TagNames() const {
    std::vector<std::string> names;
    for (const auto& [key, definition] : m_tagDefinitions)
        names.push_back(definition.Name);
    return names;
}

// Builds the index at the first request, so a tag that is defined but not used costs no index.
// Since the map holds a pointer to it, the index keeps its address when other tags are added.
TableIndex& DbfTable::Tag(std::string_view name) {
    std::string key = Ascii::Upper(name);
    auto it = m_tags.find(key);
    if (it == m_tags.end()) {
        auto definition = m_tagDefinitions.find(key);
        if (definition == m_tagDefinitions.end())
            Fail(XBaseError::TagName, "no tag named " + std::string(name));
        it = m_tags.emplace(key, std::make_unique<TableIndex>(*this, definition->second)).first;
    }
    // Runs on every call, for an index already built as well as a new one, before the caller gets
    // to use it.
    it->second->Refresh();
    return *it->second;
}
