#include "sitebuild/CQVBuild.h"

#include "foundation/CFileChoice.h"
#include "foundation/IMessageSink.h"
#include "foundation/Preferences.h"
#include "foundation/ProgramIniSettings.h"
#include "foundation/SiteBuildRecord.h"
#include "foundation/Utility.h"
#include "foundation/collation/CTranslateAscii.h"
#include "media/CImageUtility.h"
#include "media/CQVThumbnail.h"
#include "pages/CQVItemPageNames.h"
#include "platform/base/Ascii.h"
#include "sitebuild/BuildParts.h"
#include "sitebuild/CQVBuildWorkers.h"
#include "sitebuild/CQVPersonPagesBuild.h"
#include "sitebuild/IBuildHost.h"
#include "sitebuild/SiteSwitches.h"
#include "sitedef/CQVDFile.h"
#include "templating/CQVPersonEntryFormat.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVTemplate.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGDate.h"

#include <cctype>
#include <ctime>
#include <exception>

namespace fs = std::filesystem;

namespace {

// The error of a build the settings refused, which was reported already.
constexpr int32_t SilentStop = -256;

// Why a build that ran to its end still left pages out; "" when it wrote them all.
std::string MissingPages(bool keepPeople, bool errorLimitReached, int32_t personPageLimit) {
    if (!keepPeople)
        return "the person pages were left out";
    if (errorLimitReached)
        return "the error limit stopped the person pages";
    if (personPageLimit < CQVBuild::NoPersonPageLimit)
        return "the person pages were limited to " + std::to_string(personPageLimit);
    return {};
}

std::string TimeText(const char* format) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

} // namespace

CQVBuild::CQVBuild(CQVDFile& sdf, IBuildHost& host, IMessageSink& messages, Environment environment)
    : m_sdf(&sdf), m_messages(&messages), m_env(std::move(environment)) {
    if (!m_env.PersonDate)
        m_env.PersonDate = std::make_shared<CTMGDate>();
    if (!m_env.Collation)
        m_env.Collation = std::make_shared<CTranslateAscii>();
    if (!m_env.ImageUtility)
        m_env.ImageUtility = std::make_shared<CImageUtility>();
    m_format = std::make_unique<CQVPersonEntryFormat>(m_env.ProgramFolder);
    m_workers = std::make_unique<CQVBuildWorkers>(*this, host);
    // The writers of the step table, each with its row's object of the parts of the build under
    // way; a writer that needs the program's style sheets is left out without them.
    for (const BuildStepRow& row : BuildStep_Rows())
        if (!row.NeedsProgramStyles || m_env.Styles)
            m_steps[BuildStepIndex(row.Step)] = [run = row.Run](CQVBuild& build) {
                if (!build.m_parts)
                    throw QVError(-1, "The build's parts are made when its project opens",
                                  "Make Site");
                run(*build.m_parts, build);
            };
}

CQVBuild::~CQVBuild() {
    if (m_env.ImageUtility)
        m_env.ImageUtility->ReportUnreadable = nullptr;
    try {
        Project_Close();
    } catch (...) {
        // Nothing useful can be reported while the program ends.
    }
}

void CQVBuild::SetFolders(const fs::path& inputFolder, const fs::path& outputFolder) {
    m_inputFolder = inputFolder;
    m_output.SetPath(outputFolder);
}

const std::vector<std::string>& CQVBuild::StepNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const BuildStepRow& row : BuildStep_Rows())
            list.emplace_back(row.Name);
        return list;
    }();
    return names;
}

void CQVBuild::Status_Show(const std::string& text, bool logIt) {
    m_workers->Host().Status_Show(text);
    // Status texts name people of the project; the log escapes them.
    if (logIt && m_log)
        m_log->LogLine(text);
}

bool CQVBuild::ShowIDsInStatus() const {
    return m_workers->Host().ShowIDs();
}

bool CQVBuild::PumpEvents() {
    if (m_workers->Host().PumpEvents())
        m_stopRequested = true;
    return m_stopRequested;
}

void CQVBuild::CheckStop() {
    if (m_workers->Host().PumpEvents())
        m_stopRequested = true;
    if (m_stopRequested && m_buildInProgress)
        throw QVError(1, EscapeText, "User Generated");
}

bool CQVBuild::ErrorLimitExceeded() {
    if (!m_log || m_log->Errors() <= ErrorLimit)
        return false;
    if (!m_errorLimitLogged) {
        m_log->LogError(ErrorLimitText);
        m_errorLimitLogged = true;
    }
    return true;
}

