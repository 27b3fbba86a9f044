// The step table of Make Site (its rows at the end of this file) and the writers of the steps
// that belong to the driver itself: the AutoRun files, the script files and the page sets.
#include "sitebuild/CQVBuild.h"

#include "charts/CQVChartBuild.h"
#include "charts/CQVCharts.h"
#include "charts/CQVInteractivePedigree.h"
#include "foundation/CGroupFile.h"
#include "foundation/HtmlLinks.h"
#include "foundation/ProgramFolders.h"
#include "items/CQVUCalendarServices.h"
#include "items/CQVUIdLookup.h"
#include "items/CQVUMapServices.h"
#include "items/CQVUserItemFactory.h"
#include "items/PeopleListServices.h"
#include "media/CImageUtility.h"
#include "media/CQVThumbnail.h"
#include "narrative/CQVCitationStack.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVHPrincipal.h"
#include "narrative/CTMGSVSource.h"
#include "narrative/CTMGSentenceFormat.h"
#include "pages/CQVCustomIndexes.h"
#include "pages/CQVCustomPages.h"
#include "pages/CQVEventList.h"
#include "pages/CQVEventSentences.h"
#include "pages/CQVExhibitGalleries.h"
#include "pages/CQVExhibitMarkup.h"
#include "pages/CQVFlagIcons.h"
#include "pages/CQVGendex.h"
#include "pages/CQVInputFolderCopy.h"
#include "pages/CQVNameIndex.h"
#include "pages/CQVNameIndexPages.h"
#include "pages/CQVNameLifespan.h"
#include "pages/CQVPersonPageLinks.h"
#include "pages/CQVPersonSections.h"
#include "pages/CQVPlaceIndexData.h"
#include "pages/CQVPlaceIndexPages.h"
#include "pages/CQVPlaceInfoPages.h"
#include "pages/CQVPlaceLinks.h"
#include "pages/CQVSourceLinks.h"
#include "pages/CQVSourcePages.h"
#include "pages/IExhibitEntries.h"
#include "platform/base/Ascii.h"
#include "sitebuild/CQVExhibitWriterBuild.h"
#include "sitebuild/CQVHelperObjects.h"
#include "sitebuild/CQVPersonPagesBuild.h"
#include "sitebuild/CustomIndexServices.h"
#include "sitebuild/DateWords.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVGraphicFileChoice.h"
#include "templating/CQVItemLinks.h"
#include "templating/CQVMemoFormatter.h"
#include "templating/CQVPageSetLoader.h"
#include "templating/CQVProgramFiles.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVSiteObject.h"
#include "templating/CQVStyles.h"
#include "templating/CQVTemplate.h"
#include "templating/CScriptPage.h"
#include "templating/PageServices.h"
#include "tmg/CTMGCrossIndex.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPlaceIndex.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGSiteIndex.h"
#include "tmg/CTMGTagTypes.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace {

// The people the ID lookup item can find: those with a person page.
CQVUIdLookup::People LookupPeople(CQVBuild& build) {
    CQVUIdLookup::People people;
    CQVHelperObjects& helpers = build.HelperObjects();
    std::shared_ptr<CQVPeopleFilter> filter =
        helpers.PeopleFilter ? helpers.PeopleFilter : std::make_shared<CQVPeopleFilter>();
    std::shared_ptr<CTMGDB> db = build.Database();
    CQVPersonPagesBuild* pages = build.PersonPages();
    people.Numbers = filter->PersonNumbers();
    people.IsIncluded = [filter](int32_t perNo) { return filter->IsIncluded(perNo); };
    // The reference IDs are read in one pass over the person table when the item first asks,
    // not sought person by person; projects before TMG 5 have none but the person numbers.
    auto refIds = std::make_shared<std::optional<CTMGCrossIndex>>();
    people.RefID = [db, refIds](int32_t perNo) {
        if (!db)
            return 0;
        if (db->VersionMajor < 5)
            return perNo;
        if (!*refIds)
            refIds->emplace().BuildPersonRefIDs(*db);
        int32_t refId = 0;
        (*refIds)->Lookup(perNo, refId);
        return refId;
    };
    people.PageParameters = [filter, pages](int32_t perNo) -> std::string {
        const int32_t page = filter->PersonPage(perNo);
        if (page <= 0 || !pages)
            return {};
        CQVPersonPageLinks& links = pages->Links();
        const std::string group = links.GetSettings().UsePersonPageGroups
                                      ? std::to_string(links.PersonPage_GroupIndex(page))
                                      : std::string();
        return group + "," + std::to_string(page);
    };
    return people;
}

