/*
 * Walks the data-set table and copies one row at a time into the public fields. OpenTable comes
 * first, then MoveFirst, then MoveNext until it reports found as false. LoadDataset shares the
 * same table position, so calling it during a walk changes where MoveNext continues.
 */
#include "tmg/CTMGDataSetLoader.h"

#include "tmg/CTMGDB.h"
#include "tmg/TableFields.h"

CTMGDataSetLoader::~CTMGDataSetLoader() {
    if (m_db)
        m_db->CloseTable(m_alias);
}

void CTMGDataSetLoader::OpenTable(CTMGDB& db) {
    // A loader can be opened again; the former table is closed first.
    if (m_db)
        m_db->CloseTable(m_alias);
    m_db = &db;
    // MoveNext does nothing until MoveFirst has found a row.
    m_endOfTable = true;
    m_alias = db.NewTempAlias() + ".";
    db.OpenTable("D", m_alias);
    const TableFields fields(db, m_alias);
    m_table = &db.GetTableHandle(m_alias);
    fields.Required({{&m_dsid, "DSID"},
                     {&m_dsName, "DSName"},
                     {&m_dsLocation, "DSLocation"},
                     {&m_dsLocked, "DSLocked"},
                     {&m_dComment, "DComment"}});
}

void CTMGDataSetLoader::LoadRow() {
    DSID = static_cast<int32_t>(m_dsid.Long());
    DSName = m_dsName.TrimmedText();
    while (!DSName.empty() && DSName.front() == ' ')
        DSName.erase(0, 1);
    DSLocation = m_dsLocation.Text();
    DSLocked = m_dsLocked.True();
    DComment = m_dComment.Memo();
}

void CTMGDataSetLoader::SkipDeleted() {
    while (!m_table->Eof() && m_table->Deleted())
        m_table->Skip();
}

void CTMGDataSetLoader::LoadDataset(int32_t dsid, bool& found) {
    found = false;
    if (!m_table)
        return;
    for (bool ok = m_table->Top(); ok; ok = m_table->Skip()) {
        if (!m_table->Deleted() && m_dsid.Long() == dsid) {
            LoadRow();
            found = true;
            return;
        }
    }
}

void CTMGDataSetLoader::MoveFirst(bool& found) {
    found = false;
    if (!m_table)
        return;
    // Only positions the table; the fields are filled by the first MoveNext.
    m_table->Top();
    SkipDeleted();
    found = !m_table->Eof();
    m_endOfTable = !found;
}

void CTMGDataSetLoader::MoveNext(bool& found) {
    found = false;
    if (!m_table || m_endOfTable)
        return;
    SkipDeleted();
    if (m_table->Eof()) {
        m_endOfTable = true;
        return;
    }
    // The row is loaded before the table moves on. The flag then already tells whether another row
    // follows, while found still reports the one just loaded.
    LoadRow();
    m_table->Skip();
    SkipDeleted();
    m_endOfTable = m_table->Eof();
    found = true;
}
