#include "ui/model/StartupStages.h"

#include "platform/base/Ascii.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace fs = std::filesystem;

namespace StartupStages {

std::string FatalFolderText(const fs::path& folder) {
    std::string text = folder.string();
    while (text.size() > 1 && (text.back() == '/' || text.back() == '\\'))
        text.pop_back();
    return "Fatal Error: Required folder \"" + text + "\" does not exist.";
}

std::optional<fs::path> FirstMissingFolder(const fs::path& programFolder) {
    std::error_code error;
    for (const char* name : RequiredFolders) {
        fs::path folder = programFolder / name;
        if (!fs::is_directory(folder, error))
            return folder;
    }
    return std::nullopt;
}

CommandLineSwitches CommandLine_Parse(const std::string& commandLine) {
    const std::size_t first = commandLine.find_first_not_of(' ');
    if (first != std::string::npos && (commandLine[first] == '/' || commandLine[first] == '-')) {
        const std::size_t end = commandLine.find(' ', first);
        const std::string word =
            commandLine.substr(first + 1, end == std::string::npos ? end : end - first - 1);
        const bool letters = std::all_of(word.begin(), word.end(),
                                         [](unsigned char c) { return std::isalpha(c) != 0; });
        if (!letters) {
            CommandLineSwitches path;
            path.Path = commandLine.substr(first, commandLine.find_last_not_of(' ') + 1 - first);
            return path;
        }
    }
    return CommandLineSwitches::Parse(commandLine);
}

std::string PageSetChoices() {
    std::string choices = "All";
    for (std::size_t number = 1; number < PageSetNames.size(); ++number)
        choices += std::string("||") + PageSetNames[number];
    return choices;
}

std::string PageSets_GetNumber(const std::string& name) {
    for (std::size_t number = 1; number < PageSetNames.size(); ++number)
        if (Ascii::EqualsNoCase(PageSetNames[number], name))
            return std::to_string(number);
    return "0";
}

} // namespace StartupStages
