#pragma once

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

// The files and sub-folders of a local site folder in one fixed order (by name), so that the
// task count, the transfers and the status file see the same folder the same way.
namespace UploadFolderFiles {

inline std::vector<std::filesystem::path> Entries(const std::filesystem::path& folder,
                                                  bool folders) {
    std::vector<std::filesystem::path> entries;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code typeError;
        if (folders ? entry.is_directory(typeError) : entry.is_regular_file(typeError))
            entries.push_back(entry.path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

inline std::vector<std::filesystem::path> Files(const std::filesystem::path& folder) {
    return Entries(folder, false);
}

inline std::vector<std::filesystem::path> SubFolders(const std::filesystem::path& folder) {
    return Entries(folder, true);
}

} // namespace UploadFolderFiles