// Forgets the sentence state of the page before.
std::function<void()> ResetSentenceVariables(CQVHelperObjects& helpers) {
    return [&helpers] {
        if (helpers.Handlers.Dispatcher)
            helpers.Handlers.Dispatcher->Reset();
    };
}

// Person links and flag icon links of index pages open in the main frame of a framed site.
std::function<void(bool)> IndexPageMode(CQVBuild& build) {
    return [&build](bool on) {
        if (CQVPersonPagesBuild* pages = build.PersonPages())
            pages->Links().IndexFrameLinkMode = on;
        if (CQVFlagIcons* icons = build.HelperObjects().FlagIcons.get())
            icons->IndexFrameLinkMode = on;
    };
}

// What the custom pages and the frames page take besides the page context.
CQVCustomPages::Services PageServices(CQVBuild& build) {
    CQVCustomPages::Services services;
    services.ResetSentenceVariables = ResetSentenceVariables(build.HelperObjects());
    // The box anchors of the charts a custom page places start at 1 on each page.
    if (std::shared_ptr<CQVChartBuild> charts = build.HelperObjects().Charts)
        services.StartChartAnchors = [charts] { charts->ChartAnchorNumber = 1; };
    return services;
}

// The page context and the writers of the lists of people; none before the helper objects
// exist.
std::shared_ptr<const PeopleListServices> PeopleList(CQVBuild& build) {
    CQVHelperObjects& helpers = build.HelperObjects();
    if (!helpers.Loaders.PersonLoader || !helpers.Loaders.NameLoader || !helpers.PeopleFilter)
        return nullptr;
    auto s = std::make_shared<PeopleListServices>();
    s->Context = build.PageContext();
    s->PersonDate =
        helpers.Handlers.Dates.Person ? helpers.Handlers.Dates.Person : build.PersonDate();
    if (const CTMGDB* db = s->Context.DB) {
        s->PrincipalWord = db->Text.RoleWordPrincipal;
        s->WitnessWord = db->Text.RoleWordWitness;
    }
    s->PreparePersonDate = [&build, date = s->PersonDate](const std::string& dateTemplate) {
        if (date)
            DateWords::Date_Prepare(*date, build.Site(), dateTemplate, build.Settings().LineBreak);
    };
    s->SetNameLinkRule = [&helpers](int32_t rule) { helpers.Handlers.SetNameLinkRule(rule); };
    s->FormatLastEdited = [date = helpers.Handlers.Dates.SiteActivity](std::string_view value) {
        return date ? CQVPersonSections::Date_FormatLastEdited(*date, value) : std::string();
    };
    s->PersonPageLink = [&build](int32_t person, const std::string& caption) {
        CQVPersonPagesBuild* pages = build.PersonPages();
        return pages ? pages->Links().PersonPage_Link(person, caption) : caption;
    };
    if (CQVNameIndex* index = helpers.NameIndex.get())
        s->NameSortKey = [index](std::string_view name, std::string_view suffix) {
            return index->GetNameSortKey(name, "", suffix);
        };
    if (CQVEventList* events = helpers.EventList.get())
        s->IncludeEvent = [events](int32_t person) { return events->IncludeEvent(person); };
    if (CQVEventSentences* sentences = helpers.EventSentences.get()) {
        s->SentenceForEvent = [sentences](CTMGPersonLoader& person) {
            return sentences->GetSentenceForEvent(person);
        };
        s->FormatSentence = [sentences](CTMGTag& tag, CTMGPersonLoader& person) {
            return sentences->FormatSentence(tag, &person, false, false, false, 0);
        };
    }
    s->LogWarning = [&build](const std::string& text) { build.SubComponent_Error(1, text); };
    return s;
}

// What the map items ask of the build besides the people list and its place loader: the site
// language's culture code; none before the helper objects exist.
std::shared_ptr<const CQVUMapServices> MapServices(CQVBuild& build) {
    CQVHelperObjects& helpers = build.HelperObjects();
    if (!helpers.Loaders.PlaceLoader)
        return nullptr;
    auto s = std::make_shared<CQVUMapServices>();
    s->CultureCode = build.Settings().SiteCultureCode;
    return s;
}

