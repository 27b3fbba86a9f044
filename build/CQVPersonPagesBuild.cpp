/*
 * Puts together the objects that person pages are made with and runs the page writer over them.
 * The constructor opens the loaders on the database and readies the people filter, the links, the
 * sentence engine and, where wanted, the site search data, so links and page counts can be had
 * before a page is made. PersonPages_Make then adds the scripts and layouts, the entry writer and
 * the page writer, and starts the latter. Everything sits in one Objects struct whose members
 * point at each other through plain pointers and lambdas, so it must stay in place while they are
 * in use.
 */
#include "build/CQVPersonPagesBuild.h"
#include "build/CQVHelperObjects.h"

#include "build/CQVBasicSentenceValues.h"
#include "build/CQVBuild.h"
#include "build/CQVFamilyExplorerData.h"
#include "build/CQVFlagIcons.h"
#include "build/CQVPeopleFilterPages.h"
#include "build/CQVPersonEntryWriter.h"
#include "build/CQVPersonPageLinks.h"
#include "build/CQVPersonPages.h"
#include "build/CQVSiteSearch.h"
#include "foundation/CGroupFile.h"
#include "foundation/CLogHTML.h"
#include "foundation/CStringBuilder.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVHPrinterCodes.h"
#include "narrative/CTMGSentenceFormat.h"
#include "platform/files/PathResolver.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVFactory.h"
#include "sitedef/CQVSiteDocuments.h"
#include "templating/CQVPageSetLoader.h"
#include "templating/CQVPersonEntryFormat.h"
#include "templating/CQVProgramFiles.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVSiteObject.h"
#include "templating/CScriptDatabase.h"
#include "templating/CScriptPage.h"
#include "templating/PageServices.h"
#include "tmg/CQVSharedEvent.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGParentChildLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPersonNumbers.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGStyleFormatter.h"
#include "tmg/CTMGTagTypes.h"

namespace fs = std::filesystem;

// Members are built in the order declared and destroyed in reverse. Writer and Pages therefore
// stand below the loaders, links and texts they borrow; moving them up would leave them with
// dangling pointers during destruction.
struct CQVPersonPagesBuild::Objects {
    CQVBuild& Build;
    CTMGDB& Db;
    CQVPersonEntryFormat& Format;
    std::shared_ptr<CQVDFile> Site;

    std::shared_ptr<CQVPeopleFilter> People;
    std::unique_ptr<CQVPeopleFilterPages> FilterPages;
    // Borrowed from FilterPages, which in turn refers to People, so neither may be replaced once
    // the constructor has handed this pointer on.
    IPersonPageFilter* Filter = nullptr;
    // Read once per build by the helper objects; the pages share them.
    std::shared_ptr<CTMGPersonNumbers> PersonNumbers;
    // Must stay above the name loaders and Places: their initializers copy it, and would read an
    // unconstructed pointer if it were declared later.
    std::shared_ptr<CTMGStyleFormatter> Styles;
    // A loader stands on one person at a time, so each use has its own. Building a link moves
    // LinkPersons and leaves EntryPerson on the person whose entry is being written.
    CTMGPersonLoader LinkPersons, EntryPerson, OtherPersons, SearchPersons;
    CTMGNameLoader LinkNames{Styles}, EntryNames{Styles}, SentenceNames{Styles},
        SearchNames{Styles};
    CTMGEventLoader Events;
    CTMGTagTypes TagTypes;
    CTMGPlaceLoader Places{Styles};
    // Dates formats the dates inside sentences; the other four format lifespans, each by the role
    // of the person shown.
    CTMGDate Dates, SubjectDate, ParentDate, SpouseDate, ChildDate;
    CTMGParentChildLoader ParentChild;
    // The family explorer records of the open page.
    CStringBuilder FamExpText;
    // Filled from person to person and emptied through FamExpText at the end of each page, unlike
    // Search.
    CQVSiteSearch FamExp;
    CTMGSVD Dispatcher;
    CTMGSentenceFormat Sentences;
    std::shared_ptr<CQVBasicSentenceValues> BasicValues;
    std::unique_ptr<CQVPersonPageLinks> Links;
    CStringBuilder SearchText;
    CQVSiteSearch Search;
    CStringBuilder PageText;
    std::unique_ptr<CGroupFile> PageFile;
    std::unique_ptr<CQVPersonEntryWriter> Writer;
    std::unique_ptr<CQVPersonPages> Pages;

