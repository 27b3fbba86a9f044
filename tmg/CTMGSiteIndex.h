#pragma once

#include "platform/xbase/DbfField.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CTMGDB;
class CTMGNameLoader;
class DbfCursor;
class DbfTable;

// The work table behind the site's name indexes: one row per index entry (name sub-style,
// person, name record, sort key), read back in sort-key order; equal keys come in the order
// they were appended. The table lives in memory and ends with the object.
class CTMGSiteIndex {
public:
    static constexpr std::size_t SortKeyUnits = 96;

    CTMGSiteIndex();
    ~CTMGSiteIndex();
    CTMGSiteIndex(const CTMGSiteIndex&) = delete;
    CTMGSiteIndex& operator=(const CTMGSiteIndex&) = delete;

    // The row last read.
    int16_t IndexType = 0; // name sub-style; negative for a row without a name
    int32_t PersonID = 0;
    int32_t RecNo = 0; // the name's record in the TMG name table
    std::string SortKey1;
    // For the index builders: only primary names are entered.
    bool PrimaryOnly = true;

    // The table's name ("zquorvel" unless set before Create); it names no file.
    const std::string& FilePrefix() const { return m_filePrefix; }
    void SetFilePrefix(std::string_view prefix) { m_filePrefix = prefix; }

    // Makes a new empty table (replacing one made before); rows are named through nameLoader,
    // which must outlive the table's use.
    bool Create(CTMGDB& db, CTMGNameLoader& nameLoader);
    // The sort key is cut to 96 UTF-16 units.
    void Append(int16_t indexType, int32_t perNo, int32_t recNo, std::string_view sortKey);
    // A key of 16-bit units (a collation key), stored unit for unit and cut to 96 units.
    void Append(int16_t indexType, int32_t perNo, int32_t recNo, std::u16string_view sortKey);
    // Rows appended while a recorder is set go to it instead of the table (a process that
    // writes pages for the build's main process): type, person, record and the key as stored.
    using Recorder = std::function<void(int16_t indexType, int32_t perNo, int32_t recNo,
                                        std::string_view storedKey)>;
    void SetRecorder(Recorder recorder) { m_recorder = std::move(recorder); }
    // Appends a recorded row.
    void AppendEncoded(int16_t indexType, int32_t perNo, int32_t recNo,
                       std::string_view storedKey) {
        AppendRow(indexType, perNo, recNo, std::string(storedKey));
    }
    // Orders the table by sort key, after the last Append; calling it again is harmless.
    bool CreateIndex();

    void MoveFirst(bool& found);
    // Loads the current row, then moves on; found is false (the fields kept) at the end.
    void MoveNext(bool& found);

    // The row's name record in sub-style IndexType; "" for a row without a name or whose
    // record no longer exists.
    std::string GetName();
    // The surname head of the name last formatted by GetName.
    std::string GetSurnamePart() const;

private:
    void RequireTable(const char* procedure) const;
    void LoadRow();
    void AppendRow(int16_t indexType, int32_t perNo, int32_t recNo, const std::string& keyField);

    CTMGDB* m_db = nullptr;
    CTMGNameLoader* m_nameLoader = nullptr;
    std::string m_filePrefix = "zquorvel";
    std::shared_ptr<DbfTable> m_table;
    std::unique_ptr<DbfCursor> m_cursor;
    DbfField m_type, m_nPer, m_recNo, m_sortKey;
    Recorder m_recorder;
};
