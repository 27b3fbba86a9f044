#pragma once

#include "foundation/CLogHTML.h"
#include "pages/BuildSettings.h"
#include "pages/IBuildContext.h"
#include "pages/PageWriterContext.h"
#include "platform/base/QVError.h"
#include "platform/files/PathResolver.h"
#include "sitebuild/BuildStep.h"
#include "sitebuild/StepOutputs.h"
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
class FolderRemoval;
class CImageUtility;
class CQVDFile;
class CQVPersonEntryFormat;
class CQVPersonPagesBuild;
class CQVHelperObjects;
class CQVScriptHost;
class CQVGraphicFileChoice;
class CQVSiteObject;
class CQVStepWorkers;
class CQVStyles;
class CQVTemplate;
class CTMGDate;
class CTranslateAscii;
class CTMGDB;
class ProgramIniSettings;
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
// only.
class CQVBuild : public IBuildContext {
public:
    static constexpr const char* EscapeText =
        "Escape key pressed to stop site generation.\r\n\r\nSite is not completely built.";
    static constexpr const char* FatalText = "Fatal Error; site is not completely built.";
    // A stop the user asked for (Escape, the window's Stop button, an interrupt) is no error.
    static constexpr const char* StoppedText = "Build stopped; the site is not complete";
    static constexpr const char* ErrorLimitText = "Error limit exceeded.";
    static constexpr int32_t SilentStop = -256;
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
        // linked, the credit addresses and the drives of exhibit files.
        void TakeProgramIni(const ProgramIniSettings& ini);
        // Reads quorvel.ini of ProgramFolder and UserDataFolder (the user's copy winning key by
        // key) and takes it; raises error -1 when the file lists no language. Without the
        // languages the sentence language stays the site file's name of it ("English (U.S.)")
        // and never matches the TMG key ("ENGLISH") that witnesses' own sentences are stored
        // under.
        void ReadProgramIni();
        // Drive letter -> folder; no drive is mapped unless quorvel.ini says so.
        PathResolver::DriveMap Drives;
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
        // The program-wide date of persons, made at start-up; without it the build makes one.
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
    };

    enum class Outcome { NotStarted, Refused, Failed, Completed };

    using Step = std::function<void(CQVBuild&)>;
    using FolderRemover = std::function<std::error_code(const std::filesystem::path&)>;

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
    static constexpr int32_t DefaultPersonPageLimit = 2147483646;
    int32_t PersonPageLimit = DefaultPersonPageLimit;
    int32_t DatasetID() const { return m_datasetId; }
    const std::string& DatasetName() const { return m_datasetName; }
    const std::string& ProjectPath() const { return m_projectPath; }

    // ---- the build sequence ----
    Outcome MakeSite(bool commandLineMode, bool keepPeople);
    bool MakeSite_PreCheck();
    // Replaces the writer of a step; tests put theirs in.
    void SetStep(BuildStep step, Step writer) { m_steps.at(Index(step)) = std::move(writer); }
    // The writer of the step; empty when it has none.
    Step GetStep(BuildStep step) const { return m_steps.at(Index(step)); }
    // The steps' names in the order they run (what the progress line shows).
    static const std::vector<std::string>& StepNames();
    // Whether this build makes a mobile-media site ("Media.Mobile Media"), writes
    // "GENDEX.txt", and has a previous site still being deleted.
    bool MobileMediaSite() const;
    bool GendexWanted() const;
    bool OldSitePending() const { return m_oldSite != nullptr; }
    // The site graphics of the build: the input folder's and the theme's.
    std::shared_ptr<CQVGraphicFileChoice> SiteGraphics() const;
    // "Page-set scripts and layouts": the page-set scripts, section texts and layouts of the
    // build, loaded once for every page writer.
    void PageSets_Load();
    // The "Style sheets" step: the site's CSS made by the program's style sheets, with status
    // lines, script errors and the theme's copied files going to this build's log.
    void Stylesheets_Make(CQVStyles& styles);
    // Called by page writers between pages: a pass of the event pump, then error 1 when a
    // stop was requested.
    void CheckStop() override;
    // A pass of the event pump; true when a stop was requested (now or before).
    bool PumpEvents() override;
    // Lets the previous site, moved aside when the output folder was prepared, be deleted
    // on its own (the "Previous site removal" step): the build never waits for it. A deletion
    // already ended with files left is reported; one still running finishes after the build,
    // and what it leaves goes with the next build.
    void OldSite_Leave();
    // The stop request of the Escape key (or of Ctrl-C in a terminal build).
    void RequestStop() { m_stopRequested = true; }
    // True (and "Error limit exceeded." logged once) when the log holds too many errors.
    bool ErrorLimitExceeded() override;
    void Status_Show(const std::string& text, bool logIt) override;
    bool ShowIDsInStatus() const override;

    // ---- build settings ----
    bool Options_Load();
    void HTMLFormat_Set();
    std::string MobileSiteFolder() const;
    const BuildSettings& Settings() const override { return m_settings; }
    const Environment& Env() const { return m_env; }
    // The person pages of the build under way (made when the project opens), or none.
    CQVPersonPagesBuild* PersonPages() { return m_personPages.get(); }

    // ---- build log ----
    void Log_Open();
    void Log_WriteOptions();
    void Log_Close(const std::string& footer);
    CLogHTML* Log_Get() { return m_log.get(); }
    std::filesystem::path LogPath() const;
    // Where the site's thumbnails are kept from build to build: beside the site file, named
    // after it, never inside the output folder that every build deletes.
    std::filesystem::path ThumbnailCacheFolder() const;
    void SubComponent_Error(int32_t level, const std::string& description) override;
    void LogLine(const std::string& text) override;

    // ---- TMG project ----
    bool Project_Open(bool buildMode);
    void Project_Close();
    // The project opened by Project_Open, or none.
    const std::shared_ptr<CTMGDB>& Database() const { return m_db; }
    // Opens the project briefly for the tag list and the flags of the open file.
    bool Project_LoadTagList(const std::string& projectPath, CQVProjectInfo& info);
    // The tag types the filter lets through, by name: name, number and group.
    struct TagListEntry {
        std::string Name;
        int32_t Number = 0;
        int32_t Group = 0;
    };
    std::vector<TagListEntry> TagList_Fill(CTMGDB& db, const std::string& filter);
    // The per-build objects, made when the project opens for a build (BuildAssembly) and
    // released when it closes; page writers read them.
    CQVHelperObjects& HelperObjects() { return *m_helpers; }
    // What the steps of the build under way have handed on (see StepOutputs).
    StepOutputs& Outputs() { return m_outputs; }
    // What every page writer of the build shares, made once when the project opens for a
    // build, after the per-build objects and the person pages; empty outside a build. Tests
    // put parts of their own in.
    PageWriterContext& PageContext() { return m_pageContext; }
    // The collation table by which names and places sort, loaded by Options_Load.
    const CTranslateAscii& Collation() const { return *m_env.Collation; }
    // The program-wide date formatter of persons, prepared anew by each build.
    const std::shared_ptr<CTMGDate>& PersonDate() const { return m_personDate; }

    // ---- state ----
    bool BuildInProgress() const { return m_buildInProgress; }
    bool StopRequested() const { return m_stopRequested; }
    int32_t ScriptErrorCount = 0;
    int32_t PeopleRecords = 0;
    int32_t PeoplePages = 0;
    // Of those, the pages that worker processes wrote.
    int32_t WorkerPages = 0;
    // The exhibit pages that worker processes wrote for the person pages.
    int32_t WorkerExhibitPages = 0;
    // The worker processes that wrote the person pages (0: the build's own process alone).
    int32_t PersonPageWorkers = 0;
    std::array<int32_t, 13> PageCounts{};
    int16_t StartupStage = 0;
    const std::filesystem::path& OutputFolder() const override { return m_outputFolder; }
    const std::filesystem::path& InputFolder() const override { return m_inputFolder; }
    const std::filesystem::path& ProgramFolder() const override { return m_env.ProgramFolder; }
    const std::string& UserDataFolder() const override { return m_env.UserDataFolder; }
    // The program's image facts object, shared by every build.
    const std::shared_ptr<CImageUtility>& ImageUtility() const { return m_env.ImageUtility; }
    CQVDFile& Site() override { return *m_sdf; }
    void CountPages(Counter counter, int32_t pages) override {
        if (m_counted)
            return m_counted(counter, pages);
        PageCounts.at(counter) += pages;
    }
    CQVScriptHost& PageScriptHost() override;

    // ---- person pages on several cores ----
    // How many processes write the person pages (1: the build's own alone; 0: as many as the
    // cores, or QUORVEL_JOBS) and how many pages a worker takes at a time.
    void SetJobs(int32_t jobs, int32_t pagesPerChunk) {
        m_jobs = jobs;
        m_pagesPerChunk = pagesPerChunk;
    }
    int32_t Jobs() const;
    // Whether the number of processes was set (here or by QUORVEL_JOBS) rather than left to
    // the work.
    bool JobsChosen() const;
    int32_t PagesPerChunk() const { return m_pagesPerChunk; }
    // Whether this build uses several processes: the person pages' choice, made for the steps
    // before them.
    bool SeveralProcesses() const;
    // In a process that writes pages for the build: nothing is shown and no stop is asked
    // for here, and counted pages go to counted (the build's own process counts them).
    void Worker_Begin(std::function<void(int32_t counter, int32_t pages)> counted);
    // Counted pages go to counted until it is reset (the build holds them back while a step's
    // process runs ahead of them).
    void HoldCounts(std::function<void(int32_t counter, int32_t pages)> counted) {
        m_counted = std::move(counted);
    }
    // Runs a writer of the step in hand that changes nothing of the build but the files it
    // writes, the log, the page counts and the script errors, as its step's last work: in a
    // process of its own when several processes build the site (the build goes on with the
    // next steps and takes in what the writer did at its turn, before the person pages), else
    // here and now.
    void WriteBeside(const std::function<void(CQVBuild&)>& writer);
    // As WriteBeside, for a writer that also makes what later steps read: when the writer runs
    // in a process of its own, keep makes that here, its log lines and counts left to the
    // writer.
    void WriteBeside(const std::function<void(CQVBuild&)>& writer,
                     const std::function<void()>& keep);
    // Takes in what the writers started by WriteBeside did, waiting for those still running.
    // The person pages do so before the first page, once they have made what needs no log
    // (their list of people, the warmed caches) while the writers run. A writer's failure ends
    // the build as its own step's.
    void WrittenBeside_TakeIn();
    const CQVTemplate* PageSetLayouts() const override { return m_layouts.get(); }
    // Errors of the last build's log (0 when none was written).
    int32_t LogErrors() const { return m_lastLogErrors; }
    // Deletion of the output folder (tests put a failing one in).
    void SetFolderRemover(FolderRemover remover) { m_removeFolder = std::move(remover); }
    // The local time that the site's files carry (the header of GENDEX.txt): the system
    // clock's unless one is set (tests fix it).
    using LocalClock = std::function<std::tm()>;
    void SetLocalClock(LocalClock clock) { m_localClock = std::move(clock); }
    const LocalClock& GetLocalClock() const { return m_localClock; }