// What pictures and image galleries ask of the build: its image facts, thumbnails, site
// graphics, and the image maps and image pages of its exhibit writer.
void ImageServices(CQVBuild& build, UserItemServices& services) {
    const BuildSettings& settings = build.Settings();
    services.Images = build.ImageUtility();
    services.Thumbnails = build.HelperObjects().Thumbnail;
    services.InputFolder = build.InputFolder().string();
    if (!services.InputFolder.empty() && services.InputFolder.back() != '/')
        services.InputFolder += '/';
    services.TagClose = settings.TagClose;
    services.SiteIsFramed = settings.SiteIsFramed;
    if (std::shared_ptr<CQVGraphicFileChoice> graphics = build.SiteGraphics())
        services.GraphicPath = [graphics](const std::string& name) {
            return graphics->GetFilePath(name);
        };
    if (CQVPersonPagesBuild* pages = build.PersonPages()) {
        CQVExhibitWriterBuild& exhibits = pages->ExhibitWriter();
        services.ImageMap = [&exhibits](const std::string& html, const std::string& name) {
            return exhibits.ImageMap(html, name);
        };
        services.MakeImagePage = [&exhibits](CImageUtility& image) {
            return exhibits.Markup().MakeImagePage(image);
        };
    }
}

// What calendars take from the build: the date object of chart boxes, which calendars share,
// with the site's date words; the memo formatter; the primary-tags option.
std::shared_ptr<const CQVUCalendarServices> CalendarServices(CQVBuild& build) {
    CQVHelperObjects& helpers = build.HelperObjects();
    auto s = std::make_shared<CQVUCalendarServices>();
    s->ItemDate = helpers.Handlers.Dates.ChartBox;
    s->PrepareItemDate = [&build, date = s->ItemDate](const std::string& dateTemplate) {
        if (date)
            DateWords::Date_Prepare(*date, build.Site(), dateTemplate, build.Settings().LineBreak);
    };
    return s;
}

// What the user items of one build ask of it: the site, the page templates, the people of the
// ID lookup, the link writer of page items and the build log.
UserItemServices ItemServices(CQVBuild& build) {
    UserItemServices services;
    services.Site = build.HelperObjects().Ctx().Site;
    services.PageSuffix = build.Settings().PageSuffix;
    services.ProgramFolder = build.ProgramFolder();
    services.LookupPeople = std::make_shared<const IdLookupPeople>(LookupPeople(build));
    services.LogLine = [&build](const std::string& text) { build.LogLine(text); };
    services.ReportError = [&build](int32_t level, const std::string& text) {
        build.SubComponent_Error(level, text);
    };
    ImageServices(build, services);
    services.FetchFeed = build.HelperObjects().Ctx().FetchFeed;
    services.PeopleList = PeopleList(build);
    services.PrimaryTagsOnly = build.Settings().PrimaryTagsOnly;
    services.Calendar = CalendarServices(build);
    services.Maps = MapServices(build);
    if (std::shared_ptr<CQVMemoFormatter> memos = build.HelperObjects().MemoFormatter)
        services.FormatMemo = [memos](const std::string& text) { return memos->FormatMemo(text); };
    // Charts placed on custom pages continue the box anchors of their page.
    if (std::shared_ptr<CQVChartBuild> charts = build.HelperObjects().Charts)
        services.MakeChart = [charts](XmlNode item, CScriptPage&) {
            return CQVCharts(*charts).Chart_MakeContent(item);
        };
    services.CustomIndexes =
        std::make_shared<CQVCustomIndexes>(build, build.PageContext(), CustomIndexServices(build));
    const std::shared_ptr<CQVSiteObject>& site = build.PageScriptHost().SiteObject();
    if (std::shared_ptr<const CQVItemLinks> links = site ? site->ItemLinks() : nullptr) {
        services.ItemGetLink = [links](XmlNode item, const std::string& listTag,
                                       const std::string& target) {
            return links->Item_GetLink(item, listTag, target);
        };
        services.ItemGetURL = [links](XmlNode item, const std::string& propertyName) {
            return links->Item_GetURL(item, propertyName);
        };
    }
    return services;
}

// "Custom indexes": the pages of the custom indexes that are pages of their own.
void CustomIndexes_Make(CQVBuild& build) {
    UserItemServices itemServices = ItemServices(build);
    itemServices.CustomIndexes->CustomIndexes_Make(
        [&itemServices](XmlNode item) { return UserItems_NewByNode(item, itemServices); });
}

// The people named by the sentences of a step's pages link to their person pages while the
// step runs.
class SentenceLinksOn {
public:
    explicit SentenceLinksOn(CQVBuild& build) : m_pages(build.PersonPages()) {
        if (m_pages)
            m_pages->SentenceLinks(true);
    }
    ~SentenceLinksOn() {
        if (m_pages)
            m_pages->SentenceLinks(false);
    }
    SentenceLinksOn(const SentenceLinksOn&) = delete;
    SentenceLinksOn& operator=(const SentenceLinksOn&) = delete;

private:
    CQVPersonPagesBuild* m_pages;
};

