#include "sitebuild/BuildAssembly.h"

#include "charts/CQVChartBuild.h"
#include "foundation/CFileChoice.h"
#include "foundation/CGroupFile.h"
#include "foundation/CLogHTML.h"
#include "foundation/CSetLong.h"
#include "foundation/CSetString.h"
#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/Capitalize.h"
#include "foundation/CaseMap.h"
#include "foundation/IGraphicSource.h"
#include "items/CQVURssFeed.h"
#include "items/CQVWebFont.h"
#include "media/CImageUtility.h"
#include "narrative/CQVCitations.h"
#include "narrative/CQVFlagEvent.h"
#include "narrative/CQVFlagFilterFromXML.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CQVPersonSectionSettings.h"
#include "narrative/CQVVirtualWitnesses.h"
#include "narrative/CTMGSVAge.h"
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVDate.h"
#include "narrative/CTMGSVHMemo.h"
#include "narrative/CTMGSVHPrincipal.h"
#include "narrative/CTMGSVHPrinterCodes.h"
#include "narrative/CTMGSVHQV.h"
#include "narrative/CTMGSVPlace.h"
#include "narrative/CTMGSVSource.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/CTMGWitnessList.h"
#include "narrative/FlagEvents.h"
#include "narrative/ITMGSentenceHooks.h"
#include "pages/BuildSettings.h"
#include "pages/CFlagIcons.h"
#include "pages/CQVEventList.h"
#include "pages/CQVEventSentences.h"
#include "pages/CQVExhibitFiles.h"
#include "pages/CQVExhibitList.h"
#include "pages/CQVExhibits.h"
#include "pages/CQVFlagIcons.h"
#include "pages/CQVImageMap.h"
#include "pages/CQVNameIndex.h"
#include "pages/CQVNameLifespan.h"
#include "pages/CQVPeopleFilterPages.h"
#include "pages/CQVPersonEntryMapLinks.h"
#include "pages/CQVPersonPageLinks.h"
#include "pages/CQVPlaceIndexData.h"
#include "pages/CQVPlaceLinks.h"
#include "pages/CQVRelationshipSubjects.h"
#include "pages/CQVSourceLinks.h"
#include "pages/CustomIndexGroups.h"
#include "platform/base/QVError.h"
#include "platform/base/TextNoCase.h"
#include "platform/files/PathResolver.h"
#include "platform/files/XdgFolders.h"
#include "platform/net/HttpGet.h"
#include "sitebuild/CQVBuild.h"
#include "sitebuild/CQVExhibitWriterBuild.h"
#include "sitebuild/CQVPersonPagesBuild.h"
#include "sitebuild/DateWords.h"
#include "sitebuild/StepOutputs.h"
#include "sitebuild/StepServices.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVGraphicFileChoice.h"
#include "templating/CQVItemLinks.h"
#include "templating/CQVMemoFormatter.h"
#include "templating/CQVPageObjects.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVStyleSheet.h"
#include "templating/CQVStyles.h"
#include "templating/CScriptExhibit.h"
#include "templating/PageServices.h"
#include "templating/PageSets.h"
#include "tmg/CQVSharedEvent.h"
#include "tmg/CTMGCitationLoader.h"
#include "tmg/CTMGCrossIndex.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGDNALoader.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGExtExhibitLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGParentChildLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPersonNumbers.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGRepositoryLoader.h"
#include "tmg/CTMGSiteIndex.h"
#include "tmg/CTMGStyleFormatter.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"
#include "tmg/TMG_Utilities.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folder of this machine that a path of the project or the site names (Windows paths
// included), or "" when there is none.
std::string ExistingFolder(const std::string& path, const fs::path& baseFolder) {
    if (path.empty() || path == "\\") {
        return {};
    }
    std::error_code error;
    auto found = PathResolver().Resolve(path, baseFolder);
    return found && fs::is_directory(*found, error) ? (*found / "").string() : std::string();
}

// Page images and the button images of the page link items come from the site graphics.
void SetPageGraphics(PageServices& services, std::shared_ptr<const IGraphicSource> graphics) {
    if (!graphics)
        return;
    // Page images: the graphic's path and size; a size that cannot be read stays 0 x 0.
    services.FindGraphic = [graphics](const std::string& name) -> std::optional<PageGraphic> {
        PageGraphic found{graphics->GetFilePath(name)};
        if (found.FilePath.empty())
            return std::nullopt;
        if (!graphics->GetImageSize(found.FilePath, found.Width, found.Height))
            found.Width = found.Height = 0;
        return found;
    };
    // Button images of the page link items: the file name alone, and only a readable image.
    services.LoadItemImage = [graphics](const std::string& name) -> std::optional<PageGraphic> {
        PageGraphic found{graphics->GetFilePath(name)};
        if (found.FilePath.empty() ||
            !graphics->GetImageSize(found.FilePath, found.Width, found.Height))
            return std::nullopt;
        found.FilePath = CStrings().FileName(found.FilePath);
        return found;
    };
}

// The build's settings of the person entry's tag groups.
CQVTagGroups::Settings TagGroupSettings(const CQVHelperObjects& helpers,
                                        const BuildSettings& settings) {
    CQVTagGroups::Settings groupSettings;
    groupSettings.OutputFormat = settings.OutputFormat;
    groupSettings.NarrativeFormat = settings.Narrative;
    groupSettings.SitePlaceFormat = settings.PlaceFormat;
    groupSettings.SitePlaceStyle =
        helpers.Loaders.PlaceLoader && helpers.Loaders.PlaceLoader->UsePlaceStyles;
    groupSettings.ParagraphIndent = settings.ParagraphIndent;
    groupSettings.ParagraphTwoIndent = settings.ParagraphTwoIndent;
    return groupSettings;
}

// A person's events for a timeline chart: the person page's event list in its order, each
// with its sentence for him. Pronouns are off, so every sentence names him; the site's choice
// comes back however the list ends. The function holds the loader, list, sentences and
// handlers it uses, made before the chart state.
std::function<std::optional<std::vector<CQVChartBuild::PersonEvent>>(int32_t)>
TimelineEvents(const CQVHelperObjects& helpers) {
    CTMGPersonLoader* person = helpers.Loaders.EntryPersonLoader
                                   ? helpers.Loaders.EntryPersonLoader.get()
                                   : helpers.Loaders.PersonLoader.get();
    return [person, list = helpers.EventList.get(), sentences = helpers.EventSentences.get(),
            principal = dynamic_cast<CTMGSVHPrincipal*>(helpers.Handlers.PrincipalHandler.get()),
            dispatcher = helpers.Handlers.Dispatcher.get()](
               int32_t refId) -> std::optional<std::vector<CQVChartBuild::PersonEvent>> {
        if (!person || !person->LoadPersonByID(refId))
            return std::nullopt;
        std::vector<CQVChartBuild::PersonEvent> events;
        if (!list || !sentences)
            return events;
        struct Restore {
            CTMGSVHPrincipal* principal;
            int16_t pronouns;
            CQVEventList& list;
            ~Restore() {
                if (principal)
                    principal->SetPronounSubstitution(pronouns);
                list.Events_Clear();
            }
        } restore{principal, principal ? principal->PronounSubstitution() : int16_t{0}, *list};
        if (principal)
            principal->SetPronounSubstitution(0);
        if (dispatcher)
            dispatcher->Reset();
        sentences->CurrentPerson = person->Per_No;
        sentences->CurrentRefID = person->Ref_ID;
        list->Events_Clear();
        list->Events_LoadForPerson(*person, CQVEventList::AllEvents, person->Per_No, 0);
        list->Events_Sort();
        for (const int32_t position : list->Order()) {
            CTMGTag& tag = list->Tag(position);
            events.push_back(
                {tag.TagDate, sentences->FormatSentence(tag, person, false, false, false, 0)});
        }
        return events;
    };
}

