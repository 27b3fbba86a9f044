// The step table of Make Site (its rows at the end of this file) and the writers of the steps
// that belong to the driver itself: the AutoRun files, the script files and the page sets.
#include "sitebuild/CQVBuild.h"

#include "charts/CQVChartBuild.h"
#include "charts/CQVCharts.h"
#include "charts/CQVInteractivePedigree.h"
#include "foundation/CGroupFile.h"
#include "foundation/HtmlLinks.h"
#include "foundation/ProgramFolders.h"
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
#include "platform/base/WireReader.h"
#include "platform/base/WireWriter.h"
#include "sitebuild/BuildAssembly.h"
#include "sitebuild/BuildParts.h"
#include "sitebuild/CQVBuildWorkers.h"
#include "sitebuild/CQVExhibitWriterBuild.h"
#include "sitebuild/CQVPersonPagesBuild.h"
#include "sitebuild/CQVStepParts.h"
#include "sitebuild/DateWords.h"
#include "sitebuild/SiteSwitches.h"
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

// The people named by the sentences of a step's pages link to their person pages while the
// step runs.
class SentenceLinksOn {
public:
    explicit SentenceLinksOn(const std::function<void(bool)>& links) : m_links(links) {
        if (m_links)
            m_links(true);
    }
    ~SentenceLinksOn() {
        if (m_links)
            m_links(false);
    }
    SentenceLinksOn(const SentenceLinksOn&) = delete;
    SentenceLinksOn& operator=(const SentenceLinksOn&) = delete;

private:
    const std::function<void(bool)>& m_links;
};

// "Custom indexes": the pages of the custom indexes that are pages of their own.
void CustomIndexes_Make(const CustomIndexesStep& step, IBuildContext&) {
    const UserItemServices& itemServices = step.Items;
    itemServices.CustomIndexes->CustomIndexes_Make(
        [&itemServices](XmlNode item) { return UserItems_NewByNode(item, itemServices); });
}

// The texts of entries written in parts across the build's workers, joined in order.
std::string JoinedInParts(CQVBuildWorkers& workers, std::size_t count,
                          const UserItemServices::PartText& part) {
    std::string joined;
    CQVStepParts::Work work;
    work.Items = count;
    work.Run = [&joined, &part](std::size_t first, std::size_t end, WireWriter* journal) {
        std::string text = part(first, end);
        if (journal)
            journal->Text(text);
        else
            joined += text;
    };
    work.Replay = [&joined](std::string_view journal) { joined += WireReader(journal).Text(); };
    workers.RunInParts(work);
    return joined;
}

// "Custom pages": every enabled custom page with the items it holds.
// The items of the custom pages expand their templates as the pages do; calendars write their
// events in parts across the workers.
void CustomPages_Make(const CustomPagesStep& step, IBuildContext& build) {
    SentenceLinksOn sentenceLinks(step.SentenceLinks);
    UserItemServices itemServices = step.Items;
    itemServices.JoinedInParts = [&workers = step.Workers](std::size_t count,
                                                           const UserItemServices::PartText& part) {
        return JoinedInParts(workers, count, part);
    };
    CQVCustomPages::Services services = step.Pages;
    services.NewItem = [&itemServices](XmlNode item) {
        return UserItems_NewByNode(item, itemServices);
    };
    services.WriteBeside = [&workers = step.Workers](const std::function<void()>& write) {
        workers.WriteBeside([&write](IBuildContext&) { write(); });
    };
    CQVCustomPages pages(build, step.Context, std::move(services));
    itemServices.ExpandTemplate = [&pages](const std::string& path) {
        return pages.ExpandTemplate(path);
    };
    pages.CustomPages_Make();
}

// "Frames page": the frameset "index" of a framed site.
void FramesPage_Make(const CustomPagesStep& step, IBuildContext& build) {
    CQVCustomPages(build, step.Context, step.Pages).FramesPage_Make();
}

// "Input folder copy": the site author's own files, over the files of the steps before. Those
// steps' writers beside are taken in before the first file goes over what they write.
void InputFolder_Copy(const InputFolderStep& step, IBuildContext& build) {
    CQVInputFolderCopy(build, step.Context, [&workers = step.Workers] {
        workers.WrittenBeside_TakeIn();
    }).InputFolder_Copy();
}

// "Source pages": the sources the person pages cited, on the pages their citations link to.
void SourcePages_Make(const PagesStep<CQVSourcePages::Services>& step, IBuildContext& build) {
    CQVSourcePages(build, step.Context, step.Services).SourcePages_Make();
}