    // The page context and layout of person pages.
    std::unique_ptr<CQVProgramFiles> Files;
    CQVScriptHost Host;
    std::shared_ptr<PageServices> Services = std::make_shared<PageServices>();
    std::shared_ptr<CScriptPage> PageContext;
    std::unique_ptr<CQVTemplate> Layouts;

    // Takes the site definition, the person numbers and the style formatter from the build, so the
    // build's factory and helper objects must be set up before this runs.
    Objects(CQVBuild& build, CTMGDB& db, CQVPersonEntryFormat& format)
        : Build(build), Db(db), Format(format), Site(build.Factory().SDF()),
          PersonNumbers(build.HelperObjects().PersonNumbers),
          Styles(build.HelperObjects().StyleFormatter) {}
};

namespace {

int Choice(const CQVDFile& site, const std::string& name) {
    return site.GetChoiceIndex(name, 0);
}

void SetUpDate(CTMGDate& date, const CQVDFile& site, const std::string& role) {
    date.CompileDateTemplate(site.GetValue("Dates." + role + " Date Format"));
    date.SetLifespanFormat(Choice(site, "Dates." + role + " Lifespan Format"));
    date.SetLifespanOption(Choice(site, "Dates." + role + " Lifespan Option"));
}

} // namespace

// The order matters: the filter comes first because the links and the search data hold on to it,
// and the links come before the sentence engine, which uses them as its host and for person links.
CQVPersonPagesBuild::CQVPersonPagesBuild(CQVBuild& build, CTMGDB& db, CQVPersonEntryFormat& format)
    : m_o(std::make_unique<Objects>(build, db, format)) {
    Objects& o = *m_o;
    CQVDFile& site = *o.Site;
    const BuildSettings& s = build.Settings();

    // The build's people filter: who is on the site, with which details, on which page.
    o.People = build.Factory().Get<CQVPeopleFilter>();
    // The filter belongs to the factory and may have been loaded earlier in the build. One with a
    // highest person number is kept as it is, page numbers included; otherwise the page size is
    // set first, so that it is in place when the pages are numbered.
    if (o.People->HighValue == 0) {
        o.People->PageSize = s.PeoplePerPage;
        o.People->LoadPeople(site, db);
        o.People->NumberPages(site, db);
    }
    o.FilterPages = std::make_unique<CQVPeopleFilterPages>(*o.People);
    o.Filter = o.FilterPages.get();
    for (CTMGPersonLoader* loader :
         {&o.LinkPersons, &o.EntryPerson, &o.OtherPersons, &o.SearchPersons})
        loader->OpenTable(db);
    // All four name loaders are set alike, so a name reads the same in a link, an entry, a
    // sentence and the search data, and a missing name shows the site's own word.
    for (CTMGNameLoader* loader : {&o.LinkNames, &o.EntryNames, &o.SentenceNames, &o.SearchNames}) {
        loader->OpenTable(db);
        loader->SetDecodeCharRefs(true);
        loader->MissingName = site.GetValue("Name Strings.Missing");
    }
    o.Events.OpenTable(db);
    // The same language as the default of the entry writer's SentenceLanguage option, which
    // PersonPages_Make leaves untouched; change both together.
    o.TagTypes.LoadTags(db, nullptr, "ENGLISH");
    o.Places.OpenTable(db);
    o.Places.SetDecodeCharRefs(true);
    // Asks for every place part, so that a sentence can use whichever one it names.
    for (int part = 0; part < CTMGPlaceLoader::PartCount; ++part)
        o.Places.SetPartWanted(part, 1);
    // Only a date template is needed here, since this formatter writes no lifespans.
    o.Dates.CompileDateTemplate(site.GetValue("Dates.Person Date Format"));
    SetUpDate(o.SubjectDate, site, "Subject");
    SetUpDate(o.ParentDate, site, "Parent");
    SetUpDate(o.SpouseDate, site, "Spouse");
    SetUpDate(o.ChildDate, site, "Child");
    o.ParentChild.OpenTable(db);

    CQVPersonPageLinks::Settings linkSettings;
    linkSettings.PeoplePerPage = s.PeoplePerPage;
    linkSettings.UsePersonPageGroups = s.UsePersonPageGroups;
    linkSettings.PersonPagesPerGroup = s.PersonPagesPerGroup;
    linkSettings.OutputFormat = s.OutputFormat;
    linkSettings.SiteIsFramed = s.SiteIsFramed;
    linkSettings.URLPrefix = build.Env().URLPrefix;
    linkSettings.PageSuffix = build.Env().PageSuffix;
    linkSettings.NamePartTemplates = s.NamePartTemplates;
    // Keeps working on LinkPersons and LinkNames, which no other object set up here is given.
    o.Links = std::make_unique<CQVPersonPageLinks>(linkSettings, *o.Filter, *o.PersonNumbers,
                                                   o.LinkPersons, o.LinkNames);
    // The log is fetched anew at each error, as the build may have none at that moment; the error
    // is then dropped. PersonPages_Make gives copies of this handler to the entry writer and the
    // page writer, so the build must outlive them all.
    o.Links->LogError = [&build](const std::string& text) {
        if (CLogHTML* log = build.Log_Get())
            log->LogError(text);
    };
    // Links and sentences know each other: the links get the sentence engine here, and the engine
    // gets the links as its host below. Both addresses stay fixed for the life of Objects.
    o.Links->SentenceFormat = &o.Sentences;

    // The sentence engine with the build's handlers; the basic values answer what no other
    // handler knows.
    o.BasicValues = std::make_shared<CQVBasicSentenceValues>(
        o.SentenceNames, o.Places, o.Dates,
        [links = o.Links.get()](int32_t perNo, const std::string& name) {
            return links->PersonPage_Link(perNo, name);
        });
    o.Dispatcher.AddHandler(std::make_shared<CTMGSVHPrinterCodes>());
    o.Dispatcher.AddHandler(o.BasicValues);
    o.Sentences.SetDispatcher(&o.Dispatcher);
    o.Sentences.SetHost(o.Links.get());
    o.Sentences.SetXHTML(s.IsXHTML);

    // The site search data, when a search form uses it.
    if (!site.SelectUserItems("Search", true, false, "").empty() || s.PedigreePageNeeded) {
        const XmlDoc& values = site.Documents().Values();
        // A site without this node is allowed for: Init is then given an empty optional in place
        // of settings.
        XmlNode settings = values.SelectFirst(values.Root(), "/values/misc/search-index");
        CQVSiteSearch::Services services;
        services.Filter = o.Filter;
        services.PersonNumbers = o.PersonNumbers.get();
        services.PersonLoader = &o.SearchPersons;
        services.NameLoader = &o.SearchNames;
        // Holds the plain pointer to the links, which are made once in the constructor and never
        // replaced.
        services.UrlParameters = [links = o.Links.get()](int32_t refId) {
            return links->PersonPage_GetUrlParametersForSearch(refId, false);
        };
        o.SearchText.ChunkSize(20480);
        // Init runs only inside this block. If neither a search form nor the pedigree page wants
        // the data, Search stays as constructed, yet it is still passed to the entry writer and
        // the page writer.
        o.Search.Init(settings ? std::optional<XmlNode>(settings) : std::nullopt, "qv_search_data",
                      o.SearchText, services);
        // The pedigree page draws on the same data and needs each person's parents in it.
        if (s.PedigreePageNeeded)
            o.Search.SetParents(true);
    }
}

