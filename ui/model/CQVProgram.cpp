/*
 * Builds the program-wide objects in a fixed sequence of stages and then gives the window its way
 * into them. Load makes settings, document, program files, script host and styles, and last the
 * build and the file commands, each stage using what earlier ones left in the members. Methods
 * that follow those pointers unchecked therefore need a Load that succeeded. Opening a site goes
 * through the commands first and then hands its folders, project and dataset to the build.
 * Preferences, font and placements are kept in the user settings under the program key.
 */
#include "ui/model/CQVProgram.h"

#include "ui/model/CSizeAndPosition.h"

#include "foundation/CFileChoice.h"
#include "foundation/Preferences.h"
#include "foundation/ProgramSettings.h"
#include "media/CImageUtility.h"
#include "platform/base/QVError.h"
#include "platform/settings/SettingsStore.h"
#include "sitebuild/CQVBuild.h"
#include "sitebuild/CQVBuildSdfHost.h"
#include "sitebuild/CQVProgramFolderLists.h"
#include "sitebuild/StartupChecks.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfCommands.h"
#include "sitedef/CQVSection.h"
#include "sitedef/CQVSiteDocuments.h"
#include "templating/CQVProgramFiles.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVStyles.h"
#include "tmg/CTMGDate.h"

#include <exception>

namespace fs = std::filesystem;

// Only paths and references are kept here; the objects themselves wait for Load. The message sink,
// both hosts and the stream must outlive this object, and the destructor still writes to
// m_sdfHost.
CQVProgram::CQVProgram(fs::path programFolder, fs::path settingsFolder, IMessageSink& messages,
                       IBuildHost& buildHost, CQVBuildSdfHost& sdfHost, std::ostream& out)
    : m_programFolder(std::move(programFolder)), m_settingsFolder(std::move(settingsFolder)),
      m_messages(messages), m_buildHost(buildHost), m_sdfHost(sdfHost), m_out(out) {}

CQVProgram::~CQVProgram() {
    // The file commands and the build refer to the document; they go first.
    m_sdfHost.Build = nullptr;
    // Both host pointers are raw copies of what m_build and m_styles own, so they are cleared
    // before the resets below would leave them dangling.
    m_sdfHost.Styles = nullptr;
    m_commands.reset();
    m_build.reset();
    // m_styles goes after m_build, which was given a raw pointer to it. The remaining members fall
    // in reverse order of declaration, which takes m_sdf before m_documents and the settings
    // objects before the store.
    m_styles.reset();
}

// m_stage is moved on before each step's work, so an error report carries the number of the step
// that failed. Every failure returns false and leaves the objects made so far in place, which is
// why State and the help queries test their pointers.
bool CQVProgram::Load() {
    if (!StartupChecks::RunSelfTests(m_messages, m_out, m_programFolder, {}, OpenHelpPage))
        return false;
    m_stage = 1;
    if (!StartupChecks::StartMainWindow(m_messages, m_stage, m_personDate,
                                        [] { return std::make_shared<CTMGDate>(); }))
        return false;
    using namespace StartupStages;
    try {
        m_stage = StageObjects;
        // Each of these three is built from the one before it, so their order is fixed.
        m_store = std::make_unique<SettingsStore>(m_settingsFolder);
        m_userSettings = std::make_unique<UserSettings>(*m_store);
        m_settings = std::make_unique<ProgramSettings>(*m_userSettings, m_messages);
        m_imageUtility = std::make_shared<CImageUtility>();
        m_stage = StageWelcome;
        Stage_Welcome();
        m_stage = StageDocument;
        m_documents = std::make_unique<CQVSiteDocuments>();
        m_sdf = std::make_unique<CQVDFile>(*m_documents);
        m_stage = StageFlagFilters; // the build makes its flag filters with its other objects
        m_stage = StageProgramFolders;
        // The folders are checked before Stage_ProgramFolders reads from them. This failure
        // returns without an exception, so the fatal text is set here and not by the handlers
        // below.
        if (std::optional<fs::path> missing = FirstMissingFolder(m_programFolder)) {
            m_fatalText = FatalFolderText(*missing);
            Preferences::ShowErrorText(m_messages, m_fatalText, true);
            return false;
        }
        Stage_ProgramFolders();
        m_stage = StageScriptHost;
        Stage_ScriptHost();
        m_stage = StagePlacement;
        Stage_Placement();
        m_stage = StageRecentFiles;
        m_stage = StageReady;
    } catch (const QVError& error) {
        m_fatalText = Preferences::ReportError(m_messages, error, "", m_stage);
        return false;
    } catch (const std::exception& error) {
        // Any other exception is wrapped as error -1 so that both handlers report through the same
        // call and fill m_fatalText alike.
        m_fatalText = Preferences::ReportError(
            m_messages, QVError(-1, error.what(), "frmMain.Load"), "", m_stage);
        return false;
    }
    return true;
}

