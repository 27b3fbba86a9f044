// Page and folder names come from settings and data: whatever the name, the output writer
// either refuses it or names a file (not a folder) inside its output folder, and the path
// resolver never crashes on what a project file holds.
#include "foundation/CGroupFile.h"
#include "platform/base/QVError.h"
#include "platform/files/PathResolver.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path& Site() {
    static const fs::path site = [] {
        std::string pattern = (fs::temp_directory_path() / "qvfuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        fs::create_directories(fs::path(pattern) / "site" / "sub");
        fs::create_directory_symlink(pattern, fs::path(pattern) / "site" / "up");
        return fs::path(pattern) / "site";
    }();
    return site;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string name(reinterpret_cast<const char*>(data), size);
    if (name.find('\0') != std::string::npos)
        return 0;
    CGroupFile writer(Site());
    try {
        fs::path target = writer.ConfinedPath(name);
        // The file's own name may be a link: the writer replaces it, never writes through it,
        // so only the folders it lies in are resolved.
        fs::path real =
            fs::weakly_canonical(fs::absolute(target).parent_path()) / target.filename();
        fs::path root = fs::weakly_canonical(Site());
        auto [rootEnd, unused] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
        if (rootEnd != root.end() || real == root)
            std::abort(); // a name that leaves the folder was accepted
        const fs::path file = target.filename();
        if (file.empty() || file == "." || file == "..")
            std::abort(); // a name that names no file was accepted
    } catch (const QVError&) {
    }
    PathResolver resolver({{'c', Site()}});
    (void)resolver.Resolve(name, Site());
    return 0;
}