CQVPersonPagesBuild::~CQVPersonPagesBuild() = default;

// Comes from the filter, so it is known as soon as the constructor is done; the number of pages
// really written goes to the build's PagesWritten count instead.
int32_t CQVPersonPagesBuild::People() const {
    return m_o->Filter->People();
}

int32_t CQVPersonPagesBuild::Pages() const {
    return m_o->Filter->Pages();
}

// The reference is good only as long as this object lives.
CQVPersonPageLinks& CQVPersonPagesBuild::Links() {
    return *m_o->Links;
}

const IPersonPageFilter& CQVPersonPagesBuild::Filter() const {
    return *m_o->Filter;
}

// Works in dependency order: page context and layouts, then the entry writer, then the page writer
// that drives it, and last the callbacks that need both. Nothing is written until the final call.
void CQVPersonPagesBuild::PersonPages_Make() {
    Objects& o = *m_o;
    CQVBuild& build = o.Build;
    CQVDFile& site = *o.Site;
    const BuildSettings& s = build.Settings();
    const CQVBuild::Environment& env = build.Env();

    // The page context and the layout of the person pages.
    o.Files = std::make_unique<CQVProgramFiles>(env.ProgramFolder.string(), env.UserDataFolder);
    // Ends an empty element, so a line break is closed as "<br/>" in XHTML and "<br>" in HTML.
    o.Services->TagClose = s.IsXHTML ? "/>" : ">";
    o.Services->CanonicalBaseURL = s.CanonicalBaseURL;
    o.Services->URLPrefix = env.URLPrefix;
    o.Services->PageSuffix = env.PageSuffix;
    // A reference ID of -1 stands for the person the links are currently on; any other number is
    // looked up as a reference ID.
    o.Services->PersonHREF = [&o](int32_t refId) {
        return refId == -1 ? o.Links->PersonPage_HREF(o.Links->CurrentPerson)
                           : o.Links->PersonPage_HREF_by_RefID(refId);
    };
    o.Services->PersonPageLink = [&o](int32_t refId, const std::string& caption) {
        return o.Links->PersonPage_PageLink(refId, caption);
    };
    o.PageContext = std::make_shared<CScriptPage>(o.Services, o.Site);
    auto siteObject = std::make_shared<CQVSiteObject>(o.Site);
    siteObject->FirstPersonPageHREF = [&o] { return o.Links->FirstPersonPageHREF(); };
    o.Host.SetSite(siteObject);
    o.Host.SetDatabase(std::make_shared<CScriptDatabase>());
    o.Host.SetMainPageContext(o.PageContext);
    // The error is counted before the log is looked for, so ScriptErrorCount is right even when no
    // log is open.
    o.Host.SetErrorLog([&build](const std::string& line) {
        ++build.ScriptErrorCount;
        if (CLogHTML* log = build.Log_Get())
            log->LogError(line);
    });
    // Layouts are loaded for output format 0 alone. In the other formats Layouts stays null, and
    // ExpandLayout below returns an empty string.
    if (s.OutputFormat == 0) {
        CQVPageSetLoader loader(*o.Files, site, o.Host, o.PageContext, o.Services->TagClose);
        loader.PageSets_LoadScripts();
        loader.PageSets_PrepareSections();
        o.Layouts = loader.PageSets_LoadLayouts();
    }

    fs::path output = build.OutputFolder();
    o.PageFile = std::make_unique<CGroupFile>(output);
    o.PageFile->SetUTF8(true);
    o.Format.SetDumpFolder(build.InputFolder());

    // Plain pointers to members of Objects; the writer owns none of them. Pointers not set here
    // stay null, which the writer takes as "none" for the flag icons.
    CQVPersonEntryWriter::Sources sources;
    // The entry writer fills this text and the page writer, which gets the same builder below,
    // turns it into the page.
    sources.Page = &o.PageText;
    sources.Subject = &o.EntryPerson;
    sources.Others = &o.OtherPersons;
    sources.Names = &o.EntryNames;
    sources.Events = &o.Events;
    sources.TagTypes = &o.TagTypes;
    sources.Sentences = &o.Sentences;
    sources.BasicValues = o.BasicValues.get();
    sources.Links = o.Links.get();
    sources.Filter = o.Filter;
    sources.Search = &o.Search;
    sources.SubjectDate = &o.SubjectDate;
    sources.ParentDate = &o.ParentDate;
    sources.SpouseDate = &o.SpouseDate;
    sources.ChildDate = &o.ChildDate;
    sources.PersonNumbers = o.PersonNumbers.get();
    sources.ParentChild = &o.ParentChild;
    CQVHelperObjects& helpers = build.HelperObjects();
    // Peek leaves it at null when no icons were set up, and entries then show none. Otherwise the
    // icons are switched to the loaders used here, so that they follow the person being written.
    // The factory shares ownership, so the plain pointer stays good after this block.
    if (auto icons = build.Factory().Peek<CQVFlagIcons>()) {
        icons->UseLoaders(&o.EntryPerson, &o.OtherPersons);
        sources.FlagIcons = icons.get();
    }
    sources.SharedEvent = helpers.SharedEvent.get();
    // With the family explorer off, FamilyExplorer stays null, the writer has no explorer data,
    // and the page callbacks further down are not set.
    if (s.FamExpEnabled) {
        CQVSiteSearch::Services famExp;
        famExp.Filter = o.Filter;
        famExp.PersonNumbers = o.PersonNumbers.get();
        famExp.PersonLoader = &o.SearchPersons;
        famExp.NameLoader = &o.SearchNames;
        famExp.UrlParameters = [links = o.Links.get()](int32_t refId) {
            return links->PersonPage_GetUrlParametersForSearch(refId, false);
        };
        o.FamExpText.ChunkSize(20480);
        // The name must match the variable declared in the script block below, since the records
        // refer to it.
        o.FamExp.Init(std::nullopt, "famexp_data", o.FamExpText, famExp);
        o.FamExp.SetParents(true);
        sources.FamilyExplorer = &o.FamExp;
    }
    // Asked at the time of each call, because the page number changes while the writer lives.
    sources.PageBeingWritten = [links = o.Links.get()] { return links->PageBeingWritten; };
    CQVPersonEntryWriter::Words words;
    words.Male = site.GetValue("Gender Strings.Male");
    words.Female = site.GetValue("Gender Strings.Female");
    words.Unknown = site.GetValue("Gender Strings.Unknown");
    // The space separates the abbreviation from the date: "b." becomes "b. ", as in the defaults
    // of Words.
    words.Born = site.GetValue("Date Strings 1.Born Abbreviation") + " ";
    words.Died = site.GetValue("Date Strings 1.Died Abbreviation") + " ";
    words.Father = site.GetValue("Chart Strings.Father");
    words.Mother = site.GetValue("Chart Strings.Mother");
    words.Principal = site.GetValue("Tag Strings.Principal");
    words.Witness = site.GetValue("Tag Strings.Witness");
    words.PedigreeButtonText = s.PedigreeButtonText;
    words.ChildrenIndicator = site.GetValue("People Strings.Children Indicator");
    words.PrimaryTagMarker = s.PrimaryTagMarker;
    words.FamExpButtonText = s.FamExpButtonText;
    CQVPersonEntryWriter::Options options;
    options.PsSectionOn = s.PsSectionOn;
    options.OutputFormat = s.OutputFormat;
    options.PedigreeEnabled = s.PedigreeEnabled;
    options.PedigreeShowIcon = s.PedigreeShowIcon;
    options.PedigreeShowText = s.PedigreeShowText;
    options.PageSuffix = env.PageSuffix;
    options.ParentDepth = s.ParentDepth;
    options.SnSectionOn = s.SnSectionOn;
    options.ShowPrimaryNameMemo = s.ShowPrimaryNameMemo;
    options.NamePartTemplates = s.NamePartTemplates;
    options.OmitNonPrimaryParents = s.OmitNonPrimaryParents;
    options.ShowRelationshipMemo = s.ShowRelationshipMemo;
    // Comes from the open database and not from the build settings, so memos are treated as its
    // texts are.
    options.MemoMode = o.Db.Text.MemoMode;
    options.FsSectionOn = s.FsSectionOn;
    options.AllSpouses = s.AllSpouses;
    options.MarriageTagThreshold = s.MarriageTagThreshold;
    // The heading sentence was worked out with the helper objects, which must be complete by now.
    options.UseHeadingSentence = helpers.UseHeadingSentence;
    options.HeadingSentence = helpers.HeadingSentence;
    options.FamExpEnabled = s.FamExpEnabled;
    options.FamExpShowIcon = s.FamExpShowIcon;
    options.FamExpShowText = s.FamExpShowText;
    o.Writer = std::make_unique<CQVPersonEntryWriter>(sources, words, options);
    o.Writer->LogError = o.Links->LogError;

    CQVPersonPages::Settings settings;
    settings.PeoplePerPage = s.PeoplePerPage;
    settings.UsePersonPageGroups = s.UsePersonPageGroups;
    settings.PersonPagesPerGroup = s.PersonPagesPerGroup;
    settings.TitleIsPersonName = s.TitleIsPersonName;
    settings.OnePersonScript = s.OnePersonScript;
    settings.OutputFormat = s.OutputFormat;
    settings.Sequence = site.GetValue("Page Sizes.Person Page Sequence");
    // Only "1" turns the links on; an empty or missing value leaves them off.
    settings.IncludePrevNextLinks = site.GetValue("Person Pages.Include Prev/Next Links") == "1";
    settings.PersonPageName = site.GetValue("Page Strings.Person Page Name");
    settings.OpenImageTooltip = site.GetValue("Image Exhibit Strings.Open Image Tooltip");
    settings.GoToPageTooltip = site.GetValue("Image Exhibit Strings.Go to Page Tooltip");
    settings.PageSuffix = env.PageSuffix;
    settings.PreviousTitle = site.GetValue("Page Strings.Previous Page Link Text");
    settings.NextTitle = site.GetValue("Page Strings.Next Page Link Text");
    CQVPersonPages::Parts parts;
    parts.Db = &o.Db;
    parts.Filter = o.Filter;
    parts.Links = o.Links.get();
    parts.Writer = o.Writer.get();
    // The same loader as the writer's Subject: the page writer puts it on a person, and the entry
    // writer writes whoever it stands on.
    parts.EntryPerson = &o.EntryPerson;
    parts.Names = &o.EntryNames;
    parts.PageText = &o.PageText;
    parts.PageFile = o.PageFile.get();
    parts.Format = &o.Format;
    parts.Site = o.Site.get();
    parts.Search = &o.Search;
    parts.PageContext = o.PageContext;

    PathResolver resolver;
    // The user's own copy wins over the one in the program folder. If neither is found the path
    // stays empty and is passed on that way.
    fs::path groupIndex;
    if (!env.UserDataFolder.empty())
        groupIndex = resolver.Resolve("groupfolderindex.htm", env.UserDataFolder).value_or("");
    if (groupIndex.empty())
        groupIndex = resolver.Resolve("groupfolderindex.htm", env.ProgramFolder).value_or("");
    o.Pages = std::make_unique<CQVPersonPages>(settings, parts, output, groupIndex);
    o.Pages->Status = [&build](const std::string& text, bool logIt) {
        build.Status_Show(text, logIt);
    };
    o.Pages->PumpEvents = [&build] { return build.PumpEvents(); };
    o.Pages->ErrorLimitExceeded = [&build] { return build.ErrorLimitExceeded(); };
    o.Pages->LogError = o.Links->LogError;
    // Fetches the layout afresh for each page. Text without "<%" holds no script and is returned
    // as it is, which saves a run of the script host.
    o.Pages->ExpandLayout = [&o](CScriptPage& page) {
        std::string layout = o.Layouts ? o.Layouts->GetTemplate(4) : std::string();
        if (layout.find("<%") == std::string::npos)
            return layout;
        return o.Host.Script_RunPageFully(o.PageContext, layout);
        (void)page;
    };
    // Null when the family explorer is off, so the page writer then has no explorer callbacks to
    // call.
    if (CQVFamilyExplorerData* famExp = o.Writer->FamilyExplorerData()) {
        o.Pages->FamExpPageOpened = [&o] { o.FamExp.BeginData(); };
        // The order is fixed: the people list is ended and the strings written before the text is
        // read, and the text is cleared only after it has been copied into the block. Without the
        // clearing, the next page would repeat this page's people. The options are copied into the
        // lambda, so they don't depend on the settings object.
        o.Pages->FamExpPageBlock = [&o, famExp, options = s.FamExpOptions] {
            o.FamExp.EndPeople();
            o.FamExp.WriteStrings();
            std::string block = "<script>\r\nvar famexp_data = new QVSearchData();" + options +
                                o.FamExpText.Text() + "\r\n</script>";
            o.FamExpText.Clear();
            famExp->PageClosed();
            return block;
        };
    }
    // Closes the circle between the two: the page writer already holds the entry writer, and this
    // sends each person's search text back to it. It can be set only now, when both exist.
    o.Writer->WriteSearchText = [pages = o.Pages.get()](const std::string& text) {
        pages->WriteSearchText(text);
    };
    o.Pages->PersonPages_Make();
    // Taken from the page writer after the run, so it counts pages written and not pages planned.
    build.PeoplePages = o.Pages->PagesWritten();
}
