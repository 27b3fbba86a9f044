#include "foundation/ProgramFolders.h"
#include "platform/process/HugePageHeap.h"
#include "platform/settings/SettingsStore.h"
#include "sitebuild/CQVUnattendedBuild.h"
#include "sitebuild/CommandLineSwitches.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int CannotStart = 2;

// The window program beside this one takes over this process with the same arguments (its
// argv[0] stays this program's, so the window and the process list still say quorvel). Returns
// only when the window program cannot be started.
int OpenWindow(const fs::path& programs, char** argv) {
    const fs::path window = programs / ProgramFolders::WindowProgramName;
    execv(window.c_str(), argv);
    std::cerr << "quorvel: the window cannot open: " << window.string() << ": "
              << std::strerror(errno) << "\n"
              << "\"quorvel /MX site.sdf\" builds a site without the window." << std::endl;
    return CannotStart;
}

} // namespace

// quorvel /MX site.sdf builds the site in this process, which loads no window library and
// needs no display. Anything else (no arguments, a site file, /M) opens the window.
int main(int argc, char** argv) {
    // The window program started in this process's place keeps the heap setting too.
    HugePageHeap::Request(argv);
    const CommandLineSwitches commandLine =
        CommandLineSwitches::Parse(CommandLineSwitches::Join(argc, argv));
    const fs::path programs = ProgramFolders::ExecutableFolderOrStop("quorvel");
    if (!commandLine.ExitAfterBuild())
        return OpenWindow(programs, argv);
    CQVUnattendedBuild build(ProgramFolders::DataFolderFor(programs),
                             SettingsStore::DefaultFolder(), std::cout, isatty(STDOUT_FILENO) == 1);
    return build.Run(commandLine);
}
