#pragma once

#include <filesystem>
#include <string>

// Whether the site in the output folder is what a complete build wrote: "<site>-build.txt"
// beside the site file says "incomplete" from the moment a build starts replacing the output
// folder, and "complete" once a build has written every page. Publishing reads it: pages the
// site no longer has are deleted on the server only after a complete build, so a build that
// left the person pages out, was stopped or failed never takes the live site's pages away.
class SiteBuildRecord {
public:
    struct State {
        bool Complete = false;
        std::string Reason; // why the site is not complete; "" when it is
    };

    // "<folder>/<name without extension>-build.txt" for the site file's full path.
    static std::filesystem::path PathFor(const std::string& sdfFileSpec);

    // Replaces the record; reason says why a build is incomplete. Throws QVError when the file
    // cannot be written.
    static void Write(const std::filesystem::path& path, bool complete,
                      const std::string& reason = "");
    // A missing or unreadable record is an incomplete build.
    static State Read(const std::filesystem::path& path);
};
