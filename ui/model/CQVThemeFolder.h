#pragma once

#include <string>

// The folder of the site's theme that Utilities > Theme Folder > Explore opens: the user data
// folder's copy of the theme wins over the program folder's.
class CQVThemeFolder {
public:
    // programFolder and userDataFolder with trailing separators (userDataFolder may be "");
    // "" when neither holds the theme.
    static std::string Find(const std::string& programFolder, const std::string& userDataFolder,
                            const std::string& themeName);
};
