#pragma once

#include "templating/FolderRoots.h"

#include <functional>
#include <string>

// The site themes: one folder per theme under the program's and the user's Themes folders,
// holding its style-sheet scripts and graphics. The roots themselves hold the style-sheet
// scripts every theme shares.
class CQVTheme {
public:
    // Copies the roots' files and then the theme's own into the output folder, leaving out
    // hidden files, links and scripts (.qvt, .qvs, .qvi); logLine, when given, gets a
    // "Copied" or "Skipped" line per file.
    void CopyFiles(const std::string& outputFolder,
                   const std::function<void(const std::string&)>& logLine = {}) const;
    std::string GetThemes() const { return m_roots.List("CQVTheme", "GetThemes"); }
    const std::string& Name() const { return m_name; }
    // Selects the theme; raises error -1 when neither root holds it.
    void SetName(const std::string& name);
    const std::string& ProgramFolder() const { return m_roots.ProgramFolder(); }
    void SetProgramFolder(const std::string& folder) { m_roots.SetProgramFolder(folder); }
    const std::string& UserFolder() const { return m_roots.UserFolder(); }
    void SetUserFolder(const std::string& folder) { m_roots.SetUserFolder(folder); }
    std::string PropertyPrefix() const { return "Theme-" + m_name + "-"; }
    const std::string& ThemeFolder() const { return m_themeFolder; }
    void SetThemeFolder();

private:
    FolderRoots m_roots;
    std::string m_name;
    std::string m_themeFolder;
};
