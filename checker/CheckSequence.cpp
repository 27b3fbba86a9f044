/*
 * Hands one CheckReport to a series of checks and returns it filled. Most checks stand alone, but
 * two results are passed on: the major version of the sibling program picks the settings key, and
 * the settings that were read go, together with that key, to the recent-file check. The helpers
 * below Run find the sibling, look for the window program beside it and build the key and version
 * texts.
 */
#include "checker/CheckSequence.h"

#include "checker/CheckRoutines.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramInfo.h"
#include "foundation/UserSettings.h"

#include <array>
#include <cstdio>
#include <optional>

namespace fs = std::filesystem;

CheckReport CheckSequence::Run(const Setup& setup) {
    CheckReport report;
    report.Info("Title", Title);
    report.Info("Version", VersionText(ProgramInfo::VersionMajor, ProgramInfo::VersionMinor,
                                       ProgramInfo::VersionRevision));
    report.Info("Path", setup.programFolder.string());

    // Without quorvel beside it the checker still reports the settings of its own release.
    std::string programKey = ProgramKey;
    if (std::optional<fs::path> folder = FindSibling(setup.siblingFolders)) {
        report.Pass("Quorvel EXE", (*folder / SiblingName).string());
        // CheckFile does two jobs here: it writes the sibling's version and size lines and returns
        // the major version that the key is built from. The key replaces the default one, so this
        // must come before the recent-file check.
        programKey = SiblingKey(CheckRoutines::CheckFile(report, *folder, SiblingName));
        report.Info("Quorvel Key", programKey);
        CheckWindowProgram(report, *folder);
    } else {
        report.Fail("Quorvel EXE",
                    CheckReport::ErrorText(53, std::string("File not found: ") + SiblingName),
                    CheckReport::NotFound);
    }

    CheckRoutines::CheckOperatingSystem(report);
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        CheckRoutines::CheckEnvironment(report, variable);
    CheckRoutines::CheckProgramDataFolder(report, setup.dataFolder);
    CheckRoutines::CheckUserDataFolder(report, setup.userDataFolder);
    CheckRoutines::CheckUserFolders(report);
    CheckRoutines::CheckLibraries(report, setup.extraLibraries);
    CheckRoutines::CheckRegExp(report);
    CheckRoutines::CheckScriptEngine(report);
    CheckRoutines::CheckCollation(report);
    // Stays empty when the file could not be read or parsed. The recent-file check is called even
    // then and is given the empty optional.
    std::optional<SettingsKey> settings =
        CheckRoutines::CheckSettingsFile(report, setup.settingsFolder);
    CheckRoutines::CheckRecentFiles(report, settings, programKey);
    CheckRoutines::CheckLocale(report);
    CheckRoutines::CheckTiming(report);
    return report;
}

void CheckSequence::CheckWindowProgram(CheckReport& report, const fs::path& folder) {
    // quorvel builds without it, but opens no window.
    const fs::path window = folder / ProgramFolders::WindowProgramName;
    // The overload with an error code answers false where the other would throw, so a folder that
    // cannot be looked into gives a failed line and Run goes on.
    std::error_code error;
    if (fs::is_regular_file(window, error))
        report.Pass("Quorvel Window EXE", window.string());
    else
        report.Fail("Quorvel Window EXE",
                    CheckReport::ErrorText(53, "File not found: " + window.string()),
                    CheckReport::NotFound);
}

std::optional<fs::path> CheckSequence::FindSibling(const std::vector<fs::path>& folders) {
    for (const fs::path& folder : folders) {
        std::error_code error;
        // A folder or other special file of that name does not count. The order of the list
        // decides when several folders hold the program.
        if (fs::is_regular_file(folder / SiblingName, error))
            return folder;
    }
    return std::nullopt;
}

std::string CheckSequence::SiblingKey(int32_t majorVersion) {
    std::string key = "Software\\Harvelin\\Quorvel";
    // Version 1 has the bare key and other versions add their number: 1 gives
    // "Software\Harvelin\Quorvel", 8 gives "Software\Harvelin\Quorvel 8".
    if (majorVersion != 1)
        key += " " + std::to_string(majorVersion);
    return key;
}

std::string CheckSequence::VersionText(int major, int minor, int revision) {
    std::array<char, 48> text{};
    // The widths are minimums, so a revision of 12345 is written in full. Three 32-bit numbers of
    // up to 11 characters, two dots and the closing zero need 36 bytes, which fit in the 48.
    std::snprintf(text.data(), text.size(), "%d.%02d.%04d", major, minor, revision);
    return text.data();
}
