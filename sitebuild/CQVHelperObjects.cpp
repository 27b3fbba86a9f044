#include "sitebuild/CQVHelperObjects.h"
#include "sitebuild/StepOutputs.h"

#include "foundation/CFileChoice.h"
#include "foundation/CGroupFile.h"
#include "foundation/CSetLong.h"
#include "foundation/CSetString.h"
#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "foundation/IGraphicSource.h"
#include "foundation/ProgramFolders.h"
#include "items/CQVURssFeed.h"
#include "items/CQVWebFont.h"
#include "narrative/CQVCitations.h"
#include "narrative/CQVFlagEvent.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CQVPersonSectionSettings.h"
#include "narrative/CQVTagGroups.h"
#include "narrative/CQVVirtualWitnesses.h"
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/FlagEvents.h"
#include "pages/CQVEventList.h"
#include "pages/CQVEventSentences.h"
#include "pages/CQVExhibitFiles.h"
#include "pages/CQVExhibitList.h"
#include "pages/CQVExhibits.h"
#include "pages/CQVNameIndex.h"
#include "pages/CQVPersonPageLinks.h"
#include "pages/CQVPlaceIndexData.h"
#include "pages/CQVPlaceLinks.h"
#include "pages/CQVSourceLinks.h"
#include "pages/CustomIndexGroups.h"
#include "platform/files/PathResolver.h"
#include "platform/files/XdgFolders.h"
#include "sitebuild/CQVExhibitWriterBuild.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVFactory.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVMemoFormatter.h"
#include "templating/CQVPageObjects.h"
#include "templating/CQVProgramFiles.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVStyles.h"
#include "templating/CScriptDatabase.h"
#include "templating/CScriptExhibit.h"
#include "templating/PageServices.h"
#include "tmg/CQVSharedEvent.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGDNALoader.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGExtExhibitLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGSiteIndex.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"
#include "tmg/TMG_Utilities.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string ReplaceNoCase(std::string text, const std::string& find, const std::string& with) {
    std::string lower = CaseMap::Instance().LowerSameLength(text);
    std::string result;
    std::size_t copy = 0;
    for (std::size_t at = lower.find(find); at != std::string::npos;
         at = lower.find(find, at + find.size())) {
        result.append(text, copy, at - copy).append(with);
        copy = at + find.size();
    }
    return result.append(text, copy, std::string::npos);
}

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

// Runs one release step; a failing one does not stop the others.
template <typename Step>
void Quietly(Step step) {
    try {
        step();
    } catch (...) {
        // Releasing never fails the build.
    }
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

} // namespace

CQVHelperObjects::CQVHelperObjects() = default;

CQVHelperObjects::~CQVHelperObjects() {
    HelperObjects_Release();
}

void CQVHelperObjects::RunSlot(Slot slot) {
    auto step = m_slots.find(slot);
    if (step != m_slots.end() && step->second) {
        step->second(*this);
    }
}

void CQVHelperObjects::Status(const std::string& text) {
    if (m_context.Status) {
        m_context.Status(text, true);
    }
}

