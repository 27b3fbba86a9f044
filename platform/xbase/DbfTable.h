#pragma once

#include "platform/xbase/CodePage.h"
#include "platform/xbase/DbfFieldInfo.h"
#include "platform/xbase/TagDefinition.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class LoadedFile;
class MemoFile;
class TableIndex;

// The records of one xBase table (dBase III, FoxPro 2 or Visual FoxPro) with its memo file,
// read-only from disk, or an in-memory work table. Every cursor on the table (clones
// included) shares one DbfTable and its indexes. Record numbers count from 1.
class DbfTable {
public:
    // The field list of a work table: name, type (C N F L D M I), width, decimals.
    struct FieldSpec {
        std::string Name;
        char Type = 'C';
        uint32_t Length = 0;
        uint32_t Decimals = 0;
    };

    // Reads the header and field list of path (".dbf") and opens its memo file (".fpt" or
    // ".dbt", found without regard to case) when the table has memo fields. Throws an
    // XBaseError naming the file for anything it cannot read fully.
    static std::shared_ptr<DbfTable> Open(const std::string& path);
    // Reads from bytes the caller keeps alive (tests, fuzzing). memo may be empty.
    static std::shared_ptr<DbfTable> FromBytes(std::span<const uint8_t> dbf,
                                               std::span<const uint8_t> memo, std::string name);
    // An empty in-memory table with these fields.
    static std::shared_ptr<DbfTable> CreateWork(std::string name,
                                                const std::vector<FieldSpec>& fields);
    ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    const std::string& Name() const { return m_name; }
    uint8_t Version() const { return m_version; }
    bool IsVisualFoxPro() const { return m_visualFoxPro; }
    const CodePage& Codepage() const { return m_codePage; }
    // The header's language-driver byte, which names the code page.
    uint8_t LanguageDriver() const { return m_languageDriver; }
    uint32_t RecordCount() const { return m_recordCount; }
    // What was odd but readable about the files (each naming its file), for the caller to
    // pass on as warnings; empty for a sound table.
    const std::vector<std::string>& Warnings() const { return m_warnings; }
    const std::vector<DbfFieldInfo>& Fields() const { return m_fields; }
    // The index of the field with that name, without regard to case; -1 when none.
    int FieldIndex(std::string_view name) const;
    // The same, throwing XBaseError (FieldName) naming the table and the field.
    int RequireField(std::string_view name) const;

    // Record access; recno must be 1..RecordCount().
    bool Deleted(uint32_t recno) const;
    std::string_view Raw(uint32_t recno, int field) const;
    // Text in UTF-8: character fields at full width, other fields in their xBase text form
    // (numbers as stored, dates as YYYYMMDD, logicals as T/F), memos whole.
    std::string Text(uint32_t recno, int field) const;
    double Number(uint32_t recno, int field) const;
    int64_t Long(uint32_t recno, int field) const;
    bool Logical(uint32_t recno, int field) const;
    // The memo's bytes in the table's code page; "" when it has none.
    std::string_view MemoBytes(uint32_t recno, int field) const;
    uint32_t MemoBlock(uint32_t recno, int field) const;

    // Work tables only.
    uint32_t AppendBlank();
    void SetText(uint32_t recno, int field, std::string_view utf8);
    void SetNumber(uint32_t recno, int field, double value);

    // Tags: defined by name (replacing one of the same name, case ignored), built when first
    // used and kept up to date as a work table changes.
    void DefineTag(TagDefinition tag);
    bool HasTag(std::string_view name) const;
    std::vector<std::string> TagNames() const;
    // The tag, built or refreshed; throws XBaseError (TagName, Expression).
    TableIndex& Tag(std::string_view name);
    // Changes whenever a tag is defined, so that a holder of a tag knows it may be stale.
    uint64_t TagsRedefined() const { return m_tagsRedefined; }

    // Bookkeeping for indexes of work tables.
    uint64_t OldRecordEdits() const { return m_oldRecordEdits; }
    // The edits of sealed records that changed one field (-1: the deleted flag), so that an
    // index whose key and filter do not read it need not be rebuilt.
    uint64_t OldRecordEdits(int field) const {
        auto slot = static_cast<std::size_t>(field + 1);
        return slot < m_fieldEdits.size() ? m_fieldEdits[slot] : 0;
    }
    void Seal() { m_sealedCount = m_recordCount; }

private:
    DbfTable() = default;
    void ParseHeader(std::span<const uint8_t> bytes);
    void CheckRecordLayout(std::span<const uint8_t> bytes) const;
    void OpenMemo(const std::string& dbfPath);
    const uint8_t* Record(uint32_t recno) const;
    uint8_t* MutableRecord(uint32_t recno);
    // The record of a work table, recno already checked.
    uint8_t* WorkRecord(uint32_t recno) const;
    void NoteEdit(uint32_t recno, int field);
    void RequireWork() const;
    std::string Decoded(std::string_view bytes) const;
    std::string FileText(std::string text) const;
    [[noreturn]] void Fail(int32_t code, const std::string& what) const;

    std::string m_name;
    uint8_t m_version = 0;
    bool m_visualFoxPro = false;
    uint8_t m_languageDriver = 0;
    CodePage m_codePage;
    uint32_t m_recordCount = 0;
    uint32_t m_headerLength = 0;
    uint32_t m_recordLength = 0;
    std::vector<DbfFieldInfo> m_fields;
    std::vector<std::string> m_warnings;
    std::unique_ptr<LoadedFile> m_file;
    std::span<const uint8_t> m_bytes; // the table file (read-only tables)
    std::vector<bool> m_deletedMarks; // by record (read-only tables)
    // A work table's records, in blocks of a fixed number of records: a block once filled is
    // never moved, so appending does not copy the table into fresh memory again and again
    // (on large tables each copy is a page fault for every page).
    std::vector<std::unique_ptr<uint8_t[]>> m_workBlocks;
    uint32_t m_blockShift = 0; // a block holds 1 << m_blockShift records
    std::unique_ptr<MemoFile> m_memo;
    bool m_work = false;
    uint32_t m_sealedCount = 0;
    uint64_t m_oldRecordEdits = 0;
    std::vector<uint64_t> m_fieldEdits; // by field + 1; slot 0 is the deleted flag
    std::map<std::string, std::unique_ptr<TableIndex>, std::less<>> m_tags; // upper-case names
    uint64_t m_tagsRedefined = 0; // counts DefineTag calls: an index a cursor holds may be gone
    std::map<std::string, TagDefinition, std::less<>> m_tagDefinitions;
};