// The date formatters of a build, each with the site's date words and its template; persons
// take the program-wide formatter when there is one.
BuildDates PreparedDates(const CQVDFile& site, const BuildSettings& settings,
                         std::shared_ptr<CTMGDate> personDate) {
    // A formatter of the "Dates.<format> Date Format" template, with the lifespan settings of
    // lifespan ("": none).
    auto prepared = [&](const std::string& format, const std::string& lifespan,
                        std::shared_ptr<CTMGDate> date = nullptr) {
        if (!date)
            date = std::make_shared<CTMGDate>();
        if (!lifespan.empty()) {
            date->SetLifespanOption(
                site.GetChoiceIndex("Dates." + lifespan + " Lifespan Option", 0));
            date->SetLifespanFormat(
                site.GetChoiceIndex("Dates." + lifespan + " Lifespan Format", 0));
        }
        DateWords::Date_Prepare(*date, site, site.GetValue("Dates." + format + " Date Format"),
                                settings.LineBreak);
        return date;
    };
    // Persons have no lifespan settings of their own: they take the subject's. The chart items
    // set the lifespans of their own formatters.
    return {.Subject = prepared("Subject", "Subject"),
            .Person = prepared("Person", "Subject", std::move(personDate)),
            .Spouse = prepared("Spouse", "Spouse"),
            .Parent = prepared("Parent", "Parent"),
            .Child = prepared("Child", "Child"),
            .Index = prepared("Index", "Index"),
            .ChartBox = prepared("Index", ""),
            .ChartTip = prepared("Index", ""),
            .SiteActivity = prepared("Site Activity", "")};
}

using SentenceParts = BuildAssembly::SentenceParts;

std::shared_ptr<ITMGSV> MakeAge(const SentenceParts& p, CTMGDate& personDate) {
    if (!p.Persons)
        return nullptr;
    return std::make_shared<CTMGSVAge>(
        p.Site, personDate, *p.Persons,
        [filter = p.Filter](int32_t person) { return filter && filter->IsLimited(person); });
}

// The person handler answers names, pronouns, relatives and roles; it asks the people filter
// what may be shown of each person and takes its ages from the age handler.
std::shared_ptr<ITMGSV> MakePrincipal(const SentenceParts& p, const std::shared_ptr<ITMGSV>& age,
                                      std::function<void(int16_t)>& setPronouns) {
    if (!p.DB || !p.Names || !p.Persons)
        return nullptr;
    auto principal = std::make_shared<CTMGSVHPrincipal>(
        p.Site, p.DB->VersionMajor, p.Names, p.Persons, p.Filter, p.ForceSubjectRoleVersion);
    if (auto ages = std::dynamic_pointer_cast<CTMGSVAge>(age))
        principal->SetAgeHandler(ages);
    std::array<std::string, CTMGSVHPrincipal::NameTemplateCount> templates;
    for (size_t i = 0; i < templates.size() && i < p.Settings.NamePartTemplates.size(); ++i)
        templates[i] = p.Settings.NamePartTemplates[i];
    principal->SetNameTemplates(templates);
    setPronouns = [weak = std::weak_ptr<CTMGSVHPrincipal>(principal)](int16_t rule) {
        if (auto handler = weak.lock())
            handler->SetPronounSubstitution(rule);
    };
    return principal;
}

std::shared_ptr<ITMGSV> MakePlace(const SentenceParts& p) {
    if (!p.DB || !p.Places)
        return nullptr;
    return std::make_shared<CTMGSVPlace>(p.DB, p.Places, CTMGSVPlace::ReadSettings(p.Site),
                                         p.PlaceHost);
}

// The source handler: the source pages and footnotes reach the same object through the
// handler set.
std::shared_ptr<ITMGSV> MakeSource(const SentenceParts& p) {
    if (!p.DB || !p.Names || !p.Places || !p.Repositories)
        return nullptr;
    try {
        return std::make_shared<CTMGSVSource>(p.Site, *p.DB, *p.Names, *p.Places, *p.Repositories,
                                              CTMGSVSource::PersonLink());
    } catch (const QVError&) {
        // A data set that defines no source elements has no source variables to expand; its
        // people and events are still written.
        return nullptr;
    }
}

// The handler of each kind: the caller's own where it put one in, else one made from the
// build's objects (in this order: the principal takes the age handler, and the place handler
// is made before the place loader is told its parts).
SentenceHandlerSet MakeHandlers(const SentenceParts& p, CTMGDate& personDate) {
    const SentenceHandlerSet& own = p.Overrides;
    std::shared_ptr<ITMGSV> age = own.Age ? own.Age : MakeAge(p, personDate);
    std::function<void(int16_t)> setPronouns = own.Principal ? own.SetPronouns : nullptr;
    std::shared_ptr<ITMGSV> principal =
        own.Principal ? own.Principal : MakePrincipal(p, age, setPronouns);
    std::shared_ptr<ITMGSV> date =
        own.Date ? own.Date : std::make_shared<CTMGSVDate>(p.Site, personDate);
    std::shared_ptr<ITMGSV> memo =
        own.Memo ? own.Memo
                 : std::make_shared<CTMGSVHMemo>(CTMGSVHMemo::ReadSettings(p.Site),
                                                 p.DB ? p.DB->Text.MemoMode : 0);
    std::shared_ptr<ITMGSV> place = own.Place ? own.Place : MakePlace(p);
    if (p.Places)
        BuildAssembly::PlaceParts(p.Site, *p.Places);
    std::shared_ptr<ITMGSV> qv = own.QV ? own.QV : std::make_shared<CTMGSVHQV>();
    return {.Age = std::move(age),
            .Principal = std::move(principal),
            .Date = std::move(date),
            .Memo = std::move(memo),
            .Place = std::move(place),
            .QV = std::move(qv),
            .Source = own.Source ? own.Source : MakeSource(p),
            .SetPronouns = std::move(setPronouns)};
}
std::unique_ptr<CTMGPersonLoader> OpenPersons(CTMGDB& db) {
    auto persons = std::make_unique<CTMGPersonLoader>();
    persons->OpenTable(db);
    return persons;
}

// Names as the pages show them: character references decoded, a missing name in the site's
// words.
std::unique_ptr<CTMGNameLoader> OpenPageNames(CTMGDB& db, const CQVDFile& site,
                                              std::shared_ptr<CTMGStyleFormatter> styles) {
    auto names = std::make_unique<CTMGNameLoader>(std::move(styles));
    names->OpenTable(db);
    names->SetDecodeCharRefs(true);
    names->MissingName = site.GetValue("Name Strings.Missing");
    return names;
}

} // namespace

BuildAssembly::BuildAssembly(CQVBuild& build)
    : m_build(build), m_h(build.HelperObjects()), m_c(m_h.Ctx()) {}

void BuildAssembly::Assemble(CQVBuild& build) {
    BuildAssembly a(build);
    CQVHelperObjects& h = a.m_h;
    h.TakeContext(a.MakeContext());
    *a.m_c.StartupStage = 13;
    a.Status("Starting helper object initialization...");
    a.TagTypes();
    build.PrepareImages(h);
    a.ProjectLoaders();
    h.PlacesShown = std::make_unique<CSetLong>();
    a.SourcesPerPage();
    a.ExhibitLoader();
    a.PeopleFilter();
    a.SentenceEngine();
    a.Citations();
    a.PageObjects();
    h.Loaders.DNALoader = std::make_shared<CTMGDNALoader>();
    h.Loaders.DNALoader->OpenTable(*a.m_c.DB);
    a.PageFiles();
    a.FlagIcons();
    a.IndexGroups();
    a.Relationships();
    h.PageText = std::make_unique<CStringBuilder>();
    h.PageText->Indent(true);
    a.ExhibitFiles();
    a.ExhibitList();
    a.FlagEvents();
    a.EventList();
    a.TagGroups();
    a.MapLinks();
    a.SearchText();
    a.Status("Helper objects initialization complete.");
    build.PeopleRecords = h.PeopleRecords;
    a.PersonPages();
    a.PageLinks();
    a.NameLifespan();
    build.m_pageContext = build.PageContext_Make();
    a.Charts();
    a.ItemLinks();
    CQVExhibitWriterBuild& exhibits = build.m_personPages->ExhibitWriter();
    h.Steps = StepServices::Make({build, h, build.m_pageContext, build.m_db, a.PersonLinks(),
                                  &exhibits.Markup(), &exhibits.ImageMapper(), build.ImageUtility(),
                                  a.m_c.Graphics, build.PersonDate(), h.ItemLinks});
}