// "Custom pages": every enabled custom page with the items it holds.
void CustomPages_Make(CQVBuild& build) {
    SentenceLinksOn sentenceLinks(build);
    UserItemServices itemServices = ItemServices(build);
    CQVCustomPages::Services services = PageServices(build);
    services.NewItem = [&itemServices](XmlNode item) {
        return UserItems_NewByNode(item, itemServices);
    };
    const std::shared_ptr<CQVSiteObject>& site = build.PageScriptHost().SiteObject();
    if (std::shared_ptr<const CQVItemLinks> links = site ? site->ItemLinks() : nullptr)
        services.FixSubjectReference = [links](XmlNode item, const std::string& title) {
            return links->FixSubjectReference(title, XmlDoc::ChildText(item, "subjectid"));
        };
    CQVCustomPages pages(build, build.PageContext(), std::move(services));
    itemServices.ExpandTemplate = [&pages](const std::string& path) {
        return pages.ExpandTemplate(path);
    };
    pages.CustomPages_Make();
}

// "Frames page": the frameset "index" of a framed site.
void FramesPage_Make(CQVBuild& build) {
    CQVCustomPages(build, build.PageContext(), PageServices(build)).FramesPage_Make();
}

// "Input folder copy": the site author's own files.
void InputFolder_Copy(CQVBuild& build) {
    CQVInputFolderCopy(build, build.PageContext()).InputFolder_Copy();
}

// "Source pages": the sources the person pages cited, on the pages their citations link to.
void SourcePages_Make(CQVBuild& build) {
    CQVHelperObjects& helpers = build.HelperObjects();
    CQVSourcePages::Services services;
    services.Links = helpers.SourceLinks.get();
    services.CitationLoader = helpers.Loaders.CitationLoader.get();
    services.SourceDispatcher = helpers.Handlers.SourceDispatcher.get();
    services.SourceHandler = dynamic_cast<CTMGSVSource*>(helpers.Handlers.SourceHandler.get());
    services.SourceContext = [&writing = helpers.Writing](int32_t sourceID) {
        writing.What =
            sourceID > 0 ? PageBeingWritten::Kind::Source : PageBeingWritten::Kind::Other;
        writing.SourceNumber = sourceID;
    };
    CQVSourcePages(build, build.PageContext(), std::move(services)).SourcePages_Make();
}

// "Interactive pedigree page": the page "i-p" that the Pedigree buttons and links open.
void InteractivePedigree_Make(CQVBuild& build) {
    CQVHelperObjects& helpers = build.HelperObjects();
    CQVInteractivePedigree::Services services;
    services.PageFile = helpers.PageFile;
    CQVInteractivePedigree(build, build.PageContext(), std::move(services)).Chart_MakeDynPed();
}

// "Exhibit galleries": the pages of the enabled gallery items, from the exhibits the person
// and source pages showed.
void ExhibitGalleries_Make(CQVBuild& build) {
    CQVHelperObjects& helpers = build.HelperObjects();
    if (!helpers.ExhibitList)
        return;
    CQVExhibitGalleries::Services services;
    services.List = helpers.ExhibitList.get();
    services.FootnoteTable = &helpers.Citations;
    CQVExhibitGalleries(build, build.PageContext(), std::move(services)).ExhibitGalleries_Make();
}

// The name-and-lifespan writer as the place pages show names, back as it was afterwards.
class PlaceNamesScope {
public:
    explicit PlaceNamesScope(CQVNameLifespan* names) : m_names(names) {
        if (!m_names)
            return;
        m_icons = m_names->IconLocation;
        m_separator = m_names->LifespanSeparator;
        m_names->IconLocation = 0;
        m_names->LifespanSeparator = "&nbsp; ";
    }
    ~PlaceNamesScope() {
        if (!m_names)
            return;
        m_names->IconLocation = m_icons;
        m_names->LifespanSeparator = m_separator;
    }
    PlaceNamesScope(const PlaceNamesScope&) = delete;
    PlaceNamesScope& operator=(const PlaceNamesScope&) = delete;

private:
    CQVNameLifespan* m_names;
    int16_t m_icons = 0;
    std::string m_separator;
};

// The place index data of the site's Place Index item, made at once.
std::shared_ptr<CQVPlaceIndexData> PlaceIndexData_Make(CQVBuild& build, XmlNode item) {
    CQVHelperObjects& helpers = build.HelperObjects();
    const BuildSettings& settings = build.Settings();
    CQVPlaceIndexData::Services services;
    services.StyleFormatter = helpers.Loaders.StyleFormatter;
    auto data = std::make_shared<CQVPlaceIndexData>(
        build, build.PageContext(), std::move(services), PlaceIndexSettings::Read(item),
        CQVPlaceIndexData::Links{settings.URLPrefix, settings.PageSuffix});
    ResetSentenceVariables(helpers)();
    data->Make();
    return data;
}

