#pragma once

#include "platform/xbase/DbfField.h"

#include <cstdint>
#include <string>

class CTMGDB;
class DbfCursor;

// Reader of the TMG data-set table "D": one row at a time in the public fields.
class CTMGDataSetLoader {
public:
    CTMGDataSetLoader() = default;
    ~CTMGDataSetLoader();
    CTMGDataSetLoader(const CTMGDataSetLoader&) = delete;
    CTMGDataSetLoader& operator=(const CTMGDataSetLoader&) = delete;

    int32_t DSID = 0;
    std::string DSName;
    std::string DSLocation;
    bool DSLocked = false;
    std::string DComment;

    void OpenTable(CTMGDB& db);
    // The first row not marked deleted whose DSID is dsid, walking from the top; it moves the
    // table but leaves MoveNext's end-of-table flag as it was.
    void LoadDataset(int32_t dsid, bool& found);
    void MoveFirst(bool& found);
    // Loads the current row, then moves on to the next row not marked deleted; found is
    // false (the fields kept) once the walk has ended.
    void MoveNext(bool& found);

private:
    void LoadRow();
    void SkipDeleted();

    CTMGDB* m_db = nullptr;
    std::string m_alias;
    DbfCursor* m_table = nullptr;
    bool m_endOfTable = true;
    DbfField m_dsid, m_dsName, m_dsLocation, m_dsLocked, m_dComment;
};
