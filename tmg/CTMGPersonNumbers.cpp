/*
 * Translates a number by seeking it in the project's person table, opened under an alias of its
 * own, and reading the other number from the first live record of the data set. OpenTable has to
 * run first; both lookups then share one cursor and the order it was last set to.
 */
#include "tmg/CTMGPersonNumbers.h"

#include "platform/base/QVError.h"
#include "platform/xbase/DbfCursor.h"
#include "tmg/CTMGDB.h"

CTMGPersonNumbers::~CTMGPersonNumbers() {
    if (m_db)
        m_db->CloseTable(m_alias);
}

void CTMGPersonNumbers::OpenTable(CTMGDB& db) {
    if (m_db)
        m_db->CloseTable(m_alias);
    m_db = &db;
    m_dsid = db.DSID;
    m_alias = db.NewTempAlias();
    db.OpenTable("$", m_alias);
    m_table = &db.GetTableHandle(m_alias);
    // A new cursor has no order chosen by Convert yet, so the remembered tag must not outlive the
    // old one.
    m_tag.clear();
    m_perNo = db.GetField(m_alias + ".Per_No");
    if (db.VersionMajor >= 5) {
        m_refId = db.GetField(m_alias + ".Ref_ID");
        m_dsidField = db.GetField(m_alias + ".DSID");
    } else {
        m_refId = m_dsidField = DbfField();
    }
}

int32_t CTMGPersonNumbers::Convert(const std::string& tag, int32_t key, const DbfField& result,
                                   const char* procedure) {
    if (!m_table)
        throw QVError(-1, "The person table is not open",
                      std::string("CTMGPersonNumbers.") + procedure);
    if (m_tag != tag) {
        m_db->SelectTagByHandle(*m_table, tag);
        m_tag = tag;
    }
    const double seekKey = key;
    // Deleted records and other data sets can hold the same key, so the seek goes on past them.
    for (auto r = m_table->Seek(seekKey); r == DbfCursor::Found; r = m_table->SeekNext(seekKey))
        if (!m_table->Deleted() && m_dsidField.Long() == m_dsid)
            return static_cast<int32_t>(result.Long());
    return 0;
}

int32_t CTMGPersonNumbers::RefIDFromPerNo(int32_t perNo) {
    // With no table open this falls through to Convert, which raises the error.
    if (m_table && !m_refId.IsValid())
        return perNo;
    return Convert(m_db ? m_db->PersonTablePerNoIndex : std::string(), perNo, m_refId,
                   "RefIDFromPerNo");
}

int32_t CTMGPersonNumbers::PerNoFromRefID(int32_t refId) {
    if (m_table && !m_refId.IsValid())
        return refId;
    return Convert("REF_ID", refId, m_perNo, "PerNoFromRefID");
}
