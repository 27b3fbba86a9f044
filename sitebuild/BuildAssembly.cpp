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
#include "media/CQVThumbnail.h"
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
#include "pages/IBuildContext.h"
#include "platform/base/QVError.h"
#include "platform/base/TextNoCase.h"
#include "platform/files/PathResolver.h"
#include "platform/files/XdgFolders.h"
#include "platform/net/HttpGet.h"
#include "sitebuild/CQVBuildWorkers.h"
#include "sitebuild/CQVExhibitWriterBuild.h"
#include "sitebuild/CQVPersonPagesBuild.h"
#include "sitebuild/DateWords.h"
#include "sitebuild/SiteSwitches.h"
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
CQVTagGroups::Settings TagGroupSettings(const BuildParts& parts, const BuildSettings& settings) {
    CQVTagGroups::Settings groupSettings;
    groupSettings.OutputFormat = settings.OutputFormat;
    groupSettings.NarrativeFormat = settings.Narrative;
    groupSettings.SitePlaceFormat = settings.PlaceFormat;
    groupSettings.SitePlaceStyle =
        parts.Loaders.PlaceLoader && parts.Loaders.PlaceLoader->UsePlaceStyles;
    groupSettings.ParagraphIndent = settings.ParagraphIndent;
    groupSettings.ParagraphTwoIndent = settings.ParagraphTwoIndent;
    return groupSettings;
}

