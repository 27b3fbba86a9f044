#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Finds the file that a path from a Windows-made project or setting means on this machine.
//
// TMG data and site files hold paths such as "C:\Family\Photos\IMG_01.JPG" or "..\pics\a.jpg".
// The resolver accepts either separator, looks each path component up without regard to case
// (an exact match wins), resolves relative paths against the folder the caller names, and maps
// a drive letter to a folder of this machine through the user's drive mapping. No drive is
// mapped unless the user says so: a path on an unmapped drive, a network path, or a path whose
// file is missing resolves to nothing, and the caller reports the file as missing.
class PathResolver {
public:
    // Drive letter (either case) to the folder that stands for that drive's root.
    using DriveMap = std::map<char, std::filesystem::path>;

    PathResolver() = default;
    explicit PathResolver(DriveMap drives);

    // The existing file or folder that path names, or nothing when there is none.
    // baseFolder is used for relative paths; it is itself taken as a path of this machine.
    std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                 const std::filesystem::path& baseFolder) const;

    // What a confined lookup found: the file, or nothing; LeadsOut tells a file that exists
    // but lies outside every allowed folder from one that is missing.
    struct Confined {
        std::optional<std::filesystem::path> Found;
        bool LeadsOut = false;
    };
    // The allowed folders of a confined lookup: the folders given and the mapped drives'
    // folders, each with its links resolved. Work them out once and pass them to every lookup.
    std::vector<std::filesystem::path>
    AllowedFolders(const std::vector<std::filesystem::path>& folders) const;
    // Resolve for paths that outside data names (a project's exhibit files), which must not
    // reach the rest of the machine: what the path names counts only when, with its ".." steps
    // and links resolved, it lies inside one of the allowed folders. A rooted path without a
    // drive letter ("\Family\a.jpg") is taken as a path of this machine and then looked for
    // on the mapped drives, in letter order, as if it named each of them.
    Confined ResolveInside(std::string_view path, const std::filesystem::path& baseFolder,
                           const std::vector<std::filesystem::path>& allowed) const;
    // Whether path, with its links resolved, is one of the allowed folders or lies inside one.
    static bool LiesInside(const std::filesystem::path& path,
                           const std::vector<std::filesystem::path>& allowed);

    const DriveMap& Drives() const { return m_drives; }

private:
    // Follows the components of path down from start; nothing when one is missing.
    std::optional<std::filesystem::path> Walk(std::filesystem::path start,
                                              std::string_view path) const;
    // The entry of folder whose name equals name without regard to case, or nothing.
    std::optional<std::string> FindEntry(const std::filesystem::path& folder,
                                         const std::string& name) const;
    struct FolderListing {
        std::filesystem::file_time_type modified;
        std::filesystem::file_time_type readAt;
        std::unordered_map<std::string, std::string> names; // folded name -> name on disk
    };
    const FolderListing& Listing(const std::filesystem::path& folder) const;

    DriveMap m_drives;
    // Folders of a project are looked into again and again during a build, so a listing is
    // read once and read again only when the folder has changed since.
    mutable std::unordered_map<std::string, FolderListing> m_listings;
};
