#pragma once

#include "platform/xbase/DbfField.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

class CTMGDB;

// Binds a loader's field members to the columns of one open table by their names, as a table
// of member and column name. A required column that is missing fails as CTMGDB::GetField does
// (an error naming the field); an optional one is left invalid (IsValid false), for columns that
// older versions of a table do not have.
class TableFields {
public:
    using Binding = std::pair<DbfField*, std::string_view>;

    // alias: the table's alias with its final ".", as CTMGDB::OpenTable was given it.
    TableFields(CTMGDB& db, std::string alias);

    void Required(std::initializer_list<Binding> fields) const;
    void Optional(std::initializer_list<Binding> fields) const;
    DbfField Required(std::string_view name) const;
    DbfField Optional(std::string_view name) const;

private:
    CTMGDB& m_db;
    std::string m_alias;
};