// The place information pages, each with the exhibits of its place.
void PlaceInfoPages_Make(CQVBuild& build, CQVPlaceIndexData& data) {
    PageWriterContext context = build.PageContext();
    CQVPlaceInfoPages::PlaceExhibits placeExhibits;
    if (IExhibitEntries* exhibits = context.ExhibitEntries)
        placeExhibits = [exhibits, &writing = build.HelperObjects().Writing,
                         suffix = build.Settings().PageSuffix,
                         page = context.Page](int32_t placeNo) {
            // The galleries link the exhibits a place page shows first to that page.
            struct PageScope {
                PageBeingWritten& writing;
                ~PageScope() { writing.PlaceInfoPage.clear(); }
            } scope{writing};
            if (page)
                writing.PlaceInfoPage = page->FileName() + suffix;
            return exhibits->Exhibits_GetForEntry(IExhibitEntries::OwnerPlace, placeNo, false,
                                                  false);
        };
    CQVPlaceInfoPages(data, std::move(context), std::move(placeExhibits)).PlaceInfo_MakePages();
    data.Index().SelectOrder("ByIndexID");
    data.Index().SpreadHasExhibits();
}

// "Place index pages": the place index data, the place information pages, the numbered place
// index pages and the master place index. The data is the step's output: from here on person
// entries, sentences and page scripts link into the place pages.
void PlaceIndexes_Make(CQVBuild& build) {
    const std::vector<XmlNode> items =
        build.Site().SelectUserItems("Place Index", false, false, "");
    if (items.empty())
        return;
    PlaceNamesScope names(build.HelperObjects().NameLifespan.get());
    std::shared_ptr<CQVPlaceIndexData> data = PlaceIndexData_Make(build, items.front());
    build.Outputs().PlaceIndex = data;
    if (data->Settings().InfoPages())
        PlaceInfoPages_Make(build, *data);
    CQVPlaceIndexPages pages(*data, build.PageContext());
    build.Status_Show("Making place index pages", true);
    pages.PlaceIndex_MakePages();
    pages.PlaceIndex_MakeMaster();
}

// "Name indexes": the name index pages, the master index and the surname index.
void NameIndexes_Make(CQVBuild& build) {
    CQVNameIndexPages::Services services;
    services.Collation = &build.Collation();
    services.IndexPageMode = IndexPageMode(build);
    services.IndexEntryContext = [&writing = build.HelperObjects().Writing](bool on) {
        writing.What = on ? PageBeingWritten::Kind::IndexEntry : PageBeingWritten::Kind::Other;
    };
    CQVNameIndexPages(build, build.PageContext(), std::move(services)).NameIndexes_Make();
}

// "GENDEX file": the names of the site index with their person pages, births and deaths.
void Gendex_Make(CQVBuild& build) {
    CQVGendex::Services services;
    services.LocalTime = build.GetLocalClock();
    CQVGendex(build, build.PageContext(), std::move(services)).Gendex_Make();
}

// "AutoRun files": the files of the program's Autorun folder, or of the user data folder's
// when it has one, copied into the root of a mobile-media site.
void AutoRun_CopyFiles(CQVBuild& build) {
    build.Status_Show("Copying AutoRun files", true);
    std::string folder = ProgramFolders::UserSide(build.UserDataFolder(), "Autorun");
    if (folder.empty()) {
        const std::string program = ProgramFolders::WithSlash(build.ProgramFolder().string());
        auto found = ProgramFolders::FindEntry(program, "Autorun");
        folder = ProgramFolders::WithSlash(found ? found->string() : program + "Autorun");
    }
    build.Status_Show("AutoRun folder=" + folder, true);
    std::vector<ProgramFolders::Entry> files = ProgramFolders::List(folder, "AutoRun_CopyFiles");
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.Name < b.Name; });
    CGroupFile output(build.OutputFolder());
    for (const ProgramFolders::Entry& file : files) {
        std::error_code error;
        if (file.IsFolder || !fs::is_regular_file(file.Path, error) ||
            Ascii::Lower(file.Path.extension().string()) == ".db")
            continue;
        build.LogLine("Copying Autorun file " + file.Path.string());
        output.FileCopy(file.Path, file.Name);
    }
}

} // namespace

CQVCustomIndexes::Services CustomIndexServices(CQVBuild& build) {
    CQVHelperObjects& helpers = build.HelperObjects();
    CQVCustomIndexes::Services services;
    if (CQVEventSentences* sentences = helpers.EventSentences.get())
        services.NameSentence = [sentences](CTMGPersonLoader& person) {
            return sentences->GetSentenceForName(person);
        };
    services.IndexPageMode = IndexPageMode(build);
    services.SetNameLinkRule = [&helpers](int32_t rule) { helpers.Handlers.SetNameLinkRule(rule); };
    // The person pages' links serve the sentences of the index pages as well.
    services.SentenceLinks = [&build](bool on) {
        if (CQVPersonPagesBuild* pages = build.PersonPages())
            pages->SentenceLinks(on);
    };
    services.ResetSentenceVariables = ResetSentenceVariables(helpers);
    return services;
}

