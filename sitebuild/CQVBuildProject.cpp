#include "sitebuild/BuildParts.h"
#include "sitebuild/CQVBuild.h"

#include "sitebuild/BuildAssembly.h"
#include "sitebuild/SiteSwitches.h"

#include "foundation/CStrings.h"
#include "foundation/Preferences.h"
#include "platform/files/PathResolver.h"
#include "platform/net/HttpGet.h"
#include "sitedef/CQVDFile.h"
#include "templating/CQVGraphicFileChoice.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGDataSetLoader.h"
#include "tmg/CTMGTagTypes.h"
#include "tmg/TMG_Utilities.h"

namespace fs = std::filesystem;

namespace {

// The data set to build: the chooser's pick, or without one the project's only data set; -1
// when none is chosen.
int32_t ChooseDataset(CTMGDB& db, const TMG_Utilities::DataSetChooser& chooser,
                      IBuildContext& build) {
    if (chooser)
        return TMG_Utilities::ChooseDataset(db, chooser);
    // A build has nobody to ask: with one data set that one is taken, otherwise the choice is
    // cancelled and the log says why.
    return TMG_Utilities::ChooseDataset(db, [&](const TMG_Utilities::DataSetList& list) {
        std::string names;
        for (const auto& [name, id] : list)
            names += (names.empty() ? "" : ", ") + name + " (" + std::to_string(id) + ")";
        build.SubComponent_Error(2,
                                 "The TMG project holds several data sets (" + names +
                                     ") and none is chosen: choose one in the Database section.");
        return int32_t{-1};
    });
}

// The tag types the filter lets through, by name: name, number and group.
struct TagListEntry {
    std::string Name;
    int32_t Number = 0;
    int32_t Group = 0;
};

// The tag types of the project that the filter lets through; a table that cannot be read is
// reported and ends the list.
std::vector<TagListEntry> TagList_Fill(CTMGDB& db, const std::string& filter,
                                       const std::function<void(const QVError&)>& report) {
    std::vector<TagListEntry> list;
    const std::string alias = db.NewTempAlias();
    try {
        db.OpenTable("T", alias);
        db.SelectTag(alias + ".EVTBYNAM");
        DbfField name = db.GetField(alias + ".ETypeName");
        DbfField number = db.GetField(alias + ".ETypeNum");
        DbfField group = db.GetFieldIfExists(alias + ".Admin");
        DbfField dsid = db.GetFieldIfExists(alias + ".DSID");
        DbfQuery* relation = db.CreateRelations();
        if (!filter.empty())
            relation->SetQuery(filter);
        for (bool more = relation->Top(); more; more = relation->Skip()) {
            if (relation->Cursor().Deleted())
                continue;
            // Data set 0 holds the tag types that every data set shares.
            if (dsid.IsValid() && dsid.Long() != 0 && dsid.Long() != db.DSID)
                continue;
            std::string text;
            for (char c : name.TrimmedText())
                if (static_cast<unsigned char>(c) > 31)
                    text += c;
            if (!text.empty())
                list.push_back({text, static_cast<int32_t>(number.Long()),
                                group.IsValid() ? static_cast<int32_t>(group.Long()) : 0});
        }
    } catch (const QVError& error) {
        report(error);
    }
    db.CloseTable(alias);
    return list;
}

} // namespace

std::string CQVBuild::ProjectFilePath() const {
    if (m_projectPath.empty())
        return {};
    // A project named the Windows way, or relative to the site file's folder.
    PathResolver resolver;
    auto found = resolver.Resolve(m_projectPath, fs::path(m_sdf->Folder()));
    return found ? found->string() : std::string();
}

