/*
 * Empties, measures and describes folders. EmptyFolder and the inner routine call each other, one
 * level of sub-folders at a time, and each level adds its own action to an error on the way up.
 * File-system failures are collected as error codes and raised as QVError with the program's own
 * numbers. Deleting and measuring both examine an entry itself, not what a link points to, which
 * keeps them inside the folder.
 */
#include "ui/model/CQVFolderCommands.h"

#include "platform/base/QVError.h"

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The error numbers the program reports for file-system failures.
int32_t ErrorNumber(const std::error_code& error) {
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
        error == std::errc::read_only_file_system)
        return 70; // Permission denied
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
        return 76; // Path not found
    return 75;     // Path/File access error
}

[[noreturn]] void Raise(const std::error_code& error, const std::string& source) {
    throw QVError(ErrorNumber(error), error.message(), source);
}

std::string WithoutSeparator(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// A path below the folder that is a folder itself, not a link to one.
bool IsRealFolder(const fs::directory_entry& entry) {
    std::error_code error;
    return entry.symlink_status(error).type() == fs::file_type::directory;
}

void EmptyFolderInner(const std::string& folder, const CQVFolderCommands::EmptyHooks& hooks,
                      std::string& action) {
    // The trailing "/" has to go before the check below: with it, the system would resolve a link
    // to its target folder, and the link would pass as a real folder.
    const fs::path root(WithoutSeparator(folder));
    std::error_code error;
    if (fs::symlink_status(root, error).type() != fs::file_type::directory)
        Raise(std::make_error_code(std::errc::no_such_file_or_directory), "EmptyFolder");
    // The listing is finished before anything is deleted, so the iterator never walks a folder
    // that is changing, and a failed listing raises before this level loses a file.
    std::vector<fs::path> folders, files;
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        (IsRealFolder(*it) ? folders : files).push_back(it->path());
    if (error)
        Raise(error, "EmptyFolder");
    for (const fs::path& sub : folders) {
        action = "delete contents of subfolder " + sub.string();
        // Passes no Confirm hook, so the user is asked once for the whole tree and not again for
        // each sub-folder.
        CQVFolderCommands::EmptyFolder(sub.string(), {nullptr, hooks.Status});
        action = "delete subfolder " + sub.string();
        // A sub-folder that has vanished makes remove return false without an error, which is
        // raised as "Path not found". For the files below, the same case is accepted.
        if (!fs::remove(sub, error) || error)
            Raise(error ? error : std::make_error_code(std::errc::no_such_file_or_directory),
                  "EmptyFolder");
    }
    if (hooks.Status)
        hooks.Status("Deleting files in " + root.string());
    for (const fs::path& file : files) {
        // A link goes as a link; its target is left alone.
        action = "delete file " + file.string();
        fs::remove(file, error);
        if (error)
            Raise(error, "EmptyFolder");
    }
}

// Works from the right so that positions further left stay valid: 1234567 gets its first separator
// at 4, then one at 1, giving "1,234,567". Expects a number that is not negative.
std::string Grouped(long long whole, char thousands) {
    std::string digits = std::to_string(whole);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), 1, thousands);
    return digits;
}

} // namespace

void CQVFolderCommands::EmptyFolder(const std::string& folder, const EmptyHooks& hooks) {
    // A refusal returns normally, so the caller gets no sign that nothing was deleted.
    if (hooks.Confirm &&
        !hooks.Confirm("Are you sure you want to delete all the files in \r\n" + folder + "?"))
        return;
    std::string action;
    try {
        EmptyFolderInner(folder, hooks, action);
    } catch (const QVError& error) {
        // Keeps the number and wraps the text, so an error two levels down reads as the outer
        // action followed by the inner message.
        throw QVError(error.Number(),
                      "Error " + std::to_string(error.Number()) + " attempting to " + action +
                          "\r\n\r\n" + error.Description(),
                      "EmptyFolder");
    }
}

double CQVFolderCommands::GetFolderSize(const std::string& folder) {
    const fs::path root(WithoutSeparator(folder));
    std::error_code error;
    if (fs::symlink_status(root, error).type() != fs::file_type::directory)
        Raise(std::make_error_code(std::errc::no_such_file_or_directory), "GetFolderSize");
    double size = 0;
    // The iterator does not enter linked folders by default. A sub-folder that cannot be opened
    // ends the walk and raises below, so no partial total is returned.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code entryError;
        if (it->symlink_status(entryError).type() == fs::file_type::regular)
            size += static_cast<double>(it->file_size(entryError));
    }
    if (error)
        Raise(error, "GetFolderSize");
    return size;
}

std::string CQVFolderCommands::FolderSizeText(const std::string& folder, double size,
                                              char thousands, char decimal) {
    std::string number;
    if (size > 1048576) {
        // Rounds to tenths before splitting, so that the carry reaches the whole part: 1.96 MB
        // becomes 20 tenths and shows as "2.0MB".
        const long long tenths = std::llround(size / 1048576 * 10);
        number = Grouped(tenths / 10, thousands) + decimal + std::to_string(tenths % 10) + "MB";
    } else {
        // Rounds to the nearest KB, halves upwards: 511 bytes show as "0KB" and 512 as "1KB".
        number = Grouped(std::llround(size / 1024), thousands) + "KB";
    }
    return "The contents of '" + folder + "' = " + number + ".";
}

std::string CQVFolderCommands::ExplorePath(const std::string& folder) {
    return WithoutSeparator(folder);
}
