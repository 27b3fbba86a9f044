#include "platform/settings/SettingsStore.h"
#include "sitebuild/CQVUnattendedBuild.h"
#include "sitebuild/CommandLineSwitches.h"
#include "ui/model/StartupStages.h"
#include "ui/window/WindowProgram.h"

#include <QApplication>

#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// The program folder holds pd.xml and the other data files: the installed data folder beside
// the executable's folder, else the source tree's data folder the build was made from.
std::filesystem::path ProgramFolder() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        for (const auto& candidate :
             {self.parent_path() / "data", self.parent_path().parent_path() / "share" / "quorvel"})
            if (std::filesystem::exists(candidate / "pd.xml", error))
                return candidate;
    }
    return std::filesystem::path(QV_DATA_DIR);
}

} // namespace

int main(int argc, char** argv) {
    // The command line as one text, as the window's timer reads it.
    std::string line;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i > 1 && arg.find(' ') != std::string::npos)
            arg = "\"" + arg + "\"";
        line += (line.empty() ? "" : " ") + arg;
    }
    CommandLineSwitches commandLine = StartupStages::CommandLine_Parse(line);
    // Build and exit: no window and no display.
    if (commandLine.ExitAfterBuild()) {
        CQVUnattendedBuild build(ProgramFolder(), SettingsStore::DefaultFolder(), std::cout,
                                 isatty(STDOUT_FILENO) == 1);
        return build.Run(commandLine);
    }
    // Anything else opens the window: empty, with the file, or with the file being built.
    QApplication application(argc, argv);
    WindowProgram::Options options;
    options.ProgramFolder = ProgramFolder();
    options.SettingsFolder = SettingsStore::DefaultFolder();
    options.CommandLine = line;
    return WindowProgram::Run(options, std::cout);
}