namespace {

// When the steps run.
bool WebSite(const CQVBuild& build) {
    return build.Settings().OutputFormat == 0;
}
StepWanted OnWebSite(const CQVBuild& build) {
    return WebSite(build) ? StepWanted::Run : StepWanted::NotInThisFormat;
}
StepWanted OnMobileMedia(const CQVBuild& build) {
    return WebSite(build) && build.MobileMediaSite() ? StepWanted::Run : StepWanted::Skip;
}
StepWanted WithPlaceIndex(const CQVBuild& build) {
    return WebSite(build) && build.Settings().PlaceIndexEnabled && build.PeopleRecords > 0
               ? StepWanted::Run
               : StepWanted::Skip;
}
StepWanted WithPedigreePage(const CQVBuild& build) {
    return WebSite(build) && build.Settings().PedigreePageNeeded ? StepWanted::Run
                                                                 : StepWanted::Skip;
}
StepWanted WithPeople(const CQVBuild& build) {
    return build.PeopleRecords > 0 ? StepWanted::Run : StepWanted::Skip;
}
StepWanted WithPeopleOnWebSite(const CQVBuild& build) {
    return build.PeopleRecords > 0 ? OnWebSite(build) : StepWanted::Skip;
}
StepWanted WithGalleries(const CQVBuild& build) {
    const StepWanted wanted = WithPeopleOnWebSite(build);
    return wanted == StepWanted::Run && !build.Settings().ExhibitGalleryEnabled ? StepWanted::Skip
                                                                                : wanted;
}
StepWanted WithGendex(const CQVBuild& build) {
    return WithPeopleOnWebSite(build) == StepWanted::Run && build.GendexWanted() ? StepWanted::Run
                                                                                 : StepWanted::Skip;
}
StepWanted WhileOldSiteGoes(const CQVBuild& build) {
    return build.OldSitePending() ? StepWanted::Run : StepWanted::Skip;
}

// The counts the log shows.
template <IBuildContext::Counter counter>
int32_t Count(const CQVBuild& build) {
    return build.PageCounts[counter];
}
int32_t People(const CQVBuild& build) {
    return build.PeopleRecords;
}
int32_t PeoplePages(const CQVBuild& build) {
    return build.PeoplePages;
}

// The writers that belong to the driver.
void StyleSheets_Make(CQVBuild& build) {
    build.Stylesheets_Make(*build.Env().Styles);
}
void SupportFiles_Copy(CQVBuild& build) {
    CQVCustomPages::SupportFiles_Copy(build, *build.Env().Styles, false);
}
void ScriptFiles_Copy(CQVBuild& build) {
    CQVProgramFiles files(build.ProgramFolder().string(), build.UserDataFolder());
    files.SiteScripts.CopyFiles(build.OutputFolder().string(), "*");
}
void PageSets_Load(CQVBuild& build) {
    build.PageSets_Load();
}
void ChartPages_Make(CQVBuild& build) {
    if (std::shared_ptr<CQVChartBuild> charts = build.HelperObjects().Charts)
        CQVCharts(*charts).Charts_Make();
}
void PersonPages_Make(CQVBuild& build) {
    if (CQVPersonPagesBuild* pages = build.PersonPages())
        pages->PersonPages_Make();
}
void OldSite_Leave(CQVBuild& build) {
    build.OldSite_Leave();
}

using B = BuildStep;
using C = IBuildContext;

// The steps of Make Site in the order they run: the step, its name, when it runs, its writer,
// whether the writer needs the program's style sheets, the line logged in its place when the
// output is not a web site, the counts logged after it, and what it makes for later steps and
// needs from earlier ones.
constexpr BuildStepRow Rows[] = {
    {B::AutoRunFiles, "AutoRun files", OnMobileMedia, AutoRun_CopyFiles},
    {B::StyleSheets, "Style sheets", OnWebSite, StyleSheets_Make, true},
    {B::ScriptFiles, "Script files", OnWebSite, ScriptFiles_Copy},
    {B::PageSetsAndLayouts, "Page-set scripts and layouts", OnWebSite, PageSets_Load},
    {B::PlaceIndexPages,
     "Place index pages",
     WithPlaceIndex,
     PlaceIndexes_Make,
     false,
     nullptr,
     {},
     StepOutputs::Part::PlaceIndex},
    {B::ChartPages,
     "Chart pages",
     OnWebSite,
     ChartPages_Make,
     false,
     "Chart pages skipped in this format",
     {{{"Chart pages", Count<C::ChartPages>}}}},
    {B::InteractivePedigreePage, "Interactive pedigree page", WithPedigreePage,
     InteractivePedigree_Make},
    {B::CustomIndexes,
     "Custom indexes",
     OnWebSite,
     CustomIndexes_Make,
     false,
     "Custom Index pages skipped in this format",
     {{{"Custom Index Pages", Count<C::CustomIndexPages>}}}},
    {B::SupportFiles, "Support files", OnWebSite, SupportFiles_Copy, true},
    {B::CustomPages,
     "Custom pages",
     OnWebSite,
     CustomPages_Make,
     false,
     "Custom pages skipped in this format",
     {{{"Custom Pages", Count<C::CustomPages>}}}},
    {B::InputFolderCopy, "Input folder copy", OnWebSite, InputFolder_Copy},
    {B::FramesPage,
     "Frames page",
     OnWebSite,
     FramesPage_Make,
     false,
     nullptr,
     {{{"HTML/CSS files copied", Count<C::HtmlCssFilesCopied>},
       {"Other files copied", Count<C::OtherFilesCopied>},
       {"Folders processed", Count<C::FoldersProcessed>}}}},
    {B::PersonPages,
     "Person pages",
     WithPeople,
     PersonPages_Make,
     false,
     nullptr,
     {{{"People", People}, {"People pages", PeoplePages}}},
     StepOutputs::Part::None,
     StepOutputs::Part::PlaceIndex},
    {B::SourcePages,
     "Source pages",
     WithPeopleOnWebSite,
     SourcePages_Make,
     false,
     "Source pages skipped in this format",
     {{{"Sources", Count<C::Sources>},
       {"Source pages", Count<C::SourcePages>},
       {"Exhibit files copied", Count<C::ExhibitFilesCopied>},
       {"Exhibit pages", Count<C::ExhibitPages>}}}},
    {B::ExhibitGalleries, "Exhibit galleries", WithGalleries, ExhibitGalleries_Make, false,
     "Exhibit pages skipped in this format"},
    {B::NameIndexes,
     "Name indexes",
     WithPeopleOnWebSite,
     NameIndexes_Make,
     false,
     "Index pages skipped in this format",
     {{{"Index entries", Count<C::IndexEntries>}, {"Index pages", Count<C::IndexPages>}}},
     StepOutputs::Part::None,
     StepOutputs::Part::None,
     true},
    {B::GendexFile,
     "GENDEX file",
     WithGendex,
     Gendex_Make,
     false,
     nullptr,
     {},
     StepOutputs::Part::None,
     StepOutputs::Part::None,
     true},
    {B::PreviousSiteRemoval, "Previous site removal", WhileOldSiteGoes, OldSite_Leave},
};

constexpr bool InStepOrder() {
    if (std::size(Rows) != BuildStepCount)
        return false;
    for (std::size_t i = 0; i < std::size(Rows); ++i)
        if (static_cast<std::size_t>(Rows[i].Step) != i)
            return false;
    return true;
}
static_assert(InStepOrder(), "the step table has one row per step, in the order of BuildStep");

// A step that reads a step's output runs after the step that makes it.
constexpr bool NeedsMadeBefore() {
    for (std::size_t i = 0; i < std::size(Rows); ++i) {
        if (Rows[i].Needs == StepOutputs::Part::None)
            continue;
        bool made = false;
        for (std::size_t j = 0; j < i; ++j)
            made = made || Rows[j].Makes == Rows[i].Needs;
        if (!made)
            return false;
    }
    return true;
}
static_assert(NeedsMadeBefore(),
              "a step's row comes after the row of the step making what it needs");

// A step that runs beside others starts when the person pages end: it comes after them, needs
// nothing the steps between make, and makes nothing itself (its process keeps what it made).
constexpr bool BesideStepsStandAlone() {
    const auto personPages = static_cast<std::size_t>(BuildStep::PersonPages);
    for (std::size_t i = 0; i < std::size(Rows); ++i) {
        if (!Rows[i].RunsBeside)
            continue;
        if (i <= personPages || Rows[i].Makes != StepOutputs::Part::None)
            return false;
        for (std::size_t j = personPages + 1; j < i; ++j)
            if (Rows[i].Needs != StepOutputs::Part::None && Rows[j].Makes == Rows[i].Needs)
                return false;
    }
    return true;
}
static_assert(BesideStepsStandAlone(),
              "a step running beside others follows the person pages, needs nothing the steps "
              "it runs beside make and makes nothing");

} // namespace

