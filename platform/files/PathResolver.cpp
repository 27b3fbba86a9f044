#include "platform/files/PathResolver.h"

#include "platform/files/FileNameCase.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <system_error>

namespace fs = std::filesystem;

namespace {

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

PathResolver::PathResolver(DriveMap drives) {
    for (auto& [letter, folder] : drives)
        m_drives[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] =
            std::move(folder);
}

std::optional<fs::path> PathResolver::Resolve(std::string_view path,
                                              const fs::path& baseFolder) const {
    while (!path.empty() && path.front() == ' ')
        path.remove_prefix(1);
    while (!path.empty() && path.back() == ' ')
        path.remove_suffix(1);
    if (path.empty())
        return std::nullopt;

    fs::path current;
    if (HasDrive(path)) {
        auto drive =
            m_drives.find(static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))));
        if (drive == m_drives.end())
            return std::nullopt;
        current = drive->second;
        path.remove_prefix(2);
    } else if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        return std::nullopt; // a network share has no counterpart here
    } else if (IsSeparator(path[0])) {
        current = "/";
    } else {
        current = baseFolder;
    }
    current = current.lexically_normal();
    if (current.filename().empty() && current.has_relative_path())
        current = current.parent_path(); // "photos/" -> "photos", so ".." goes up one level
    if (!Exists(current))
        return std::nullopt;

    for (const std::string& part : SplitComponents(path)) {
        if (part == ".")
            continue;
        if (part == "..") {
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
    if (hit == names.end() || !Exists(folder / hit->second))
        return std::nullopt;
    return hit->second;
}

const PathResolver::FolderListing& PathResolver::Listing(const fs::path& folder) const {
    std::error_code ec;
    auto modified = fs::last_write_time(folder, ec);
    auto key = folder.string();
    auto cached = m_listings.find(key);
    // A folder changed within the file system's time-stamp resolution of the reading may
    // have changed again unseen, so such a listing is not trusted.
    constexpr auto Settled = std::chrono::seconds(2);
    if (cached != m_listings.end() && !ec && cached->second.modified == modified &&
        cached->second.readAt - modified > Settled)
        return cached->second;

    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // Two names that differ only in case: the first in code order wins, on every machine.
    std::sort(names.begin(), names.end());
    FolderListing listing{modified, fs::file_time_type::clock::now(), {}};
    for (auto& n : names)
        listing.names.emplace(FileNameCase::Fold(n), std::move(n));
    return m_listings[key] = std::move(listing);
}