bool CQVBuild::MakeSite_PreCheck() {
    if (Ascii::Lower(m_output.Path().string()) == Ascii::Lower(m_inputFolder.string())) {
        Preferences::ShowMessage(*m_messages, std::string("The input folder and output folder "
                                                          "are the same. ") +
                                                  "Please use different folders.");
        return true;
    }
    int32_t variants = 0;
    for (const XmlNode& item : m_sdf->SelectUserItems("Web Font", true, false, "")) {
        int32_t count = 0;
        count = static_cast<int32_t>(XmlDoc::Children(item, "variant").size());
        variants += count > 0 ? count : 1;
    }
    if (variants < 4)
        return false;
    std::string text = "Your site uses " + std::to_string(variants) +
                       " Web Font variations. Pages may load slowly when using" +
                       " that many fonts." + "\r\n\r\n" + "Click [OK] to build the site.\r\n" +
                       "Click [Cancel] to stop building the site.";
    return Preferences::AskMessage(*m_messages, text, {"OK", "Cancel"}, 0) != 0;
}

CQVBuild::Outcome CQVBuild::MakeSite(bool commandLineMode, bool keepPeople) {
    const fs::path rememberedOutput = m_output.Path();
    StartupStage = 12;
    const auto start = std::chrono::system_clock::now();
    Outcome outcome = Outcome::Failed;
    std::optional<QVError> pending;

    // Preparation: a failure here leaves no project and no per-build objects behind.
    try {
        ScriptErrorCount = 0;
        m_errorLimitLogged = false;
        if (MakeSite_PreCheck())
            return Outcome::Refused;
        if (!Options_Load())
            throw QVError(SilentStop, "Build settings refused", "Options_Load");
        Log_Open();
        m_output.Check(ProjectFilePath(), m_inputFolder);
    } catch (const QVError& error) {
        if (error.Number() != SilentStop) {
            std::string report = Preferences::ReportError(*m_messages, error, "", StartupStage);
            if (m_log)
                m_log->LogError(report);
            m_workers->Host().Status_Show(FatalText);
        }
        if (m_log) {
            m_lastLogErrors = m_log->Errors();
            m_lastFirstError = m_log->FirstError();
            m_log->CloseLog();
        }
        m_buildInProgress = false;
        m_workers->Host().Commands_Refresh();
        return error.Number() == SilentStop ? Outcome::Refused : Outcome::Failed;
    }

    // The build: from here on every path goes through the clean-up.
    std::string summary;
    bool projectOpened = false;
    try {
        m_buildInProgress = true;
        // Files that page scripts include and cannot find or may not read are named in the log.
        m_sdf->SetErrorSink([this](const std::string& text) { SubComponent_Error(2, text); });
        m_sdf->SetNoteSink([this](const std::string& text) { SubComponent_Error(0, text); });
        Status_Show("Opening database...", true);
        m_workers->Host().Commands_EnableAll(false);
        if (m_workers->Host().PumpEvents())
            m_stopRequested = true;
        // The project is opened before the output folder goes, so a build that cannot read it
        // leaves the last complete site in place.
        projectOpened = Project_Open(true);
        if (!projectOpened) {
            m_workers->Host().Status_Show(FatalText);
        } else {
            // Until the build has written every page, publishing deletes nothing on the server.
            const fs::path record = SiteBuildRecord::PathFor(m_sdf->FileSpec());
            SiteBuildRecord::Write(record, rememberedOutput, false,
                                   "the last build was stopped or failed");
            m_output.Prepare(*this, m_workers->Host());
            RunSteps(keepPeople, start, summary);
            outcome = Outcome::Completed;
            const std::string missing =
                MissingPages(keepPeople, m_errorLimitLogged, PersonPageLimit);
            SiteBuildRecord::Write(record, rememberedOutput, missing.empty(), missing);
        }
    } catch (const QVError& error) {
        pending = error;
    } catch (const std::exception& error) {
        pending = QVError(-1, error.what(), "MakeSite");
    }
    m_output.SetPath(rememberedOutput);
    CleanUp(pending, summary, commandLineMode);
    return pending ? Outcome::Failed : outcome;
}

// Make Site's table of contents: the steps of the table in order, with the driver's own work
// at the points between them where it belongs.
void CQVBuild::RunSteps(bool keepPeople, std::chrono::system_clock::time_point start,
                        std::string& summary) {
    const fs::file_time_type buildStart = fs::file_time_type::clock::now();
    m_log->LogLine("Database version " + m_db->VersionString);
    if (const std::string jobs = CQVPersonPagesParallel::JobsEnvironmentProblem(); !jobs.empty())
        m_log->LogWarning(jobs);
    StartupStage = 16;
    m_stopRequested = false;
    if (!keepPeople)
        PeopleRecords = 0;
    PageCounts.fill(0);
    m_nextStep = 0;
    m_workers->Steps_Begin();

    RunStepsThrough(BuildStep::AutoRunFiles);
    m_output.SiteFolders_Prepare(m_settings,
                                 SiteSwitches::NumberIsOne(*m_sdf, "Media.Mobile Media"));
    RunStepsThrough(BuildStep::StyleSheets);
    CheckStop();
    BuildValues_Set();
    RunStepsThrough(BuildStep::GendexFile);
    if (PeopleRecords <= 0)
        m_output.UnusedLayouts_Remove(*m_log);
    RunStepsThrough(BuildStep::PreviousSiteRemoval);
    m_workers->Steps_End();
    Build_Finish(keepPeople, buildStart, start, summary);
}

