#pragma once

#include "sitedef/CQVDFile.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVSiteDocuments.h"

#include <filesystem>
#include <string>

// The program's property definitions with the sample site file loaded over them (read from
// the source folder, never written).
struct SampleSiteDocument {
    SampleSiteDocument() : Site(Docs) {
        CQVNoChoiceLists lists;
        Docs.Properties_Load(std::filesystem::path(QV_SOURCE_DIR) / "data" / "pd.xml", lists);
        Docs.Values_Create();
        Site.Load(std::filesystem::path(QV_SOURCE_DIR) / "examples" / "sample.sdf");
    }
    // The first user item with that title (the file's ids are renumbered when it loads).
    XmlNode ItemTitled(const std::string& title) const {
        return Site.UserItemsElement().SelectSingleNode(".//item[title='" + title + "']");
    }
    CQVSiteDocuments Docs;
    CQVDFile Site;
};
