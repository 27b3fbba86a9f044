/*
 * Gives the templating tests a site document loaded with the program's own property definitions,
 * and a helper that writes text files byte for byte.
 */
#include "TemplatingTestSupport.h"

#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/IChoiceLists.h"

#include <fstream>
#include <stdexcept>
#include <stdlib.h>

namespace fs = std::filesystem;

namespace TemplatingTest {

fs::path DataFolder() {
    return fs::path(QV_SOURCE_DIR) / "data";
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

namespace {
struct SiteHolder {
    // Members are built in declaration order, so Docs must come before Sdf, which takes a
    // reference to it.
    CQVSiteDocuments Docs;
    CQVDFile Sdf{Docs};
};
} // namespace

std::shared_ptr<CQVDFile> NewSite() {
    auto holder = std::make_shared<SiteHolder>();
    CQVNoChoiceLists lists;
    holder->Docs.Properties_Load(DataFolder() / "pd.xml", lists);
    holder->Docs.Values_Create();
    // The returned pointer aims at Sdf but shares ownership of the whole holder, so Docs lives as
    // long as any copy of it.
    return std::shared_ptr<CQVDFile>(holder, &holder->Sdf);
}

} // namespace TemplatingTest
