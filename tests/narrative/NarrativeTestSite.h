#pragma once

#include "sitedef/CQVDFile.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/IChoiceLists.h"

#include <filesystem>
#include <memory>
#include <string>

// A site document over the program's property definitions, every value at its default.
class NarrativeTestSite {
public:
    NarrativeTestSite() {
        CQVNoChoiceLists lists;
        m_documents.Properties_Load(std::filesystem::path(QV_SOURCE_DIR) / "data" / "pd.xml",
                                    lists);
        m_documents.Values_Create();
    }
    CQVDFile& Sdf() { return m_sdf; }

private:
    CQVSiteDocuments m_documents;
    CQVDFile m_sdf{m_documents};
};
