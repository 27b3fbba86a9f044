#pragma once

#include "sitebuild/CommandLineSwitches.h"

#include <filesystem>
#include <iosfwd>

// A build started from the command line with nobody at the screen: the start-up self-tests and
// program-wide objects, the user's settings (the user data folder that overlays the program
// folder, the answer to the shared-libraries warning) and the program's quorvel.ini, the Site
// Definition File opened, Make Site in command-line mode, progress and the places of the site
// and the log printed. Every question is answered with its default button and the answer is
// recorded. The exit status is 0 for a build without errors.
class CQVUnattendedBuild {
public:
    static constexpr int Success = 0;
    static constexpr int BuildFailed = 1;
    static constexpr int CannotStart = 2;

    // settingsFolder holds the user's settings file (SettingsStore::DefaultFolder() for the
    // program; tests give a folder of their own). updatingLine: out is a terminal, where each
    // step's progress is one line redrawn in place.
    CQVUnattendedBuild(std::filesystem::path programFolder, std::filesystem::path settingsFolder,
                       std::ostream& out, bool updatingLine = false);

    int Run(const CommandLineSwitches& commandLine);

private:
    std::filesystem::path m_programFolder;
    std::filesystem::path m_settingsFolder;
    std::ostream& m_out;
    bool m_updatingLine = false;
};
