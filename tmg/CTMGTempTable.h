#pragma once

#include "platform/xbase/DbfField.h"

#include <cstdint>
#include <functional>
#include <string>

class CTMGDB;
class DbfCursor;

// A table of the open project under a fresh temporary alias, for one walk of its rows; the
// alias is closed again however the walk ends.
class CTMGTempTable {
public:
    // suffix names the table as CTMGDB::OpenTable does ("$" people, "N" names, "G" events).
    CTMGTempTable(CTMGDB& db, const char* suffix);
    ~CTMGTempTable();
    CTMGTempTable(const CTMGTempTable&) = delete;
    CTMGTempTable& operator=(const CTMGTempTable&) = delete;

    DbfCursor& Cursor() { return *m_cursor; }
    DbfField Field(const std::string& name);
    // An invalid field when the table has no such column.
    DbfField FieldIfExists(const std::string& name);

    // Walks the live event rows of the data set in date order on a copy of the event table,
    // one record number at a time.
    static void ForEachEventByDate(CTMGDB& db, const std::function<void(int32_t recNo)>& visit);

private:
    CTMGDB& m_db;
    std::string m_alias;
    DbfCursor* m_cursor = nullptr;
};