CQVPersonPageLinks* BuildAssembly::PersonLinks() const {
    return m_build.m_personPages ? &m_build.m_personPages->Links() : nullptr;
}

CQVHelperObjects::Context BuildAssembly::MakeContext() {
    CQVBuild& b = m_build;
    CQVHelperObjects::Context context;
    // The site file outlives the build; the set holds it without owning it.
    context.Site = std::shared_ptr<CQVDFile>(std::shared_ptr<void>{}, b.m_sdf);
    context.DB = b.m_db;
    context.Settings = &b.m_settings;
    context.OutputFolder = b.m_outputFolder;
    context.ProgramFolder = (b.m_env.ProgramFolder / "").string();
    context.UserDataFolder = b.m_env.UserDataFolder;
    context.PersonDate = b.m_personDate;
    context.ScriptHost = &b.PageScriptHost();
    context.Collation = b.m_env.Collation.get();
    context.Graphics = b.SiteGraphics();
    context.StartupStage = &b.StartupStage;
    context.PersonPageLimit = b.PersonPageLimit;
    // The build's status line, log and counters, as its writers see them.
    IBuildContext& log = b;
    context.Status = [&log](const std::string& text, bool logIt) { log.Status_Show(text, logIt); };
    context.Log = [&log](int32_t level, const std::string& text) {
        log.SubComponent_Error(level, text);
    };
    context.LogLine = [&log](const std::string& text) { log.LogLine(text); };
    context.CountExhibitFile = [&log] { log.CountPages(IBuildContext::ExhibitFilesCopied, 1); };
    context.Drives = b.m_env.Drives;
    context.Outputs = &b.m_outputs;
    context.FetchFeed = [timeout = b.m_env.FeedTimeoutSeconds](const std::string& url,
                                                               std::string& error) {
        HttpGet get;
        get.TimeoutSeconds = timeout;
        HttpGet::Result result = get.Fetch(url);
        error = result.Error;
        return result.Ok ? std::optional<std::string>(std::move(result.Body)) : std::nullopt;
    };
    return context;
}

void BuildAssembly::Status(const std::string& text) {
    if (m_c.Status)
        m_c.Status(text, true);
}

// The people, event, place, name, citation and repository loaders, opened in the order the
// project needs them and set as the site asks; the exhibit and DNA loaders join them later.
void BuildAssembly::ProjectLoaders() {
    CTMGDB& db = *m_c.DB;
    CQVProjectLoaders& loaders = m_h.Loaders;
    PeopleLoaders();
    loaders.EventLoader = std::make_shared<CTMGEventLoader>();
    loaders.EventLoader->OpenTable(db);
    loaders.EventLoader->SetSkipExcludedWitnesses(true);
    loaders.StyleFormatter = std::make_shared<CTMGStyleFormatter>();
    loaders.StyleFormatter->LoadStyles(db);
    PlaceAndNameLoaders();
    loaders.CitationLoader = std::make_shared<CTMGCitationLoader>();
    loaders.CitationLoader->OpenTable(db);
    loaders.CitationLoader->SkipExcluded = true;
    loaders.CitationLoader->ReportMissingSourceTypes = m_c.Settings->ShowSourceErrors;
    loaders.SourceRefIndex = std::make_unique<CTMGCrossIndex>();
    loaders.SourceRefIndex->BuildSourceRefIDs(db);
    loaders.RepositoryLoader = std::make_shared<CTMGRepositoryLoader>();
    loaders.RepositoryLoader->OpenTable(db);
}

// The person numbers, the person and parent-child loaders, and the loader of the person whose
// entry is being written, with proper-cased flag labels and the window's people flag field.
void BuildAssembly::PeopleLoaders() {
    CTMGDB& db = *m_c.DB;
    CQVProjectLoaders& loaders = m_h.Loaders;
    loaders.PersonNumbers = std::make_shared<CTMGPersonNumbers>();
    loaders.PersonNumbers->OpenTable(db);
    loaders.PersonLoader = std::make_shared<CTMGPersonLoader>();
    loaders.PersonLoader->OpenTable(db);
    CTMGPersonLoader& entry = *(loaders.EntryPersonLoader = std::make_unique<CTMGPersonLoader>());
    entry.OpenTable(db);
    int flags = 0;
    entry.FlagCount(flags);
    for (int i = 0; i < flags; ++i)
        entry.SetFlagLabel(i, Capitalize::ProperCase(entry.FlagLabel(i)));
    if (!m_c.PeopleFlagField.empty())
        entry.SetCustomFlagField(m_c.PeopleFlagField);
    loaders.ParentChildLoader = std::make_shared<CTMGParentChildLoader>();
    loaders.ParentChildLoader->OpenTable(db);
}

// The place and name loaders, formatting through the style formatter, with character
// references decoded.
void BuildAssembly::PlaceAndNameLoaders() {
    CTMGDB& db = *m_c.DB;
    const CQVDFile& site = *m_c.Site;
    CQVProjectLoaders& loaders = m_h.Loaders;
    loaders.PlaceLoader = std::make_shared<CTMGPlaceLoader>(loaders.StyleFormatter);
    loaders.PlaceLoader->OpenTable(db);
    loaders.PlaceLoader->UsePlaceStyles =
        CStrings::Trim(site.GetValue("Places.Use Place Style")) == "1";
    loaders.PlaceLoader->SetDecodeCharRefs(true);
    loaders.NameLoader = std::make_shared<CTMGNameLoader>(loaders.StyleFormatter);
    loaders.NameLoader->OpenTable(db, false);
    loaders.NameLoader->SetDecodeCharRefs(true);
    loaders.NameLoader->MissingName = site.GetValue("Name Strings.Missing");
}

// The tag types with the sentences of the site language, and the user's tag types.
void BuildAssembly::TagTypes() {
    CQVDFile& site = *m_c.Site;
    CTMGDB& db = *m_c.DB;
    TMG_Utilities::SetWitnessWord(db, site.GetValue("Tag Strings.Witness"));
    TMG_Utilities::SetPrincipalWord(db, site.GetValue("Tag Strings.Principal"));
    CFileChoice languageChoice = CFileChoice::DefaultsIni(m_c.ProgramFolder, m_c.UserDataFolder);
    languageChoice.SetBaseName(site.GetValue("Language.Site Language"));
    m_h.TagTypes = std::make_shared<CTMGTagTypes>();
    m_h.TagTypes->LoadTags(db, &languageChoice, m_c.Settings->SiteLanguage);
    TagSentences();
    m_h.UserTagTypes = std::make_shared<CTMGTagTypes>();
    m_h.UserTagTypes->LoadTags(db, nullptr, "");
}

// The sentences of every tag type, parsed once for the site's sentence language.
void BuildAssembly::TagSentences() {
    const std::string& language = m_c.Settings->SentenceLanguage;
    Status("Loading sentences");
    const bool defaultToEnglish =
        std::atoi(m_c.Site->GetValue("Language.Default to English (U.S.)").c_str()) == 1 &&
        CaseMap::Instance().Upper(language) != "ENGLISH";
    *m_c.StartupStage = 15;
    CQVEventSentences::Tags_GetSentences(*m_h.TagTypes, language, defaultToEnglish);
}

// A source page holds at least one source.
void BuildAssembly::SourcesPerPage() {
    const BuildSettings& settings = *m_c.Settings;
    if (settings.ShowSources && settings.SourcesPerPage < 1 && m_c.Log)
        m_c.Log(1, "Page Sizes.Sources per Page is " + std::to_string(settings.SourcesPerPage) +
                       "; 1 is used");
}

