#pragma once

#include "foundation/CLogHTML.h"
#include "foundation/ProgramIniSettings.h"
#include "pages/BuildSettings.h"
#include "pages/IBuildContext.h"
#include "platform/base/QVError.h"
#include "platform/files/PathResolver.h"
#include "sitebuild/BuildStep.h"
#include "sitebuild/CQVOutputFolder.h"
#include "sitedef/CQVSdfHost.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

class CFileChoice;
class CImageUtility;
class CQVDFile;
class CQVPersonEntryFormat;
class BuildParts;
struct BuildInputs;
class CQVScriptHost;
class CQVSiteObject;
class CQVBuildWorkers;
class CQVStyles;
class CQVTemplate;
class CTMGDate;
class CTMGTagTypes;
class IExhibitEntries;
class CTranslateAscii;
class CTMGDB;
class IBuildHost;
class IMessageSink;
class ProgramSettings;
struct SentenceHandlerSet;

// The Make Site driver: one call of MakeSite turns the open Site Definition File and its TMG
// project into a site in the output folder, with an HTML build log beside the file. It owns
// the order of the build, the output folder, the TMG project while the build runs, the log's
// frame and counters, the stop request and the clean-up that runs however the build ends.
// The steps, their order, names, conditions, writers and log counts are the rows of one table
// (BuildStep.h, CQVBuildSteps.cpp), so the window and the unattended build run the same list;
// a step without its writer is logged as skipped. Writers see the build through IBuildContext
// only, beside their row's object of the build's parts (BuildAssembly), which the driver holds
// while the project is open; its work in other processes is CQVBuildWorkers'.
class CQVBuild : public IBuildContext {
public:
    static constexpr const char* EscapeText =
        "Escape key pressed to stop site generation.\r\n\r\nSite is not completely built.";
    static constexpr const char* FatalText = "Fatal Error; site is not completely built.";
    // A stop the user asked for (Escape, the window's Stop button, an interrupt) is no error.
    static constexpr const char* StoppedText = "Build stopped; the site is not complete";
    static constexpr const char* ErrorLimitText = "Error limit exceeded.";
    static constexpr int32_t ErrorLimit = 100;

    // What the program around the build provides.
    struct Environment {
        std::filesystem::path ProgramFolder;
        std::string UserDataFolder; // with a trailing "/", or ""
        std::string LanguageNames;  // "||" lists of quorvel.ini's languages
        std::string LanguageKeys;
        std::string LanguageCodes;
        // The credit line's addresses ([Credit] AuthorURL and ProductURL of quorvel.ini); empty
        // ones leave the names unlinked.
        std::string CreditAuthorURL;
        std::string CreditProductURL;
        // Takes what quorvel.ini gives the build: the language lists, how pages are named and
        // linked, the credit addresses, the drives of exhibit files and the TMG version rule.
        void TakeProgramIni(const ProgramIniSettings& ini);
        // Reads quorvel.ini of ProgramFolder and UserDataFolder (the user's copy winning key by
        // key) and takes it; raises error -1 when the file lists no language. Without the
        // languages the sentence language stays the site file's name of it ("English (U.S.)")
        // and never matches the TMG key ("ENGLISH") that witnesses' own sentences are stored
        // under.
        void ReadProgramIni();
        // Drive letter -> folder; no drive is mapped unless quorvel.ini says so.
        PathResolver::DriveMap Drives;
        // The TMG major version from which a site's subject role rule is not applied.
        int32_t ForceSubjectRoleVersion = ProgramIniSettings::DefaultForceSubjectRoleVersion;
        std::string PageSuffix = ".htm"; // "" when quorvel.ini asks for none
        std::string URLPrefix;
        std::string LinkExtensions = "|doc|gif|htm|html|jpg|jpeg|pdf|php|png|xls|";
        int32_t SourceCategory = 3;
        bool ShowLibraryWarning = true;
        // How long the build waits for a news feed that a feed box shows.
        long FeedTimeoutSeconds = 10;
        // The user's settings, where the answer to the shared-libraries warning is kept for
        // later runs; without them it holds for this run only.
        ProgramSettings* Settings = nullptr;
        // The program-wide date of persons, made at start-up; without it the build makes one,
        // which its builds share.
        std::shared_ptr<CTMGDate> PersonDate;
        // The program's script host, which gets the page objects of each build and runs its
        // page scripts; without one the build makes its own.
        CQVScriptHost* ScriptHost = nullptr;
        // The program's style sheets, which the style sheet and support file steps make; without
        // them those steps are skipped.
        CQVStyles* Styles = nullptr;
        // The program's collation table, which every build refills from the site's sort
        // sequence; without it the build makes one.
        std::shared_ptr<CTranslateAscii> Collation;
        // The program's image facts object, which every build resets and hands to its exhibit
        // loader, so map names run on across the build; without it the build makes one.
        std::shared_ptr<CImageUtility> ImageUtility;
        // Sentence-variable handlers put in place of the program's own, kind by kind; without
        // them every handler is made from the project.
        std::shared_ptr<const SentenceHandlerSet> SentenceHandlers;
        // An exhibit writer put in place of the build's own for the pages' exhibits; tests put
        // theirs in.
        std::shared_ptr<IExhibitEntries> ExhibitEntries;
    };