// The flag is written as soon as the text is prepared, not when the window shows it. On the next
// start the flag is true and m_welcomeText stays empty.
void CQVProgram::Stage_Welcome() {
    if (m_userSettings->GetSettingBool(ProgramKey, "", "NewsletterMsg", false))
        return;
    m_welcomeText = "To begin, open a site with \"File > Open...\" or start a new one with "
                    "\"File > New...\".";
    m_userSettings->SetSettingBool(ProgramKey, "", "NewsletterMsg", true);
}

// The settings are loaded first because the program files are made with the user data folder they
// yield. IniSettings_Load comes last: it reads through m_files and writes to m_sdf, which the
// document stage has already made.
void CQVProgram::Stage_ProgramFolders() {
    m_settings->Load();
    m_files =
        std::make_unique<CQVProgramFiles>(m_programFolder.string(), m_settings->UserDataFolder());
    IniSettings_Load();
}

// Needs m_files, m_sdf and m_ini from the earlier stages. The sort tables are listed once here,
// and SortTables returns that text for the rest of the run.
void CQVProgram::Stage_ScriptHost() {
    m_scriptHost = std::make_unique<CQVScriptHost>();
    m_styles = std::make_unique<CQVStyles>(*m_files, *m_sdf, *m_scriptHost);
    CQVStyles::Host stylesHost;
    stylesHost.ShowMessage = [this](const std::string& text) {
        Preferences::ShowMessage(m_messages, text);
    };
    m_styles->SetHost(stylesHost);
    m_lists = std::make_unique<CQVProgramFolderLists>(m_programFolder, *m_files, m_ini);
    m_sortTables = m_lists->FileList("Sorts");
}

// Besides reading the three preferences, this stage makes the build and the file commands, so it
// must follow all stages that create what they are given.
void CQVProgram::Stage_Placement() {
    m_sourceCategory = m_settings->Setting_GetLong("", "Source Category", 1);
    // The category list counts from 1, so a stored 0 would give position -1. It is taken as 3,
    // which is position 3 - 1 = 2, "Custom". Only the held value changes; the stored one is left
    // alone.
    if (m_sourceCategory == 0)
        m_sourceCategory = 3;
    m_htmlEditor = m_settings->Setting_GetLong("", "HTML Editor", 0);
    m_userItemListState = m_settings->Setting_GetLong("", "User Item List State", 0);

    CQVBuild::Environment environment;
    environment.ProgramFolder = m_programFolder;
    environment.UserDataFolder = m_settings->UserDataFolder();
    environment.PersonDate = m_personDate;
    environment.ImageUtility = m_imageUtility;
    // Settings, script host and styles are passed as raw pointers; this class keeps ownership and
    // must keep them alive as long as m_build.
    environment.Settings = m_settings.get();
    environment.ShowLibraryWarning = m_settings->ShowLibraryWarning();
    environment.SourceCategory = m_sourceCategory;
    environment.ScriptHost = m_scriptHost.get();
    environment.Styles = m_styles.get();
    environment.TakeProgramIni(m_ini);
    m_build = std::make_unique<CQVBuild>(*m_sdf, m_buildHost, m_messages, environment);
    m_sdfHost.Build = m_build.get();
    m_sdfHost.Styles = m_styles.get();

    CQVSdfCommands::Settings settings;
    settings.ProgramFolder = m_programFolder;
    settings.UserDataFolder = m_settings->UserDataFolder();
    settings.LanguageKeys = m_ini.LanguageKeys;
    settings.LanguageNames = m_ini.LanguageNames;
    // The commands come last because they take the document, the host and the folder lists by
    // reference.
    m_commands =
        std::make_unique<CQVSdfCommands>(*m_documents, *m_sdf, m_sdfHost, *m_lists, settings);
}

CFileChoice& CQVProgram::IniChoice() {
    return m_files->IniChoice;
}

// The name is matched exactly, case included. An unknown name returns before the write, so nothing
// is held or stored for it.
void CQVProgram::Preference_Store(const std::string& valueName, int32_t value) {
    if (valueName == "Source Category")
        m_sourceCategory = value;
    else if (valueName == "HTML Editor")
        m_htmlEditor = value;
    else if (valueName == "User Item List State")
        m_userItemListState = value;
    else
        return;
    m_userSettings->SetSettingLong(ProgramKey, "", valueName, value);
}

// The value is written before it is applied, because applying re-reads the stored folder.
void CQVProgram::UserDataFolder_Store(const std::string& folder) {
    m_userSettings->SetSettingString(ProgramKey, "", ProgramSettings::UserDataFolderValue, folder);
    UserDataFolder_Apply();
}

const std::string& CQVProgram::UserDataFolder() const {
    return m_settings->UserDataFolder();
}

const CQVTheme& CQVProgram::Theme() const {
    return m_files->Theme;
}

// The settings take up the folder first and m_files then receives the result. m_ini is not re-read
// here; where both are wanted, IniSettings_Load follows this call.
void CQVProgram::UserDataFolder_Apply() {
    m_settings->UserDataFolder_Apply();
    m_files->SetUserDataFolder(m_settings->UserDataFolder());
}

