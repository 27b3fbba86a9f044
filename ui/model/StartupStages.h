#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The main window's start-up as a plain sequence. Each stage number is what an error report
// made during start-up carries (" [LOC=" stage "]"), so a user's report says how far the
// program came.
namespace StartupStages {

enum Stage : int16_t {
    StageObjects = -1,    // file-name sanitiser, command line, site graphics
    StageWelcome = 4,     // the welcome text, the people labels, the item tree's settings
    StageDocument = 5,    // the document
    StageFlagFilters = 6, // the two flag filters
    StageProgramFolders =
        7,               // themes, page sets, file choices, layouts, user data folder, quorvel.ini
    StageScriptHost = 8, // the script host, the collation table, the sort-table list
    StagePlacement = 9,  // window placement and the per-user settings
    StageRecentFiles = 10, // recent files, the shared-libraries warning, tag-group order
    StageReady = 11,       // the window font, command state, the command-line timer
};

// The program sub-folders without which the program cannot run, in the order they are tested.
inline constexpr std::array<const char*, 12> RequiredFolders = {
    "Themes",           "Scripts/Common",  "Scripts/Content", "Scripts/Footer",
    "Scripts/Compiler", "Scripts/Formats", "Scripts/Head",    "Scripts/Header",
    "Scripts/Menu",     "Menus",           "Layouts",         "Defaults"};

// "Fatal Error: Required folder "<path>" does not exist." for a folder given with or without
// its trailing separator.
std::string FatalFolderText(const std::filesystem::path& folder);

// The first required folder missing from the program folder, or none.
std::optional<std::filesystem::path> FirstMissingFolder(const std::filesystem::path& programFolder);

// The page sets: 0 "Default Layout", then the twelve a site can give layouts of their own.
inline constexpr std::array<const char*, 13> PageSetNames = {
    "Default Layout", "Main Page",   "Surname Index", "Person Indexes", "Person Pages",
    "Source Pages",   "Chart Pages", "List Pages",    "Image Pages",    "User Pages",
    "Place Indexes",  "Custom 1",    "Custom 2"};
// "All" and the names of page sets 1 to 12, as a "||" choice list.
std::string PageSetChoices();
// The number of the page set 1 to 12 of that name (case ignored), as text; "0" for any other.
std::string PageSets_GetNumber(const std::string& name);

// The highest person page a build writes unless a test run lowers it.
inline constexpr int32_t PersonPageLimit = 2147483646;

} // namespace StartupStages
