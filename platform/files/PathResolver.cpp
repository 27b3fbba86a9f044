/*
 * Turns a path written with either separator, and perhaps a drive letter, into an existing file or
 * folder of this machine. Resolve picks the starting folder, Walk goes down from it one component
 * at a time, and FindEntry matches each name, first exactly and then through a cached folder
 * listing. ResolveInside collects what the path may name and keeps the first candidate that
 * LiesInside accepts; its allowed folders should come from AllowedFolders, since the comparison is
 * made on paths with their links resolved.
 */
#include "platform/files/PathResolver.h"

#include "platform/base/Text.h"
#include "platform/files/FileNameCase.h"
#include "platform/files/FolderContains.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Empty components are dropped, so "a//b/" gives "a" and "b", and a leading separator has no
// effect.
std::vector<std::string> SplitComponents(std::string_view path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!current.empty())
                parts.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(std::move(current));
    return parts;
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool HasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

} // namespace

// Letters are stored in upper case, as Resolve looks them up. If both 'C' and 'c' are given, 'C'
// comes first in the map and the folder of 'c' then replaces its folder.
PathResolver::PathResolver(DriveMap drives) {
    for (auto& [letter, folder] : drives)
        m_drives[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] =
            std::move(folder);
}

std::optional<fs::path> PathResolver::Resolve(std::string_view path,
                                              const fs::path& baseFolder) const {
    path = Text::TrimBlanks(path);
    if (path.empty())
        return std::nullopt;
    if (HasDrive(path)) {
        auto drive =
            m_drives.find(static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))));
        if (drive == m_drives.end())
            return std::nullopt;
        // What follows the colon is walked from the drive's folder whether or not it starts with a
        // separator: "C:a.jpg" and "C:/a.jpg" name the same file.
        return Walk(drive->second, path.substr(2));
    }
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]))
        return std::nullopt; // a network share has no counterpart here
    if (IsSeparator(path[0]))
        return Walk("/", path);
    return Walk(baseFolder, path);
}

std::vector<fs::path> PathResolver::AllowedFolders(const std::vector<fs::path>& folders) const {
    std::vector<fs::path> allowed;
    // A folder named twice (a drive mapped to the project's image folder) is one folder.
    auto add = [&allowed](const fs::path& folder) {
        std::error_code ec;
        if (folder.empty())
            return;
        // canonical fails for a folder that does not exist, which keeps it out of the list.
        fs::path real = fs::canonical(folder, ec);
        if (!ec && fs::is_directory(real, ec) &&
            std::find(allowed.begin(), allowed.end(), real) == allowed.end())
            allowed.push_back(std::move(real));
    };
    for (const fs::path& folder : folders)
        add(folder);
    for (const auto& [letter, folder] : m_drives)
        add(folder);
    return allowed;
}

PathResolver::Confined PathResolver::ResolveInside(std::string_view path,
                                                   const fs::path& baseFolder,
                                                   const std::vector<fs::path>& allowed) const {
    path = Text::TrimBlanks(path);
    std::vector<fs::path> candidates;
    const bool rootedWithoutDrive =
        !path.empty() && IsSeparator(path[0]) && !(path.size() >= 2 && IsSeparator(path[1]));
    if (rootedWithoutDrive) {
        // A path of this machine (a project made here) counts where it lies inside.
        if (auto found = Walk("/", path))
            candidates.push_back(std::move(*found));
        for (const auto& [letter, folder] : m_drives)
            if (auto found = Walk(folder, path))
                candidates.push_back(std::move(*found));
    } else if (auto found = Resolve(path, baseFolder)) {
        candidates.push_back(std::move(*found));
    }
    Confined result;
    // A candidate outside sets LeadsOut, and a later one inside clears it: if /Family/a.jpg lies
    // outside but a mapped drive's folder holds Family/a.jpg, the second is returned with LeadsOut
    // false.
    for (fs::path& candidate : candidates) {
        if (LiesInside(candidate, allowed)) {
            result.Found = std::move(candidate);
            result.LeadsOut = false;
            return result;
        }
        result.LeadsOut = true;
    }
    return result;
}

bool PathResolver::LiesInside(const fs::path& path, const std::vector<fs::path>& allowed) {
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    if (ec)
        return false;
    return std::any_of(allowed.begin(), allowed.end(),
                       [&real](const fs::path& folder) { return FolderContains(folder, real); });
}

std::optional<fs::path> PathResolver::Walk(fs::path start, std::string_view path) const {
    fs::path current = start.lexically_normal();
    if (current.filename().empty() && current.has_relative_path())
        current = current.parent_path(); // "photos/" -> "photos", so ".." goes up one level
    if (!Exists(current))
        return std::nullopt;

    // Each name must exist before the next is taken, so "missing/../a.jpg" gives nothing.
    for (const std::string& part : SplitComponents(path)) {
        if (part == ".")
            continue;
        if (part == "..") {
            // The root has no relative part, so ".." stays there. Elsewhere the last name is cut
            // off without following links, so after a link ".." leads to the folder that holds the
            // link.
            if (current.has_relative_path())
                current = current.parent_path();
            continue;
        }
        auto entry = FindEntry(current, part);
        if (!entry)
            return std::nullopt;
        current /= *entry;
    }
    return current;
}

std::optional<std::string> PathResolver::FindEntry(const fs::path& folder,
                                                   const std::string& name) const {
    if (Exists(folder / name))
        return name;
    const auto& names = Listing(folder).names;
    auto hit = names.find(FileNameCase::Fold(name));
    // A link whose target is gone is listed but does not exist, so it counts as missing.
    if (hit == names.end() || !Exists(folder / hit->second))
        return std::nullopt;
    return hit->second;
}

const PathResolver::FolderListing& PathResolver::Listing(const fs::path& folder) const {
    std::error_code ec;
    // Taken before the names are read, so that a change during the reading can show as a different
    // time at the next call.
    auto modified = fs::last_write_time(folder, ec);
    auto key = folder.string();
    auto cached = m_listings.find(key);
    // A folder changed within the file system's time-stamp resolution of the reading may
    // have changed again unseen, so such a listing is not trusted.
    constexpr auto Settled = std::chrono::seconds(2);
    // A folder changed at 10:00:00 and read at 10:00:01 is read again next time; read at 10:00:03,
    // its listing serves until the folder's time changes.
    if (cached != m_listings.end() && !ec && cached->second.modified == modified &&
        cached->second.readAt - modified > Settled)
        return cached->second;

    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // Two names that differ only in case: the first in code order wins, on every machine.
    std::sort(names.begin(), names.end());
    FolderListing listing{modified, fs::file_time_type::clock::now(), {}};
    // emplace keeps the entry already there: "A.jpg" sorts before "a.jpg", so the folded name
    // "a.jpg" leads to "A.jpg".
    for (auto& n : names)
        listing.names.emplace(FileNameCase::Fold(n), std::move(n));
    return m_listings[key] = std::move(listing);
}
