#pragma once

#include "platform/files/PathResolver.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Memos that name a file: a TMG memo beginning with "!" stands for the content of the file
// whose path follows. The content is published with the site, so only files inside the
// allowed folders (the project folder and the site's input folder) are read; a file elsewhere
// is refused and the refusal reported, since the path comes from data that may not be the
// site owner's.
class CTMGMemoFiles {
public:
    using RefusalHandler = std::function<void(const std::string&)>;

    // Relative paths are taken from the first allowed folder.
    CTMGMemoFiles(std::vector<std::filesystem::path> allowedFolders, RefusalHandler refused,
                  PathResolver resolver = PathResolver());

    // The memo, or the named file's text (read as Windows-1252): a missing or refused file
    // leaves the memo unchanged, a file that cannot be read gives "".
    std::string ResolveMemoFile(const std::string& memo) const;

private:
    bool IsAllowed(const std::filesystem::path& file) const;

    std::vector<std::filesystem::path> m_allowed; // canonical
    RefusalHandler m_refused;
    PathResolver m_resolver;
};
