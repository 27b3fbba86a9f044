#include "foundation/ProgramFolders.h"
#include "platform/settings/SettingsStore.h"
#include "sitebuild/CommandLineSwitches.h"
#include "ui/window/WindowProgram.h"

#include <QApplication>
#include <QIcon>

#include <iostream>

// quorvel's window: empty, with a site file, or with a site file being built (/M). quorvel
// starts this program in its own place with the arguments it was given.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The desktop finds the window's menu entry and icon by these names (installed with it).
    QGuiApplication::setDesktopFileName("quorvel");
    QApplication::setWindowIcon(QIcon::fromTheme("quorvel"));
    WindowProgram::Options options;
    options.ProgramFolder =
        ProgramFolders::DataFolderFor(ProgramFolders::ExecutableFolderOrStop("quorvel-window"));
    options.SettingsFolder = SettingsStore::DefaultFolder();
    // Read after Qt has taken its own options (-platform, -style ...) out of the arguments.
    options.CommandLine = CommandLineSwitches::Join(argc, argv);
    return WindowProgram::Run(options, std::cout);
}
