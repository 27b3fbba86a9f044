// Site Definition Files come from users and from old program versions: whatever the file
// holds, loading refuses it with an error or merges it, the upgrade of any version goes
// through without a crash, and what is saved loads again.
#include "foundation/CUnattendedMessageSink.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVDefaultContent.h"
#include "sitedef/CQVSdfHost.h"
#include "sitedef/CQVSdfUpgrade.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/IChoiceLists.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class Lists : public IChoiceLists {
public:
    std::string IniList(const std::string&) override { return "A||B"; }
    std::string FileList(const std::string&) override { return "Standard"; }
    std::string FolderList(const std::string&) override { return "Standard"; }
};

const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "qvfuzz-sdf-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dataFolder = fs::path(QV_SOURCE_DIR) / "data";
    const fs::path file = Folder() / "site.sdf";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CQVSiteDocuments docs;
    Lists lists;
    docs.Properties_Load(dataFolder / "pd.xml", lists);
    docs.Values_Create();
    CQVDFile sdf(docs);
    try {
        sdf.Load(file);
    } catch (const QVError&) {
        return 0;
    }
    std::ostringstream log;
    CUnattendedMessageSink sink(log);
    CQVSdfHost host(sink);
    CQVDefaultContent content(sdf, dataFolder / "person-entry.xml");
    CQVSdfUpgrade upgrade(sdf, content, host, dataFolder / "Defaults", "English", "English (U.S.)");
    try {
        upgrade.SDF_File_Convert();
    } catch (const QVError&) {
        // Only an XPath the document model refuses may stop it; the document stays usable.
    }
    sdf.Save(file);
    CQVSiteDocuments again;
    again.Properties_Load(dataFolder / "pd.xml", lists);
    again.Values_Create();
    CQVDFile reloaded(again);
    reloaded.Load(file);
    return 0;
}