bool CQVBuild::Project_Open(bool buildMode, CQVProjectInfo* flags) {
    if (m_projectPath.empty()) {
        SubComponent_Error(2, "No TMG project is set in " + m_sdf->FileSpec() +
                                  ": choose the project in the Database section.");
        return false;
    }
    const std::string pjc = ProjectFilePath();
    if (pjc.empty()) {
        SubComponent_Error(2, "TMG project '" + m_projectPath + "' not found.");
        return false;
    }
    m_db = std::make_shared<CTMGDB>();
    // Loaders made below close their tables on the database when they go; it must outlive
    // them even when a refusal closes the project first.
    const std::shared_ptr<CTMGDB> keepOpen = m_db;
    m_db->SetDataFolder(fs::path(pjc).parent_path().string());
    m_db->SetFilePrefix(fs::path(pjc).stem().string());
    m_db->SetErrorReporter([this](const QVError& error) {
        std::string report = Preferences::ReportError(*m_messages, error, "", StartupStage);
        SubComponent_Error(2, report);
    });
    m_db->SetWarningReporter([this](const std::string& text) { SubComponent_Error(1, text); });
    if (!m_db->OpenDataset())
        return false;
    if (m_db->SourceRule == 0)
        m_db->SourceRule = static_cast<int16_t>(m_env.SourceCategory);
    if (m_db->VersionMajor <= 3) {
        std::string version = m_db->VersionString;
        Project_Close();
        Preferences::ShowMessage(*m_messages, "This program does not support TMG project version " +
                                                  version + " databases.");
        SubComponent_Error(2, "This program does not support TMG project version " + version +
                                  " databases.");
        return false;
    }
    // A data set that the site file names is used or the build fails; only a site file that
    // names none takes the project's only data set.
    const bool named = !CStrings::Trim(m_sdf->GetValue("Database.DSID")).empty();
    if (m_datasetId == -1 && !named) {
        if (m_db->VersionMajor < 5) {
            m_datasetId = 0;
        } else {
            m_datasetId = ChooseDataset(*m_db, DataSetChooser, *this);
            if (m_datasetId == -1) {
                Project_Close();
                return false;
            }
        }
    }
    m_db->DSID = m_datasetId;
    if (m_db->VersionMajor < 5) {
        m_datasetId = 0;
        m_datasetName.clear();
    } else {
        CTMGDataSetLoader loader;
        loader.OpenTable(*m_db);
        bool found = false;
        loader.LoadDataset(m_datasetId, found);
        if (!found && DataSetChooser) {
            // In the window the user chooses again; the choice is the site's from now on.
            m_datasetId = ChooseDataset(*m_db, DataSetChooser, *this);
            if (m_datasetId == -1) {
                Project_Close();
                return false;
            }
            m_db->DSID = m_datasetId;
            m_sdf->SetValue("Database.DSID", std::to_string(m_datasetId));
            loader.LoadDataset(m_datasetId, found);
        } else if (!found) {
            // An unattended build has nobody to choose again, and another data set in its
            // place would build another family's site without a word.
            SubComponent_Error(2, "Data set " + std::to_string(m_datasetId) +
                                      " does not exist in the TMG project " + pjc + ".");
            Project_Close();
            return false;
        }
        m_datasetName = found ? loader.DSName : std::string();
        m_sdf->SetValue("Database.Dataset", m_datasetName);
    }
    // The window's dialogs list the project's flags; a build reads them with its parts.
    if (flags) {
        flags->FlagLabels.clear();
        flags->FlagFields.clear();
        flags->FlagValues.clear();
        m_db->GetFlagFields(flags->FlagLabels, flags->FlagFields, flags->FlagValues,
                            m_db->GetFlagCount(false), 1);
    }
    if (buildMode) {
        m_db->IndexSurnames = true;
        // Parts of an earlier opening go before the new ones take the script host.
        m_parts.reset();
        m_parts = BuildAssembly::Assemble(AssemblyInputs());
        PeopleRecords = m_parts->PeopleRecords;
    }
    return true;
}