// The source links of the build's footnotes and the citation stack, made once the sentence
// engine exists: footnote texts from free text go through its memo formatter, and every
// footnote table takes its loaders, formatter and source handlers.
void BuildAssembly::Citations() {
    CQVSourceLinks::Services services;
    services.LogError = [log = m_c.Log](const std::string& text) {
        if (log)
            log(2, text);
    };
    services.FormatMemo = [memos = m_h.MemoFormatter](const std::string& text) {
        return memos ? memos->FormatMemo(text) : text;
    };
    m_h.SourceLinks = std::make_shared<CQVSourceLinks>(
        CQVSourceLinks::Settings::From(*m_c.Settings), std::move(services));
    m_h.CitationStack =
        NewCitationStack(*m_c.Site, [services = CitationServices(m_h)] { return services; });
}

void BuildAssembly::ExhibitLoader() {
    CQVDFile& site = *m_c.Site;
    CTMGDB& db = *m_c.DB;
    // The loader numbers its maps on the same counter as the program's image helper.
    CTMGExtExhibitLoader& loader = *(
        m_h.Loaders.ExhibitLoader = std::make_shared<CTMGExtExhibitLoader>(m_build.ImageUtility()));
    loader.OpenTable(db);
    loader.SetPathResolver(PathResolver(m_c.Drives));
    CFileChoice ini;
    ini.SetProgramFolder(m_c.ProgramFolder);
    if (!m_c.UserDataFolder.empty()) {
        ini.SetUserFolder(m_c.UserDataFolder);
    }
    ini.SetRequired(false);
    ini.SetFileName("quorvel.ini");
    auto extensions = [&](const std::string& list) {
        std::string choices = ini.GetChoices(list);
        std::string joined;
        for (std::size_t at = 0;;) {
            std::size_t next = choices.find("||", at);
            joined += "|" + choices.substr(at, next - at);
            if (next == std::string::npos) {
                break;
            }
            at = next + 2;
        }
        return joined + "|";
    };
    loader.DocumentExtensions = extensions("BrowserTextType");
    loader.ImageExtensions = extensions("BrowserImageType");
    // A project image folder that is not here is no error: exhibits are then looked for only
    // where they were recorded.
    const std::string imageFolder = db.GetProjectPath("Advanced", "ImageDirectory", "");
    if (loader.SetProjectImageFolder(imageFolder) == CTMGExtExhibitLoader::ImageFolder::LeadsOut &&
        m_c.Log) {
        m_c.Log(1,
                "The project's image folder '" + imageFolder +
                    "' lies outside the project's folder and the mapped drives; it is not used.");
    }
    loader.AlternatesOnly = false;
    const std::string alternates(CStrings::Trim(site.GetValue("Exhibits.Alternate Image Folder")));
    if (!alternates.empty()) {
        std::string folder = ExistingFolder(alternates, site.Folder());
        if (!folder.empty()) {
            loader.SetAlternatesFolder(folder);
            loader.AlternatesOnly =
                site.GetValue("Exhibits.Images from Alternate Folder Only") == "1";
        } else if (m_c.Log) {
            m_c.Log(2, "Alternate Image Folder '" + alternates + "' does not exist.");
        }
    }
    if (m_c.Log)
        for (const std::string& warning : loader.WideFolderWarnings(XdgFolders::Home()))
            m_c.Log(1, warning);
    loader.UseSpecialInstructionsAsAlt =
        CStrings::Trim(site.GetValue("Exhibits.Use Special Instructions as Alt Text")) == "1";
    loader.QVIgnore = site.GetValue("Exhibits.Enable QV-IGNORE") == "1";
}

// The site index and the name index, then the people given pages, numbered.
void BuildAssembly::PeopleFilter() {
    CQVDFile& site = *m_c.Site;
    CTMGDB& db = *m_c.DB;
    const BuildSettings& settings = *m_c.Settings;
    m_h.SiteIndex = std::make_unique<CTMGSiteIndex>();
    m_h.SiteIndex->Create(db, *m_h.Loaders.NameLoader);
    if (m_c.Collation)
        m_h.NameIndex = std::make_unique<CQVNameIndex>(*m_c.Collation, settings.IgnoreSortNames);

    Status("Setting people groups...");
    CQVPeopleFilter& filter = *(m_h.PeopleFilter = std::make_shared<CQVPeopleFilter>());
    filter.PageSize = settings.PeoplePerPage;
    filter.MaxPages = m_c.PersonPageLimit;
    filter.LoadPeople(site, db);
    filter.NumberPages(site, db);
    m_h.PeopleRecords = filter.Records;
}

// The sentence formatter, the place links of sentences and entries, the sentence-variable
// handlers and the memo formatter.
void BuildAssembly::SentenceEngine() {
    CQVDFile& site = *m_c.Site;
    BuildSettings& settings = *m_c.Settings;
    Status("Initializing sentence formatter...");
    m_h.SentenceFormat = std::make_shared<CTMGSentenceFormat>();
    m_h.SentenceFormat->SetSentenceEndingParenthesis(
        site.GetValue("Body Tags.Sentence Ending Parenthesis"));
    *m_c.StartupStage = 14;
    CQVPlaceLinks::Settings placeSettings;
    placeSettings.URLPrefix = settings.URLPrefix;
    placeSettings.PageSuffix = settings.PageSuffix;
    m_h.PlaceLinks = std::make_unique<CQVPlaceLinks>(placeSettings);
    m_h.PlaceLinks->Formatter = m_h.SentenceFormat.get();
    // Places link into the place index once the step that makes it has run.
    m_h.PlaceLinks->PlaceIndex = [outputs = m_c.Outputs]() -> CTMGPlaceIndex* {
        return outputs && outputs->PlaceIndex ? &outputs->PlaceIndex->Index() : nullptr;
    };
    const CQVProjectLoaders& loaders = m_h.Loaders;
    // The witness list of sentences names the virtual witnesses the event list shows.
    m_h.VirtualWitnesses = std::make_shared<CQVVirtualWitnesses>(
        site, m_h.PeopleFilter, loaders.PersonLoader, m_h.TagTypes);
    SentenceParts parts(site, settings, *m_h.SentenceFormat);
    parts.PersonDate = m_c.PersonDate;
    parts.DB = m_c.DB;
    parts.Persons = loaders.PersonLoader;
    parts.Names = loaders.NameLoader;
    parts.Places = loaders.PlaceLoader;
    parts.Events = loaders.EventLoader;
    parts.Repositories = loaders.RepositoryLoader;
    parts.Filter = m_h.PeopleFilter;
    parts.TagTypes = m_h.TagTypes;
    parts.VirtualWitnesses = m_h.VirtualWitnesses;
    parts.PlaceHost = m_h.PlaceLinks.get();
    parts.OnError = SentenceErrors();
    parts.ForceSubjectRoleVersion = m_build.m_env.ForceSubjectRoleVersion;
    parts.OnSourceError = SourceErrors();
    if (m_build.m_env.SentenceHandlers)
        parts.Overrides = *m_build.m_env.SentenceHandlers;
    SentenceHandlers(m_h.Handlers, parts);
    CQVMemoFormatter& memos = *(m_h.MemoFormatter = std::make_shared<CQVMemoFormatter>());
    memos.SetSentenceFormat(m_h.SentenceFormat.get());
    memos.SetDispatcher(m_h.Handlers.Dispatcher.get());
    memos.SetPersonLoader(m_h.Loaders.PersonLoader.get());
    memos.SetPronounSwitch(m_h.Handlers.SetPronouns);
    memos.SetPronounSubstitution(settings.PronounSubstitution);
    memos.SetTagClose(settings.TagClose);
    settings.ParagraphIndent = Text::ReplaceAllNoCase(settings.ParagraphIndent, "&nbsp;", "[:NB:]");
    settings.ParagraphTwoIndent =
        Text::ReplaceAllNoCase(settings.ParagraphTwoIndent, "&nbsp;", "[:NB:]");
}

