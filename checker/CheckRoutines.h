#pragma once

#include "checker/CheckReport.h"
#include "platform/settings/SettingsKey.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The individual checks of the component checker. Each one tries one thing and writes what
// it found into the report; none lets an error escape, so a failure never stops the checks
// after it. Nothing here writes anything: the checker reports, it does not repair.
namespace CheckRoutines {

// The major number of a version text ("8.4.0.0" gives 8); 0 when it does not start with one.
int32_t MajorVersion(const std::string& versionText);

// The file's "<name> Version" and "<name> Size" lines; a missing file fails under its name.
// Returns the file's major version (0 when it has none or is missing).
int32_t CheckFile(CheckReport& report, const std::filesystem::path& folder,
                  const std::string& name);

// "OS", "OS Product Name" and "OS Version".
void CheckOperatingSystem(CheckReport& report);
// One line with the variable's value ("" when it is not set).
std::string CheckEnvironment(CheckReport& report, const std::string& name);

// The program data folder with the folders and files the program cannot start without.
void CheckProgramDataFolder(CheckReport& report, const std::filesystem::path& folder);
// The user data folder, which may be absent: it only overlays the program data.
void CheckUserDataFolder(CheckReport& report, const std::filesystem::path& folder);
// "Documents Folder Path" and "Temporary Folder Path".
void CheckUserFolders(CheckReport& report);

// One "<name> Version" line per library, as the library reports its version when asked.
void CheckLibraries(CheckReport& report,
                    const std::vector<std::pair<std::string, std::string>>& extraLibraries);
// Runs a regular expression over a sentence template and checks what it finds.
void CheckRegExp(CheckReport& report);
// Runs a script that calls back into the checker; passes only when the call arrived.
void CheckScriptEngine(CheckReport& report);
// Sorts through a collation table and upper-cases text as the sort keys do.
void CheckCollation(CheckReport& report);

// Reads and parses the settings file of the folder, touching nothing. Returns the settings
// (empty when there is no file yet), or nothing when the file cannot be read or parsed.
std::optional<SettingsKey> CheckSettingsFile(CheckReport& report,
                                             const std::filesystem::path& settingsFolder);
// Loads the recent-file list under programKey from the settings read by CheckSettingsFile.
void CheckRecentFiles(CheckReport& report, const std::optional<SettingsKey>& settings,
                      const std::string& programKey);

// The locale and the separators and conversions of locale-free numbers.
void CheckLocale(CheckReport& report);
// How long a little text work takes (a fact, not a test).
void CheckTiming(CheckReport& report);

// A separator made visible: '.' (46); "none" for an empty text.
std::string DescribeChar(const std::string& text);

} // namespace CheckRoutines