private:
    // Makes the build's objects when its project opens, into the holders below.
    friend class BuildAssembly;

    // Refuses (error -1) an output folder that is, holds or lies inside the TMG project folder
    // or the input folder.
    void CheckOutputFolder() const;
    void PrepareOutputFolder();
    void EmptyFolder(const std::filesystem::path& folder);
    void RunSteps(bool keepPeople, std::chrono::system_clock::time_point start,
                  std::string& summary);
    // Runs the table's steps from the one after the last run through last.
    void RunStepsThrough(BuildStep last);
    void RunStep(const BuildStepRow& row);
    // Starts the steps that run beside the steps after the person pages, when several
    // processes wrote those.
    void StepsBeside_Start();
    void StepCounters_Log(std::size_t row);
    // The driver's own work between steps.
    void SiteFolders_Prepare();
    void BuildValues_Set();
    void UnusedLayouts_Remove();
    void Build_Finish(bool keepPeople, std::filesystem::file_time_type buildStart,
                      std::chrono::system_clock::time_point start, std::string& summary);
    // Takes the writers of the step table.
    void Steps_Install();
    static std::size_t Index(BuildStep step) { return static_cast<std::size_t>(step); }
    void LogCounter(const char* label, int32_t value);
    void CleanUp(const std::optional<QVError>& pending, const std::string& summary,
                 bool commandLineMode);
    std::string ReportError(const QVError& error);
    bool Number(const std::string& name) const;
    bool TextIsOne(const std::string& name) const;
    // The parts of Options_Load that ask the user or read more than the site file; a false
    // answer ends the build before it starts.
    void Defaults_Set();
    bool SharedLibraries_Confirm();
    void PersonEntryFormat_Load();
    bool InputFolder_Check();
    bool SourceEMail_Confirm();
    void Languages_Load();
    int32_t ChooseDataset(CTMGDB& db);
    void LoadWindowTagTypes();
    void LogOptionItem(const std::string& text);
    std::string CheckedText(const std::string& property) const;
    std::string FlagRuleText(const std::string& title, const std::string& label,
                             const std::string& op, const std::string& values) const;
    std::string ProjectFilePath() const;
    // The page context of the per-build objects and of what the person pages made.
    PageWriterContext PageContext_Make();
    // Sets the image helper up for a build and makes the build's thumbnail maker.
    void PrepareImages(CQVHelperObjects& helpers);

    CQVDFile* m_sdf;
    IBuildHost* m_host;
    std::unique_ptr<IBuildHost> m_silentHost; // a page worker's
    std::function<void(int32_t, int32_t)> m_counted;
    int32_t m_jobs = 0;
    int32_t m_pagesPerChunk = 16;
    IMessageSink* m_messages;
    Environment m_env;
    BuildSettings m_settings;
    std::array<Step, BuildStepCount> m_steps;
    // The next row of the step table to run.
    std::size_t m_nextStep = 0;
    // The processes of the steps running beside the build's own.
    std::unique_ptr<CQVStepWorkers> m_stepWorkers;
    // The steps before the person pages hand their writers to processes of their own.
    bool m_writeBeside = false;

    std::filesystem::path m_inputFolder;
    std::filesystem::path m_outputFolder;
    std::string m_projectPath;
    int32_t m_datasetId = -1;
    std::string m_datasetName;
    std::vector<std::string> m_flagLabels;
    std::vector<std::string> m_flagFields;
    std::vector<std::string> m_flagValues;

    std::shared_ptr<CTMGDB> m_db;
    // The build's own page-script host when the program gives none; declared before the
    // helper objects, which let go of it when they go.
    std::unique_ptr<CQVScriptHost> m_ownScriptHost;
    std::unique_ptr<CQVHelperObjects> m_helpers;
    StepOutputs m_outputs;
    PageWriterContext m_pageContext;
    std::shared_ptr<CTMGDate> m_personDate;
    std::unique_ptr<CLogHTML> m_log;
    int32_t m_lastLogErrors = 0;
    std::string m_lastFirstError;
    bool m_buildInProgress = false;
    bool m_stopRequested = false;
    bool m_siteNeedsBuild = true;
    bool m_errorLimitLogged = false;
    FolderRemover m_removeFolder;
    // The previous site while a child process deletes it.
    std::unique_ptr<FolderRemoval> m_oldSite;
    LocalClock m_localClock;
    std::unique_ptr<CQVPersonEntryFormat> m_format;
    std::unique_ptr<CQVPersonPagesBuild> m_personPages;
    std::unique_ptr<CQVTemplate> m_layouts;
};
