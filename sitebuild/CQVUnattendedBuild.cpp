#include "sitebuild/CQVUnattendedBuild.h"

#include "foundation/CUnattendedMessageSink.h"
#include "foundation/FileFunctions.h"
#include "foundation/Preferences.h"
#include "foundation/ProgramIniSettings.h"
#include "foundation/ProgramSettings.h"
#include "foundation/UserSettings.h"
#include "media/CImageUtility.h"
#include "platform/settings/SettingsStore.h"
#include "sitebuild/CQVBuild.h"
#include "sitebuild/CQVBuildSdfHost.h"
#include "sitebuild/CQVProgramFolderLists.h"
#include "sitebuild/CQVTerminalBuildHost.h"
#include "sitebuild/StartupChecks.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfCommands.h"
#include "sitedef/CQVSdfHost.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/IChoiceLists.h"
#include "templating/CQVProgramFiles.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVStyles.h"
#include "tmg/CTMGDate.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The file commands' window side, with the build answering for the TMG project.
class UnattendedSdfHost : public CQVBuildSdfHost {
public:
    UnattendedSdfHost(IMessageSink& sink, std::ostream& out) : CQVBuildSdfHost(sink), m_out(out) {}

    void Status(const std::string& text) override {
        if (!text.empty())
            m_out << text << std::endl;
    }

private:
    std::ostream& m_out;
};

// The run's messages, which on a terminal must not be written onto a step's open progress
// line: each one ends that line first. The line is there once the build host is.
class LineEndingSink : public IMessageSink {
public:
    explicit LineEndingSink(IMessageSink& inner) : m_inner(inner) {}
    void SetLine(CQVTerminalBuildHost* host) { m_line = host; }

    void ShowReport(const std::string& title, const std::string& text) override {
        EndLine();
        m_inner.ShowReport(title, text);
    }
    int16_t ShowMessage(const std::string& title, const std::string& text,
                        const std::vector<std::string>& captions, int16_t defaultIndex) override {
        EndLine();
        return m_inner.ShowMessage(title, text, captions, defaultIndex);
    }
    std::string AskPassword(const std::string& caption, const std::string& prompt) override {
        EndLine();
        return m_inner.AskPassword(caption, prompt);
    }

private:
    void EndLine() {
        if (m_line)
            m_line->Line_End();
    }

    IMessageSink& m_inner;
    CQVTerminalBuildHost* m_line = nullptr;
};

} // namespace

CQVUnattendedBuild::CQVUnattendedBuild(fs::path programFolder, fs::path settingsFolder,
                                       std::ostream& out, bool updatingLine)
    : m_programFolder(std::move(programFolder)), m_settingsFolder(std::move(settingsFolder)),
      m_out(out), m_updatingLine(updatingLine) {}

int CQVUnattendedBuild::Run(const CommandLineSwitches& commandLine) {
    CUnattendedMessageSink answers(m_out);
    LineEndingSink messages(answers);
    int16_t stage = 0;
    if (!StartupChecks::RunSelfTests(messages, m_out, m_programFolder))
        return CannotStart;
    stage = 1;
    std::shared_ptr<CTMGDate> personDate;
    if (!StartupChecks::StartMainWindow(messages, stage, personDate,
                                        [] { return std::make_shared<CTMGDate>(); }))
        return CannotStart;
    if (commandLine.Path.empty()) {
        m_out << "No Site Definition File given." << std::endl;
        return CannotStart;
    }

    // What the window reads when it loads: the user's settings, the program's data files with
    // the user data folder over them, and quorvel.ini. They live for the whole run.
    SettingsStore store(m_settingsFolder);
    UserSettings userSettings(store);
    ProgramSettings settings(userSettings, messages);
    CQVBuild::Environment environment;
    environment.ProgramFolder = m_programFolder;
    environment.PersonDate = personDate;
    // One image facts object for the whole run, as the program keeps it.
    environment.ImageUtility = std::make_shared<CImageUtility>();
    environment.Settings = &settings;
    std::unique_ptr<CQVProgramFiles> programFiles;
    ProgramIniSettings ini;
    try {
        stage = 7;
        settings.Load();
        if (std::string report = store.TakeLoadReport(); !report.empty())
            m_out << report << std::endl;
        environment.UserDataFolder = settings.UserDataFolder();
        environment.ShowLibraryWarning = settings.ShowLibraryWarning();
        programFiles =
            std::make_unique<CQVProgramFiles>(m_programFolder.string(), environment.UserDataFolder);
        ini.IniSettings_Load(programFiles->IniChoice);
        stage = 11;
    } catch (const QVError& error) {
        Preferences::ReportError(messages, error, "", stage);
        return CannotStart;
    }
    environment.TakeProgramIni(ini);

    CQVSiteDocuments documents;
    CQVDFile sdf(documents);
    sdf.SetMarkOfTheWeb(ini.MarkOfTheWeb);
    CQVTerminalBuildHost buildHost(m_out, m_updatingLine);
    messages.SetLine(&buildHost);
    CQVScriptHost scriptHost;
    CQVStyles styles(*programFiles, sdf, scriptHost);
    CQVStyles::Host stylesHost;
    stylesHost.ShowMessage = [&messages](const std::string& text) {
        Preferences::ShowMessage(messages, text);
    };
    styles.SetHost(stylesHost);
    environment.ScriptHost = &scriptHost;
    environment.Styles = &styles;
    CQVBuild build(sdf, buildHost, messages, environment);
    build.StartupStage = stage;

    UnattendedSdfHost sdfHost(messages, m_out);
    sdfHost.Build = &build;
    sdfHost.Styles = &styles;
    CQVProgramFolderLists lists(m_programFolder, *programFiles, ini);
    CQVSdfCommands::Settings sdfSettings;
    sdfSettings.ProgramFolder = m_programFolder;
    sdfSettings.UserDataFolder = environment.UserDataFolder;
    sdfSettings.LanguageKeys = environment.LanguageKeys;
    sdfSettings.LanguageNames = environment.LanguageNames;
    CQVSdfCommands commands(documents, sdf, sdfHost, lists, sdfSettings);
    if (!commands.SDF_File_Open(fs::absolute(commandLine.Path).string()))
        return CannotStart;
    if (!commandLine.Build())
        return Success;

    build.SetFolders(commands.InputFolder(), commands.OutputFolder());
    build.SetProjectPath(sdf.GetValue("Database.Database"));
    build.SetDatasetID(commands.DataSetId());
    CQVBuild::Outcome outcome = build.MakeSite(true, true);
    buildHost.Line_End();
    if (outcome == CQVBuild::Outcome::Refused) {
        m_out << "The build did not start." << std::endl;
        return BuildFailed;
    }
    m_out << "Site: " << commands.OutputFolder().string() << std::endl;
    m_out << "Log: " << build.LogPath().string() << std::endl;
    if (outcome != CQVBuild::Outcome::Completed) {
        m_out << CQVBuild::FatalText << std::endl;
        return BuildFailed;
    }
    m_out << "Done. " << build.LogErrors() << " errors." << std::endl;
    return build.LogErrors() == 0 ? Success : BuildFailed;
}
