/*
 * Swaps a memo of the form "!path" for the text of the named file, comparing canonical paths on
 * both sides so that links and ".." cannot make an outside file pass for an inside one.
 */
#include "tmg/CTMGMemoFiles.h"

#include "foundation/TextToolkit.h"
#include "platform/base/Windows1252.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

CTMGMemoFiles::CTMGMemoFiles(std::vector<fs::path> allowedFolders, RefusalHandler refused,
                             PathResolver resolver)
    : m_refused(std::move(refused)), m_resolver(std::move(resolver)) {
    for (const fs::path& folder : allowedFolders) {
        std::error_code error;
        fs::path canonical = fs::canonical(folder, error);
        // A folder that cannot be canonicalized drops out, so the next one that can becomes the
        // base of relative paths.
        if (!error)
            m_allowed.push_back(canonical);
    }
}

bool CTMGMemoFiles::IsAllowed(const fs::path& file) const {
    std::error_code error;
    const fs::path canonical = fs::canonical(file, error);
    if (error)
        return false;
    for (const fs::path& folder : m_allowed) {
        auto [folderEnd, fileAt] =
            std::mismatch(folder.begin(), folder.end(), canonical.begin(), canonical.end());
        if (folderEnd == folder.end())
            return true;
    }
    return false;
}

std::string CTMGMemoFiles::ResolveMemoFile(const std::string& memo) const {
    if (memo.empty() || memo.front() != '!')
        return memo;
    const std::string path = memo.substr(1);
    const fs::path base = m_allowed.empty() ? fs::path() : m_allowed.front();
    std::optional<fs::path> file = m_resolver.Resolve(path, base);
    std::error_code error;
    if (!file || !fs::is_regular_file(*file, error))
        return memo;
    if (!IsAllowed(*file)) {
        if (m_refused)
            m_refused("Memo file refused, it is outside the project and input folders: " + path);
        return memo;
    }
    return Windows1252::ToUtf8(WholeFile::ReadOrEmpty(*file));
}