std::span<const BuildStepRow, BuildStepCount> BuildStep_Rows() {
    return std::span<const BuildStepRow, BuildStepCount>(Rows);
}

void CQVBuild::Steps_Install() {
    for (const BuildStepRow& row : Rows)
        m_steps[Index(row.Step)] = row.NeedsProgramStyles && !m_env.Styles ? Step() : Step(row.Run);
}

std::shared_ptr<CQVGraphicFileChoice> CQVBuild::SiteGraphics() const {
    // Without the style maker no theme is loaded: only the input folder's graphics are known.
    auto graphics =
        m_env.Styles ? m_env.Styles->GraphicFiles() : std::make_shared<CQVGraphicFileChoice>();
    // The style maker learns the build's folders only when it makes the style sheets.
    graphics->SetInputFolder(m_inputFolder.string());
    return graphics;
}

void CQVBuild::UserItems_Load(CQVSiteObject& siteObject) {
    CQVPersonPagesBuild* pages = m_personPages.get();
    auto links = std::make_shared<CQVItemLinks>(
        m_settings.Links(), m_settings.SiteIsFramed, [pages](int32_t refId) {
            return pages ? pages->Links().PersonPage_HREF_by_RefID(refId) : std::string();
        });
    links->SetGraphics(SiteGraphics());
    // "[P]" in an item's title names the person of the item's TMG ID.
    links->SetPersonName([this](int32_t refId) -> std::optional<std::string> {
        CTMGPersonLoader* persons = m_helpers ? m_helpers->Loaders.PersonLoader.get() : nullptr;
        CTMGNameLoader* names = m_helpers ? m_helpers->Loaders.NameLoader.get() : nullptr;
        if (!persons || !names || !persons->LoadPersonByID(refId) ||
            !names->LoadPrimaryName(persons->Per_No))
            return std::nullopt;
        return names->FormatName(0);
    });
    siteObject.LoadUserItems(links);
    if (m_settings.SiteIsFramed)
        siteObject.Items_SetFrameTargets();
}

