#include "checker/CheckSequence.h"
#include "checker/Form1.h"
#include "foundation/ProgramFolders.h"
#include "platform/settings/SettingsStore.h"

#include <QApplication>
#include <QIcon>
#include <QtGlobal>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace {

// vantorix lies beside quorvel, whose program data is share/quorvel beside their folder, in
// the build folder as in an installed prefix.
CheckSequence::Setup MachineSetup() {
    CheckSequence::Setup setup;
    setup.programFolder = ProgramFolders::ExecutableFolderOrStop("vantorix");
    setup.siblingFolders = {setup.programFolder};
    setup.dataFolder = ProgramFolders::DataFolderFor(setup.programFolder);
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
    // The desktop finds the window's menu entry and icon by these names (installed with it).
    QGuiApplication::setDesktopFileName("vantorix");
    QApplication::setWindowIcon(QIcon::fromTheme("vantorix"));
    Form1 window([] { return CheckSequence::Run(MachineSetup()).Text(); });
    // The checks run before the window is first shown.
    window.RunChecks();
    window.show();
    return QApplication::exec();
}
