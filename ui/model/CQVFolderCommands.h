#pragma once

#include <functional>
#include <string>

// The Utilities menu's folder commands. A symbolic link inside a folder is removed or skipped as a
// link: nothing outside the folder is ever deleted or counted through one.
class CQVFolderCommands {
public:
    // confirm: asked before anything is deleted ("" when the user is not asked); false ends
    // the routine. status: the status line ("Deleting files in " + folder).
    struct EmptyHooks {
        std::function<bool(const std::string& text)> Confirm;
        std::function<void(const std::string& text)> Status;
    };

    // Deletes every file and sub-folder below folder, deepest first, and keeps the folder.
    // Raises "Error <n> attempting to <action>" with the source "EmptyFolder"; what was
    // deleted before the error stays deleted.
    static void EmptyFolder(const std::string& folder, const EmptyHooks& hooks);
    // Total bytes of the files in folder and in all its sub-folders.
    static double GetFolderSize(const std::string& folder);
    // "The contents of '<folder>' = 1,024KB.": KB up to 1048576 bytes, MB (one decimal) above.
    static std::string FolderSizeText(const std::string& folder, double size, char thousands = ',',
                                      char decimal = '.');
    // The folder as the file manager gets it: without its trailing separator.
    static std::string ExplorePath(const std::string& folder);
};
