/*
 * Lets a CQVTheme look for the named theme in the "Themes" subfolders and turns its exceptions
 * into an empty text.
 */
#include "ui/model/CQVThemeFolder.h"

#include "templating/CQVTheme.h"

#include <exception>

std::string CQVThemeFolder::Find(const std::string& programFolder,
                                 const std::string& userDataFolder, const std::string& themeName) {
    if (themeName.empty())
        return {};
    CQVTheme theme;
    theme.SetProgramFolder(programFolder + "Themes");
    // An empty folder is left out, as it would become the relative path "Themes".
    if (!userDataFolder.empty())
        theme.SetUserFolder(userDataFolder + "Themes");
    try {
        theme.SetName(themeName);
    } catch (const std::exception&) {
        return {};
    }
    return theme.ThemeFolder();
}