BuildInputs CQVBuild::AssemblyInputs() {
    BuildInputs in;
    // The build's status line, log and counters, as its writers see them.
    IBuildContext& log = *this;
    in.Build = &log;
    in.Driver = this;
    // The site file outlives the build; its parts hold it without owning it.
    in.Site = std::shared_ptr<CQVDFile>(std::shared_ptr<void>{}, m_sdf);
    in.DB = m_db;
    in.Settings = &m_settings;
    in.OutputFolder = m_output.Path();
    in.SiteFolder = m_settings.OutputFormat == 0 ? SiteSwitches::MobileSiteFolder(*m_sdf) : "";
    in.InputFolder = m_inputFolder;
    in.ProgramFolder = (m_env.ProgramFolder / "").string();
    in.UserDataFolder = m_env.UserDataFolder;
    in.ThumbnailCache = CQVOutputFolder::ThumbnailCacheFolder(*m_sdf);
    in.PersonDate = m_env.PersonDate;
    in.ScriptHost = &PageScriptHost();
    in.Collation = m_env.Collation.get();
    in.Images = m_env.ImageUtility;
    in.Styles = m_env.Styles;
    in.Graphics = BuildAssembly::SiteGraphics(m_env.Styles, m_inputFolder);
    in.PersonPageLimit = PersonPageLimit;
    in.StartupStage = &StartupStage;
    in.ScriptErrors = &ScriptErrorCount;
    in.Status = [&log](const std::string& text, bool logIt) { log.Status_Show(text, logIt); };
    in.Log = [&log](int32_t level, const std::string& text) {
        log.SubComponent_Error(level, text);
    };
    in.LogLine = [&log](const std::string& text) { log.LogLine(text); };
    in.CountExhibitFile = [&log] { log.CountPages(IBuildContext::ExhibitFilesCopied, 1); };
    in.BuildLog = m_log.get();
    in.Messages = m_messages;
    in.Drives = m_env.Drives;
    in.ForceSubjectRoleVersion = m_env.ForceSubjectRoleVersion;
    in.FetchFeed = [timeout = m_env.FeedTimeoutSeconds](const std::string& url,
                                                        std::string& error) {
        HttpGet get;
        get.TimeoutSeconds = timeout;
        HttpGet::Result result = get.Fetch(url);
        error = result.Error;
        return result.Ok ? std::optional<std::string>(std::move(result.Body)) : std::nullopt;
    };
    in.LocalClock = m_localClock;
    in.Format = m_format.get();
    in.Workers = m_workers.get();
    if (m_env.SentenceHandlers)
        in.SentenceOverrides = *m_env.SentenceHandlers;
    in.ExhibitEntries = m_env.ExhibitEntries;
    return in;
}

void CQVBuild::Project_Close() {
    // Loaders close their tables on the database when they go, so it outlives them all.
    const std::shared_ptr<CTMGDB> keepAlive = m_db;
    // The per-build objects go while the project they read is still open.
    if (m_db && m_db->IsOpen)
        m_parts.reset();
    if (m_db && m_db->IsOpen)
        m_db->CloseDataset();
    m_db.reset();
}

bool CQVBuild::Project_LoadTagList(const std::string& projectPath, CQVProjectInfo& info) {
    // A project that cannot be read leaves no tag types rather than another project's.
    m_tagTypes.reset();
    m_projectPath = projectPath;
    Status_Show("Opening TMG project", false);
    if (!Project_Open(false, &info)) {
        m_projectPath.clear();
        return false;
    }
    std::string filter;
    for (int group : {4, 5, 6, 7, 9, 10, 99, 8, 1})
        filter += (filter.empty() ? " Admin=" : " .OR. Admin=") + std::to_string(group);
    info.TagNames.clear();
    info.TagGroups.clear();
    auto report = [this](const QVError& error) {
        Preferences::ReportError(*m_messages, error, "", StartupStage);
    };
    for (const TagListEntry& entry : TagList_Fill(*m_db, filter, report)) {
        info.TagNames.push_back(entry.Name);
        info.TagGroups.push_back(entry.Group);
    }
    // The window's item dialogs list the project's tag types.
    try {
        auto tagTypes = std::make_shared<CTMGTagTypes>();
        tagTypes->LoadTags(*m_db, nullptr, "");
        m_tagTypes = std::move(tagTypes);
    } catch (const QVError& error) {
        Preferences::ReportError(*m_messages, error, "", StartupStage);
    }
    Status_Show("Closing TMG project", false);
    Project_Close();
    return true;
}
