/*
 * Ties an open table to the life of an object: the constructor opens it under a new alias and
 * keeps its cursor, field lookups put that alias before the column name, and the destructor closes
 * it.
 */
#include "tmg/CTMGTempTable.h"

#include "tmg/CTMGDB.h"

#include "platform/xbase/DbfCursor.h"

CTMGTempTable::CTMGTempTable(CTMGDB& db, const char* suffix)
    : m_db(db), m_alias(db.NewTempAlias()) {
    db.OpenTable(suffix, m_alias);
    m_cursor = &db.GetTableHandle(m_alias);
}

CTMGTempTable::~CTMGTempTable() {
    m_db.CloseTable(m_alias);
}

DbfField CTMGTempTable::Field(const std::string& name) {
    return m_db.GetField(m_alias + "." + name);
}

DbfField CTMGTempTable::FieldIfExists(const std::string& name) {
    return m_db.GetFieldIfExists(m_alias + "." + name);
}

void CTMGTempTable::ForEachEventByDate(CTMGDB& db,
                                       const std::function<void(int32_t recNo)>& visit) {
    CTMGTempTable table(db, "G");
    DbfCursor& cursor = table.Cursor();
    // Chosen before Top, so that the walk starts at the first row in date order.
    db.SelectTagByHandle(cursor, "ByDate");
    DbfField recNo = table.Field("RECNO");
    // Without this column, every row not deleted is visited.
    DbfField dsid = table.FieldIfExists("DSID");
    for (bool more = cursor.Top(); more && !cursor.Eof(); more = cursor.Skip())
        if (!cursor.Deleted() && !(dsid.IsValid() && dsid.Long() != db.DSID))
            visit(static_cast<int32_t>(recNo.Long()));
}
