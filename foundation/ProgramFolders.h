#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The program's data folders and the user's overlay of them. Folders are kept as text ending
// in "/", so a file's path is the folder followed by its name. Names are matched without
// regard to case, as files named on Windows may differ in case from the files here.
namespace ProgramFolders {

// The user data folder: $XDG_DATA_HOME/quorvel (by default ~/.local/share/quorvel).
std::filesystem::path DefaultUserDataFolder();

// The folder of the running executable, read from selfLink (the kernel's link to it). The
// programs lie together in one folder, bin/ of the build folder or of the installed prefix, so
// each finds the others and the program data from where it runs, wherever the build or the
// installation was moved. Throws QVError with the reason when the link cannot be read (no
// /proc): the current folder is no stand-in, or programs and program data would be taken from
// wherever the user happens to be.
std::filesystem::path ExecutableFolder(const std::filesystem::path& selfLink = "/proc/self/exe");
// For a program's start: ExecutableFolder(), or the program stops with the reason on stderr
// (exit status 1).
std::filesystem::path ExecutableFolderOrStop(std::string_view program);
// The program data of the programs in executableFolder: share/quorvel beside their bin/.
std::filesystem::path DataFolderFor(const std::filesystem::path& executableFolder);
// The program that shows quorvel's window, beside quorvel. quorvel itself loads no window
// library: it hands its arguments to this program whenever a window is wanted.
inline constexpr const char* WindowProgramName = "quorvel-window";

// The folder with a trailing "/" ("" stays "").
std::string WithSlash(const std::string& folder);
// The user side of a program sub-folder: the user data folder's sub-folder of the same name
// when both exist, else "".
std::string UserSide(const std::string& userDataFolder, const std::string& subFolder);
// The folder when it is not empty and names an existing folder, else "".
std::string ExistingFolder(const std::string& folder);

// The entry of folder named name: an exact match, else one equal without regard to case.
std::optional<std::filesystem::path> FindEntry(const std::string& folder, const std::string& name);

struct Entry {
    std::string Name;
    std::filesystem::path Path;
    bool IsFolder = false;
    bool IsHidden = false; // a dot file
    bool IsLink = false;
};
// The entries of a folder in the file system's order. A folder that cannot be read raises its
// error with the source given and the description "<reason> reading folder <folder>".
std::vector<Entry> List(const std::string& folder, const std::string& source);

// True when a file name matches a pattern with "*" and "?", without regard to case.
bool MatchesPattern(const std::string& name, const std::string& pattern);

// A file (or folder) of the program folder by its relative path, the user data folder's copy
// winning; none when neither holds it. Path components match without regard to case.
std::optional<std::filesystem::path> FindProgramFile(const std::filesystem::path& programFolder,
                                                     const std::string& userDataFolder,
                                                     std::string_view path);

} // namespace ProgramFolders