void CQVBuild::PageSets_Load() {
    CQVScriptHost& host = PageScriptHost();
    // The site file outlives the build and its page scripts.
    std::shared_ptr<CQVDFile> site(std::shared_ptr<void>{}, m_sdf);
    auto siteObject = std::make_shared<CQVSiteObject>(site);
    if (m_personPages)
        siteObject->FirstPersonPageHREF = [pages = m_personPages.get()] {
            return pages->Links().FirstPersonPageHREF();
        };
    UserItems_Load(*siteObject);
    // The site graphics that page scripts name.
    std::shared_ptr<const CQVGraphicFileChoice> graphics = SiteGraphics();
    siteObject->GetImageFile = [graphics](const std::string& imageCode) {
        return graphics->GetFileName(imageCode);
    };
    siteObject->GetImage = [graphics, links = m_settings.Links()](
                               const std::string& imageCode, const std::string& imageID,
                               const std::string& imageAlt, const std::string& imageTitle) {
        return modQuorvel::GraphicImgTag(*graphics, links, imageCode, imageID, imageAlt,
                                         imageTitle);
    };
    // Thumbnails of site graphics, in the standard box unless the script names one.
    siteObject->MakeThumbnail = [graphics, thumbs = m_helpers->Thumbnail](
                                    const std::string& code, int32_t width,
                                    int32_t height) -> std::optional<CQVSiteObject::Thumbnail> {
        const std::string path = graphics->GetFilePath(code);
        if (path.empty() || !thumbs)
            return std::nullopt;
        const std::string file =
            thumbs->MakeThumbnail(path, thumbs->NewID(), width < 1 ? thumbs->StdThumbWidth : width,
                                  height < 1 ? thumbs->StdThumbHeight : height);
        if (file.empty())
            return std::nullopt;
        return CQVSiteObject::Thumbnail{std::string(CQVThumbnail::FolderName) + "/" + file,
                                        thumbs->ThumbWidth, thumbs->ThumbHeight};
    };
    host.SetSite(siteObject);
    host.SetErrorLog([this](const std::string& line) {
        ++ScriptErrorCount;
        if (m_log)
            m_log->LogError(line);
    });
    // The page objects are attached to the host already, with the helper objects.
    std::shared_ptr<CScriptPage> page = m_helpers->PageContext();
    CQVProgramFiles files(m_env.ProgramFolder.string(), m_env.UserDataFolder);
    CQVPageSetLoader loader(files, *site, host, page, m_settings.TagClose);
    loader.PageSets_LoadScripts();
    loader.PageSets_PrepareSections();
    m_layouts = loader.PageSets_LoadLayouts([this](const std::string& line) { LogLine(line); });
}