// Variables the sentence dispatcher cannot format go to the build log, naming what was being
// formatted: a person's event (its tag and the person's ID) or the footnotes of his entry (the
// source and the ID), a source of the source pages, or a name index entry (whose notes are left
// out).
BuildAssembly::VariableError BuildAssembly::SentenceErrors() {
    IBuildContext& log = m_build;
    return
        [&log, &writing = m_h.Writing](const CTMGTag* tag, int32_t level, const std::string& text) {
            const std::string id = std::to_string(writing.PersonID);
            switch (writing.What) {
            case PageBeingWritten::Kind::PersonEntry:
                log.SubComponent_Error(level, tag ? text + " in " + tag->Label + " for ID #" + id
                                                  : text + " for ID#" + id);
                return;
            case PageBeingWritten::Kind::Footnotes: {
                const int32_t source = writing.Citations ? writing.Citations->CurrentSourceID() : 0;
                log.SubComponent_Error(level, text + " formatting citations to source #" +
                                                  std::to_string(source) + " for ID #" + id);
                return;
            }
            case PageBeingWritten::Kind::Source:
                log.SubComponent_Error(level, text + " formatting source #" +
                                                  std::to_string(writing.SourceNumber));
                return;
            case PageBeingWritten::Kind::IndexEntry:
                if (level != 0)
                    log.SubComponent_Error(level, text + " formatting index entry");
                return;
            case PageBeingWritten::Kind::Other:
                break;
            }
            log.SubComponent_Error(level, text);
        };
}

// The source dispatcher names only the source of the source pages being formatted.
BuildAssembly::VariableError BuildAssembly::SourceErrors() {
    IBuildContext& log = m_build;
    return [&log, &writing = m_h.Writing](const CTMGTag*, int32_t level, const std::string& text) {
        if (writing.What == PageBeingWritten::Kind::Source)
            log.SubComponent_Error(level, text + " formatting source #" +
                                              std::to_string(writing.SourceNumber));
        else
            log.SubComponent_Error(level, text);
    };
}

void BuildAssembly::SentenceHandlers(CQVSentenceHandlers& handlers, const SentenceParts& parts) {
    CQVDFile& site = parts.Site;
    const BuildSettings& settings = parts.Settings;
    CTMGSentenceFormat& format = parts.Format;
    handlers.Texts.Load(site);
    handlers.SiteNameLinkRule = site.GetChoiceIndex("Names.Name Link", 0);
    handlers.Dates = PreparedDates(site, settings, parts.PersonDate);
    handlers.WitnessList = std::make_shared<CTMGWitnessList>(
        parts.Filter, parts.Events, parts.TagTypes, parts.VirtualWitnesses);
    format.SetWitnessList(handlers.WitnessList.get());

    const SentenceHandlerSet made = MakeHandlers(parts, *handlers.Dates.Person);
    handlers.PrincipalHandler = made.Principal;
    handlers.MemoHandler = made.Memo;
    handlers.PlaceHandler = made.Place;
    handlers.SourceHandler = made.Source;
    handlers.SetPronouns = made.SetPronouns;
    handlers.PrinterCodes = std::make_shared<CTMGSVHPrinterCodes>();
    handlers.PrinterCodes->SetHTMLMode(settings.OutputFormat == 0);
    handlers.PrinterCodes->LoadCodes(settings.IsXHTML);

    handlers.Dispatcher = std::make_shared<CTMGSVD>();
    handlers.Dispatcher->OnError = parts.OnError;
    for (const std::shared_ptr<ITMGSV>& handler :
         {made.Age, made.Principal, made.Date, made.Memo, made.Place, made.QV,
          std::shared_ptr<ITMGSV>(handlers.PrinterCodes)})
        if (handler)
            handlers.Dispatcher->AddHandler(handler);
    format.SetMemoHandler(dynamic_cast<ITMGSentenceHooks*>(made.Memo.get()));
    format.SetPlaceHandler(dynamic_cast<ITMGSentenceHooks*>(made.Place.get()));
    format.SetDispatcher(handlers.Dispatcher.get());
    format.SetScriptEMail(settings.ScriptEMail);
    format.SetXHTML(settings.IsXHTML);

    handlers.SourceDispatcher = std::make_shared<CTMGSVD>();
    handlers.SourceDispatcher->OnError = parts.OnSourceError ? parts.OnSourceError : parts.OnError;
    if (made.Source)
        handlers.SourceDispatcher->AddHandler(made.Source);
    handlers.SourceDispatcher->AddHandler(handlers.PrinterCodes);
}

void BuildAssembly::PlaceParts(const CQVDFile& site, CTMGPlaceLoader& places) {
    static const std::array<const char*, 10> parts = {
        "L1 - Addressee", "L2 - Detail", "L3 - City",  "L4 - County",  "L5 - State",
        "L6 - Country",   "L7 - Zip",    "L8 - Phone", "L9 - LatLong", "L10 - Temple"};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool wanted = site.GetValue(std::string("Places.") + parts[i]) == "1";
        places.SetPartWanted(static_cast<int>(i), wanted ? 1 : 0);
    }
}

// What page scripts call on the build, and the page objects they run with, attached to the
// build's script host.
void BuildAssembly::PageObjects() {
    const BuildSettings& settings = *m_c.Settings;
    auto services = std::make_shared<PageServices>();
    m_h.Services = services;
    services->TagClose = settings.TagClose;
    services->CanonicalBaseURL = settings.CanonicalBaseURL;
    services->URLPrefix = settings.URLPrefix;
    services->PageSuffix = settings.PageSuffix;
    services->PageSetLayoutName = [site = m_c.Site](int32_t pageSetNumber) {
        return PageSets::LayoutName(*site, static_cast<PageSet>(pageSetNumber));
    };
    // Footnotes that page scripts write go to the footnote table of the page being written.
    const PageFootnotes& footnotes = m_h.Footnotes;
    services->Cite = [&footnotes](int32_t sourceNumber, const std::string& detail) {
        CQVCitations* table = footnotes.Table();
        return table ? table->EmbeddedMarker(sourceNumber, detail) : std::string();
    };
    services->CitationList = [&footnotes](const std::string& title) {
        CQVCitations* table = footnotes.Table();
        return table ? table->CitationList(title) : std::string();
    };
    SetPageGraphics(*services, m_c.Graphics);
    services->AddWebFontItem = CQVWebFont::AddToPage;
    services->PlaceHREF = [outputs = m_c.Outputs](const std::string& place, bool info) {
        return outputs && outputs->PlaceIndex ? outputs->PlaceIndex->GetPlaceHREF(place, info)
                                              : std::string();
    };
    services->FeedEntries = [fetch = m_c.FetchFeed, log = m_c.Log](const std::string& url,
                                                                   int32_t maximum) {
        return CQVURssFeed::ReadEntries(fetch, log, url, maximum);
    };
    m_h.PageObjects = std::make_unique<CQVPageObjects>(
        m_c.Site, services, m_h.Loaders.ExhibitLoader, settings.SiteIsFramed, m_c.DB->FilePrefix(),
        m_h.SentenceFormat->FormatText(m_c.DB->GetDatasetMemo()), settings.ExhibitFolderURL);
    if (m_c.ScriptHost)
        m_h.PageObjects->Attach(*m_c.ScriptHost);
}

// Page scripts link people through the person pages, and exhibit pages through their exhibit
// writer, in every step of the build.
void BuildAssembly::PageLinks() {
    CQVPersonPageLinks& links = m_build.m_personPages->Links();
    PageServices& services = *m_h.Services;
    services.PersonHREF = [&links](int32_t refId) -> std::string {
        return refId == -1 ? links.PersonPage_HREF(links.CurrentPerson)
                           : links.PersonPage_HREF_by_RefID(refId);
    };
    services.PersonPageLink = [&links](int32_t refId, const std::string& caption) {
        return links.PersonPage_PageLink(refId, caption);
    };
    CQVExhibitWriterBuild& writer = m_build.m_personPages->ExhibitWriter();
    CQVExhibits& exhibits = writer.Exhibits();
    services.ExhibitHRef = [&exhibits](const std::string& name) { return exhibits.Exh_HRef(name); };
    CScriptExhibit* exhibit = m_h.PageObjects->ScriptExhibit.get();
    if (!exhibit)
        return;
    exhibit->ImageMap = [&map = writer.ImageMapper()](const CTMGExtExhibitLoader& loader) {
        return map.Exh_ImageMap(loader.MapHTML, loader.MapName, nullptr);
    };
    exhibit->BackLinks = [&exhibits](const CTMGExtExhibitLoader& loader) {
        return exhibits.Exh_GetBackLinks(loader);
    };
}

