#include "checker/CheckSequence.h"
#include "checker/Form1.h"
#include "foundation/ProgramFolders.h"
#include "platform/settings/SettingsStore.h"

#include <QApplication>
#include <QtGlobal>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

fs::path ProgramFolder() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path(error) : self.parent_path();
}

// quorvel's program data: the installed data folder beside the executable's folder, else the
// source tree's data folder the build was made from (as quorvel itself looks for it).
fs::path DataFolder(const fs::path& programFolder) {
    std::error_code error;
    for (const fs::path& candidate :
         {programFolder / "data", programFolder.parent_path() / "share" / "quorvel"})
        if (fs::exists(candidate / "pd.xml", error))
            return candidate;
    return fs::path(QV_DATA_DIR);
}

CheckSequence::Setup MachineSetup() {
    CheckSequence::Setup setup;
    setup.programFolder = ProgramFolder();
    setup.siblingFolders = {setup.programFolder, fs::path(QV_SIBLING_DIR)};
    setup.dataFolder = DataFolder(setup.programFolder);
    setup.userDataFolder = ProgramFolders::DefaultUserDataFolder();
    setup.settingsFolder = SettingsStore::DefaultFolder();
    setup.extraLibraries = {{"Qt", qVersion()}};
    return setup;
}

} // namespace

// vantorix opens its report window; "vantorix --report" prints the same report and exits
// 0 when every check that can fail passed, 1 when one failed.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--report") == 0) {
        std::setlocale(LC_ALL, ""); // as the window runs, so both show the same locale
        CheckReport report = CheckSequence::Run(MachineSetup());
        std::fputs(report.Text().c_str(), stdout);
        return report.AnyFailed() ? 1 : 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "usage: vantorix [--report]\n");
        return 2;
    }
    QApplication application(argc, argv);
    Form1 window([] { return CheckSequence::Run(MachineSetup()).Text(); });
    // The checks run before the window is first shown.
    window.RunChecks();
    window.show();
    return QApplication::exec();
}
