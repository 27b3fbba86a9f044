/*
 * Walks the rows of one project table, the names by surname or the people by an index, and gives a
 * person number for each row. The constructor opens the table under a temporary alias, which the
 * destructor closes, and binds the fields. Next has to return true before PerNo or Counts is read,
 * because both read the row the cursor stands on.
 */
#include "pages/CQVPersonWalk.h"

#include "narrative/CQVPeopleFilter.h"
#include "tmg/CTMGDB.h"

CQVPersonWalk::CQVPersonWalk(CTMGDB& db, const std::string& chosen) : m_db(&db) {
    const std::string sequence = CQVPeopleFilter::PageSequence(chosen);
    m_known = sequence == chosen;
    m_alias = db.NewTempAlias();
    m_byName = sequence == "By Surname";
    std::string tag;
    if (m_byName) {
        db.OpenTable("N", m_alias);
        tag = "BySurname";
    } else {
        db.OpenTable("$", m_alias);
        if (sequence == "By TMG ID")
            tag = db.VersionMajor < 5 ? db.PersonTablePerNoIndex : "Ref_ID";
        else if (sequence == "By Reference Field")
            tag = "PerByRef";
        else if (sequence == "By Birth Date")
            tag = "ByBirth";
        else if (sequence == "By Death Date")
            tag = "ByDeath";
    }
    m_table = &db.GetTableHandle(m_alias);
    // An empty tag means no branch above matched the sequence; the rows then come in the order the
    // table was opened in.
    if (!tag.empty())
        db.SelectTagByHandle(*m_table, tag);
    m_perNo = db.GetField(m_alias + (m_byName ? ".NPer" : ".Per_No"));
    if (m_byName)
        m_primary = db.GetField(m_alias + ".Primary");
    m_dsid = db.GetFieldIfExists(m_alias + ".DSID");
    m_dataSet = db.DSID;
}

CQVPersonWalk::~CQVPersonWalk() {
    try {
        m_db->CloseTable(m_alias);
    } catch (...) {
        // The project may already be closed by an error that ended the build.
    }
}

bool CQVPersonWalk::Next() {
    bool more = m_started ? m_table->Skip(1) : m_table->Top();
    m_started = true;
    // Rows of other data sets of the project are passed over like deleted ones.
    while (more && (m_table->Deleted() || (m_dsid.IsValid() && m_dsid.Long() != m_dataSet)))
        more = m_table->Skip(1);
    return more && !m_table->Eof();
}

int32_t CQVPersonWalk::PerNo() const {
    return static_cast<int32_t>(m_perNo.Long());
}

bool CQVPersonWalk::Counts() const {
    return !m_byName || m_primary.True();
}
