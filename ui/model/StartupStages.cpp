/*
 * Tests the folders the program needs and looks up page sets by name. Both page-set functions
 * start at index 1, so the default layout at 0 is neither offered nor found.
 */
#include "ui/model/StartupStages.h"

#include "platform/base/Ascii.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace fs = std::filesystem;

namespace StartupStages {

std::string FatalFolderText(const fs::path& folder) {
    std::string text = folder.string();
    // Stops at one character, so the root "/" survives, while "/opt/q/" becomes "/opt/q".
    while (text.size() > 1 && (text.back() == '/' || text.back() == '\\'))
        text.pop_back();
    return "Fatal Error: Required folder \"" + text + "\" does not exist.";
}

std::optional<fs::path> FirstMissingFolder(const fs::path& programFolder) {
    std::error_code error;
    for (const char* name : RequiredFolders) {
        fs::path folder = programFolder / name;
        // With the error code this test does not throw: a folder that cannot be examined counts as
        // missing, as does a plain file of that name.
        if (!fs::is_directory(folder, error))
            return folder;
    }
    return std::nullopt;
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
