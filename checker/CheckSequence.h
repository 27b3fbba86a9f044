#pragma once

#include "checker/CheckReport.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The checker's fixed sequence of checks, in the report's order. Every check runs whatever
// the ones before it found. The sequence only reads: the settings, the recent-file list and
// the folders it looks at are left exactly as they were.
class CheckSequence {
public:
    struct Setup {
        std::filesystem::path programFolder;               // the checker's own folder
        std::vector<std::filesystem::path> siblingFolders; // where to look for quorvel, in order
        std::filesystem::path dataFolder;                  // quorvel's program data
        std::filesystem::path userDataFolder;
        std::filesystem::path settingsFolder;
        // Libraries that only the window links (their name and version).
        std::vector<std::pair<std::string, std::string>> extraLibraries;
    };

    static constexpr const char* Caption = "Quorvel Program System Check";
    static constexpr const char* Title = "Quorvel Program Component Checker";
    static constexpr const char* SiblingName = "quorvel";

    static CheckReport Run(const Setup& setup);

    // The first folder that holds the sibling program, or nothing.
    static std::optional<std::filesystem::path>
    FindSibling(const std::vector<std::filesystem::path>& folders);
    // The line of the window program beside quorvel.
    static void CheckWindowProgram(CheckReport& report, const std::filesystem::path& folder);
    // The settings key of a sibling of that major version.
    static std::string SiblingKey(int32_t majorVersion);
    // "8.04.0000": major, minor with two digits, revision with four.
    static std::string VersionText(int major, int minor, int revision);
};