void CQVBuild::RunStepsThrough(BuildStep last) {
    try {
        for (; m_nextStep <= BuildStepIndex(last); ++m_nextStep) {
            const BuildStepRow& row = BuildStep_Rows()[m_nextStep];
            // A step running beside was wanted when it started.
            const bool beside = m_workers->RunningBeside(row.Step);
            const StepWanted wanted = beside ? StepWanted::Run : row.When(*this);
            // The person pages count the log's errors: what the steps before them wrote beside
            // is in it before their first page (they take it in themselves), and before the
            // steps after them.
            if (row.Step == BuildStep::PersonPages && wanted != StepWanted::Run)
                m_workers->WrittenBeside_TakeIn();
            if (wanted == StepWanted::NotInThisFormat && row.NotInThisFormat)
                m_log->LogLine(row.NotInThisFormat);
            if (wanted != StepWanted::Run)
                continue;
            RunStep(row);
            if (row.Step == BuildStep::PersonPages)
                m_workers->WrittenBeside_TakeIn();
            StepCounters_Log(m_nextStep);
            if (row.Step == BuildStep::PersonPages)
                m_workers->StepsBeside_Start(m_steps);
        }
    } catch (const CQVBuildWorkers::WrittenBesideFailure& failure) {
        std::rethrow_exception(failure.Error);
    } catch (...) {
        // A writer beside that failed before this failure ends the build in its place.
        try {
            m_workers->WrittenBeside_TakeIn();
        } catch (const CQVBuildWorkers::WrittenBesideFailure& failure) {
            std::rethrow_exception(failure.Error);
        }
        throw;
    }
}

void CQVBuild::StepCounters_Log(std::size_t row) {
    const std::array<StepCounter, 4>& counters = BuildStep_Rows()[row].Counters;
    for (std::size_t counter = 0; counter < counters.size(); ++counter) {
        if (!counters[counter].Label)
            continue;
        // Counted by a writer beside, the value is known at its turn.
        if (m_workers->Holding())
            m_workers->HoldCounter(row, counter);
        else
            m_log->LogCount(counters[counter].Label, counters[counter].Value(*this));
    }
}

