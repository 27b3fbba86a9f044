#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class DbfTable;
class TableIndex;

// A cursor on a table: the current record and the current order (a tag, or record order).
// Several cursors on one table (clones) move independently and share its indexes.
// Positions follow xBase: past the last record the cursor is at end of file (RecNo is
// RecordCount + 1 and fields read blank); before the first it stays on the first with Bof set.
class DbfCursor {
public:
    enum SeekResult { Found = 0, After = 2, AtEnd = 3 };

    explicit DbfCursor(std::shared_ptr<DbfTable> table);

    DbfTable& Table() const { return *m_table; }

    // Makes a tag the order ("" for record order); the current record stays current.
    // Throws XBaseError (TagName) naming the table and the tag.
    void SelectTag(std::string_view name);
    const std::string& TagName() const { return m_tagName; }

    bool Top();
    bool Bottom();
    // Moves n records in the current order; false when that passes either end.
    bool Skip(int64_t n = 1);
    // Makes recno current; false (and end of file) when there is no such record.
    bool Go(uint32_t recno);

    // Seeks in the current tag. A character key is UTF-8; a key shorter than the tag's keys
    // finds the first key that begins with it. SeekExact pads the key with blanks to the
    // full width. SeekNext moves to the next record with the same key when the current one
    // has it, and seeks otherwise.
    SeekResult Seek(std::string_view key);
    SeekResult SeekExact(std::string_view key);
    SeekResult Seek(double key);
    SeekResult SeekNext(std::string_view key);
    SeekResult SeekNext(double key);

    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    uint32_t RecNo() const;
    uint32_t RecordCount() const;
    bool Deleted() const;
    // The current record, or 0 at end of file.
    uint32_t Current() const { return m_eof ? 0 : m_recno; }

private:
    TableIndex& Index();
    void SyncPosition();
    void SetPosition(std::size_t pos);
    SeekResult Land(std::size_t pos, bool matches);
    std::string EncodeKey(std::string_view key, bool pad);
    void SetEof();

    std::shared_ptr<DbfTable> m_table;
    TableIndex* m_index = nullptr;
    std::string m_tagName;
    uint64_t m_tagsRedefined = 0; // the table's count when m_index was looked up
    uint32_t m_recno = 0;
    bool m_eof = true;
    bool m_bof = false;
    std::size_t m_pos = 0;
    uint64_t m_generation = 0;
    bool m_positionKnown = false;
};
