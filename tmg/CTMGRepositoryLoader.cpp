/*
 * Looks up the repository of a source by following its links from one table into another.
 * OpenTable must run first: it opens both tables under temporary aliases, sets their orders and
 * binds the fields. FindPrimaryRepository then walks the links of one source and lets LoadLink
 * copy each candidate into the public fields.
 */
#include "tmg/CTMGRepositoryLoader.h"

#include "foundation/CStrings.h"
#include "tmg/CTMGDB.h"
#include "tmg/TableFields.h"

CTMGRepositoryLoader::~CTMGRepositoryLoader() {
    // Without OpenTable there is nothing to close.
    if (!m_db)
        return;
    m_db->CloseTable(m_linkAlias);
    m_db->CloseTable(m_repoAlias);
}

void CTMGRepositoryLoader::OpenTable(CTMGDB& db) {
    m_db = &db;
    m_linkAlias = db.NewTempAlias() + ".";
    db.OpenTable("W", m_linkAlias);
    const TableFields linkFields(db, m_linkAlias);
    m_links = &db.GetTableHandle(m_linkAlias);
    db.SelectTagByHandle(*m_links, "BYMNUMBER");
    linkFields.Required({{&m_mNumber, "MNumber"},
                         {&m_rNumber, "RNumber"},
                         {&m_reference, "Reference"},
                         {&m_primary, "Primary"}});

    m_repoAlias = db.NewTempAlias() + ".";
    db.OpenTable("R", m_repoAlias);
    const TableFields repoFields(db, m_repoAlias);
    m_repos = &db.GetTableHandle(m_repoAlias);
    db.SelectTagByHandle(*m_repos, "BYRECNO");
    repoFields.Required(
        {{&m_name, "Name"}, {&m_address, "Address"}, {&m_rPerNo, "RPerNo"}, {&m_rNote, "RNote"}});
}

// Loads the current link and its repository; false when the repository does not exist.
bool CTMGRepositoryLoader::LoadLink() {
    // Set before the repository is looked for, so Reference and Primary change even when the
    // result is false.
    Reference = CStrings::Trim(m_reference.Text());
    Primary = m_primary.True();
    const double repository = static_cast<double>(m_rNumber.Long());
    for (auto r = m_repos->Seek(repository); r == DbfCursor::Found;
         r = m_repos->SeekNext(repository)) {
        // Several records may carry the number; deleted ones are passed over until a live one
        // turns up.
        if (m_repos->Deleted())
            continue;
        Name = CStrings::Trim(m_name.Text());
        Address = static_cast<int32_t>(m_address.Long());
        RNote = CStrings::Trim(m_rNote.Memo());
        RPerNo = static_cast<int32_t>(m_rPerNo.Long());
        return true;
    }
    return false;
}

void CTMGRepositoryLoader::FindPrimaryRepository(int32_t sourceNo, bool& found) {
    found = false;
    const double key = sourceNo;
    bool onKey = m_links->Seek(key) == DbfCursor::Found;
    while (onKey) {
        // LoadLink reads the current link record, so it must run before SeekNext moves on. Primary
        // is tested only together with usable, because a deleted link leaves it as the link before
        // set it.
        const bool usable = !m_links->Deleted() && LoadLink();
        onKey = m_links->SeekNext(key) == DbfCursor::Found;
        if (usable && Primary) {
            found = true;
            return;
        }
    }
}
