#pragma once

#include "foundation/CFileChoice.h"
#include "foundation/CQVFileSet.h"
#include "templating/CQVLayout.h"
#include "templating/CQVTheme.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The program folder's data files as the rest of the program finds them: one file choice or
// file set per program sub-folder, each overlaid by the same sub-folder of the user data
// folder, and the theme and layout roots.
class CQVProgramFiles {
public:
    // The page-script module folders, in the order a page set's script joins them.
    static constexpr std::array<const char*, 7> ScriptModules = {
        "Menu", "Header", "Content", "Footer", "Compiler", "Common", "Head"};

    // Raises error -1 when the Defaults, Themes or Layouts folder is missing.
    CQVProgramFiles(const std::string& programFolder, const std::string& userDataFolder);

    // Gives every instance its user side again: the user data folder's sub-folder of the same
    // name, or none.
    void SetUserDataFolder(const std::string& userDataFolder);
    const std::string& ProgramFolder() const { return m_programFolder; }
    const std::string& UserDataFolder() const { return m_userDataFolder; }

    CFileChoice IniChoice;   // quorvel.ini
    CFileChoice LanguageIni; // Defaults, *.ini, not required
    CFileChoice Defaults;
    CFileChoice ProgramFile; // single files of the program folder
    CFileChoice Formats;     // Scripts/Formats, *.xsl
    CFileChoice MenuStyles;  // Menus, *.qvs
    std::array<CFileChoice, 7> ScriptModuleChoices;
    CQVFileSet SiteScripts;
    CQVFileSet TimelineScripts;
    CQVTheme Theme;
    CQVLayout Layout;

private:
    std::string m_programFolder;
    std::string m_userDataFolder;
};
