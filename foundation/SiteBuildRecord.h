#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Whether the site in the output folder is what a complete build wrote: "<site>-build.txt"
// beside the site file says "incomplete" from the moment a build starts replacing the output
// folder, and "complete" once a build has written every page, with the folder it wrote and how
// many files it left there. Publishing reads it: pages the site no longer has are deleted on
// the server only after a complete build of the folder being published, holding as many files
// as the build left, so a build that left the person pages out, was stopped or failed, and an
// output folder moved away, emptied or swapped, never take the live site's pages away.
class SiteBuildRecord {
public:
    struct State {
        bool Complete = false;
        std::string Reason; // why the site is not complete; "" when it is
    };

    // "<folder>/<name without extension>-build.txt" for the site file's full path.
    static std::filesystem::path PathFor(const std::string& sdfFileSpec);

    // Replaces the record of a build into outputFolder; reason says why a build is incomplete.
    // A complete build's files are counted now. Throws QVError when the file cannot be written.
    static void Write(const std::filesystem::path& path, const std::filesystem::path& outputFolder,
                      bool complete, const std::string& reason = "");
    // Whether the record tells of a complete build of outputFolder as it is now. A missing or
    // unreadable record is an incomplete build.
    static State Read(const std::filesystem::path& path, const std::filesystem::path& outputFolder);

    // Whether folder holds a home page: an "index" page at its top, whatever the page suffix.
    static bool HasHomePage(const std::filesystem::path& folder);
    // The files below folder (links are not files of the site and are not followed).
    static std::int64_t CountFiles(const std::filesystem::path& folder);

private:
    static std::string FolderKey(const std::filesystem::path& folder);
};
