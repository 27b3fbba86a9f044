#pragma once

#include "sitedef/CQVDFile.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/IChoiceLists.h"
#include "tests/support/ScratchFolder.h"
#include "tmg/CTMGDB.h"
#include "tools/tmgfixture/TMGFixture.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

// The privacy test project (tests/fixtures/privacy.tmgdesc) written into a scratch folder and
// opened on data set 1, with a site document holding the program's property defaults.
class PrivacyProject {
    ScratchFolder m_scratch; // first: outlives the open project

public:
    PrivacyProject() {
        const auto project = TMGFixture::ReadDescription(std::string(QV_SOURCE_DIR) +
                                                         "/tests/fixtures/privacy.tmgdesc");
        const std::filesystem::path pjc(
            TMGFixture::WriteProject(project, m_scratch.Path().string()));
        Db.SetDataFolder(pjc.parent_path().string());
        Db.SetFilePrefix(pjc.stem().string());
        Db.IndexSurnames = true;
        Db.OpenDataset();
        Db.DSID = 1;
        CQVNoChoiceLists lists;
        m_docs.Properties_Load(std::filesystem::path(QV_SOURCE_DIR) / "data" / "pd.xml", lists);
        m_docs.Values_Create();
    }

    // Sets site values ("People.Exclude Living" = "1", ...).
    void Set(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values)
            Sdf.SetValue(name, value);
    }

    CTMGDB Db;

private:
    CQVSiteDocuments m_docs;

public:
    CQVDFile Sdf{m_docs};
};
