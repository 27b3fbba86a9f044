#include "platform/files/FolderContains.h"

#include <algorithm>
#include <iterator>

bool FolderContains(const std::filesystem::path& folder, const std::filesystem::path& path) {
    if (folder.empty())
        return false;
    auto [folderEnd, pathAt] =
        std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    // "/site/" ends in an empty name, which matches whatever follows.
    return folderEnd == folder.end() ||
           (folderEnd->empty() && std::next(folderEnd) == folder.end());
}