void BuildAssembly::PageFiles() {
    const CQVDFile& site = *m_c.Site;
    m_h.PageFile = std::make_shared<CGroupFile>(m_c.OutputFolder);
    m_h.SecondPageFile = std::make_unique<CGroupFile>(m_c.OutputFolder);
    const bool utf8 = site.GetValue("Language.HTML Character Set") == "utf-8";
    const bool bom = utf8 && site.GetValue("Language.Write Byte Order Mark") == "1";
    for (CGroupFile* file : {m_h.PageFile.get(), m_h.SecondPageFile.get()}) {
        file->SetFixNB(true);
        file->SetUTF8(utf8);
        file->SetBOM(bom);
    }
}

// A maker of names-and-dates writers over the build's loaders, person links and flag icons;
// a chart's box and tooltip dates are formatted by boxDate and tipDate, when given.
std::function<std::unique_ptr<CQVNameLifespan>()>
BuildAssembly::NameLifespanMaker(std::shared_ptr<CTMGDate> boxDate,
                                 std::shared_ptr<CTMGDate> tipDate) const {
    CQVNameLifespan::Services services;
    services.Persons = m_h.Loaders.PersonLoader.get();
    services.Filter = m_h.PeopleFilter.get();
    services.PersonPageLink = [links = PersonLinks()](int32_t person, const std::string& caption) {
        return links ? links->PersonPage_Link(person, caption) : caption;
    };
    services.FlagIcons = [icons = m_h.FlagIcons](std::array<std::string, 2>& parts,
                                                 int16_t location) {
        return icons && icons->FlagIcons_GetIcons(parts, location);
    };
    services.LineBreak = m_c.Settings->LineBreak;
    // For chart boxes.
    services.Names = m_h.Loaders.NameLoader.get();
    services.FormatMemo = [memos = m_h.MemoFormatter](const std::string& text) {
        return memos ? memos->FormatMemo(text) : text;
    };
    services.ChartBoxDate = std::move(boxDate);
    services.ChartTipDate = std::move(tipDate);
    const CQVDFile& site = *m_c.Site;
    return [services = std::move(services),
            born = site.GetValue("Date Strings 1.Born Abbreviation") + " ",
            died = site.GetValue("Date Strings 1.Died Abbreviation") + " "] {
        return std::make_unique<CQVNameLifespan>(services, born, died);
    };
}

// The name and lifespan writer of the index pages: dates as the index date settings ask,
// without a tooltip.
void BuildAssembly::NameLifespan() {
    std::shared_ptr<CQVNameLifespan> lifespan = NameLifespanMaker(nullptr, nullptr)();
    lifespan->BoxDateFormatter = m_h.Handlers.Dates.Index;
    lifespan->TipDateFormatter = m_h.Handlers.Dates.Index;
    lifespan->ShowTip = false;
    lifespan->DateClass.clear();
    m_h.NameLifespan = std::move(lifespan);
}

// The flag icon rules of the site's Icon Flag items; unknown
// flags are logged and asked about.
void BuildAssembly::FlagIcons() {
    CLogHTML* log = m_build.Log_Get();
    CQVFlagIcons::Services services;
    services.Site = m_c.Site.get();
    services.DB = m_c.DB.get();
    services.EntryPersonLoader = m_h.Loaders.EntryPersonLoader.get();
    services.PersonLoader = m_h.Loaders.PersonLoader.get();
    services.InputFolder = m_build.InputFolder().string();
    services.OutputFormat = m_c.Settings->OutputFormat;
    services.SiteIsFramed = m_c.Settings->SiteIsFramed;
    // The site file outlives the build's helper objects.
    const XmlDoc* values = &m_c.Site->Documents().Values();
    services.MakeRule = [values,
                         tagClose = m_c.Settings->TagClose]() -> std::unique_ptr<IFlagIconRule> {
        return std::make_unique<CFlagIcons>(values, tagClose);
    };
    if (log) {
        services.LogLine = [log](const std::string& text) { log->LogLine(text); };
        // Icon titles and file names are text; Write takes markup.
        services.LogWrite = [log](const std::string& text) {
            log->Write(CStrings().HTMLText(text));
        };
        services.LogWarning = [log](const std::string& text) { log->LogWarning(text); };
        services.BlankLine = [log] { log->BlankLine(); };
    }
    services.Messages = m_build.m_messages;
    m_h.FlagIcons = std::make_shared<CQVFlagIcons>(std::move(services));
    m_h.FlagIcons->FlagIcons_SetIcons();
}

// The custom index groups the person entries' custom-index section lists.
void BuildAssembly::IndexGroups() {
    m_h.IndexGroups = std::make_unique<CSetString>();
    if (!m_c.Settings->ImSectionOn)
        return;
    for (const XmlNode& item : CustomIndexGroups::Items(m_c.Site->Documents().Values()))
        m_h.IndexGroups->AddUnique(CustomIndexGroups::Key(XmlDoc::ChildText(item, "group")));
}

// The relationship subjects prepared from the build's objects.
void BuildAssembly::Relationships() {
    CQVRelationshipSubjects::Services services;
    services.Site = m_c.Site.get();
    services.DB = m_c.DB.get();
    services.PersonNumbers = m_h.Loaders.PersonNumbers.get();
    services.Names = m_h.Loaders.NameLoader.get();
    services.Format = m_h.SentenceFormat.get();
    services.ProgramFolder = m_c.ProgramFolder;
    services.UserDataFolder = m_c.UserDataFolder;
    services.LogError = [log = m_c.Log](const std::string& text) {
        if (log)
            log(2, text);
    };
    services.Status = m_c.Status;
    m_h.Relationships = std::make_shared<CQVRelationshipSubjects>();
    m_h.Relationships->HelperObjects_ParseRelationships(services);
}

// Copies the exhibit files of this build into the exhibit folder, each once, and only from
// the folders the exhibit loader finds files in.
void BuildAssembly::ExhibitFiles() {
    CQVExhibitFiles::Services services;
    services.LogLine = [log = m_c.LogLine](const std::string& line) {
        if (log)
            log(line);
    };
    services.LogError = [log = m_c.Log](const std::string& description) {
        if (log)
            log(2, description);
    };
    services.CountCopied = [count = m_c.CountExhibitFile] {
        if (count)
            count();
    };
    // The exhibit loader goes with the project, which may close before the files are let go of.
    services.MayRead = [exhibits = std::weak_ptr(m_h.Loaders.ExhibitLoader)](const fs::path& path) {
        std::shared_ptr<CTMGExtExhibitLoader> loader = exhibits.lock();
        return loader && loader->LiesInsideSiteFolders(path);
    };
    m_h.ExhibitFiles =
        std::make_shared<CQVExhibitFiles>(m_c.Settings->ExhibitFolderPath, std::move(services));
}

// The list of exhibits the pages show, which the exhibit galleries are made from; only a site
// with an enabled gallery item keeps one.
void BuildAssembly::ExhibitList() {
    if (!m_c.Settings->ExhibitGalleryEnabled)
        return;
    CQVExhibitList::Services services;
    services.DB = m_c.DB.get();
    services.Exhibits = m_h.Loaders.ExhibitLoader;
    services.Persons = m_h.Loaders.PersonLoader;
    services.Events = m_h.Loaders.EventLoader;
    services.Thumbnail = m_h.Thumbnail;
    services.OutputFolder = m_c.OutputFolder;
    services.TagClose = m_c.Settings->TagClose;
    services.OpenImageTooltip = m_c.Site->GetValue("Image Exhibit Strings.Open Image Tooltip");
    services.GoToPageTooltip = m_c.Site->GetValue("Image Exhibit Strings.Go to Page Tooltip");
    m_h.ExhibitList = std::make_shared<CQVExhibitList>(std::move(services));
}

