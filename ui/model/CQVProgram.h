#pragma once

#include "foundation/ProgramIniSettings.h"
#include "foundation/UserSettings.h"
#include "ui/model/CommandState.h"
#include "ui/model/StartupStages.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

class CFileChoice;
class CImageUtility;
class CQVBuild;
class CQVBuildSdfHost;
class CSizeAndPosition;
class CQVDFile;
class CQVProgramFiles;
class CQVScriptHost;
class CQVSdfCommands;
class CQVSiteDocuments;
class CQVStyles;
class CQVTheme;
class CTMGDate;
class IBuildHost;
class IChoiceLists;
class IMessageSink;
class ProgramSettings;
class SettingsStore;

// Where and how large the main window was when it closed, in pixels; Unset where nothing is
// stored (the window is then centred).
struct WindowPlacement {
    static constexpr int32_t Unset = -9999;
    enum State : int32_t { Normal = 0, Minimised = 1, Maximised = 2 };
    int32_t Left = Unset, Top = Unset, Width = Unset, Height = Unset;
    int32_t WindowState = Normal;
    bool Stored() const { return Left != Unset && Top != Unset && Width > 0 && Height > 0; }
};

// The program-wide objects of a run with the main window, made by Load in the order of the
// start-up stages and kept until the program ends: the user's settings, the program folder's
// files with the user data folder over them, quorvel.ini, the one Site Definition document and
// its file commands, the script host, the style sheets and the build driver. The window binds
// widgets to it; nothing here needs a display, so a test can drive it headless.
class CQVProgram {
public:
    static constexpr const char* DefaultFontName = "Microsoft Sans Serif";
    static constexpr double DefaultFontSize = 9;
    static constexpr const char* PlacementKey = "Windows\\Main";
    static constexpr const char* FontKey = "Fonts\\Main";

    // programFolder: pd.xml and the data folders; settingsFolder: the user's settings file;
    // out: where the start-up self-tests write what a terminal would show.
    CQVProgram(std::filesystem::path programFolder, std::filesystem::path settingsFolder,
               IMessageSink& messages, IBuildHost& buildHost, CQVBuildSdfHost& sdfHost,
               std::ostream& out);
    ~CQVProgram();
    CQVProgram(const CQVProgram&) = delete;
    CQVProgram& operator=(const CQVProgram&) = delete;

    // The window's Load. False when start-up failed: the fatal text or the error report has
    // been shown (FatalText keeps it) and the program must end.
    bool Load();
    int16_t Stage() const { return m_stage; }
    const std::string& FatalText() const { return m_fatalText; }

    // Re-reads the user data folder and quorvel.ini, as start-up and every build do.
    void UserDataFolder_Apply();
    void IniSettings_Load();

    // Opens a Site Definition File and gives the build its folders and project; false when
    // the file was not opened (the commands have reported why).
    bool SDF_File_Open(const std::string& path);
    bool SDF_File_Close();
    // The window's state as far as the program knows it; the window adds focus and selection.
    WindowState State() const;

    CQVDFile& Document() { return *m_sdf; }
    CQVSdfCommands& Commands() { return *m_commands; }
    CQVBuild& Build() { return *m_build; }
    CQVStyles& Styles() { return *m_styles; }
    const ProgramIniSettings& Ini() const { return m_ini; }
    // quorvel.ini of the program folder with the user data folder's copy over it.
    CFileChoice& IniChoice();
    UserSettings& Settings() { return *m_userSettings; }
    IMessageSink& Messages() const { return m_messages; }
    SettingsStore& Store() { return *m_store; }
    const std::string& UserDataFolder() const;
    // The site's current theme (its name and property prefix).
    const CQVTheme& Theme() const;
    const std::filesystem::path& ProgramFolder() const { return m_programFolder; }

    // The welcome text, shown once to a user who has not seen it.
    const std::string& WelcomeText() const { return m_welcomeText; }
    int32_t SourceCategory() const { return m_sourceCategory; }
    int32_t HtmlEditor() const { return m_htmlEditor; }
    int32_t UserItemListState() const { return m_userItemListState; }
    // Holds a preference of the File menu ("Source Category", "HTML Editor", "User Item List
    // State") for the run and writes it to the program key.
    void Preference_Store(const std::string& valueName, int32_t value);
    // Writes the user data folder ("" for none) to the program key and applies it at once.
    void UserDataFolder_Store(const std::string& folder);
    int32_t PersonPageLimit = StartupStages::PersonPageLimit;
    // Opens the help page of a failed start-up self-test in the browser; none where no browser
    // can be shown, and the page's path is printed instead.
    std::function<bool(const std::filesystem::path&)> OpenHelpPage;
    // The sort tables of the Sorts folders, a "||" choice list.
    const std::string& SortTables() const { return m_sortTables; }

    // The window font and placement of the program key (the font from the version-7 key when
    // the program key names none).
    SettingsFont MainFont_Load();
    void MainFont_Store(const SettingsFont& font);
    // The placement of the main window, or of another window under its own key
    // ("Windows\\Find Items").
    WindowPlacement Placement_Load(const char* key = PlacementKey);
    void Placement_Store(const WindowPlacement& placement, const char* key = PlacementKey);

    // For the help pages: whether the section of that name is a style section (a section the
    // definitions do not know counts as one), and the address of web resource number.
    bool Help_IsStyleSection(const std::string& name) const;
    std::string Help_ResourceHref(int number) const;
    // A key of quorvel.ini (the user data folder's copy wins); "" when it is missing.
    std::string Ini_GetString(const std::string& section, const std::string& key) const;

private:
    // The stored placement of the window whose key (below the program's) is given.
    CSizeAndPosition PlacementSettings(const char* key);
    void Stage_Welcome();
    void Stage_ProgramFolders();
    void Stage_ScriptHost();
    void Stage_Placement();

    std::filesystem::path m_programFolder;
    std::filesystem::path m_settingsFolder;
    IMessageSink& m_messages;
    IBuildHost& m_buildHost;
    CQVBuildSdfHost& m_sdfHost;
    std::ostream& m_out;

    int16_t m_stage = 0;
    std::string m_fatalText;
    std::string m_welcomeText;
    int32_t m_sourceCategory = 1;
    int32_t m_htmlEditor = 0;
    int32_t m_userItemListState = 0;
    std::string m_sortTables;

    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<UserSettings> m_userSettings;
    std::unique_ptr<ProgramSettings> m_settings;
    std::shared_ptr<CTMGDate> m_personDate;
    std::shared_ptr<CImageUtility> m_imageUtility;
    std::unique_ptr<CQVProgramFiles> m_files;
    ProgramIniSettings m_ini;
    std::unique_ptr<CQVSiteDocuments> m_documents;
    std::unique_ptr<CQVDFile> m_sdf;
    std::unique_ptr<CQVScriptHost> m_scriptHost;
    std::unique_ptr<CQVStyles> m_styles;
    std::unique_ptr<CQVBuild> m_build;
    std::unique_ptr<IChoiceLists> m_lists;
    std::unique_ptr<CQVSdfCommands> m_commands;
};