// The user items of the build, the items whose page names are taken, and the values the page
// scripts show: the build's date, time and people count.
void CQVBuild::BuildValues_Set() {
    m_sdf->LoadUserItems();
    m_settings.ItemsWithTakenPage.clear();
    if (m_settings.OutputFormat == 0)
        m_settings.ItemsWithTakenPage = CQVItemPageNames::ItemsWithTakenPage(
            *m_sdf, m_settings.Links(), m_settings.SiteIsFramed,
            [this](const std::string& text) { SubComponent_Error(1, text); });
    CTMGDate date;
    const auto today = std::chrono::year_month_day(
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    date.CompileDateTemplate(m_sdf->GetValue("Dates.Person Date Format"));
    m_sdf->SetValue("Build.Date", date.FormatTemplate(CTMGDate::TMGValue("3", today, today)));
    m_sdf->SetValue("Build.Time", TimeText("%H:%M:%S"));
    m_sdf->SetValue("Build.Count", std::to_string(PeopleRecords));
    m_sdf->SetCreditAddresses(m_env.CreditAuthorURL, m_env.CreditProductURL);
    m_sdf->PrepareBuildValues();
}

void CQVBuild::Build_Finish(bool keepPeople, fs::file_time_type buildStart,
                            std::chrono::system_clock::time_point start, std::string& summary) {
    // A whole build has used every thumbnail the site still shows; the others go.
    if (keepPeople && PersonPageLimit == NoPersonPageLimit) {
        std::error_code error;
        const fs::path cache = CQVOutputFolder::ThumbnailCacheFolder(*m_sdf);
        if (!cache.empty() && fs::is_directory(cache, error))
            CQVThumbnail::PruneCache(cache, buildStart - std::chrono::seconds(2));
    }
    if (ScriptErrorCount > 0)
        m_log->LogNote(std::to_string(ScriptErrorCount) + " scripting errors");

    const auto now = std::chrono::system_clock::now();
    auto boundaries = [&](auto unit) {
        using Unit = decltype(unit);
        return std::chrono::floor<Unit>(now).time_since_epoch().count() -
               std::chrono::floor<Unit>(start).time_since_epoch().count();
    };
    long long elapsed = boundaries(std::chrono::seconds{});
    std::string unit = "seconds";
    if (elapsed > 179) {
        elapsed = boundaries(std::chrono::minutes{});
        unit = "minutes";
    }
    summary = "Elapsed Time=" + std::to_string(elapsed) + " " + unit;
    m_workers->Host().Status_Show("Done. (" + summary + ")");
}

void CQVBuild::RunStep(const BuildStepRow& row) {
    CheckStop();
    const Step& step = m_steps[BuildStepIndex(row.Step)];
    const std::string name = row.Name;
    if (!step) {
        m_log->LogNote("Skipped: " + name + " (not available in this version)");
        return;
    }
    Status_Show(name, false);
    m_workers->Step_Begin(m_nextStep);
    try {
        if (m_workers->RunningBeside(row.Step))
            m_workers->FinishBeside(row.Step);
        else
            step(*this);
    } catch (QVError& error) {
        m_workers->Host().Step_End(name);
        throw error.PassOn("Make Site", name);
    } catch (...) {
        m_workers->Host().Step_End(name);
        throw;
    }
    m_workers->Host().Step_End(name);
}

const CQVTemplate* CQVBuild::PageSetLayouts() const {
    return m_parts ? m_parts->Outputs.Layouts.get() : nullptr;
}

void CQVBuild::CountPages(Counter counter, int32_t pages) {
    if (!m_workers->HandOn(counter, pages))
        PageCounts.at(counter) += pages;
}

void CQVBuild::LogLine(const std::string& text) {
    // The writers' messages are text (titles, file names); the log escapes them.
    if (m_log)
        m_log->LogLine(text);
}

CQVScriptHost& CQVBuild::PageScriptHost() {
    if (m_env.ScriptHost)
        return *m_env.ScriptHost;
    if (!m_ownScriptHost)
        m_ownScriptHost = std::make_unique<CQVScriptHost>();
    return *m_ownScriptHost;
}

void CQVBuild::CleanUp(const std::optional<QVError>& pending, const std::string& summary,
                       bool commandLineMode) {
    // Each part runs whatever the one before it did, so nothing is left open.
    m_workers->Host().Commands_EnableAll(true);
    // Steps still running beside end with the build.
    m_workers->Steps_End();
    // The page writers end a build the user stopped with error 1.
    const bool stopped = pending && pending->Number() == 1 && m_stopRequested;
    try {
        // The old site is out of the new one's way already; its deletion goes on alone.
        m_output.OldSite_Leave(m_log.get());
        if (stopped) {
            m_log->LogWarning(StoppedText);
            m_workers->Host().Status_Show(StoppedText);
        } else if (pending) {
            std::string report = Preferences::ReportError(*m_messages, *pending, "", StartupStage);
            m_log->LogError(report);
            m_workers->Host().Status_Show(FatalText);
        }
        Log_Close(summary);
        m_lastLogErrors = m_log->Errors();
        m_lastFirstError = m_log->FirstError();
        m_log->CloseLog();
        if (stopped && !commandLineMode)
            Preferences::ShowMessage(*m_messages, StoppedText);
        if (!pending && !commandLineMode)
            m_workers->Host().MakeSite_ShowDone(m_lastLogErrors, m_lastFirstError);
    } catch (const QVError& error) {
        Preferences::ReportError(*m_messages, error, "", StartupStage);
    }
    try {
        Project_Close();
    } catch (const QVError& error) {
        Preferences::ReportError(*m_messages, error, "", StartupStage);
    }
    m_sdf->SetErrorSink(nullptr);
    m_sdf->SetNoteSink(nullptr);
    m_stopRequested = false;
    m_sdf->ReleaseUserItems();
    m_buildInProgress = false;
    m_workers->Host().Commands_Refresh();
}

void CQVBuild::Environment::TakeProgramIni(const ProgramIniSettings& ini) {
    LanguageKeys = ini.LanguageKeys;
    LanguageNames = ini.LanguageNames;
    LanguageCodes = ini.LanguageCodes;
    URLPrefix = ini.URLPrefix;
    PageSuffix = ini.PageSuffix;
    LinkExtensions = ini.LinkExtensions;
    CreditAuthorURL = ini.CreditAuthorURL;
    CreditProductURL = ini.CreditProductURL;
    Drives = ini.Drives;
    ForceSubjectRoleVersion = ini.ForceSubjectRoleVersion;
}

void CQVBuild::Environment::ReadProgramIni() {
    CFileChoice file = CFileChoice::ProgramIni(ProgramFolder.string(), UserDataFolder);
    ProgramIniSettings ini;
    ini.IniSettings_Load(file);
    TakeProgramIni(ini);
}