void CQVHelperObjects::HelperObjects_Create(const Context& context) {
    m_context = context;
    if (!m_context.Site || !m_context.Factory || !m_context.DB || !m_context.Settings) {
        throw QVError(-1, "The build's site, locator, database and settings are needed",
                      "CQVHelperObjects.HelperObjects_Create");
    }
    CQVDFile& site = *m_context.Site;
    CQVFactory& factory = *m_context.Factory;
    CTMGDB& db = *m_context.DB;
    BuildSettings& settings = *m_context.Settings;
    if (m_context.StartupStage) {
        *m_context.StartupStage = 13;
    }
    Status("Starting helper object initialization...");

    TMG_Utilities::SetWitnessWord(db, site.GetValue("Tag Strings.Witness"));
    TMG_Utilities::SetPrincipalWord(db, site.GetValue("Tag Strings.Principal"));

    CFileChoice languageChoice =
        CFileChoice::DefaultsIni(m_context.ProgramFolder, m_context.UserDataFolder);
    languageChoice.SetBaseName(site.GetValue("Language.Site Language"));
    TagTypes = factory.Get<CTMGTagTypes>();
    TagTypes->LoadTags(db, &languageChoice, settings.SiteLanguage);
    RunSlot(Slot::TagSentences);
    UserTagTypes = std::make_shared<CTMGTagTypes>();
    UserTagTypes->LoadTags(db, nullptr, "");
    RunSlot(Slot::Thumbnail);

    Loaders.Open(factory, db, site, {m_context.PeopleFlagField, settings.ShowSourceErrors});
    PlacesShown = std::make_unique<CSetLong>();
    RunSlot(Slot::CitationStack);
    SetUpExhibitLoader();
    SiteIndex = std::make_unique<CTMGSiteIndex>();
    SiteIndex->Create(db, *Loaders.NameLoader);
    if (m_context.Collation)
        NameIndex = std::make_unique<CQVNameIndex>(*m_context.Collation, settings.IgnoreSortNames);

    Status("Setting people groups...");
    PeopleFilter = factory.Get<CQVPeopleFilter>();
    PeopleFilter->PageSize = settings.PeoplePerPage;
    PeopleFilter->MaxPages = m_context.PersonPageLimit;
    PeopleFilter->LoadPeople(site, db);
    PeopleFilter->NumberPages(site, db);
    PeopleRecords = PeopleFilter->Records;

    Status("Initializing sentence formatter...");
    SentenceFormat = factory.Get<CTMGSentenceFormat>();
    SentenceFormat->SetSentenceEndingParenthesis(
        site.GetValue("Body Tags.Sentence Ending Parenthesis"));
    if (m_context.StartupStage) {
        *m_context.StartupStage = 14;
    }
    CQVPlaceLinks::Settings placeSettings;
    placeSettings.URLPrefix = settings.URLPrefix;
    placeSettings.PageSuffix = settings.PageSuffix;
    PlaceLinks = std::make_unique<CQVPlaceLinks>(placeSettings);
    PlaceLinks->Formatter = SentenceFormat.get();
    // Places link into the place index once the step that makes it has run.
    PlaceLinks->PlaceIndex = [outputs = m_context.Outputs]() -> CTMGPlaceIndex* {
        return outputs && outputs->PlaceIndex ? &outputs->PlaceIndex->Index() : nullptr;
    };
    Handlers.HelperObjects_SentenceHandlers(site, settings, factory, *SentenceFormat,
                                            m_context.PersonDate, Loaders.PlaceLoader.get(),
                                            PlaceLinks.get());
    MemoFormatter = std::make_shared<CQVMemoFormatter>();
    MemoFormatter->SetSentenceFormat(SentenceFormat.get());
    MemoFormatter->SetDispatcher(Handlers.Dispatcher.get());
    MemoFormatter->SetPersonLoader(Loaders.PersonLoader.get());
    MemoFormatter->SetPronounSwitch(Handlers.SetPronouns);
    MemoFormatter->SetPronounSubstitution(settings.PronounSubstitution);
    MemoFormatter->SetTagClose(settings.TagClose);
    settings.ParagraphIndent = ReplaceNoCase(settings.ParagraphIndent, "&nbsp;", "[:NB:]");
    settings.ParagraphTwoIndent = ReplaceNoCase(settings.ParagraphTwoIndent, "&nbsp;", "[:NB:]");

    SetUpPages();
    Loaders.DNALoader = factory.Get<CTMGDNALoader>();
    Loaders.DNALoader->OpenTable(db);
    PageFile = std::make_shared<CGroupFile>(m_context.OutputFolder);
    SecondPageFile = std::make_unique<CGroupFile>(m_context.OutputFolder);
    const bool utf8 = site.GetValue("Language.HTML Character Set") == "utf-8";
    const bool bom = utf8 && site.GetValue("Language.Write Byte Order Mark") == "1";
    for (CGroupFile* file : {PageFile.get(), SecondPageFile.get()}) {
        file->SetFixNB(true);
        file->SetUTF8(utf8);
        file->SetBOM(bom);
    }
    RunSlot(Slot::ChartTable);
    RunSlot(Slot::NameLifespan);
    RunSlot(Slot::FlagIcons);
    HelperObjects_IndexGroups();
    RunSlot(Slot::Relationships);
    SetUpPersonEntry();
    Status("Helper objects initialization complete.");
}