// "Interactive pedigree page": the page "i-p" that the Pedigree buttons and links open.
void InteractivePedigree_Make(const PagesStep<CQVInteractivePedigree::Services>& step,
                              IBuildContext& build) {
    CQVInteractivePedigree(build, step.Context, step.Services).Chart_MakeDynPed();
}

// "Exhibit galleries": the pages of the enabled gallery items, from the exhibits the person
// and source pages showed.
void ExhibitGalleries_Make(const PagesStep<CQVExhibitGalleries::Services>& step,
                           IBuildContext& build) {
    if (!step.Services.List)
        return;
    CQVExhibitGalleries(build, step.Context, step.Services).ExhibitGalleries_Make();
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
std::shared_ptr<CQVPlaceIndexData> PlaceIndexData_Make(const PlaceIndexStep& step,
                                                       IBuildContext& build, XmlNode item) {
    const BuildSettings& settings = build.Settings();
    CQVPlaceIndexData::Services services;
    services.StyleFormatter = step.StyleFormatter;
    services.FindReferencesAcross = [&workers = step.Workers](CQVPlaceIndexData& data,
                                                              const std::vector<int32_t>& people) {
        CQVStepParts::Work work;
        work.Items = people.size();
        work.Run = [&data, &people](std::size_t first, std::size_t end, WireWriter* journal) {
            data.References_Find(people, first, end, journal);
        };
        work.Replay = [&data](std::string_view journal) { data.References_Replay(journal); };
        workers.RunInParts(work);
    };
    auto data = std::make_shared<CQVPlaceIndexData>(
        build, step.Context, std::move(services), PlaceIndexSettings::Read(item),
        CQVPlaceIndexData::Links{settings.URLPrefix, settings.PageSuffix});
    if (step.ResetSentenceVariables)
        step.ResetSentenceVariables();
    data->Make();
    return data;
}

// The place information pages, each with the exhibits of its place.
void PlaceInfoPages_Make(const PlaceIndexStep& step, IBuildContext& build,
                         CQVPlaceIndexData& data) {
    PageWriterContext context = step.Context;
    CQVPlaceInfoPages::PlaceExhibits placeExhibits;
    if (IExhibitEntries* exhibits = context.ExhibitEntries)
        placeExhibits = [exhibits, &writing = step.Writing, suffix = build.Settings().PageSuffix,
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
void PlaceIndexes_Make(const PlaceIndexStep& step, IBuildContext& build) {
    const std::vector<XmlNode> items =
        build.Site().SelectUserItems("Place Index", false, false, "");
    if (items.empty())
        return;
    PlaceNamesScope names(step.Names);
    std::shared_ptr<CQVPlaceIndexData> data = PlaceIndexData_Make(step, build, items.front());
    step.Outputs.PlaceIndex = data;
    if (data->Settings().InfoPages())
        PlaceInfoPages_Make(step, build, *data);
    // The index pages change nothing later steps read.
    step.Workers.WriteBeside([data, &context = step.Context](IBuildContext& writer) {
        CQVPlaceIndexPages pages(*data, context);
        writer.Status_Show("Making place index pages", true);
        pages.PlaceIndex_MakePages();
        pages.PlaceIndex_MakeMaster();
    });
}

// "Name indexes": the name index pages, the master index and the surname index.
void NameIndexes_Make(const PagesStep<CQVNameIndexPages::Services>& step, IBuildContext& build) {
    CQVNameIndexPages(build, step.Context, step.Services).NameIndexes_Make();
}

// "GENDEX file": the names of the site index with their person pages, births and deaths.
void Gendex_Make(const PagesStep<CQVGendex::Services>& step, IBuildContext& build) {
    CQVGendex(build, step.Context, step.Services).Gendex_Make();
}

// "AutoRun files": the files of the program's Autorun folder, or of the user data folder's
// when it has one, copied into the root of a mobile-media site.
void AutoRun_CopyFiles(IBuildContext& build) {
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

// When the steps run.
bool WebSite(const CQVBuild& build) {
    return build.Settings().OutputFormat == 0;
}
StepWanted OnWebSite(CQVBuild& build) {
    return WebSite(build) ? StepWanted::Run : StepWanted::NotInThisFormat;
}
StepWanted OnMobileMedia(CQVBuild& build) {
    return WebSite(build) && SiteSwitches::NumberIsOne(build.Site(), "Media.Mobile Media")
               ? StepWanted::Run
               : StepWanted::Skip;
}
StepWanted WithPlaceIndex(CQVBuild& build) {
    return WebSite(build) && build.Settings().PlaceIndexEnabled && build.PeopleRecords > 0
               ? StepWanted::Run
               : StepWanted::Skip;
}
StepWanted WithPedigreePage(CQVBuild& build) {
    return WebSite(build) && build.Settings().PedigreePageNeeded ? StepWanted::Run
                                                                 : StepWanted::Skip;
}
StepWanted WithPeople(CQVBuild& build) {
    return build.PeopleRecords > 0 ? StepWanted::Run : StepWanted::Skip;
}
StepWanted WithPeopleOnWebSite(CQVBuild& build) {
    return build.PeopleRecords > 0 ? OnWebSite(build) : StepWanted::Skip;
}
StepWanted WithGalleries(CQVBuild& build) {
    const StepWanted wanted = WithPeopleOnWebSite(build);
    return wanted == StepWanted::Run && !build.Settings().ExhibitGalleryEnabled ? StepWanted::Skip
                                                                                : wanted;
}
StepWanted WithGendex(CQVBuild& build) {
    return WithPeopleOnWebSite(build) == StepWanted::Run &&
                   SiteSwitches::NumberIsOne(build.Site(), "Media.Create GENDEX File")
               ? StepWanted::Run
               : StepWanted::Skip;
}
StepWanted WhileOldSiteGoes(CQVBuild& build) {
    return build.Output().OldSitePending() ? StepWanted::Run : StepWanted::Skip;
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

// "Style sheets": the site's CSS made by the program's style sheets, with status lines, script
// errors and the theme's copied files going to this build's log.
void StyleSheets_Make(const StyleSheetsStep& step, IBuildContext& build) {
    CQVStyles& styles = *step.Styles;
    CQVScriptHost& scriptHost = styles.ScriptHost();
    // The style sheets and their scripts report through the build's log as every writer does.
    CQVStyles::Host host;
    host.Status = [&build](const std::string& text, bool logIt) { build.Status_Show(text, logIt); };
    host.LogLine = [&build](const std::string& line) { build.LogLine(line); };
    host.ShowMessage = [&build](const std::string& text) { build.SubComponent_Error(0, text); };
    styles.SetHost(host);
    styles.SetFolders(build.InputFolder().string(), build.OutputFolder().string());
    scriptHost.SetErrorLog(
        [&build](const std::string& line) { build.SubComponent_Error(2, line); });
    // The build counts script errors over all its steps; the host counts the ones it runs.
    scriptHost.ScriptErrorCount = *step.ScriptErrors;
    struct CountBack {
        int32_t& build;
        CQVScriptHost& host;
        ~CountBack() { build = host.ScriptErrorCount; }
    } countBack{*step.ScriptErrors, scriptHost};
    styles.Stylesheets_Make();
}

// "Support files": the theme's script and image files the pages use.
void SupportFiles_Copy(const SupportFilesStep& step, IBuildContext& build) {
    CQVCustomPages::SupportFiles_Copy(build, *step.Styles, false);
}

// "Script files": the program's site scripts.
void ScriptFiles_Copy(IBuildContext& build) {
    CQVProgramFiles files(build.ProgramFolder().string(), build.UserDataFolder());
    files.SiteScripts.CopyFiles(build.OutputFolder().string(), "*");
}

// "Page-set scripts and layouts": the page-set scripts, section texts and layouts of the
// build, loaded once for every page writer, with the Site object the page scripts run with.
void PageSets_Load(const PageSetsStep& step, IBuildContext& build) {
    const BuildSettings& settings = build.Settings();
    CQVScriptHost& host = build.PageScriptHost();
    // The site file outlives the build and its page scripts.
    std::shared_ptr<CQVDFile> site(std::shared_ptr<void>{}, &build.Site());
    auto siteObject = std::make_shared<CQVSiteObject>(site);
    if (CQVPersonPageLinks* links = step.PersonLinks)
        siteObject->FirstPersonPageHREF = [links] { return links->FirstPersonPageHREF(); };
    siteObject->LoadUserItems(step.ItemLinks);
    if (settings.SiteIsFramed)
        siteObject->Items_SetFrameTargets();
    // The site graphics that page scripts name, as the style sheets step left the theme.
    std::shared_ptr<const CQVGraphicFileChoice> graphics =
        BuildAssembly::SiteGraphics(step.Styles, build.InputFolder());
    siteObject->GetImageFile = [graphics](const std::string& imageCode) {
        return graphics->GetFileName(imageCode);
    };
    siteObject->GetImage = [graphics, links = settings.Links()](
                               const std::string& imageCode, const std::string& imageID,
                               const std::string& imageAlt, const std::string& imageTitle) {
        return modQuorvel::GraphicImgTag(*graphics, links, imageCode, imageID, imageAlt,
                                         imageTitle);
    };
    // Thumbnails of site graphics, in the standard box unless the script names one.
    siteObject->MakeThumbnail = [graphics, thumbs = step.Thumbnail](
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
    // The build counts its script errors; the page scripts report through its log as every
    // writer does.
    host.SetErrorLog([errors = step.ScriptErrors, &build](const std::string& line) {
        ++*errors;
        build.SubComponent_Error(2, line);
    });
    // The page objects are attached to the host already, with the build's other parts.
    CQVProgramFiles files(build.ProgramFolder().string(), build.UserDataFolder());
    CQVPageSetLoader loader(files, *site, host, step.Context.Page, settings.TagClose);
    loader.PageSets_LoadScripts();
    loader.PageSets_PrepareSections();
    step.Outputs.Layouts =
        loader.PageSets_LoadLayouts([&build](const std::string& line) { build.LogLine(line); });
}

// The chart table the person pages read is filled here, in order; the pages are written beside
// when no script of the site author's runs on them (a script can reach the build).
void ChartPages_Make(const ChartPagesStep& step, IBuildContext&) {
    std::shared_ptr<CQVChartBuild> charts = step.Charts;
    if (!charts)
        return;
    if (!CQVCharts(*charts).PagesRunNoScript()) {
        CQVCharts(*charts).Charts_Make();
        return;
    }
    step.Workers.WriteBeside([charts](IBuildContext&) { CQVCharts(*charts).Charts_Make(); },
                             [charts] { CQVCharts(*charts).Charts_FillTable(); });
}

// "Person pages": the pages the assembly made the writers of.
void PersonPages_Make(const PersonPagesStep& step, IBuildContext&) {
    if (step.Pages)
        step.Pages->PersonPages_Make();
}

// The writer of a step that takes the build alone.
template <void (*Writer)(IBuildContext&)>
void Alone(const BuildParts&, CQVBuild& build) {
    Writer(build);
}

// The writer of a step that takes its row's object in the build's parts.
template <auto Member, auto Writer>
void With(const BuildParts& parts, CQVBuild& build) {
    Writer((*parts.Rows).*Member, build);
}

// The driver's own step: the previous site is left to its deletion.
void OldSite_Leave(const BuildParts&, CQVBuild& build) {
    build.Output().OldSite_Leave(build.Log_Get());
}

using R = BuildStepParts;

using B = BuildStep;
using C = IBuildContext;

// The steps of Make Site in the order they run (the fields are those of BuildStepRow).
constexpr BuildStepRow Rows[] = {
    {.Step = B::AutoRunFiles,
     .Name = "AutoRun files",
     .When = OnMobileMedia,
     .Run = Alone<AutoRun_CopyFiles>},
    {.Step = B::StyleSheets,
     .Name = "Style sheets",
     .When = OnWebSite,
     .Run = With<&R::StyleSheets, StyleSheets_Make>,
     .NeedsProgramStyles = true},
    {.Step = B::ScriptFiles,
     .Name = "Script files",
     .When = OnWebSite,
     .Run = Alone<ScriptFiles_Copy>},
    {.Step = B::PageSetsAndLayouts,
     .Name = "Page-set scripts and layouts",
     .When = OnWebSite,
     .Run = With<&R::PageSets, PageSets_Load>,
     .Makes = StepOutputs::Part::Layouts},
    {.Step = B::PlaceIndexPages,
     .Name = "Place index pages",
     .When = WithPlaceIndex,
     .Run = With<&R::PlaceIndex, PlaceIndexes_Make>,
     .Makes = StepOutputs::Part::PlaceIndex,
     .WritesBeside = true},
    {.Step = B::ChartPages,
     .Name = "Chart pages",
     .When = OnWebSite,
     .Run = With<&R::ChartPages, ChartPages_Make>,
     .NotInThisFormat = "Chart pages skipped in this format",
     .Counters = {{{"Chart pages", Count<C::ChartPages>}}},
     .WritesBeside = true},
    {.Step = B::InteractivePedigreePage,
     .Name = "Interactive pedigree page",
     .When = WithPedigreePage,
     .Run = With<&R::Pedigree, InteractivePedigree_Make>},
    {.Step = B::CustomIndexes,
     .Name = "Custom indexes",
     .When = OnWebSite,
     .Run = With<&R::CustomIndexes, CustomIndexes_Make>,
     .NotInThisFormat = "Custom Index pages skipped in this format",
     .Counters = {{{"Custom Index Pages", Count<C::CustomIndexPages>}}}},
    {.Step = B::SupportFiles,
     .Name = "Support files",
     .When = OnWebSite,
     .Run = With<&R::SupportFiles, SupportFiles_Copy>,
     .NeedsProgramStyles = true},
    {.Step = B::CustomPages,
     .Name = "Custom pages",
     .When = OnWebSite,
     .Run = With<&R::CustomPages, CustomPages_Make>,
     .NotInThisFormat = "Custom pages skipped in this format",
     .Counters = {{{"Custom Pages", Count<C::CustomPages>}}},
     .WritesBeside = true},
    {.Step = B::InputFolderCopy,
     .Name = "Input folder copy",
     .When = OnWebSite,
     .Run = With<&R::InputFolder, InputFolder_Copy>},
    {.Step = B::FramesPage,
     .Name = "Frames page",
     .When = OnWebSite,
     .Run = With<&R::CustomPages, FramesPage_Make>,
     .Counters = {{{"HTML/CSS files copied", Count<C::HtmlCssFilesCopied>},
                   {"Other files copied", Count<C::OtherFilesCopied>},
                   {"Folders processed", Count<C::FoldersProcessed>}}}},
    {.Step = B::PersonPages,
     .Name = "Person pages",
     .When = WithPeople,
     .Run = With<&R::PersonPages, PersonPages_Make>,
     .Counters = {{{"People", People}, {"People pages", PeoplePages}}},
     .Needs = StepOutputs::Part::PlaceIndex},
    {.Step = B::SourcePages,
     .Name = "Source pages",
     .When = WithPeopleOnWebSite,
     .Run = With<&R::SourcePages, SourcePages_Make>,
     .NotInThisFormat = "Source pages skipped in this format",
     .Counters = {{{"Sources", Count<C::Sources>},
                   {"Source pages", Count<C::SourcePages>},
                   {"Exhibit files copied", Count<C::ExhibitFilesCopied>},
                   {"Exhibit pages", Count<C::ExhibitPages>}}}},
    {.Step = B::ExhibitGalleries,
     .Name = "Exhibit galleries",
     .When = WithGalleries,
     .Run = With<&R::Galleries, ExhibitGalleries_Make>,
     .NotInThisFormat = "Exhibit pages skipped in this format"},
    {.Step = B::NameIndexes,
     .Name = "Name indexes",
     .When = WithPeopleOnWebSite,
     .Run = With<&R::NameIndexes, NameIndexes_Make>,
     .NotInThisFormat = "Index pages skipped in this format",
     .Counters = {{{"Index entries", Count<C::IndexEntries>},
                   {"Index pages", Count<C::IndexPages>}}},
     .RunsBeside = true},
    {.Step = B::GendexFile,
     .Name = "GENDEX file",
     .When = WithGendex,
     .Run = With<&R::Gendex, Gendex_Make>,
     .RunsBeside = true},
    {.Step = B::PreviousSiteRemoval,
     .Name = "Previous site removal",
     .When = WhileOldSiteGoes,
     .Run = OldSite_Leave},
};

constexpr bool InStepOrder() {
    if (std::size(Rows) != BuildStepCount)
        return false;
    for (std::size_t i = 0; i < std::size(Rows); ++i)
        if (BuildStepIndex(Rows[i].Step) != i)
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
    const auto personPages = BuildStepIndex(BuildStep::PersonPages);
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

// A step that writes beside the steps after it does so before the person pages, which count
// the log's errors once every such writer is taken in.
constexpr bool WritersBesideComeFirst() {
    const auto personPages = BuildStepIndex(BuildStep::PersonPages);
    for (std::size_t i = 0; i < std::size(Rows); ++i)
        if (Rows[i].WritesBeside && (i >= personPages || Rows[i].RunsBeside))
            return false;
    return true;
}
static_assert(WritersBesideComeFirst(),
              "a step writing beside the steps after it comes before the person pages");

} // namespace

std::span<const BuildStepRow, BuildStepCount> BuildStep_Rows() {
    return std::span<const BuildStepRow, BuildStepCount>(Rows);
}
