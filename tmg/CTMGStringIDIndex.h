#pragma once

#include "platform/xbase/DbfField.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CTMGDB;
class DbfCursor;
class DbfTable;

// A work table of (ID, user number, text) rows for sorting texts: orders "ByID", "ByUser" and
// "ByValue" (the text, kept in Windows-1252, cut or padded with blanks to 48 characters);
// equal keys come in the order they were appended. It lives in memory and ends with the
// object.
class CTMGStringIDIndex {
public:
    CTMGStringIDIndex();
    ~CTMGStringIDIndex();
    CTMGStringIDIndex(const CTMGStringIDIndex&) = delete;
    CTMGStringIDIndex& operator=(const CTMGStringIDIndex&) = delete;

    // The row last read.
    int32_t ID = 0;
    int32_t User = 0;
    std::string Value;

    bool Create(CTMGDB& db, std::string_view name = "stringidindex");
    // Builds the three orders; selects none.
    bool CreateIndex();
    void Append(int32_t id, int32_t user, std::string_view value);
    int32_t Count() const { return m_count; }

    void SelectOrder(std::string_view tagName);
    void MoveFirst(bool& found);
    // Loads the current row and moves on; false at the end.
    bool MoveNext();

private:
    void RequireTable(const char* procedure) const;

    CTMGDB* m_db = nullptr;
    std::string m_name;
    std::shared_ptr<DbfTable> m_table;
    std::unique_ptr<DbfCursor> m_cursor;
    DbfField m_id, m_user, m_value;
    int32_t m_count = 0;
};
