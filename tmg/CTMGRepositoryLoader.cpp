#include "tmg/CTMGRepositoryLoader.h"

#include "foundation/CStrings.h"
#include "tmg/CTMGDB.h"

CTMGRepositoryLoader::~CTMGRepositoryLoader() {
    if (!m_db)
        return;
    m_db->CloseTable(m_linkAlias);
    m_db->CloseTable(m_repoAlias);
}

void CTMGRepositoryLoader::OpenTable(CTMGDB& db) {
    m_db = &db;
    m_linkAlias = db.NewTempAlias() + ".";
    db.OpenTable("W", m_linkAlias);
    m_links = &db.GetTableHandle(m_linkAlias);
    db.SelectTagByHandle(*m_links, "BYMNUMBER");
    m_mNumber = db.GetField(m_linkAlias + "MNumber");
    m_rNumber = db.GetField(m_linkAlias + "RNumber");
    m_reference = db.GetField(m_linkAlias + "Reference");
    m_primary = db.GetField(m_linkAlias + "Primary");

    m_repoAlias = db.NewTempAlias() + ".";
    db.OpenTable("R", m_repoAlias);
    m_repos = &db.GetTableHandle(m_repoAlias);
    db.SelectTagByHandle(*m_repos, "BYRECNO");
    m_name = db.GetField(m_repoAlias + "Name");
    m_address = db.GetField(m_repoAlias + "Address");
    m_rPerNo = db.GetField(m_repoAlias + "RPerNo");
    m_rNote = db.GetField(m_repoAlias + "RNote");
}

// Loads the current link and its repository; false when the repository does not exist.
bool CTMGRepositoryLoader::LoadLink() {
    Reference = CStrings::Trim(m_reference.Text());
    Primary = m_primary.True();
    const double repository = static_cast<double>(m_rNumber.Long());
    for (auto r = m_repos->Seek(repository); r == DbfCursor::Found;
         r = m_repos->SeekNext(repository)) {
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
        const bool usable = !m_links->Deleted() && LoadLink();
        onKey = m_links->SeekNext(key) == DbfCursor::Found;
        if (usable && Primary) {
            found = true;
            return;
        }
    }
}
