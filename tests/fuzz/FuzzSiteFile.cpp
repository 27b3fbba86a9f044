// Site Definition Files come from users and from old program versions: whatever the file
// holds, loading refuses it with an error or merges it, the upgrade of any version goes
// through without a crash, and what is saved loads again.
#include "foundation/CUnattendedMessageSink.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVDefaultContent.h"
#include "sitedef/CQVSdfHost.h"
#include "sitedef/CQVSdfUpgrade.h"
#include "tests/fuzz/FuzzSiteDocuments.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;
using namespace SiteFuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = Folder() / "site.sdf";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    FreshDocuments fresh;
    CQVDFile sdf(fresh.Docs());
    try {
        sdf.Load(file);
    } catch (const QVError&) {
        return 0;
    }
    std::ostringstream log;
    CUnattendedMessageSink sink(log);
    CQVSdfHost host(sink);
    CQVDefaultContent content(sdf, DataFolder() / "person-entry.xml");
    CQVSdfUpgrade upgrade(sdf, content, host, DataFolder() / "Defaults", "English",
                          "English (U.S.)");
    try {
        upgrade.SDF_File_Convert();
    } catch (const QVError&) {
        // Only an XPath the document model refuses may stop it; the document stays usable.
    }
    sdf.Save(file);
    FreshDocuments again;
    CQVDFile reloaded(again.Docs());
    reloaded.Load(file);
    return 0;
}
