#pragma once

#include "platform/xbase/DbfField.h"

#include <cstdint>
#include <string>

class CTMGDB;
class DbfCursor;

// Finds the primary repository of a TMG source: the archive, library or person holding it,
// through the repository links ("W") and the repositories ("R").
class CTMGRepositoryLoader {
public:
    CTMGRepositoryLoader() = default;
    ~CTMGRepositoryLoader();
    CTMGRepositoryLoader(const CTMGRepositoryLoader&) = delete;
    CTMGRepositoryLoader& operator=(const CTMGRepositoryLoader&) = delete;

    // The link and repository last looked at; meaningful after found is true.
    std::string Reference; // the source's call number at the repository
    bool Primary = false;
    std::string Name;
    int32_t Address = 0; // place number, 0 when none
    std::string RNote;
    int32_t RPerNo = 0; // a person who is the repository, 0 when none

    // Opens "W" and "R"; a missing table or field is the database's error.
    void OpenTable(CTMGDB& db);
    // found is true when a link of the source marked primary leads to an existing repository;
    // links to missing or deleted repositories are passed over.
    void FindPrimaryRepository(int32_t sourceNo, bool& found);

private:
    bool LoadLink();

    CTMGDB* m_db = nullptr;
    std::string m_linkAlias, m_repoAlias;
    DbfCursor* m_links = nullptr;
    DbfCursor* m_repos = nullptr;
    DbfField m_mNumber, m_rNumber, m_reference, m_primary;
    DbfField m_name, m_address, m_rPerNo, m_rNote;
};
