#include "tmg/CTMGTempTable.h"

#include "tmg/CTMGDB.h"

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
