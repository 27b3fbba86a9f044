#pragma once

#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <set>
#include <string>

// A program folder for start-up tests: copies of the source tree's data files and links to
// its folders, leaving out the ones named, so that a test can remove a required folder or
// bring its own quorvel.ini without copying every folder. The files are copies because a test
// that writes one of them must never write into the checkout through a link.
inline std::filesystem::path ProgramFolderCopy(const ScratchFolder& scratch,
                                               const std::set<std::string>& leaveOut = {}) {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(QV_SOURCE_DIR) / "data";
    const fs::path folder = scratch.Path() / "program";
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(data))
        if (leaveOut.count(entry.path().filename().string()))
            continue;
        else if (entry.is_directory())
            fs::create_directory_symlink(entry.path(), folder / entry.path().filename());
        else
            fs::copy_file(entry.path(), folder / entry.path().filename());
    return folder;
}
