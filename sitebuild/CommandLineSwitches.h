#pragma once

#include <string>

// The program's command line: "/" or "-", switch letters up to the first blank, then the
// path of a Site Definition File; without a leading switch the whole line is the path. A first
// word with anything but letters after its "/" or "-" is a path ("/home/max/site.sdf" is a
// file, not the switches M and X).
struct CommandLineSwitches {
    std::string Switches; // upper case
    std::string Path;

    static CommandLineSwitches Parse(const std::string& commandLine);
    // The program's arguments (after its name) as one line, an argument with a blank in
    // double quotes.
    static std::string Join(int argc, const char* const* argv);
    bool Build() const { return Switches.find('M') != std::string::npos; }
    bool ExitAfterBuild() const { return Build() && Switches.find('X') != std::string::npos; }
};
