/*
 * Picks where messages go, builds and loads the main window, then runs the event loop and returns
 * its exit code. A failed load returns before anything is shown or run.
 */
#include "ui/window/WindowProgram.h"

#include "foundation/CUnattendedMessageSink.h"
#include "ui/model/CQVProgram.h"
#include "ui/window/CQtMessageSink.h"
#include "ui/window/frmMain.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTimer>
#include <QUrl>

#include <iostream>
#include <memory>

namespace WindowProgram {

namespace {

bool Headless() {
    const QString platform = QGuiApplication::platformName();
    return platform == "offscreen" || platform == "minimal";
}

} // namespace

int Run(const Options& options, std::ostream& out) {
    // Both sinks are declared before the window, so they outlive it: locals are destroyed in
    // reverse order.
    CQtMessageSink dialogs;
    CUnattendedMessageSink unattended(std::cerr);
    IMessageSink* messages = options.Messages;
    if (!messages)
        messages = Headless() ? static_cast<IMessageSink*>(&unattended) : &dialogs;
    frmMain window(options.ProgramFolder, options.SettingsFolder, *messages, options.CommandLine,
                   out);
    dialogs.SetOwner(&window);
    if (!Headless())
        window.Program().OpenHelpPage = [](const std::filesystem::path& page) {
            return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page)));
        };
    if (!window.Load())
        return CannotStart;
    window.show();
    // The zero timer fires only once the event loop runs. Capturing by reference holds because Run
    // does not return before exec does.
    if (options.Shown)
        QTimer::singleShot(0, &window, [&window, &options] { options.Shown(window); });
    return QApplication::exec();
}

} // namespace WindowProgram
