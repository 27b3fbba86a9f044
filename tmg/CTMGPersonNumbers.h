#pragma once

#include "platform/xbase/DbfField.h"

#include <cstdint>
#include <string>

class CTMGDB;
class DbfCursor;

// Converts between person numbers and the reference IDs of the open data set, one at a time,
// through the project's person table. Before TMG 5 both numbers are the same.
class CTMGPersonNumbers {
public:
    CTMGPersonNumbers() = default;
    ~CTMGPersonNumbers();
    CTMGPersonNumbers(const CTMGPersonNumbers&) = delete;
    CTMGPersonNumbers& operator=(const CTMGPersonNumbers&) = delete;

    void OpenTable(CTMGDB& db);
    // 0 when the person is not in the current data set.
    int32_t RefIDFromPerNo(int32_t perNo);
    // 0 when no person of the current data set has that reference ID.
    int32_t PerNoFromRefID(int32_t refId);

private:
    int32_t Convert(const std::string& tag, int32_t key, const DbfField& result,
                    const char* procedure);

    CTMGDB* m_db = nullptr;
    std::string m_alias;
    DbfCursor* m_table = nullptr;
    std::string m_tag; // the order selected last
    int32_t m_dsid = 0;
    DbfField m_perNo, m_refId, m_dsidField;
};
