#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CQVDFile;
class CQVGraphicFileChoice;
class CQVProgramFiles;
class CQVScriptHost;
class CQVStyleSheet;
class CScriptPage;

// The site's style sheets as the program handles them: when a Site Definition File is opened
// its theme and menu style are checked and the style definitions of the theme, the menu
// style and the program's System and User sheets are loaded into the property definitions
// (and merged into the file's values); when a site is built the same scripts make the site's
// CSS: one "layoutN.css" per page set from its layout's script and one "site.css" with the
// System, Menu, Theme and User styles. One object for the whole run of the program.
class CQVStyles {
public:
    // What the window (or a build without one) offers: the status line (logIt: also a line
    // in the build log), messages, yes/no questions (true for Yes) and the build log's lines.
    struct Host {
        std::function<void(const std::string&, bool)> Status;
        std::function<void(const std::string&)> ShowMessage;
        std::function<bool(const std::string&)> Confirm;
        std::function<void(const std::string&)> LogLine;
    };

    CQVStyles(CQVProgramFiles& files, CQVDFile& site, CQVScriptHost& scriptHost);
    ~CQVStyles();
    CQVStyles(const CQVStyles&) = delete;
    CQVStyles& operator=(const CQVStyles&) = delete;

    void SetHost(Host host) { m_host = std::move(host); }
    // The open file's folders, each ending in "/".
    void SetFolders(const std::string& inputFolder, const std::string& outputFolder);
    // The build's main page context, reset before each sheet is made.
    void SetMainPageContext(std::shared_ptr<CScriptPage> page) { m_page = std::move(page); }

    // ---- loading the definitions ----
    void Styles_Validate();
    bool Styles_CheckChoice(const std::string& kind, const std::string& value,
                            const std::string& list);
    void Styles_LoadAll();
    void Styles_LoadTheme();
    void Styles_LoadMenu();
    void Styles_LoadSystem();
    void Styles_LoadUser();
    void Styles_LoadStyleSheet(const std::string& kind, const std::string& name,
                               const std::string& file, bool themeChange, int32_t position);

    // ---- making the CSS ----
    // Raises the first failure with the source "Stylesheets_Make"; the rest is not made.
    void Stylesheets_Make();
    // Makes one sheet (a .qvs script) or one CSS template (any other file). A sheet whose
    // scripts failed raises the number of its own script errors with "Error in script making
    // <file>".
    void Stylesheet_Make(const std::string& kind, const std::string& name, const std::string& file,
                         const std::string& outputName);
    void Stylesheets_PrepareOutput();
    static void DeleteMatchingFiles(const std::string& folder, const std::string& pattern);
    static void CopyMatchingFiles(const std::string& fromFolder, const std::string& toFolder,
                                  const std::string& pattern);
    void Styles_ClearThemeCredit();

    // The file name of a site graphic (gif, jpg, png, jpeg) from the input folder, the theme's
    // folder, the user's and the program's themes folders; "" when none holds it.
    std::string GraphicFileName(const std::string& graphicName) const;
    // The same four folders as a site graphic lookup for the items' button images.
    std::shared_ptr<CQVGraphicFileChoice> GraphicFiles() const;
    // Created on first need.
    CQVStyleSheet& StyleSheet();
    CQVScriptHost& ScriptHost() { return m_scriptHost; }

private:
    void Status(const std::string& text, bool logIt) const;
    void RunScript(const std::string& text);
    std::string ProgramThemesFile(const std::string& name) const;

    CQVProgramFiles& m_files;
    CQVDFile& m_site;
    CQVScriptHost& m_scriptHost;
    std::shared_ptr<CQVStyleSheet> m_sheet;
    std::shared_ptr<CScriptPage> m_page;
    Host m_host;
    std::string m_inputFolder;
    std::string m_outputFolder;
};