// A person's events for a timeline chart: the person page's event list in its order, each
// with its sentence for him. Pronouns are off, so every sentence names him; the site's choice
// comes back however the list ends. The function holds the loader, list, sentences and
// handlers it uses, made before the chart state.
std::function<std::optional<std::vector<CQVChartBuild::PersonEvent>>(int32_t)>
TimelineEvents(const BuildParts& parts) {
    CTMGPersonLoader* person = parts.Loaders.EntryPersonLoader
                                   ? parts.Loaders.EntryPersonLoader.get()
                                   : parts.Loaders.PersonLoader.get();
    return [person, list = parts.EventList.get(), sentences = parts.EventSentences.get(),
            principal = dynamic_cast<CTMGSVHPrincipal*>(parts.Handlers.PrincipalHandler.get()),
            dispatcher = parts.Handlers.Dispatcher.get()](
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

BuildAssembly::BuildAssembly(BuildParts& parts) : m_p(parts), m_c(parts.In) {}

std::unique_ptr<BuildParts> BuildAssembly::Assemble(BuildInputs inputs) {
    auto parts = std::make_unique<BuildParts>(std::move(inputs));
    BuildAssembly a(*parts);
    BuildParts& p = *parts;
    *a.m_c.StartupStage = 13;
    a.Status("Starting helper object initialization...");
    a.TagTypes();
    a.Images();
    a.ProjectLoaders();
    p.PlacesShown = std::make_unique<CSetLong>();
    a.SourcesPerPage();
    a.ExhibitLoader();
    a.PeopleFilter();
    a.SentenceEngine();
    a.Citations();
    a.PageObjects();
    p.Loaders.DNALoader = std::make_shared<CTMGDNALoader>();
    p.Loaders.DNALoader->OpenTable(*a.m_c.DB);
    a.PageFiles();
    a.FlagIcons();
    a.IndexGroups();
    a.Relationships();
    p.PageText = std::make_unique<CStringBuilder>();
    p.PageText->Indent(true);
    a.ExhibitFiles();
    a.ExhibitList();
    a.FlagEvents();
    a.EventList();
    a.TagGroups();
    a.MapLinks();
    a.SearchText();
    a.Status("Helper objects initialization complete.");
    a.PersonPages();
    a.PageLinks();
    a.NameLifespan();
    a.PageContext();
    a.Charts();
    a.ItemLinks();
    a.StepServices();
    a.PersonPageWriters();
    a.StepRows();
    return parts;
}

std::shared_ptr<CQVGraphicFileChoice> BuildAssembly::SiteGraphics(CQVStyles* styles,
                                                                  const fs::path& inputFolder) {
    // Without the style maker no theme is loaded: only the input folder's graphics are known.
    auto graphics = styles ? styles->GraphicFiles() : std::make_shared<CQVGraphicFileChoice>();
    // The style maker learns the build's folders only when it makes the style sheets.
    graphics->SetInputFolder(inputFolder.string());
    return graphics;
}

void BuildAssembly::Status(const std::string& text) {
    if (m_c.Status)
        m_c.Status(text, true);
}

// The people, event, place, name, citation and repository loaders, opened in the order the
// project needs them and set as the site asks; the exhibit and DNA loaders join them later.
void BuildAssembly::ProjectLoaders() {
    CTMGDB& db = *m_c.DB;
    CQVProjectLoaders& loaders = m_p.Loaders;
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
    CQVProjectLoaders& loaders = m_p.Loaders;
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
    CQVProjectLoaders& loaders = m_p.Loaders;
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
    m_p.TagTypes = std::make_shared<CTMGTagTypes>();
    m_p.TagTypes->LoadTags(db, &languageChoice, m_c.Settings->SiteLanguage);
    TagSentences();
    m_p.UserTagTypes = std::make_shared<CTMGTagTypes>();
    m_p.UserTagTypes->LoadTags(db, nullptr, "");
}

// The sentences of every tag type, parsed once for the site's sentence language.
void BuildAssembly::TagSentences() {
    const std::string& language = m_c.Settings->SentenceLanguage;
    Status("Loading sentences");
    const bool defaultToEnglish =
        std::atoi(m_c.Site->GetValue("Language.Default to English (U.S.)").c_str()) == 1 &&
        CaseMap::Instance().Upper(language) != "ENGLISH";
    *m_c.StartupStage = 15;
    CQVEventSentences::Tags_GetSentences(*m_p.TagTypes, language, defaultToEnglish);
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
    services.FormatMemo = [memos = m_p.MemoFormatter](const std::string& text) {
        return memos ? memos->FormatMemo(text) : text;
    };
    m_p.SourceLinks = std::make_shared<CQVSourceLinks>(
        CQVSourceLinks::Settings::From(*m_c.Settings), std::move(services));
    m_p.CitationStack =
        NewCitationStack(*m_c.Site, [services = CitationServices(m_p)] { return services; });
}

void BuildAssembly::ExhibitLoader() {
    CQVDFile& site = *m_c.Site;
    CTMGDB& db = *m_c.DB;
    // The loader numbers its maps on the same counter as the program's image helper.
    CTMGExtExhibitLoader& loader =
        *(m_p.Loaders.ExhibitLoader = std::make_shared<CTMGExtExhibitLoader>(m_c.Images));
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
    m_p.SiteIndex = std::make_unique<CTMGSiteIndex>();
    m_p.SiteIndex->Create(db, *m_p.Loaders.NameLoader);
    if (m_c.Collation)
        m_p.NameIndex = std::make_unique<CQVNameIndex>(*m_c.Collation, settings.IgnoreSortNames);

    Status("Setting people groups...");
    CQVPeopleFilter& filter = *(m_p.PeopleFilter = std::make_shared<CQVPeopleFilter>());
    filter.PageSize = settings.PeoplePerPage;
    filter.MaxPages = m_c.PersonPageLimit;
    filter.LoadPeople(site, db);
    filter.NumberPages(site, db);
    m_p.PeopleRecords = filter.Records;
}

// The sentence formatter, the place links of sentences and entries, the sentence-variable
// handlers and the memo formatter.
void BuildAssembly::SentenceEngine() {
    CQVDFile& site = *m_c.Site;
    BuildSettings& settings = *m_c.Settings;
    Status("Initializing sentence formatter...");
    m_p.SentenceFormat = std::make_shared<CTMGSentenceFormat>();
    m_p.SentenceFormat->SetSentenceEndingParenthesis(
        site.GetValue("Body Tags.Sentence Ending Parenthesis"));
    *m_c.StartupStage = 14;
    CQVPlaceLinks::Settings placeSettings;
    placeSettings.URLPrefix = settings.URLPrefix;
    placeSettings.PageSuffix = settings.PageSuffix;
    m_p.PlaceLinks = std::make_unique<CQVPlaceLinks>(placeSettings);
    m_p.PlaceLinks->Formatter = m_p.SentenceFormat.get();
    // Places link into the place index once the step that makes it has run.
    m_p.PlaceLinks->PlaceIndex = [&outputs = m_p.Outputs]() -> CTMGPlaceIndex* {
        return outputs.PlaceIndex ? &outputs.PlaceIndex->Index() : nullptr;
    };
    const CQVProjectLoaders& loaders = m_p.Loaders;
    // The witness list of sentences names the virtual witnesses the event list shows.
    m_p.VirtualWitnesses = std::make_shared<CQVVirtualWitnesses>(
        site, m_p.PeopleFilter, loaders.PersonLoader, m_p.TagTypes);
    SentenceParts parts(site, settings, *m_p.SentenceFormat);
    parts.PersonDate = m_c.PersonDate;
    parts.DB = m_c.DB;
    parts.Persons = loaders.PersonLoader;
    parts.Names = loaders.NameLoader;
    parts.Places = loaders.PlaceLoader;
    parts.Events = loaders.EventLoader;
    parts.Repositories = loaders.RepositoryLoader;
    parts.Filter = m_p.PeopleFilter;
    parts.TagTypes = m_p.TagTypes;
    parts.VirtualWitnesses = m_p.VirtualWitnesses;
    parts.PlaceHost = m_p.PlaceLinks.get();
    parts.OnError = VariableErrors(false);
    parts.OnSourceError = VariableErrors(true);
    parts.ForceSubjectRoleVersion = m_c.ForceSubjectRoleVersion;
    parts.Overrides = m_c.SentenceOverrides;
    SentenceHandlers(m_p.Handlers, parts);
    CQVMemoFormatter& memos = *(m_p.MemoFormatter = std::make_shared<CQVMemoFormatter>());
    memos.SetSentenceFormat(m_p.SentenceFormat.get());
    memos.SetDispatcher(m_p.Handlers.Dispatcher.get());
    memos.SetPersonLoader(m_p.Loaders.PersonLoader.get());
    memos.SetPronounSwitch(m_p.Handlers.SetPronouns);
    memos.SetPronounSubstitution(settings.PronounSubstitution);
    memos.SetTagClose(settings.TagClose);
    settings.ParagraphIndent = Text::ReplaceAllNoCase(settings.ParagraphIndent, "&nbsp;", "[:NB:]");
    settings.ParagraphTwoIndent =
        Text::ReplaceAllNoCase(settings.ParagraphTwoIndent, "&nbsp;", "[:NB:]");
}

// Variables a dispatcher cannot format go to the build log, naming what was being formatted:
// for the sentence dispatcher a person's event (its tag and the person's ID) or the footnotes
// of his entry (the source and the ID), a source of the source pages, or a name index entry
// (whose notes are left out); for the source dispatcher only the source of the source pages.
BuildAssembly::VariableError BuildAssembly::VariableErrors(bool sourceDispatcher) {
    IBuildContext& log = *m_c.Build;
    return [&log, &writing = m_p.Writing, sourceDispatcher](const CTMGTag* tag, int32_t level,
                                                            const std::string& text) {
        const std::string id = std::to_string(writing.PersonID);
        const PageBeingWritten::Kind what =
            sourceDispatcher && writing.What != PageBeingWritten::Kind::Source
                ? PageBeingWritten::Kind::Other
                : writing.What;
        switch (what) {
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
    m_p.Services = services;
    services->TagClose = settings.TagClose;
    services->CanonicalBaseURL = settings.CanonicalBaseURL;
    services->URLPrefix = settings.URLPrefix;
    services->PageSuffix = settings.PageSuffix;
    services->PageSetLayoutName = [site = m_c.Site](int32_t pageSetNumber) {
        return PageSets::LayoutName(*site, static_cast<PageSet>(pageSetNumber));
    };
    // Footnotes that page scripts write go to the footnote table of the page being written.
    const PageFootnotes& footnotes = m_p.Footnotes;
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
    services->PlaceHREF = [&outputs = m_p.Outputs](const std::string& place, bool info) {
        return outputs.PlaceIndex ? outputs.PlaceIndex->GetPlaceHREF(place, info) : std::string();
    };
    services->FeedEntries = [fetch = m_c.FetchFeed, log = m_c.Log](const std::string& url,
                                                                   int32_t maximum,
                                                                   const std::string& format) {
        return CQVURssFeed::ReadEntries(fetch, log, url, maximum, format);
    };
    m_p.PageObjects = std::make_unique<CQVPageObjects>(
        m_c.Site, services, m_p.Loaders.ExhibitLoader, settings.SiteIsFramed, m_c.DB->FilePrefix(),
        m_p.SentenceFormat->FormatText(m_c.DB->GetDatasetMemo()), settings.ExhibitFolderURL);
    if (m_c.ScriptHost)
        m_p.PageObjects->Attach(*m_c.ScriptHost);
}

// Page scripts link people through the person pages, and exhibit pages through their exhibit
// writer, in every step of the build.
void BuildAssembly::PageLinks() {
    CQVPersonPageLinks& links = m_p.PersonPages->Links();
    PageServices& services = *m_p.Services;
    services.PersonHREF = [&links](int32_t refId) -> std::string {
        return refId == -1 ? links.PersonPage_HREF(links.CurrentPerson)
                           : links.PersonPage_HREF_by_RefID(refId);
    };
    services.PersonPageLink = [&links](int32_t refId, const std::string& caption) {
        return links.PersonPage_PageLink(refId, caption);
    };
    CQVExhibitWriterBuild& writer = m_p.PersonPages->ExhibitWriter();
    CQVExhibits& exhibits = writer.Exhibits();
    services.ExhibitHRef = [&exhibits](const std::string& name) { return exhibits.Exh_HRef(name); };
    CScriptExhibit* exhibit = m_p.PageObjects->ScriptExhibit.get();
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
    m_p.PageFile = std::make_shared<CGroupFile>(m_c.OutputFolder);
    m_p.SecondPageFile = std::make_unique<CGroupFile>(m_c.OutputFolder);
    const bool utf8 = site.GetValue("Language.HTML Character Set") == "utf-8";
    const bool bom = utf8 && site.GetValue("Language.Write Byte Order Mark") == "1";
    for (CGroupFile* file : {m_p.PageFile.get(), m_p.SecondPageFile.get()}) {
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
    services.Persons = m_p.Loaders.PersonLoader.get();
    services.Filter = m_p.PeopleFilter.get();
    services.PersonPageLink = [links = PersonLinks()](int32_t person, const std::string& caption) {
        return links ? links->PersonPage_Link(person, caption) : caption;
    };
    services.FlagIcons = [icons = m_p.FlagIcons](std::array<std::string, 2>& parts,
                                                 int16_t location) {
        return icons && icons->FlagIcons_GetIcons(parts, location);
    };
    services.LineBreak = m_c.Settings->LineBreak;
    // For chart boxes.
    services.Names = m_p.Loaders.NameLoader.get();
    services.FormatMemo = [memos = m_p.MemoFormatter](const std::string& text) {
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
    lifespan->BoxDateFormatter = m_p.Handlers.Dates.Index;
    lifespan->TipDateFormatter = m_p.Handlers.Dates.Index;
    lifespan->ShowTip = false;
    lifespan->DateClass.clear();
    m_p.NameLifespan = std::move(lifespan);
}

// The flag icon rules of the site's Icon Flag items; unknown
// flags are logged and asked about.
void BuildAssembly::FlagIcons() {
    CLogHTML* log = m_c.BuildLog;
    CQVFlagIcons::Services services;
    services.Site = m_c.Site.get();
    services.DB = m_c.DB.get();
    services.EntryPersonLoader = m_p.Loaders.EntryPersonLoader.get();
    services.PersonLoader = m_p.Loaders.PersonLoader.get();
    services.InputFolder = m_c.InputFolder.string();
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
    services.Messages = m_c.Messages;
    m_p.FlagIcons = std::make_shared<CQVFlagIcons>(std::move(services));
    m_p.FlagIcons->FlagIcons_SetIcons();
}

// The custom index groups the person entries' custom-index section lists.
void BuildAssembly::IndexGroups() {
    m_p.IndexGroups = std::make_unique<CSetString>();
    if (!m_c.Settings->ImSectionOn)
        return;
    for (const XmlNode& item : CustomIndexGroups::Items(m_c.Site->Documents().Values()))
        m_p.IndexGroups->AddUnique(CustomIndexGroups::Key(XmlDoc::ChildText(item, "group")));
}

// The relationship subjects prepared from the build's objects.
void BuildAssembly::Relationships() {
    CQVRelationshipSubjects::Services services;
    services.Site = m_c.Site.get();
    services.DB = m_c.DB.get();
    services.PersonNumbers = m_p.Loaders.PersonNumbers.get();
    services.Names = m_p.Loaders.NameLoader.get();
    services.Format = m_p.SentenceFormat.get();
    services.ProgramFolder = m_c.ProgramFolder;
    services.UserDataFolder = m_c.UserDataFolder;
    services.LogError = [log = m_c.Log](const std::string& text) {
        if (log)
            log(2, text);
    };
    services.Status = m_c.Status;
    m_p.Relationships = std::make_shared<CQVRelationshipSubjects>();
    m_p.Relationships->HelperObjects_ParseRelationships(services);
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
    services.MayRead = [exhibits = std::weak_ptr(m_p.Loaders.ExhibitLoader)](const fs::path& path) {
        std::shared_ptr<CTMGExtExhibitLoader> loader = exhibits.lock();
        return loader && loader->LiesInsideSiteFolders(path);
    };
    m_p.ExhibitFiles =
        std::make_shared<CQVExhibitFiles>(m_c.Settings->ExhibitFolderPath, std::move(services));
}

// The list of exhibits the pages show, which the exhibit galleries are made from; only a site
// with an enabled gallery item keeps one.
void BuildAssembly::ExhibitList() {
    if (!m_c.Settings->ExhibitGalleryEnabled)
        return;
    CQVExhibitList::Services services;
    services.DB = m_c.DB.get();
    services.Exhibits = m_p.Loaders.ExhibitLoader;
    services.Persons = m_p.Loaders.PersonLoader;
    services.Events = m_p.Loaders.EventLoader;
    services.Thumbnail = m_p.Thumbnail;
    services.OutputFolder = m_c.OutputFolder;
    services.TagClose = m_c.Settings->TagClose;
    services.OpenImageTooltip = m_c.Site->GetValue("Image Exhibit Strings.Open Image Tooltip");
    services.GoToPageTooltip = m_c.Site->GetValue("Image Exhibit Strings.Go to Page Tooltip");
    m_p.ExhibitList = std::make_shared<CQVExhibitList>(std::move(services));
}

// The shared note event and the flag events, as tag types of their own.
void BuildAssembly::FlagEvents() {
    CQVDFile& site = *m_c.Site;
    m_p.SharedEvent = std::make_unique<CQVSharedEvent>();
    m_p.SharedEvent->EventType = CQVPersonSectionSettings::NoteEventType(site, *m_p.UserTagTypes);
    ::FlagEvents::Flags_AddVirtualTagTypes(site, *m_p.UserTagTypes);
    m_p.FlagEvents = ::FlagEvents::Flags_LoadEvents(site, *m_c.DB, *m_p.Loaders.EntryPersonLoader,
                                                    *m_p.UserTagTypes);
}

// The sentences of events and names, and the event list of the person being written with its
// virtual witnesses.
void BuildAssembly::EventList() {
    const BuildSettings& settings = *m_c.Settings;
    const CTMGDB& db = *m_c.DB;
    CQVProjectLoaders& loaders = m_p.Loaders;
    CQVEventSentences::Sources sentenceSources;
    sentenceSources.TagTypes = m_p.TagTypes.get();
    sentenceSources.EventLoader = loaders.EventLoader.get();
    sentenceSources.NameLoader = loaders.NameLoader.get();
    sentenceSources.ParentChildLoader = loaders.ParentChildLoader.get();
    sentenceSources.Format = m_p.SentenceFormat.get();
    sentenceSources.EntryPersonLoader = loaders.EntryPersonLoader.get();
    CQVEventSentences::Settings sentenceSettings;
    sentenceSettings.SentenceLanguage = settings.SentenceLanguage;
    sentenceSettings.MemoMode = db.Text.MemoMode;
    sentenceSettings.OutputFormat = settings.OutputFormat;
    sentenceSettings.RemovePrefix = settings.RemovePrefix;
    sentenceSettings.PrincipalRole = db.Text.RoleWordPrincipal;
    m_p.EventSentences = std::make_unique<CQVEventSentences>(sentenceSources, sentenceSettings);
    m_p.EventSentences->LogError = [log = m_c.Log](const std::string& text) {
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
    sources.PeopleFilter = m_p.PeopleFilter.get();
    sources.TagTypes = m_p.TagTypes.get();
    sources.UserTagTypes = m_p.UserTagTypes.get();
    sources.Sentences = m_p.EventSentences.get();
    sources.FlagEvents = &m_p.FlagEvents;
    if (m_p.NameIndex) {
        sources.NameIndex = m_p.NameIndex.get();
        sources.SiteIndex = m_p.SiteIndex.get();
    }
    CQVEventList::Settings listSettings;
    listSettings.PrimaryTagsOnly = settings.PrimaryTagsOnly;
    listSettings.IncludeWitnessedEvents = settings.IncludeWitnessedEvents;
    listSettings.OmitSortDateOnlyBirths = settings.OmitSortDateOnlyBirths;
    listSettings.ParentSentence = m_p.Handlers.Texts.ParentSentence;
    listSettings.WomanParentSentence = m_p.Handlers.Texts.WomanParentSentence;
    listSettings.PrincipalWord = db.Text.RoleWordPrincipal;
    listSettings.WitnessWord = db.Text.RoleWordWitness;
    listSettings.MemoMode = db.Text.MemoMode;
    m_p.EventList = std::make_unique<CQVEventList>(sources, listSettings);
    if (m_p.MemoFormatter)
        m_p.MemoFormatter->SetEventList(m_p.EventList.get());
    auto virtualWitnesses = m_p.VirtualWitnesses;
    m_p.EventList->Virtual.KindEnabled = [virtualWitnesses](int32_t kind) {
        return virtualWitnesses->KindEnabled(kind);
    };
    m_p.EventList->Virtual.RoleLabel = [virtualWitnesses](int32_t kind,
                                                          const std::string& personSex,
                                                          const std::string& relativeSex) {
        return virtualWitnesses->RoleLabel(kind, personSex, relativeSex);
    };
}

// The "Tag Group" items of the person entry's sections, each with the site's flag test.
void BuildAssembly::TagGroups() {
    auto groups = std::make_shared<CQVTagGroups>();
    if (XmlNode sections = m_c.Site->Documents().FindValueNode("Person Entry.Sections"))
        LoadTagGroups(*groups, sections, m_p, m_p.Loaders.EntryPersonLoader.get(),
                      m_p.EventSentences.get(),
                      [log = m_c.Log](int32_t level, const std::string& text) {
                          if (log)
                              log(level, text);
                      });
    m_p.TagGroups = std::move(groups);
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
    m_p.PlaceLinks->SetMapLinks(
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
    m_p.SearchText = std::make_unique<CStringBuilder>();
    m_p.SearchText->ChunkSize(20480);
}

// The person pages with loaders of their own, their links, the search data and the exhibit
// writer. The people who get a page decide whether the person pages are written at all; the
// person links and the exhibit writer are the last parts of the page context.
void BuildAssembly::PersonPages() {
    CTMGDB& db = *m_c.DB;
    const CQVDFile& site = *m_c.Site;
    const std::shared_ptr<CTMGStyleFormatter>& styles = m_p.Loaders.StyleFormatter;
    auto filter = std::make_unique<CQVPeopleFilterPages>(*m_p.PeopleFilter);
    auto linkPersons = OpenPersons(db);
    auto searchPersons = OpenPersons(db);
    auto linkNames = OpenPageNames(db, site, styles);
    auto searchNames = OpenPageNames(db, site, styles);
    auto searchPlaces = std::make_unique<CTMGPlaceLoader>(styles);
    searchPlaces->OpenTable(db);
    searchPlaces->SetDecodeCharRefs(true);
    PlaceParts(site, *searchPlaces);
    auto links = std::make_unique<CQVPersonPageLinks>(
        CQVPersonPageLinks::Settings::From(*m_c.Settings), *filter, *m_p.Loaders.PersonNumbers,
        *linkPersons, *linkNames);
    links->LogError = [log = m_c.Log](const std::string& text) {
        if (log)
            log(2, text);
    };
    links->SentenceFormat = m_p.SentenceFormat.get();
    CQVExhibitWriterBuild::Parts exhibits = ExhibitWriterParts();
    CQVSiteSearch::Services search = SearchServices(*filter, *searchPersons, *searchNames, *links);
    m_p.PersonPages = std::make_unique<CQVPersonPagesBuild>(
        CQVPersonPagesBuild::Parts{.Build = *m_c.Driver,
                                   .Db = db,
                                   .Format = *m_c.Format,
                                   .Site = m_c.Site,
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
    services.PersonNumbers = m_p.Loaders.PersonNumbers.get();
    services.PersonLoader = &persons;
    services.NameLoader = &names;
    services.UrlParameters = [&links](int32_t refId) {
        return links.PersonPage_GetUrlParametersForSearch(refId, false);
    };
    services.FormatMemo = [memos = m_p.MemoFormatter](const std::string& text) {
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
                 *m_p.SearchText, services);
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
    auto names = std::make_unique<CTMGNameLoader>(m_p.Loaders.StyleFormatter);
    names->OpenTable(db);
    auto witnesses = std::make_unique<CTMGWitnessList>(m_p.PeopleFilter, events, m_p.TagTypes,
                                                       m_p.VirtualWitnesses);
    witnesses->SetIncludeVirtualWitnesses(false);
    const CQVProjectLoaders& loaders = m_p.Loaders;
    return {.Build = *m_c.Build,
            .Settings = *m_c.Settings,
            .Site = *m_c.Site,
            .Images = m_c.Images,
            .Exhibits = loaders.ExhibitLoader,
            .Citations = loaders.CitationLoader,
            .SourceRefIDs = loaders.SourceRefIndex.get(),
            .PersonNumbers = loaders.PersonNumbers,
            .PeopleFilter = m_p.PeopleFilter,
            .Files = m_p.ExhibitFiles,
            .Thumbnail = m_p.Thumbnail,
            .Gallery = m_p.ExhibitList,
            .ScriptExhibit = m_p.PageObjects->ScriptExhibit,
            .ExhibitPage = m_p.PageObjects->ExhibitPageContext,
            .Formatter = m_p.SentenceFormat.get(),
            .MemoFormatter = m_p.MemoFormatter,
            .CitationStack = m_p.CitationStack.get(),
            .Footnotes = &m_p.Footnotes,
            .SourceLinks = m_p.SourceLinks,
            .PageText = m_p.PageText.get(),
            .Writing = &m_p.Writing,
            .Events = std::move(events),
            .Names = std::move(names),
            .Witnesses = std::move(witnesses)};
}

// The chart state of the build and its work table, over the build's page context.
void BuildAssembly::Charts() {
    BuildParts& h = m_p;
    CQVChartBuild::Services services;
    services.Context = h.PageContext;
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
    if (CQVStyles* styles = m_c.Styles)
        services.GetColor = [styles](const std::string& text) {
            return CQVStyleSheet::NormalizeColor(styles->StyleSheet().ResolveValue(text));
        };
    h.Charts = std::make_shared<CQVChartBuild>(*m_c.Build, std::move(services));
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
    links->SetPersonName([persons = std::weak_ptr(m_p.Loaders.PersonLoader),
                          names = std::weak_ptr(m_p.Loaders.NameLoader)](
                             int32_t refId) -> std::optional<std::string> {
        std::shared_ptr<CTMGPersonLoader> person = persons.lock();
        std::shared_ptr<CTMGNameLoader> name = names.lock();
        if (!person || !name || !person->LoadPersonByID(refId) ||
            !name->LoadPrimaryName(person->Per_No))
            return std::nullopt;
        return name->FormatName(0);
    });
    m_p.ItemLinks = std::move(links);
}

// The program's image facts set up for this build, and the build's thumbnail maker over the
// folder of its pages and the cache kept beside the site file.
void BuildAssembly::Images() {
    const CQVDFile& site = *m_c.Site;
    CImageUtility& images = *m_c.Images;
    images.ResetCounters();
    images.IncludeCreator = SiteSwitches::TextIsOne(site, "Exhibits.Include Author Credit");
    images.CreatorPrefix = site.GetValue("Image Exhibit Strings.Author Prefix");
    images.UseSpecialInstructionsAsAlt =
        SiteSwitches::NumberIsOne(site, "Exhibits.Use Special Instructions as Alt Text");
    images.InputFolder = m_c.InputFolder.string();
    images.TagClose = m_c.Settings->TagClose;
    images.ReportUnreadable = [log = m_c.Log](const std::string& path) {
        if (log)
            log(1, "Image file " + path + " cannot be read.");
    };
    auto thumbnail = std::make_shared<CQVThumbnail>(m_c.OutputFolder / m_c.SiteFolder);
    thumbnail->StdThumbWidth = 100;
    thumbnail->StdThumbHeight = 100;
    thumbnail->SetCacheFolder(m_c.ThumbnailCache);
    m_p.Thumbnail = std::move(thumbnail);
}

CQVPersonPageLinks* BuildAssembly::PersonLinks() const {
    return m_p.PersonPages ? &m_p.PersonPages->Links() : nullptr;
}

// The one page context of the build's writers, over the per-build objects and what the person
// pages made: their links and their exhibit writer (or the one the build was given).
void BuildAssembly::PageContext() {
    BuildParts& p = m_p;
    PageWriterContext& page = p.PageContext;
    page.Page = p.PageObjects->PageContext;
    page.Encoding = p.PageFile.get();
    page.Citations = p.CitationStack.get();
    page.Formatter = p.SentenceFormat.get();
    page.NameLifespan = p.NameLifespan.get();
    page.Filter = p.PeopleFilter.get();
    page.DB = m_c.DB.get();
    page.SiteIndex = p.SiteIndex.get();
    page.NameIndex = p.NameIndex.get();
    page.Persons = p.Loaders.PersonLoader.get();
    page.EntryPerson = p.Loaders.EntryPersonLoader.get();
    page.Names = p.Loaders.NameLoader.get();
    page.Events = p.Loaders.EventLoader.get();
    page.Places = p.Loaders.PlaceLoader.get();
    page.Exhibits = p.Loaders.ExhibitLoader.get();
    page.TagTypes = p.TagTypes.get();
    page.UserTagTypes = p.UserTagTypes.get();
    page.EventList = p.EventList.get();
    page.ExhibitEntries =
        m_c.ExhibitEntries ? m_c.ExhibitEntries.get() : &p.PersonPages->ExhibitWriter().Exhibits();
    page.PersonDates = m_c.PersonDate.get();
    page.PersonLinks = PersonLinks();
}

// What the user items, custom pages and custom indexes take besides the page context.
void BuildAssembly::StepServices() {
    BuildParts& p = m_p;
    CQVExhibitWriterBuild& exhibits = p.PersonPages->ExhibitWriter();
    p.Steps = ::StepServices::Make({.Build = *m_c.Build,
                                    .Site = m_c.Site,
                                    .Context = p.PageContext,
                                    .DB = m_c.DB,
                                    .Handlers = p.Handlers,
                                    .SentenceFormat = p.SentenceFormat,
                                    .EventSentences = p.EventSentences.get(),
                                    .EventList = p.EventList.get(),
                                    .MemoFormatter = p.MemoFormatter,
                                    .PeopleFilter = p.PeopleFilter,
                                    .NameIndex = p.NameIndex.get(),
                                    .FlagIcons = p.FlagIcons,
                                    .Places = p.Loaders.PlaceLoader != nullptr,
                                    .Charts = p.Charts,
                                    .Thumbnail = p.Thumbnail,
                                    .FetchFeed = m_c.FetchFeed,
                                    .Links = PersonLinks(),
                                    .Markup = &exhibits.Markup(),
                                    .ImageMap = &exhibits.ImageMapper(),
                                    .Images = m_c.Images,
                                    .Graphics = m_c.Graphics,
                                    .PersonDate = m_c.PersonDate,
                                    .ItemLinks = p.ItemLinks});
}

// The person pages' entry and pages writers, over the whole page context.
void BuildAssembly::PersonPageWriters() {
    BuildParts& p = m_p;
    p.PersonPages->Writers_Make({.Context = p.PageContext,
                                 .PageFolder = m_c.SiteFolder.empty()
                                                   ? m_c.OutputFolder
                                                   : m_c.OutputFolder / m_c.SiteFolder,
                                 .DumpFolder = m_c.InputFolder,
                                 .CitationStack = p.CitationStack.get(),
                                 .Footnotes = &p.Footnotes,
                                 .PageText = p.PageText.get(),
                                 .EventSentences = p.EventSentences.get(),
                                 .PlacesShown = p.PlacesShown.get(),
                                 .TagGroups = p.TagGroups.get(),
                                 .Writing = &p.Writing,
                                 .Handlers = &p.Handlers,
                                 .PlaceLinks = p.PlaceLinks.get(),
                                 .EventList = p.EventList.get(),
                                 .VirtualWitnesses = p.VirtualWitnesses,
                                 .FlagEventCount = static_cast<int32_t>(p.FlagEvents.size()),
                                 .MemoFormatter = p.MemoFormatter,
                                 .PersonNumbers = p.Loaders.PersonNumbers.get(),
                                 .ParentChild = p.Loaders.ParentChildLoader.get(),
                                 .FlagIcons = p.FlagIcons.get(),
                                 .SharedEvent = p.SharedEvent.get(),
                                 .Relationships = p.Relationships.get(),
                                 .IndexGroups = p.IndexGroups.get(),
                                 .Charts = p.Charts,
                                 .SentenceLinks = p.Steps.SentenceLinks,
                                 .SiteIndex = p.SiteIndex.get(),
                                 .SourceLinks = p.SourceLinks.get(),
                                 .ExhibitFiles = p.ExhibitFiles.get(),
                                 .Thumbnail = p.Thumbnail.get(),
                                 .ExhibitList = p.ExhibitList.get()});
}

// The objects of the step table's writers, each from the parts its writer reads.
void BuildAssembly::StepRows() {
    BuildParts& p = m_p;
    const PageWriterContext& context = p.PageContext;
    CQVBuildWorkers& workers = *m_c.Workers;
    // Source pages say which source their sentences format, for the formatting errors.
    CQVSourcePages::Services sources{
        .Links = p.SourceLinks.get(),
        .CitationLoader = p.Loaders.CitationLoader.get(),
        .SourceDispatcher = p.Handlers.SourceDispatcher.get(),
        .SourceHandler = dynamic_cast<CTMGSVSource*>(p.Handlers.SourceHandler.get()),
        .SourceContext = [&writing = p.Writing](int32_t sourceID) {
            writing.What =
                sourceID > 0 ? PageBeingWritten::Kind::Source : PageBeingWritten::Kind::Other;
            writing.SourceNumber = sourceID;
        }};
    CQVNameIndexPages::Services indexes{.Collation = m_c.Collation,
                                        .IndexPageMode = p.Steps.IndexPageMode,
                                        .IndexEntryContext = [&writing = p.Writing](bool on) {
                                            writing.What = on ? PageBeingWritten::Kind::IndexEntry
                                                              : PageBeingWritten::Kind::Other;
                                        }};
    p.Rows = std::make_unique<const BuildStepParts>(BuildStepParts{
        .StyleSheets = {.Styles = m_c.Styles, .ScriptErrors = m_c.ScriptErrors},
        .SupportFiles = {.Styles = m_c.Styles},
        .PageSets = {.Styles = m_c.Styles,
                     .PersonLinks = PersonLinks(),
                     .ItemLinks = p.ItemLinks,
                     .Thumbnail = p.Thumbnail,
                     .Context = context,
                     .ScriptErrors = m_c.ScriptErrors,
                     .Outputs = p.Outputs},
        .PlaceIndex = {.Context = context,
                       .Names = p.NameLifespan.get(),
                       .StyleFormatter = p.Loaders.StyleFormatter,
                       .ResetSentenceVariables = p.Steps.ResetSentenceVariables,
                       .Writing = p.Writing,
                       .Outputs = p.Outputs,
                       .Workers = workers},
        .ChartPages = {.Charts = p.Charts, .Workers = workers},
        .Pedigree = {.Context = context, .Services = {.PageFile = p.PageFile}},
        .CustomIndexes = {.Items = p.Steps.Items},
        .CustomPages = {.Context = context,
                        .Items = p.Steps.Items,
                        .Pages = p.Steps.Pages,
                        .SentenceLinks = p.Steps.SentenceLinks,
                        .Workers = workers},
        .InputFolder = {.Context = context, .Workers = workers},
        .PersonPages = {.Pages = p.PersonPages.get()},
        .SourcePages = {.Context = context, .Services = std::move(sources)},
        .Galleries = {.Context = context,
                      .Services = {.List = p.ExhibitList.get(), .Footnotes = &p.Footnotes}},
        .NameIndexes = {.Context = context, .Services = std::move(indexes)},
        .Gendex = {.Context = context, .Services = {.LocalTime = m_c.LocalClock}}});
}

CQVCitations::Services BuildAssembly::CitationServices(const BuildParts& helpers) {
    CQVCitations::Services services;
    services.Citations = helpers.Loaders.CitationLoader;
    services.Exhibits = helpers.Loaders.ExhibitLoader;
    services.Host = helpers.SourceLinks.get();
    services.Formatter = helpers.SentenceFormat.get();
    services.SourceDispatcher = helpers.Handlers.SourceDispatcher.get();
    // The footnotes' source templates are filled from the source each footnote names.
    services.SourceHandler = dynamic_cast<CTMGSVSource*>(helpers.Handlers.SourceHandler.get());
    if (helpers.In.DB)
        services.MemoMode = helpers.In.DB->Text.MemoMode;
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

void BuildAssembly::LoadTagGroups(CQVTagGroups& groups, XmlNode sections, const BuildParts& helpers,
                                  CTMGPersonLoader* persons, ITagSentenceFormatter* formatter,
                                  TagGroupReport report) {
    const BuildInputs& context = helpers.In;
    TagGroupContext groupContext;
    groupContext.Sdf = context.Site.get();
    groupContext.TagTypes = helpers.UserTagTypes.get();
    groupContext.Formatter = formatter;
    groupContext.Report = std::move(report);
    std::shared_ptr<CTMGDB> db = context.DB;
    groups.Load(sections, persons, TagGroupSettings(helpers, *context.Settings), groupContext,
                [db] { return std::make_unique<CQVFlagFilterFromXML>(*db); });
}
