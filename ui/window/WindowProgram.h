#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

class IMessageSink;
class frmMain;

// The program with its main window: made, loaded, shown, and run in the event loop until it
// closes. A QApplication must exist.
namespace WindowProgram {

inline constexpr int CannotStart = 2;

struct Options {
    std::filesystem::path ProgramFolder;
    std::filesystem::path SettingsFolder;
    // The program's arguments as one line: "", "site.sdf" or "/M site.sdf".
    std::string CommandLine;
    // Where reports and questions go. None: message windows on a display, and on a platform
    // without one (offscreen, minimal) the answers a user who is not there would give, so a
    // headless run never waits.
    IMessageSink* Messages = nullptr;
    // Called once the window shows (tests look at it and close it).
    std::function<void(frmMain&)> Shown;
};

// 0 when the window closed normally; CannotStart when start-up failed (the reason has been
// shown).
int Run(const Options& options, std::ostream& out);

} // namespace WindowProgram
