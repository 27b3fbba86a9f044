/*
 * Passes the loader's codes straight into a shared CTranslateAscii and builds each sort object
 * with that same shared table. The table pointer must not be null.
 */
#include "templating/CQVCollationTable.h"

#include "foundation/collation/CTranslateAscii.h"
#include "templating/CQVSort.h"

CQVCollationTable::CQVCollationTable(std::shared_ptr<CTranslateAscii> table)
    : m_table(std::move(table)) {}

void CQVCollationTable::Clear() {
    m_table->Clear();
}

void CQVCollationTable::AddCodes(int32_t first, int32_t last) {
    m_table->AddCodes(first, last);
}

std::shared_ptr<IScriptObject> CQVCollationTable::NewSortObject() {
    return std::make_shared<CQVSort>(m_table);
}