// The shared note event and the flag events, as tag types of their own.
void BuildAssembly::FlagEvents() {
    CQVDFile& site = *m_c.Site;
    m_h.SharedEvent = std::make_unique<CQVSharedEvent>();
    m_h.SharedEvent->EventType = CQVPersonSectionSettings::NoteEventType(site, *m_h.UserTagTypes);
    ::FlagEvents::Flags_AddVirtualTagTypes(site, *m_h.UserTagTypes);
    m_h.FlagEvents = ::FlagEvents::Flags_LoadEvents(site, *m_c.DB, *m_h.Loaders.EntryPersonLoader,
                                                    *m_h.UserTagTypes);
}

// The sentences of events and names, and the event list of the person being written with its
// virtual witnesses.
void BuildAssembly::EventList() {
    const BuildSettings& settings = *m_c.Settings;
    const CTMGDB& db = *m_c.DB;
    CQVProjectLoaders& loaders = m_h.Loaders;
    CQVEventSentences::Sources sentenceSources;
    sentenceSources.TagTypes = m_h.TagTypes.get();
    sentenceSources.EventLoader = loaders.EventLoader.get();
    sentenceSources.NameLoader = loaders.NameLoader.get();
    sentenceSources.ParentChildLoader = loaders.ParentChildLoader.get();
    sentenceSources.Format = m_h.SentenceFormat.get();
    sentenceSources.EntryPersonLoader = loaders.EntryPersonLoader.get();
    CQVEventSentences::Settings sentenceSettings;
    sentenceSettings.SentenceLanguage = settings.SentenceLanguage;
    sentenceSettings.MemoMode = db.Text.MemoMode;
    sentenceSettings.OutputFormat = settings.OutputFormat;
    sentenceSettings.RemovePrefix = settings.RemovePrefix;
    sentenceSettings.PrincipalRole = db.Text.RoleWordPrincipal;
    m_h.EventSentences = std::make_unique<CQVEventSentences>(sentenceSources, sentenceSettings);
    m_h.EventSentences->LogError = [log = m_c.Log](const std::string& text) {
        if (log)
            log(2, text);
    };

    CQVEventList::Sources sources;
    sources.EventLoader = loaders.EventLoader.get();
    sources.EntryPersonLoader = loaders.EntryPersonLoader.get();
    sources.PersonLoader = loaders.PersonLoader.get();
    sources.NameLoader = loaders.NameLoader.get();
    sources.ParentChildLoader = loaders.ParentChildLoader.get();
    sources.PlaceLoader = loaders.PlaceLoader.get();
    sources.PeopleFilter = m_h.PeopleFilter.get();
    sources.TagTypes = m_h.TagTypes.get();
    sources.UserTagTypes = m_h.UserTagTypes.get();
    sources.Sentences = m_h.EventSentences.get();
    sources.FlagEvents = &m_h.FlagEvents;
    if (m_h.NameIndex) {
        sources.NameIndex = m_h.NameIndex.get();
        sources.SiteIndex = m_h.SiteIndex.get();
    }
    CQVEventList::Settings listSettings;
    listSettings.PrimaryTagsOnly = settings.PrimaryTagsOnly;
    listSettings.IncludeWitnessedEvents = settings.IncludeWitnessedEvents;
    listSettings.OmitSortDateOnlyBirths = settings.OmitSortDateOnlyBirths;
    listSettings.ParentSentence = m_h.Handlers.Texts.ParentSentence;
    listSettings.WomanParentSentence = m_h.Handlers.Texts.WomanParentSentence;
    listSettings.PrincipalWord = db.Text.RoleWordPrincipal;
    listSettings.WitnessWord = db.Text.RoleWordWitness;
    listSettings.MemoMode = db.Text.MemoMode;
    m_h.EventList = std::make_unique<CQVEventList>(sources, listSettings);
    if (m_h.MemoFormatter)
        m_h.MemoFormatter->SetEventList(m_h.EventList.get());
    auto virtualWitnesses = m_h.VirtualWitnesses;
    m_h.EventList->Virtual.KindEnabled = [virtualWitnesses](int32_t kind) {
        return virtualWitnesses->KindEnabled(kind);
    };
    m_h.EventList->Virtual.RoleLabel = [virtualWitnesses](int32_t kind,
                                                          const std::string& personSex,
                                                          const std::string& relativeSex) {
        return virtualWitnesses->RoleLabel(kind, personSex, relativeSex);
    };
}

// The "Tag Group" items of the person entry's sections, each with the site's flag test.
void BuildAssembly::TagGroups() {
    auto groups = std::make_shared<CQVTagGroups>();
    if (XmlNode sections = m_c.Site->Documents().FindValueNode("Person Entry.Sections"))
        LoadTagGroups(*groups, sections, m_h, m_h.Loaders.EntryPersonLoader.get(),
                      m_h.EventSentences.get(),
                      [log = m_c.Log](int32_t level, const std::string& text) {
                          if (log)
                              log(level, text);
                      });
    m_h.TagGroups = std::move(groups);
}

// The map links after place names in person entries, with the services of the program's
// settings file that the site switches on; unreadable positions are logged as warnings.
void BuildAssembly::MapLinks() {
    const CQVDFile& site = *m_c.Site;
    CFileChoice settings = CFileChoice::ProgramIni(m_c.ProgramFolder, m_c.UserDataFolder);
    auto links = std::make_shared<CQVPersonEntryMapLinks>(
        [&site](const std::string& name) { return site.GetValue(name); }, settings);
    links->Links().Warn = [log = m_c.Log](const std::string& text) {
        if (log)
            log(1, text);
    };
    m_h.PlaceLinks->SetMapLinks(
        [links](CTMGPlaceLoader& places) { return links->GetMapLinks(places); });
}

// The site search data is written when a search form or the pedigree page uses it.
bool BuildAssembly::SearchDataWanted() const {
    return !m_c.Site->SelectUserItems("Search", true, false, "").empty() ||
           m_c.Settings->PedigreePageNeeded;
}

void BuildAssembly::SearchText() {
    if (!SearchDataWanted())
        return;
    m_h.SearchText = std::make_unique<CStringBuilder>();
    m_h.SearchText->ChunkSize(20480);
}

// The person pages with loaders of their own, their links, the search data and the exhibit
// writer. The people who get a page decide whether the person pages are written at all; the
// person links and the exhibit writer are the last parts of the page context.
void BuildAssembly::PersonPages() {
    CTMGDB& db = *m_c.DB;
    const CQVDFile& site = *m_c.Site;
    const std::shared_ptr<CTMGStyleFormatter>& styles = m_h.Loaders.StyleFormatter;
    auto filter = std::make_unique<CQVPeopleFilterPages>(*m_h.PeopleFilter);
    auto linkPersons = OpenPersons(db);
    auto searchPersons = OpenPersons(db);
    auto linkNames = OpenPageNames(db, site, styles);
    auto searchNames = OpenPageNames(db, site, styles);
    auto searchPlaces = std::make_unique<CTMGPlaceLoader>(styles);
    searchPlaces->OpenTable(db);
    searchPlaces->SetDecodeCharRefs(true);
    PlaceParts(site, *searchPlaces);
    auto links = std::make_unique<CQVPersonPageLinks>(
        CQVPersonPageLinks::Settings::From(*m_c.Settings), *filter, *m_h.Loaders.PersonNumbers,
        *linkPersons, *linkNames);
    links->LogError = [log = m_c.Log](const std::string& text) {
        if (log)
            log(2, text);
    };
    links->SentenceFormat = m_h.SentenceFormat.get();
    CQVExhibitWriterBuild::Parts exhibits = ExhibitWriterParts();
    CQVSiteSearch::Services search = SearchServices(*filter, *searchPersons, *searchNames, *links);
    m_build.m_personPages = std::make_unique<CQVPersonPagesBuild>(
        CQVPersonPagesBuild::Parts{.Build = m_build,
                                   .Db = db,
                                   .Format = *m_build.m_format,
                                   .Helpers = m_h,
                                   .FilterPages = std::move(filter),
                                   .LinkPersons = std::move(linkPersons),
                                   .SearchPersons = std::move(searchPersons),
                                   .LinkNames = std::move(linkNames),
                                   .SearchNames = std::move(searchNames),
                                   .SearchPlaces = std::move(searchPlaces),
                                   .Links = std::move(links),
                                   .Search = SearchData(search),
                                   .SearchServices = search,
                                   .ExhibitWriter = std::move(exhibits)});
}