    enum class Outcome { NotStarted, Refused, Failed, Completed };

    using Step = std::function<void(CQVBuild&)>;

    CQVBuild(CQVDFile& sdf, IBuildHost& host, IMessageSink& messages, Environment environment);
    ~CQVBuild() override;
    CQVBuild(const CQVBuild&) = delete;
    CQVBuild& operator=(const CQVBuild&) = delete;

    // The open file's folders (trailing "/") and its TMG project.
    void SetFolders(const std::filesystem::path& inputFolder,
                    const std::filesystem::path& outputFolder);
    void SetProjectPath(const std::string& projectPath) { m_projectPath = projectPath; }
    void SetDatasetID(int32_t datasetId) { m_datasetId = datasetId; }
    // Who picks one of several data sets (name and number; -1 when cancelled): the window asks
    // its user. Without one nobody is asked, and the log says why the project did not open.
    std::function<int32_t(const std::vector<std::pair<std::string, int32_t>>&)> DataSetChooser;
    // The last person page a build writes (the window's test-build limit).
    static constexpr int32_t NoPersonPageLimit = 2147483646;
    int32_t PersonPageLimit = NoPersonPageLimit;
    int32_t DatasetID() const { return m_datasetId; }
    const std::string& DatasetName() const { return m_datasetName; }
    const std::string& ProjectPath() const { return m_projectPath; }

    // ---- the build sequence ----
    Outcome MakeSite(bool commandLineMode, bool keepPeople);
    bool MakeSite_PreCheck();
    // Replaces the writer of a step; tests put theirs in.
    void SetStep(BuildStep step, Step writer) {
        m_steps.at(BuildStepIndex(step)) = std::move(writer);
    }
    // The writer of the step; empty when it has none.
    Step GetStep(BuildStep step) const { return m_steps.at(BuildStepIndex(step)); }
    // The steps' names in the order they run (what the progress line shows).
    static const std::vector<std::string>& StepNames();
    // Called by page writers between pages: a pass of the event pump, then error 1 when a
    // stop was requested.
    void CheckStop() override;
    // A pass of the event pump; true when a stop was requested (now or before).
    bool PumpEvents() override;
    // The stop request of the Escape key (or of Ctrl-C in a terminal build).
    void RequestStop() { m_stopRequested = true; }
    // True (and "Error limit exceeded." logged once) when the log holds too many errors.
    bool ErrorLimitExceeded() override;
    void Status_Show(const std::string& text, bool logIt) override;
    bool ShowIDsInStatus() const override;

    // ---- build settings ----
    bool Options_Load();
    const BuildSettings& Settings() const override { return m_settings; }
    const Environment& Env() const { return m_env; }

    // ---- build log ----
    void Log_Open();
    void Log_Close(const std::string& footer);
    CLogHTML* Log_Get() { return m_log.get(); }
    std::filesystem::path LogPath() const;
    void SubComponent_Error(int32_t level, const std::string& description) override;
    void LogLine(const std::string& text) override;