void CQVHelperObjects::SetUpExhibitLoader() {
    CQVDFile& site = *m_context.Site;
    CTMGDB& db = *m_context.DB;
    Loaders.ExhibitLoader = m_context.Factory->Get<CTMGExtExhibitLoader>();
    Loaders.ExhibitLoader->OpenTable(db);
    Loaders.ExhibitLoader->SetPathResolver(PathResolver(m_context.Drives));
    CFileChoice ini;
    ini.SetProgramFolder(m_context.ProgramFolder);
    if (!m_context.UserDataFolder.empty()) {
        ini.SetUserFolder(m_context.UserDataFolder);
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
    Loaders.ExhibitLoader->DocumentExtensions = extensions("BrowserTextType");
    Loaders.ExhibitLoader->ImageExtensions = extensions("BrowserImageType");
    // A project image folder that is not here is no error: exhibits are then looked for only
    // where they were recorded.
    const std::string imageFolder = db.GetProjectPath("Advanced", "ImageDirectory", "");
    if (Loaders.ExhibitLoader->SetProjectImageFolder(imageFolder) ==
            CTMGExtExhibitLoader::ImageFolder::LeadsOut &&
        m_context.Log) {
        m_context.Log(1, "The project's image folder '" + imageFolder +
                             "' lies outside the project's folder and the mapped drives; it is "
                             "not used.");
    }
    Loaders.ExhibitLoader->AlternatesOnly = false;
    const std::string alternates(CStrings::Trim(site.GetValue("Exhibits.Alternate Image Folder")));
    if (!alternates.empty()) {
        std::string folder = ExistingFolder(alternates, site.Folder());
        if (!folder.empty()) {
            Loaders.ExhibitLoader->SetAlternatesFolder(folder);
            Loaders.ExhibitLoader->AlternatesOnly =
                site.GetValue("Exhibits.Images from Alternate Folder Only") == "1";
        } else if (m_context.Log) {
            m_context.Log(2, "Alternate Image Folder '" + alternates + "' does not exist.");
        }
    }
    if (m_context.Log)
        for (const std::string& warning :
             Loaders.ExhibitLoader->WideFolderWarnings(XdgFolders::Home()))
            m_context.Log(1, warning);
    Loaders.ExhibitLoader->UseSpecialInstructionsAsAlt =
        CStrings::Trim(site.GetValue("Exhibits.Use Special Instructions as Alt Text")) == "1";
    Loaders.ExhibitLoader->QVIgnore = site.GetValue("Exhibits.Enable QV-IGNORE") == "1";
}

void CQVHelperObjects::SetUpPages() {
    const BuildSettings& settings = *m_context.Settings;
    Services = std::make_shared<PageServices>();
    Services->TagClose = settings.TagClose;
    Services->CanonicalBaseURL = settings.CanonicalBaseURL;
    Services->URLPrefix = settings.URLPrefix;
    Services->PageSuffix = settings.PageSuffix;
    Services->PageSetLayoutName = [site = m_context.Site](int32_t pageSetNumber) {
        return CQVStyles::PageSets_GetLayoutName(*site, pageSetNumber);
    };
    // Footnotes that page scripts write go to the footnote table of the page being written.
    Services->Cite = [this](int32_t sourceNumber, const std::string& detail) {
        return Citations ? Citations->EmbeddedMarker(sourceNumber, detail) : std::string();
    };
    Services->CitationList = [this](const std::string& title) {
        return Citations ? Citations->CitationList(title) : std::string();
    };
    SetPageGraphics(*Services, m_context.Graphics);
    Services->AddWebFontItem = CQVWebFont::AddToPage;
    // Page scripts link people through the person pages in every step of the build.
    Services->PersonHREF = [outputs = m_context.Outputs](int32_t refId) -> std::string {
        CQVPersonPageLinks* links = outputs ? outputs->PersonLinks : nullptr;
        if (!links)
            return {};
        return refId == -1 ? links->PersonPage_HREF(links->CurrentPerson)
                           : links->PersonPage_HREF_by_RefID(refId);
    };
    Services->PersonPageLink =
        [outputs = m_context.Outputs](int32_t refId, const std::string& caption) -> std::string {
        CQVPersonPageLinks* links = outputs ? outputs->PersonLinks : nullptr;
        return links ? links->PersonPage_PageLink(refId, caption) : std::string();
    };
    Services->PlaceHREF = [outputs = m_context.Outputs](const std::string& place, bool info) {
        return outputs && outputs->PlaceIndex ? outputs->PlaceIndex->GetPlaceHREF(place, info)
                                              : std::string();
    };
    Services->FeedEntries = [fetch = m_context.FetchFeed,
                             log = m_context.Log](const std::string& url, int32_t maximum) {
        return CQVURssFeed::ReadEntries(fetch, log, url, maximum);
    };
    PageObjects = std::make_unique<CQVPageObjects>(
        m_context.Site, Services, Loaders.ExhibitLoader, settings.SiteIsFramed,
        m_context.DB->FilePrefix(), SentenceFormat->FormatText(m_context.DB->GetDatasetMemo()),
        settings.ExhibitFolderURL);
    ExhibitLinks_Wire();
    if (m_context.ScriptHost) {
        PageObjects->Attach(*m_context.ScriptHost);
    }
}

void CQVHelperObjects::ExhibitLinks_Wire() {
    const StepOutputs* outputs = m_context.Outputs;
    Services->ExhibitHRef = [outputs](const std::string& name) {
        CQVExhibitWriterBuild* writer = outputs ? outputs->ExhibitWriter : nullptr;
        return writer ? writer->Exhibits().Exh_HRef(name) : std::string();
    };
    if (!PageObjects->ScriptExhibit)
        return;
    PageObjects->ScriptExhibit->ImageMap = [outputs](const CTMGExtExhibitLoader& loader) {
        CQVExhibitWriterBuild* writer = outputs ? outputs->ExhibitWriter : nullptr;
        return writer ? writer->ImageMap(loader.MapHTML, loader.MapName) : std::string();
    };
    PageObjects->ScriptExhibit->BackLinks = [outputs](const CTMGExtExhibitLoader& loader) {
        CQVExhibitWriterBuild* writer = outputs ? outputs->ExhibitWriter : nullptr;
        return writer ? writer->Exhibits().Exh_GetBackLinks(loader) : std::string();
    };
}

std::shared_ptr<CScriptPage> CQVHelperObjects::PageContext() const {
    if (!PageObjects)
        throw QVError(-1, "The page objects are made with the helper objects",
                      "CQVHelperObjects.PageContext");
    return PageObjects->PageContext;
}

void CQVHelperObjects::MakeExhibitFiles() {
    CQVExhibitFiles::Services services;
    services.LogLine = [log = m_context.LogLine](const std::string& line) {
        if (log)
            log(line);
    };
    services.LogError = [log = m_context.Log](const std::string& description) {
        if (log)
            log(2, description);
    };
    services.CountCopied = [count = m_context.CountExhibitFile] {
        if (count)
            count();
    };
    // Exhibit files are copied only from the folders the exhibit loader finds files in.
    services.MayRead = [this](const std::filesystem::path& path) {
        return Loaders.ExhibitLoader && Loaders.ExhibitLoader->LiesInsideSiteFolders(path);
    };
    ExhibitFiles = std::make_shared<CQVExhibitFiles>(m_context.Settings->ExhibitFolderPath,
                                                     std::move(services));
}

void CQVHelperObjects::SetUpPersonEntry() {
    CQVDFile& site = *m_context.Site;
    const BuildSettings& settings = *m_context.Settings;
    PageText = std::make_unique<CStringBuilder>();
    PageText->Indent(true);
    MakeExhibitFiles();
    RunSlot(Slot::ExhibitList);
    SharedEvent = std::make_unique<CQVSharedEvent>();
    SharedEvent->EventType = CQVPersonSectionSettings::NoteEventType(site, *UserTagTypes);
    ::FlagEvents::Flags_AddVirtualTagTypes(site, *UserTagTypes);
    FlagEvents = ::FlagEvents::Flags_LoadEvents(site, *m_context.DB, *Loaders.EntryPersonLoader,
                                                *UserTagTypes);
    SetUpEventList();
    RunSlot(Slot::TagGroups);
    RunSlot(Slot::MapLinks);
    if (!site.SelectUserItems("Search", true, false, "").empty() || settings.PedigreePageNeeded) {
        SearchText = std::make_unique<CStringBuilder>();
        SearchText->ChunkSize(20480);
    }
    RunSlot(Slot::SiteSearch);
}

void CQVHelperObjects::SetUpEventList() {
    const BuildSettings& settings = *m_context.Settings;
    const CTMGDB& db = *m_context.DB;
    CQVEventSentences::Sources sentenceSources;
    sentenceSources.TagTypes = TagTypes.get();
    sentenceSources.EventLoader = Loaders.EventLoader.get();
    sentenceSources.NameLoader = Loaders.NameLoader.get();
    sentenceSources.ParentChildLoader = Loaders.ParentChildLoader.get();
    sentenceSources.Format = SentenceFormat.get();
    sentenceSources.EntryPersonLoader = Loaders.EntryPersonLoader.get();
    CQVEventSentences::Settings sentenceSettings;
    sentenceSettings.SentenceLanguage = settings.SentenceLanguage;
    sentenceSettings.MemoMode = db.Text.MemoMode;
    sentenceSettings.OutputFormat = settings.OutputFormat;
    sentenceSettings.RemovePrefix = settings.RemovePrefix;
    sentenceSettings.PrincipalRole = db.Text.RoleWordPrincipal;
    EventSentences = std::make_unique<CQVEventSentences>(sentenceSources, sentenceSettings);
    EventSentences->LogError = [log = m_context.Log](const std::string& text) {
        if (log)
            log(2, text);
    };

    CQVEventList::Sources sources;
    sources.EventLoader = Loaders.EventLoader.get();
    sources.EntryPersonLoader = Loaders.EntryPersonLoader.get();
    sources.PersonLoader = Loaders.PersonLoader.get();
    sources.NameLoader = Loaders.NameLoader.get();
    sources.ParentChildLoader = Loaders.ParentChildLoader.get();
    sources.PlaceLoader = Loaders.PlaceLoader.get();
    sources.PeopleFilter = PeopleFilter.get();
    sources.TagTypes = TagTypes.get();
    sources.UserTagTypes = UserTagTypes.get();
    sources.Sentences = EventSentences.get();
    sources.FlagEvents = &FlagEvents;
    if (NameIndex) {
        sources.NameIndex = NameIndex.get();
        sources.SiteIndex = SiteIndex.get();
    }
    CQVEventList::Settings listSettings;
    listSettings.PrimaryTagsOnly = settings.PrimaryTagsOnly;
    listSettings.IncludeWitnessedEvents = settings.IncludeWitnessedEvents;
    listSettings.OmitSortDateOnlyBirths = settings.OmitSortDateOnlyBirths;
    listSettings.ParentSentence = Handlers.Texts.ParentSentence;
    listSettings.WomanParentSentence = Handlers.Texts.WomanParentSentence;
    listSettings.PrincipalWord = db.Text.RoleWordPrincipal;
    listSettings.WitnessWord = db.Text.RoleWordWitness;
    listSettings.MemoMode = db.Text.MemoMode;
    EventList = std::make_unique<CQVEventList>(sources, listSettings);
    if (MemoFormatter)
        MemoFormatter->SetEventList(EventList.get());
    VirtualWitnesses = m_context.Factory->Get<CQVVirtualWitnesses>();
    auto virtualWitnesses = VirtualWitnesses;
    EventList->Virtual.KindEnabled = [virtualWitnesses](int32_t kind) {
        return virtualWitnesses->KindEnabled(kind);
    };
    EventList->Virtual.RoleLabel = [virtualWitnesses](int32_t kind, const std::string& personSex,
                                                      const std::string& relativeSex) {
        return virtualWitnesses->RoleLabel(kind, personSex, relativeSex);
    };
}

void CQVHelperObjects::HelperObjects_IndexGroups() {
    IndexGroups = std::make_unique<CSetString>();
    if (!m_context.Settings || !m_context.Settings->ImSectionOn || !m_context.Site) {
        return;
    }
    for (const XmlNode& item : CustomIndexGroups::Items(m_context.Site->Documents().Values())) {
        IndexGroups->AddUnique(CustomIndexGroups::Key(XmlDoc::ChildText(item, "group")));
    }
}

void CQVHelperObjects::HelperObjects_Release() {
    // The build's own locator goes first, so nothing asks it for these objects again.
    Quietly([&] {
        if (m_context.Factory) {
            m_context.Factory = CQVFactory::Factory_Create(m_context.Factory->SDF());
        }
    });
    Quietly([&] {
        if (MemoFormatter)
            MemoFormatter->SetEventList(nullptr);
        TagGroups.reset();
        EventList.reset();
        EventSentences.reset();
        VirtualWitnesses.reset();
        PlaceLinks.reset();
    });
    // The script host lets go of this build's page objects (its Exhibit object holds the
    // exhibit loader, whose tables belong to the project being closed) and of the build's site
    // object and error log. Closing the project, in a build or not, comes here.
    Quietly([&] {
        if (m_context.ScriptHost)
            m_context.ScriptHost->Reset();
    });
    Quietly([&] {
        // Page contexts that outlive the build find no footnote table through these.
        Citations = nullptr;
        SourceLinks.reset();
        if (Services) {
            Services->Cite = nullptr;
            Services->CitationList = nullptr;
        }
    });
    Quietly([&] {
        PageText.reset();
        Thumbnail.reset();
        NameLifespan.reset();
        Charts.reset();
        PageFile.reset();
        SecondPageFile.reset();
        ExhibitFiles.reset();
        ExhibitList.reset();
    });
    Quietly([&] { Handlers.Release(); });
    Quietly([&] {
        if (MemoFormatter) {
            MemoFormatter->SetSentenceFormat(nullptr);
        }
        MemoFormatter.reset();
        SentenceFormat.reset();
    });
    Quietly([&] {
        PlacesShown.reset();
        PageObjects.reset();
        Services.reset();
        Loaders.Release();
        NameIndex.reset();
        SiteIndex.reset();
        FlagEvents.clear();
        PeopleFilter.reset();
        SharedEvent.reset();
    });
    // Kept until the next build replaces them: TagTypes, UserTagTypes, SearchText,
    // IndexGroups, PeopleRecords and the handlers' texts and subject date.
    Quietly([&] {
        m_context.DB.reset();
        m_context.Factory.reset();
        m_context.ScriptHost = nullptr;
    });
}
