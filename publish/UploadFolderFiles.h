#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The files and sub-folders of a local site folder in one fixed order (by name), so that the
// task count, the transfers and the status file see the same folder the same way. Links are
// never followed: a link in the output folder may lead anywhere (to a private file, or back to
// the folder itself), so it is left out and named by Links. Files that a writer is still
// writing (".part") are left out too.
namespace UploadFolderFiles {

enum class Kind { File, Folder, Link };

inline bool IsUnfinished(const std::filesystem::path& file) {
    return file.extension() == ".part";
}

inline std::vector<std::filesystem::path> Entries(const std::filesystem::path& folder, Kind kind) {
    std::vector<std::filesystem::path> entries;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code typeError;
        const std::filesystem::file_status status = entry.symlink_status(typeError);
        if (typeError)
            continue;
        bool wanted = false;
        switch (kind) {
        case Kind::File:
            wanted = std::filesystem::is_regular_file(status) && !IsUnfinished(entry.path());
            break;
        case Kind::Folder:
            wanted = std::filesystem::is_directory(status);
            break;
        case Kind::Link:
            wanted = std::filesystem::is_symlink(status);
            break;
        }
        if (wanted)
            entries.push_back(entry.path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

inline std::vector<std::filesystem::path> Files(const std::filesystem::path& folder) {
    return Entries(folder, Kind::File);
}

inline std::vector<std::filesystem::path> SubFolders(const std::filesystem::path& folder) {
    return Entries(folder, Kind::Folder);
}

inline std::vector<std::filesystem::path> Links(const std::filesystem::path& folder) {
    return Entries(folder, Kind::Link);
}

} // namespace UploadFolderFiles