void CQVProgram::IniSettings_Load() {
    m_ini.WindowSettings_Load(
        m_files->IniChoice,
        [](std::string_view dateTemplate) {
            // Each template is compiled by a fresh date, so nothing carries over from one template
            // to the next.
            CTMGDate date;
            return date.CompileDateTemplate(dateTemplate);
        },
        [this](const std::string& text) { Preferences::ShowMessage(m_messages, text); });
    // The document keeps its own setting for this, so it is passed on after every re-read of the
    // ini values.
    m_sdf->SetMarkOfTheWeb(m_ini.MarkOfTheWeb);
}

// A relative path is resolved against the current directory. The build is told only after the
// commands succeed, so a failed open leaves its folders, project and dataset as they were.
bool CQVProgram::SDF_File_Open(const std::string& path) {
    if (!m_commands->SDF_File_Open(fs::absolute(path).string()))
        return false;
    m_build->SetFolders(m_commands->InputFolder(), m_commands->OutputFolder());
    m_build->SetProjectPath(m_sdf->GetValue("Database.Database"));
    m_build->SetDatasetID(m_commands->DataSetId());
    return true;
}

// The file stays open both when the commands return false and when they throw a QVError, which the
// host reports. The build's project path is cleared only after a real close.
bool CQVProgram::SDF_File_Close() {
    // A save that fails keeps the file open, and the user is told why.
    try {
        if (!m_commands->SDF_File_Close())
            return false;
    } catch (const QVError& error) {
        m_sdfHost.ReportError(error);
        return false;
    }
    m_build->SetProjectPath("");
    return true;
}

WindowState CQVProgram::State() const {
    WindowState state;
    state.UserDataFolder = m_settings ? m_settings->UserDataFolder() : "";
    // Testing m_commands covers m_build too: the build is made before the commands and released
    // after them. Without a loaded site, only the user data folder is filled in.
    if (!m_sdf || !m_sdf->IsLoaded() || !m_commands)
        return state;
    state.Loaded = true;
    state.Changed = m_sdf->Changed();
    state.ProjectPath = m_build->ProjectPath();
    state.InputFolder = m_commands->InputFolder().string();
    state.OutputFolder = m_commands->OutputFolder().string();
    state.Files = WindowFiles::Gather(m_commands->OutputFolder(), m_sdf->Folder(),
                                      m_sdf->FileTitle(), m_ini.PageSuffix);
    state.PublishServerId = m_sdf->GetValue("Publish.PMW Server ID");
    state.PublishArchive = m_sdf->GetValue("Publish.Upload Method") == "Compressed Archive";
    state.PublishFtpServer = m_sdf->GetValue("Publish.FTP Server");
    state.PublishUserName = m_sdf->GetValue("Publish.User Name");
    state.Building = m_build->BuildInProgress();
    return state;
}

SettingsFont CQVProgram::MainFont_Load() {
    SettingsFont font;
    font.Name = DefaultFontName;
    font.Size = DefaultFontSize;
    // The font name decides which key is read: an empty one selects the version-7 key. Once
    // MainFont_Store has written a named font, the program key is used from then on.
    const std::string named =
        m_userSettings->GetSettingString(ProgramKey, "", std::string(FontKey) + "\\FontName", "");
    m_userSettings->GetSettingFont(named.empty() ? ProgramSettings::Version7Key : ProgramKey, "",
                                   FontKey, font);
    return font;
}

void CQVProgram::MainFont_Store(const SettingsFont& font) {
    m_userSettings->SetSettingFont(ProgramKey, "", FontKey, font);
}

WindowPlacement CQVProgram::Placement_Load(const char* key) {
    WindowPlacement placement = PlacementSettings(key).StoredPosition();
    // A window closed minimised comes back in its normal state.
    if (placement.WindowState == WindowPlacement::Minimised)
        placement.WindowState = WindowPlacement::Normal;
    return placement;
}

void CQVProgram::Placement_Store(const WindowPlacement& placement, const char* key) {
    PlacementSettings(key).SavePosition(placement);
}

CSizeAndPosition CQVProgram::PlacementSettings(const char* key) {
    // Every resizable window keeps its values in the sub-key "Window" of its own key.
    CSizeAndPosition settings(*m_userSettings);
    // With the default key this gives the program key followed by "\Windows\Main".
    settings.SetRegistryKey(std::string(ProgramKey) + "\\" + key);
    return settings;
}

// Without documents the answer is true, as for an unknown section: a failed Load ends the test
// before IsStyle is asked.
bool CQVProgram::Help_IsStyleSection(const std::string& name) const {
    if (!m_documents)
        return true;
    CQVSection section(*m_documents);
    return !section.Load(name) || section.IsStyle();
}

// The number becomes part of the key, so 3 reads "HREF3". Before the program files exist, or when
// the key is missing, the result is empty.
std::string CQVProgram::Help_ResourceHref(int number) const {
    if (!m_files)
        return {};
    return m_files->IniChoice.GetString("Web Resources", "HREF" + std::to_string(number), "");
}

std::string CQVProgram::Ini_GetString(const std::string& section, const std::string& key) const {
    return m_files ? m_files->IniChoice.GetString(section, key, "") : std::string();
}
