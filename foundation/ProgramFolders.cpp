/*
 * Locates the program's folders and looks up files in them and in the user's overlay. The program
 * side is derived from the link to the running executable, the user side from the XDG data folder.
 * UserSide walks a sub-folder with FindEntry, while FindProgramFile leaves the walk to
 * PathResolver. Lookups answer a missing folder or file with an empty result; ExecutableFolder and
 * List throw QVError instead.
 */
#include "foundation/ProgramFolders.h"

#include "platform/base/QVError.h"
#include "platform/files/FileNameCase.h"
#include "platform/files/PathResolver.h"
#include "platform/files/XdgFolders.h"

#include <cstdlib>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

namespace ProgramFolders {

fs::path DefaultUserDataFolder() {
    return XdgFolders::DataHome() / "quorvel";
}

fs::path ExecutableFolder(const fs::path& selfLink) {
    std::error_code ec;
    const fs::path self = fs::read_symlink(selfLink, ec);
    // A relative target would make the result depend on the current folder, so it is refused like
    // an unreadable link.
    if (ec || !self.is_absolute())
        throw QVError(-1,
                      "The folder this program runs from cannot be found (" + selfLink.string() +
                          ": " + (ec ? ec.message() : "not an absolute path") +
                          "). Start it on a system with /proc mounted.",
                      "ExecutableFolder");
    return self.parent_path();
}

fs::path ExecutableFolderOrStop(std::string_view program) {
    try {
        return ExecutableFolder();
    } catch (const QVError& error) {
        std::cerr << program << ": " << error.Description() << std::endl;
        std::exit(1);
    }
}

fs::path DataFolderFor(const fs::path& executableFolder) {
    // "/opt/q/bin" gives "/opt/q/share/quorvel". The argument must not end in "/", because
    // parent_path() would then only strip the slash and stay in bin.
    return executableFolder.parent_path() / "share" / "quorvel";
}

std::string WithSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') {
        return folder;
    }
    return folder + "/";
}

std::string ExistingFolder(const std::string& folder) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) {
        return {};
    }
    return WithSlash(folder);
}

std::string UserSide(const std::string& userDataFolder, const std::string& subFolder) {
    if (ExistingFolder(userDataFolder).empty()) {
        return {};
    }
    std::string folder = WithSlash(userDataFolder);
    // Each part is looked up on its own, so every level may differ in case, and folder takes the
    // spelling found on disk: "Icons/Small" can become "icons/small/". The "<=" lets a trailing
    // "/" end in one last empty part, which is skipped like those from doubled slashes.
    for (std::size_t start = 0; start <= subFolder.size();) {
        std::size_t end = subFolder.find('/', start);
        std::string part = subFolder.substr(start, end == std::string::npos ? end : end - start);
        if (!part.empty()) {
            auto found = FindEntry(folder, part);
            if (!found) {
                return {};
            }
            folder = WithSlash(found->string());
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    // FindEntry also matches plain files, so the end of the walk must still prove to be a folder.
    return ExistingFolder(folder);
}

std::optional<fs::path> FindEntry(const std::string& folder, const std::string& name) {
    std::error_code ec;
    fs::path exact = fs::path(folder) / name;
    // Trying the exact name first settles the case where "a.txt" and "A.txt" both exist; without
    // an exact match, the first equal name in directory order wins.
    if (fs::exists(exact, ec)) {
        return exact;
    }
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (FileNameCase::Equal(it->path().filename().string(), name)) {
            return it->path();
        }
    }
    return std::nullopt;
}

std::vector<Entry> List(const std::string& folder, const std::string& source) {
    std::vector<Entry> entries;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        // 76 stands for a folder that does not exist, 75 for any other reason it cannot be opened.
        int32_t number = ec == std::errc::no_such_file_or_directory ? 76 : 75;
        throw QVError(number, ec.message() + " reading folder " + folder, source);
    }
    for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        Entry entry;
        entry.Path = it->path();
        entry.Name = entry.Path.filename().string();
        // A separate error code keeps one entry that cannot be examined from ending the loop,
        // which tests ec; its flags are then false. is_directory follows links, so a link to a
        // folder has both IsLink and IsFolder set.
        std::error_code statError;
        entry.IsLink = it->is_symlink(statError);
        entry.IsFolder = it->is_directory(statError);
        entry.IsHidden = !entry.Name.empty() && entry.Name[0] == '.';
        entries.push_back(std::move(entry));
    }
    return entries;
}

namespace {
bool Match(std::string_view name, std::string_view pattern) {
    if (pattern.empty()) {
        return name.empty();
    }
    if (pattern[0] == '*') {
        // Lets "*" swallow 0, 1, 2 and more characters, up to the whole rest, until the remaining
        // pattern fits: for "a.jpg" and "*.jpg", skip 0 fails and skip 1 leaves ".jpg", which
        // matches.
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (Match(name.substr(skip), pattern.substr(1))) {
                return true;
            }
        }
        return false;
    }
    if (name.empty()) {
        return false;
    }
    if (pattern[0] == '?' || pattern[0] == name[0]) {
        return Match(name.substr(1), pattern.substr(1));
    }
    return false;
}
} // namespace

bool MatchesPattern(const std::string& name, const std::string& pattern) {
    // Match compares characters exactly, so both sides must be folded alike beforehand.
    return Match(FileNameCase::Fold(name), FileNameCase::Fold(pattern));
}

std::optional<fs::path> FindProgramFile(const fs::path& programFolder,
                                        const std::string& userDataFolder, std::string_view path) {
    PathResolver resolver;
    // The program folder is consulted only when there is no user folder or it has no such file.
    if (!userDataFolder.empty())
        if (auto found = resolver.Resolve(path, userDataFolder))
            return found;
    return resolver.Resolve(path, programFolder);
}

} // namespace ProgramFolders
