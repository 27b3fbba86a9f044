#include "sitebuild/CommandLineSwitches.h"

#include "foundation/TextToolkit.h"

#include <algorithm>
#include <cctype>

namespace {

// A path in double quotes is the path inside them (a path with blanks is written so).
std::string Unquote(const std::string& path) {
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        return path.substr(1, path.size() - 2);
    return path;
}

// On this system a path itself may begin with "/": a first word with anything but letters
// after its "/" or "-" is a path, not switches.
bool StartsWithSwitches(const std::string& line) {
    if (line.empty() || (line[0] != '/' && line[0] != '-'))
        return false;
    const size_t end = std::min(line.find(' '), line.size());
    return std::all_of(line.begin() + 1, line.begin() + static_cast<std::ptrdiff_t>(end),
                       [](unsigned char c) { return std::isalpha(c) != 0; });
}

} // namespace

CommandLineSwitches CommandLineSwitches::Parse(const std::string& commandLine) {
    CommandLineSwitches result;
    const std::string line = std::string(Text::TrimBlanks(commandLine));
    if (!StartsWithSwitches(line)) {
        result.Path = Unquote(line);
        return result;
    }
    size_t blank = line.find(' ');
    for (char c : line.substr(1, blank == std::string::npos ? std::string::npos : blank - 1))
        result.Switches += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (blank != std::string::npos && blank + 1 < line.size() && line[blank + 1] != ' ')
        result.Path = Unquote(line.substr(blank + 1));
    return result;
}

std::string CommandLineSwitches::Join(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (i > 1 && argument.find(' ') != std::string::npos)
            argument = "\"" + argument + "\"";
        line += (line.empty() ? "" : " ") + argument;
    }
    return line;
}
