#pragma once

#include "platform/xbase/DbfField.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CTMGDB;
class DbfCursor;
class DbfTable;

// The work table of place references: one row per person, entry and name form, read back
// entry by entry (numerically) and within an entry by sort key (cut to 96 UTF-16 units), equal
// keys in the order they were appended. It lives in memory and ends with the object.
class CTMGPlaceReference {
public:
    static constexpr std::size_t SortKeyUnits = 96;

    CTMGPlaceReference();
    ~CTMGPlaceReference();
    CTMGPlaceReference(const CTMGPlaceReference&) = delete;
    CTMGPlaceReference& operator=(const CTMGPlaceReference&) = delete;

    // The row last read.
    int32_t IndexID = 0;
    int32_t PerNo = 0;
    int32_t RefID = 0;
    int32_t RecNo = 0;
    std::string SortKey1;

    // The table's name ("placeref" unless set before Create); it names no file.
    const std::string& FilePrefix() const { return m_filePrefix; }
    void SetFilePrefix(std::string_view prefix) { m_filePrefix = prefix; }

    bool Create(CTMGDB& db);
    // Orders the table by entry and sort key and makes that the order.
    bool CreateIndex();
    void Append(int32_t indexId, int32_t perNo, int32_t refId, int32_t recNo,
                std::string_view sortKey);
    // The same with a key already in 16-bit units (a collation key).
    void Append(int32_t indexId, int32_t perNo, int32_t refId, int32_t recNo,
                std::u16string_view sortKey);
    // Rows appended while a recorder is set go to it instead of the table (a process that
    // works for the build's main process): entry, person, reference, name record and the key
    // as stored.
    using Recorder = std::function<void(int32_t indexId, int32_t perNo, int32_t refId,
                                        int32_t recNo, std::string_view storedKey)>;
    void SetRecorder(Recorder recorder) { m_recorder = std::move(recorder); }
    // Appends a recorded row.
    void AppendEncoded(int32_t indexId, int32_t perNo, int32_t refId, int32_t recNo,
                       std::string_view storedKey) {
        AppendRow(indexId, perNo, refId, recNo, std::string(storedKey));
    }
    int32_t Count() const { return m_count; }

    void MoveFirst(bool& found);
    // Loads the current row (SortKey1 left empty when skipSortKey), then moves on.
    void MoveNext(bool skipSortKey, bool& found);

private:
    void RequireTable(const char* procedure) const;
    void AppendRow(int32_t indexId, int32_t perNo, int32_t refId, int32_t recNo,
                   const std::string& keyField);

    CTMGDB* m_db = nullptr;
    std::string m_filePrefix = "placeref";
    std::shared_ptr<DbfTable> m_table;
    std::unique_ptr<DbfCursor> m_cursor;
    DbfField m_indexId, m_perNo, m_refId, m_recNo, m_sortKey;
    Recorder m_recorder;
    int32_t m_count = 0;
};