    // ---- TMG project ----
    // Opens the project; for a build (buildMode) assembles the build's parts. The project's
    // flags go into flags when given.
    bool Project_Open(bool buildMode, CQVProjectInfo* flags = nullptr);
    void Project_Close();
    // The project opened by Project_Open, or none.
    const std::shared_ptr<CTMGDB>& Database() const { return m_db; }
    // Opens the project briefly for the tag list and the flags of the open file.
    bool Project_LoadTagList(const std::string& projectPath, CQVProjectInfo& info);
    // The tag types of the project as Project_LoadTagList read it last, which the window's
    // dialogs list; none before.
    const std::shared_ptr<const CTMGTagTypes>& ProjectTagTypes() const { return m_tagTypes; }
    // The per-build objects, made by BuildAssembly when the project opens for a build and let
    // go of when it closes; none outside a build. The steps take theirs through their rows;
    // tests and tools look here.
    BuildParts* Parts() { return m_parts.get(); }

    // ---- state ----
    bool BuildInProgress() const { return m_buildInProgress; }
    bool StopRequested() const { return m_stopRequested; }
    int32_t ScriptErrorCount = 0;
    int32_t PeopleRecords = 0;
    int32_t PeoplePages = 0;
    std::array<int32_t, 13> PageCounts{};
    int16_t StartupStage = 0;
    const std::filesystem::path& OutputFolder() const override { return m_output.Path(); }
    // The output folder: checked, cleared and made for the build, the previous site's deletion.
    CQVOutputFolder& Output() { return m_output; }
    const std::filesystem::path& InputFolder() const override { return m_inputFolder; }
    const std::filesystem::path& ProgramFolder() const override { return m_env.ProgramFolder; }
    const std::string& UserDataFolder() const override { return m_env.UserDataFolder; }
    CQVDFile& Site() override { return *m_sdf; }
    void CountPages(Counter counter, int32_t pages) override;
    CQVScriptHost& PageScriptHost() override;

    // ---- the work in other processes ----
    CQVBuildWorkers& Workers() { return *m_workers; }
    const CQVTemplate* PageSetLayouts() const override;
    // Errors of the last build's log (0 when none was written).
    int32_t LogErrors() const { return m_lastLogErrors; }
    // The local time that the site's files carry (the header of GENDEX.txt): the system
    // clock's unless one is set (tests fix it).
    using LocalClock = std::function<std::tm()>;
    void SetLocalClock(LocalClock clock) { m_localClock = std::move(clock); }

private:
    void RunSteps(bool keepPeople, std::chrono::system_clock::time_point start,
                  std::string& summary);
    // Runs the table's steps from the one after the last run through last.
    void RunStepsThrough(BuildStep last);
    void RunStep(const BuildStepRow& row);
    void StepCounters_Log(std::size_t row);
    // The driver's own work between steps.
    void BuildValues_Set();
    void Build_Finish(bool keepPeople, std::filesystem::file_time_type buildStart,
                      std::chrono::system_clock::time_point start, std::string& summary);
    void CleanUp(const std::optional<QVError>& pending, const std::string& summary,
                 bool commandLineMode);
    // The project's file, named the Windows way or relative to the site file; "" when missing.
    std::string ProjectFilePath() const;
    // What the build gives its parts (BuildAssembly).
    BuildInputs AssemblyInputs();

    CQVDFile* m_sdf;
    IMessageSink* m_messages;
    Environment m_env;
    BuildSettings m_settings;
    std::array<Step, BuildStepCount> m_steps;
    // The next row of the step table to run.
    std::size_t m_nextStep = 0;
    // The host (through the workers, which silence it in a worker process) and the processes
    // of the build's work beside its own.
    std::unique_ptr<CQVBuildWorkers> m_workers;

    std::filesystem::path m_inputFolder;
    CQVOutputFolder m_output;
    std::string m_projectPath;
    int32_t m_datasetId = -1;
    std::string m_datasetName;

    std::shared_ptr<const CTMGTagTypes> m_tagTypes;
    std::shared_ptr<CTMGDB> m_db;
    // The build's own page-script host when the program gives none; declared before the
    // parts, which let go of it when they go.
    std::unique_ptr<CQVScriptHost> m_ownScriptHost;
    std::unique_ptr<BuildParts> m_parts;
    std::unique_ptr<CLogHTML> m_log;
    int32_t m_lastLogErrors = 0;
    std::string m_lastFirstError;
    bool m_buildInProgress = false;
    bool m_stopRequested = false;
    bool m_errorLimitLogged = false;
    LocalClock m_localClock;
    std::unique_ptr<CQVPersonEntryFormat> m_format;
};