// The search data and the family explorer records read people with the search loaders; name
// parts are TMG text, read as the pages read them, so a name is found as shown.
CQVSiteSearch::Services BuildAssembly::SearchServices(const IPersonPageFilter& filter,
                                                      CTMGPersonLoader& persons,
                                                      CTMGNameLoader& names,
                                                      CQVPersonPageLinks& links) const {
    CQVSiteSearch::Services services;
    services.Filter = &filter;
    services.PersonNumbers = m_h.Loaders.PersonNumbers.get();
    services.PersonLoader = &persons;
    services.NameLoader = &names;
    services.UrlParameters = [&links](int32_t refId) {
        return links.PersonPage_GetUrlParametersForSearch(refId, false);
    };
    services.FormatMemo = [memos = m_h.MemoFormatter](const std::string& text) {
        return memos ? memos->FormatMemo(text) : text;
    };
    return services;
}

// The site search data, set up when it is written at all.
std::unique_ptr<CQVSiteSearch> BuildAssembly::SearchData(const CQVSiteSearch::Services& services) {
    auto search = std::make_unique<CQVSiteSearch>();
    if (!SearchDataWanted())
        return search;
    const XmlDoc& values = m_c.Site->Documents().Values();
    XmlNode settings = values.SelectFirst(values.Root(), "/values/misc/search-index");
    search->Init(settings ? std::optional<XmlNode>(settings) : std::nullopt, "qv_search_data",
                 *m_h.SearchText, services);
    if (m_c.Settings->PedigreePageNeeded)
        search->SetParents(true);
    return search;
}

// The exhibit writer's back-links and image maps read events and names with loaders of their
// own; an event's image map links its witnesses, not the virtual ones.
CQVExhibitWriterBuild::Parts BuildAssembly::ExhibitWriterParts() {
    CTMGDB& db = *m_c.DB;
    auto events = std::make_shared<CTMGEventLoader>();
    events->OpenTable(db);
    auto names = std::make_unique<CTMGNameLoader>(m_h.Loaders.StyleFormatter);
    names->OpenTable(db);
    auto witnesses = std::make_unique<CTMGWitnessList>(m_h.PeopleFilter, events, m_h.TagTypes,
                                                       m_h.VirtualWitnesses);
    witnesses->SetIncludeVirtualWitnesses(false);
    return {.Build = m_build,
            .Settings = *m_c.Settings,
            .Site = *m_c.Site,
            .Images = m_build.ImageUtility(),
            .Helpers = m_h,
            .Events = std::move(events),
            .Names = std::move(names),
            .Witnesses = std::move(witnesses)};
}

// The chart state of the build and its work table, over the build's page context.
void BuildAssembly::Charts() {
    CQVBuild& build = m_build;
    CQVHelperObjects& h = m_h;
    CQVChartBuild::Services services;
    services.Context = build.PageContext();
    services.PersonNumbers = h.Loaders.PersonNumbers.get();
    services.PageFile = h.PageFile;
    std::shared_ptr<CQVMemoFormatter> memos = h.MemoFormatter;
    services.FormatUserText = [memos](const std::string& text) {
        return memos ? memos->FormatUserText(text) : text;
    };
    services.FormatMemo = [memos](const std::string& text) {
        return memos ? memos->FormatMemo(text) : text;
    };
    services.FormatEventMemo = [memos](int32_t person, CTMGEventLoader& events,
                                       const std::string& memo) {
        return memos ? memos->FormatEventMemo(person, events, memo) : memo;
    };
    services.FormatText = [format = h.SentenceFormat](const std::string& text) {
        return format ? format->FormatText(text) : text;
    };
    // The chart formatters carry the site's date words; each chart sets its own templates.
    std::shared_ptr<CTMGDate> boxDate, tipDate;
    if (h.Handlers.Dates.ChartBox && h.Handlers.Dates.ChartTip) {
        boxDate = h.Handlers.Dates.ChartBox;
        tipDate = h.Handlers.Dates.ChartTip;
    }
    services.NewNameLifespan = NameLifespanMaker(boxDate, tipDate);
    services.Links = m_c.Settings->Links();
    services.PersonPage_HREF = [links = PersonLinks()](int32_t person) {
        return links ? links->PersonPage_HREF(person) : std::string();
    };
    services.PersonEvents = TimelineEvents(h);
    // Colour settings may name theme values; without the styles (no theme loaded) they are
    // used as written.
    if (CQVStyles* styles = build.Env().Styles)
        services.GetColor = [styles](const std::string& text) {
            return CQVStyleSheet::NormalizeColor(styles->StyleSheet().ResolveValue(text));
        };
    h.Charts = std::make_shared<CQVChartBuild>(build, std::move(services));
    h.Charts->ChartBoxDate = std::move(boxDate);
    h.Charts->ChartTipDate = std::move(tipDate);
}

// The link writer of the build's menus and page items: "[P]" in an item's title names the
// person of the item's TMG ID.
void BuildAssembly::ItemLinks() {
    const BuildSettings& settings = *m_c.Settings;
    CQVPersonPageLinks* personLinks = PersonLinks();
    auto links = std::make_shared<CQVItemLinks>(
        settings.Links(), settings.SiteIsFramed, [personLinks](int32_t refId) {
            return personLinks ? personLinks->PersonPage_HREF_by_RefID(refId) : std::string();
        });
    links->SetGraphics(m_c.Graphics);
    links->SetPersonName([persons = std::weak_ptr(m_h.Loaders.PersonLoader),
                          names = std::weak_ptr(m_h.Loaders.NameLoader)](
                             int32_t refId) -> std::optional<std::string> {
        std::shared_ptr<CTMGPersonLoader> person = persons.lock();
        std::shared_ptr<CTMGNameLoader> name = names.lock();
        if (!person || !name || !person->LoadPersonByID(refId) ||
            !name->LoadPrimaryName(person->Per_No))
            return std::nullopt;
        return name->FormatName(0);
    });
    m_h.ItemLinks = std::move(links);
}

CQVCitations::Services BuildAssembly::CitationServices(const CQVHelperObjects& helpers) {
    CQVCitations::Services services;
    services.Citations = helpers.Loaders.CitationLoader;
    services.Exhibits = helpers.Loaders.ExhibitLoader;
    services.Host = helpers.SourceLinks.get();
    services.Formatter = helpers.SentenceFormat.get();
    services.SourceDispatcher = helpers.Handlers.SourceDispatcher.get();
    // The footnotes' source templates are filled from the source each footnote names.
    services.SourceHandler = dynamic_cast<CTMGSVSource*>(helpers.Handlers.SourceHandler.get());
    if (helpers.Ctx().DB)
        services.MemoMode = helpers.Ctx().DB->Text.MemoMode;
    return services;
}

std::unique_ptr<CQVCitationStack>
BuildAssembly::NewCitationStack(const CQVDFile& site, CQVCitationStack::ServiceSource services) {
    auto stack = std::make_unique<CQVCitationStack>(CQVCitationStack::CitationSentenceChoice(site),
                                                    std::move(services));
    stack->SetShowCitations(site.GetValue("Sources.Show Citations") == "1");
    stack->SetScriptEMail(site.GetValue("Sources.Script EMail Addresses") == "1");
    return stack;
}

void BuildAssembly::LoadTagGroups(CQVTagGroups& groups, XmlNode sections,
                                  const CQVHelperObjects& helpers, CTMGPersonLoader* persons,
                                  ITagSentenceFormatter* formatter, TagGroupReport report) {
    const CQVHelperObjects::Context& context = helpers.Ctx();
    TagGroupContext groupContext;
    groupContext.Sdf = context.Site.get();
    groupContext.TagTypes = helpers.UserTagTypes.get();
    groupContext.Formatter = formatter;
    groupContext.Report = std::move(report);
    std::shared_ptr<CTMGDB> db = context.DB;
    groups.Load(sections, persons, TagGroupSettings(helpers, *context.Settings), groupContext,
                [db] { return std::make_unique<CQVFlagFilterFromXML>(*db); });
}
