#include "sitebuild/CQVPersonPagesBuild.h"

#include "charts/CQVChartBuild.h"
#include "charts/CQVChartMembership.h"
#include "foundation/CGroupFile.h"
#include "foundation/CLogHTML.h"
#include "foundation/CSetLong.h"
#include "foundation/CStringBuilder.h"
#include "foundation/ProgramFolders.h"
#include "media/CQVThumbnail.h"
#include "narrative/CQVCitationStack.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CQVVirtualWitnesses.h"
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVHPrincipal.h"
#include "narrative/CTMGSVPlace.h"
#include "narrative/CTMGSVSource.h"
#include "narrative/CTMGSentenceFormat.h"
#include "pages/CQVCustomIndexMembership.h"
#include "pages/CQVEventList.h"
#include "pages/CQVEventSentences.h"
#include "pages/CQVExhibitFiles.h"
#include "pages/CQVExhibitList.h"
#include "pages/CQVExhibitMarkup.h"
#include "pages/CQVExhibits.h"
#include "pages/CQVFamilyExplorerData.h"
#include "pages/CQVFlagIcons.h"
#include "pages/CQVPeopleFilterPages.h"
#include "pages/CQVPersonEntryWriter.h"
#include "pages/CQVPersonPageLinks.h"
#include "pages/CQVPersonPages.h"
#include "pages/CQVPersonSections.h"
#include "pages/CQVPlaceLinks.h"
#include "pages/CQVRelationshipSubjects.h"
#include "pages/CQVSiteSearch.h"
#include "pages/CQVSourceLinks.h"
#include "pages/CQVTagGroupWriter.h"
#include "pages/CTMGRelationship.h"
#include "pages/CitationContext.h"
#include "pages/PageFootnotes.h"
#include "sitebuild/CQVBuild.h"
#include "sitebuild/CQVExhibitWriterBuild.h"
#include "sitebuild/CQVHelperObjects.h"
#include "sitebuild/CQVPersonPagesParallel.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"
#include "templating/CQVMemoFormatter.h"
#include "templating/CQVPageSetLoader.h"
#include "templating/CQVPersonEntryFormat.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVSiteObject.h"
#include "templating/CQVTemplate.h"
#include "templating/CScriptDatabase.h"
#include "templating/CScriptPage.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPersonNumbers.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGSiteIndex.h"
#include "tmg/CTMGStyleFormatter.h"

namespace fs = std::filesystem;

struct CQVPersonPagesBuild::Objects : Parts {
    explicit Objects(Parts parts)
        : Parts(std::move(parts)), Site(Helpers.Ctx().Site), Filter(FilterPages.get()),
          // The pages writer is made when the person pages step runs.
          Exhibits(std::make_unique<CQVExhibitWriterBuild>(std::move(ExhibitWriter), *Links,
                                                           [&pages = Pages] {
                                                               if (pages)
                                                                   pages->ImageBoxNeeded = true;
                                                           })) {}

    std::shared_ptr<CQVDFile> Site;
    IPersonPageFilter* Filter = nullptr;
    // The family explorer records of the open page.
    CStringBuilder FamExpText;
    CQVSiteSearch FamExp;
    std::unique_ptr<CQVTagGroupWriter> TagGroups;
    std::unique_ptr<CQVPersonEntryWriter> Writer;
    std::unique_ptr<CGroupFile> PageFile;
    // The custom indexes the entries list; charts are not drawn yet, so it lists none.
    std::unique_ptr<CQVCustomIndexMembership> Membership;
    std::unique_ptr<CQVPersonSections> Sections;
    std::unique_ptr<CQVPersonPages> Pages;
    // The exhibit writer, which sets the lightbox flag of the person page being written.
    std::unique_ptr<CQVExhibitWriterBuild> Exhibits;

    // What the person pages share with the other page writers: the page object, loaders,
    // sentence formatter, links and exhibit entries.
    PageWriterContext Context;
    // What the person pages' writers share besides: the entry XML, the event sentences, the
    // pages' footnote table, the places shown, the people given pages, the search data.
    PersonEntryParts Entry;
};

std::unique_ptr<CQVPersonSections> CQVPersonPagesBuild::MakeSections(Objects& o, CQVBuild& build) {
    const CQVHelperObjects& helpers = o.Helpers;
    CQVPersonSections::Sources sources;
    sources.Context = o.Context;
    sources.Entry = o.Entry;
    sources.Site = o.Site.get();
    sources.ScriptHost = &build.PageScriptHost();
    sources.Relationships = helpers.Relationships.get();
    sources.IndexGroups = helpers.IndexGroups.get();
    // The entries list the custom indexes and the charts a person belongs to; the charts' work
    // table lives as long as the build's helper objects.
    o.Membership = std::make_unique<CQVCustomIndexMembership>(o.Db);
    if (std::shared_ptr<CQVChartBuild> charts = helpers.Charts) {
        auto writer = std::make_shared<CQVChartMembership>(
            charts->Table, o.Site->GetValue("Chart Strings.Person Page Header"),
            build.Settings().Links());
        o.Membership->SetChartMembership(
            [charts, writer](CStringBuilder& builder, int32_t perNo, const std::string& chartType) {
                writer->Charts_WriteMembership(builder, perNo, chartType);
            });
    }
    sources.Membership = o.Membership.get();
    sources.SiteActivityDate = helpers.Handlers.Dates.SiteActivity.get();
    return std::make_unique<CQVPersonSections>(
        sources, CQVPersonSections::Options::From(build.Settings(), *o.Site));
}

CQVPersonPagesBuild::CQVPersonPagesBuild(Parts parts)
    : m_o(std::make_unique<Objects>(std::move(parts))) {}

CQVPersonPagesBuild::~CQVPersonPagesBuild() = default;

int32_t CQVPersonPagesBuild::People() const {
    return m_o->Filter->People();
}

CQVExhibitWriterBuild& CQVPersonPagesBuild::ExhibitWriter() {
    return *m_o->Exhibits;
}

CQVPersonPageLinks& CQVPersonPagesBuild::Links() {
    return *m_o->Links;
}

namespace {

// The page's footnote table, for the length of the person pages; page scripts and the event
// sentences cite into it too, and the event sentences show their exhibits meanwhile.
// Afterwards the table of the level around them is current again, and the event sentences
// cite into none and show no exhibits.
class CitationScope {
public:
    CitationScope(CQVCitationStack* stack, CQVHelperObjects& helpers, IExhibitEntries* exhibits)
        : m_context(stack), m_footnotes(&helpers.Footnotes, m_context.Table()),
          m_sentences(*helpers.EventSentences) {
        m_sentences.Citations = m_context.Table();
        m_sentences.Exhibits = exhibits;
    }
    ~CitationScope() {
        m_sentences.Citations = nullptr;
        m_sentences.Exhibits = nullptr;
    }
    CitationScope(const CitationScope&) = delete;
    CitationScope& operator=(const CitationScope&) = delete;
    CQVCitations* Citations() const { return m_context.Table(); }

private:
    CitationContext m_context;
    PageFootnotes::Scope m_footnotes;
    CQVEventSentences& m_sentences;
};

} // namespace

// While the person pages are written, the build's sentence engine links names through them
// and the place links and the event list feed the search data; afterwards none of them points
// at the pages.
class CQVPersonPagesBuild::WritingPages {
public:
    WritingPages(CQVPersonPagesBuild& pages, CQVHelperObjects& helpers) : m_h(helpers) {
        Objects& o = *pages.m_o;
        if (m_h.Steps.SentenceLinks)
            m_h.Steps.SentenceLinks(true);
        m_h.PlaceLinks->Search = o.Search.get();
        m_h.PlaceLinks->SearchPlaceLoader = o.SearchPlaces.get();
        m_h.EventList->SetSearch(o.Search.get());
    }
    ~WritingPages() {
        if (m_h.Steps.SentenceLinks)
            m_h.Steps.SentenceLinks(false);
        m_h.PlaceLinks->Search = nullptr;
        m_h.PlaceLinks->SearchPlaceLoader = nullptr;
        m_h.EventList->SetSearch(nullptr);
    }
    WritingPages(const WritingPages&) = delete;
    WritingPages& operator=(const WritingPages&) = delete;

private:
    CQVHelperObjects& m_h;
};

void CQVPersonPagesBuild::PersonPages_Make() {
    Objects& o = *m_o;
    CQVBuild& build = o.Build;
    // The build's page context and its person-page layout, loaded once by the page-set step.
    o.Context = build.PageContext();
    o.PageFile = std::make_unique<CGroupFile>(build.OutputFolder());
    o.PageFile->SetUTF8(true);
    o.Format.SetDumpFolder(build.InputFolder());

    CitationScope footnotes(o.Helpers.CitationStack.get(), o.Helpers, o.Context.ExhibitEntries);
    o.Entry = EntryParts(o, footnotes.Citations());
    TagGroups_Make(o);
    EntryWriter_Make(o);
    Pages_Make(o);
    WritingPages writing(*this, o.Helpers);
    build.WorkerPages = 0;
    build.WorkerExhibitPages = 0;
    if (const int32_t jobs = build.Jobs(); jobs > 1)
        Workers_Use(o, jobs);
    o.Pages->PersonPages_Make();
    build.PeoplePages = o.Pages->PagesWritten();
}

PersonEntryParts CQVPersonPagesBuild::EntryParts(Objects& o, CQVCitations* citations) {
    CQVHelperObjects& h = o.Helpers;
    PersonEntryParts entry;
    entry.Page = h.PageText.get();
    entry.Sentences = h.EventSentences.get();
    entry.Citations = citations;
    entry.PlacesShown = h.PlacesShown.get();
    entry.Filter = o.Filter;
    entry.Search = o.Search.get();
    entry.Groups = h.TagGroups.get();
    entry.Writing = &h.Writing;
    return entry;
}

// The writer of an entry's tag groups: events, their sentences, places and exhibits.
void CQVPersonPagesBuild::TagGroups_Make(Objects& o) {
    CQVHelperObjects& h = o.Helpers;
    CQVTagGroupWriter::Sources groupSources;
    groupSources.Context = o.Context;
    groupSources.Entry = o.Entry;
    groupSources.Dispatcher = h.Handlers.Dispatcher.get();
    groupSources.PlaceHandler = dynamic_cast<CTMGSVPlace*>(h.Handlers.PlaceHandler.get());
    groupSources.PlaceLinks = h.PlaceLinks.get();
    groupSources.PersonDate = h.Handlers.Dates.Person.get();
    o.TagGroups = std::make_unique<CQVTagGroupWriter>(
        groupSources,
        CQVTagGroupWriter::Settings::From(o.Build.Settings(), *o.Site, o.Db.Text.MemoMode));
    o.TagGroups->VirtualWitnessesActive = h.VirtualWitnesses && h.VirtualWitnesses->Active();
    o.TagGroups->FlagEventCount = static_cast<int32_t>(h.FlagEvents.size());
    if (h.MemoFormatter)
        o.TagGroups->FormatMemo = [memo = h.MemoFormatter](const std::string& text) {
            return memo->FormatMemo(text);
        };
}

// The writer of one person's entry, with its sections and, when the site has one, the family
// explorer's records.
void CQVPersonPagesBuild::EntryWriter_Make(Objects& o) {
    CQVHelperObjects& h = o.Helpers;
    const BuildSettings& s = o.Build.Settings();
    CQVPersonEntryWriter::Sources sources;
    sources.Context = o.Context;
    sources.Entry = o.Entry;
    sources.TagGroups = o.TagGroups.get();
    sources.SubjectDate = h.Handlers.Dates.Subject.get();
    sources.ParentDate = h.Handlers.Dates.Parent.get();
    sources.SpouseDate = h.Handlers.Dates.Spouse.get();
    sources.ChildDate = h.Handlers.Dates.Child.get();
    sources.PersonNumbers = h.Loaders.PersonNumbers.get();
    sources.ParentChild = h.Loaders.ParentChildLoader.get();
    sources.Principal = dynamic_cast<CTMGSVHPrincipal*>(h.Handlers.PrincipalHandler.get());
    sources.FlagIcons = h.FlagIcons.get();
    sources.SharedEvent = h.SharedEvent.get();
    if (s.FamExpEnabled) {
        o.FamExpText.ChunkSize(20480);
        o.FamExp.Init(std::nullopt, "famexp_data", o.FamExpText, o.SearchServices);
        o.FamExp.SetParents(true);
        sources.FamilyExplorer = &o.FamExp;
    }
    o.Writer = std::make_unique<CQVPersonEntryWriter>(
        sources, CQVPersonEntryWriter::Words::From(s, *o.Site),
        CQVPersonEntryWriter::Options::From(s, *o.Site, o.Db.Text.MemoMode));
    o.Writer->LogError = o.Links->LogError;
    o.Sections = MakeSections(o, o.Build);
    o.Writer->WriteSections = [sections = o.Sections.get()] {
        sections->PersonEntry_WriteSections();
    };
}

// The pages writer over the entry writer; a page with family explorer records ends with them.
void CQVPersonPagesBuild::Pages_Make(Objects& o) {
    const CQVBuild::Environment& env = o.Build.Env();
    CQVPersonPages::Parts parts;
    parts.Context = o.Context;
    parts.Entry = o.Entry;
    parts.Writer = o.Writer.get();
    parts.PageFile = o.PageFile.get();
    parts.Format = &o.Format;
    // The entry formats see the Site of the page scripts, with the members the build answers.
    const std::shared_ptr<CQVSiteObject>& siteObject = o.Build.PageScriptHost().SiteObject();
    parts.Site =
        siteObject ? static_cast<const XsltExtensionObject*>(siteObject.get()) : o.Site.get();

    const fs::path groupIndex = ProgramFolders::FindProgramFile(
                                    env.ProgramFolder, env.UserDataFolder, "groupfolderindex.htm")
                                    .value_or("");
    CQVPersonPages::Settings pages = CQVPersonPages::Settings::From(o.Build.Settings(), *o.Site);
    pages.PersonPageLimit = o.Build.PersonPageLimit;
    o.Pages = std::make_unique<CQVPersonPages>(pages, parts, o.Build, groupIndex);
    if (CQVFamilyExplorerData* famExp = o.Writer->FamilyExplorerData()) {
        CQVSiteSearch& records = o.FamExp;
        CStringBuilder& text = o.FamExpText;
        o.Pages->FamExpPageOpened = [&records] { records.BeginData(); };
        o.Pages->FamExpPageBlock = [&records, &text, famExp,
                                    options = o.Build.Settings().FamExpOptions] {
            records.EndPeople();
            records.WriteStrings();
            std::string block = "<script>\r\nvar famexp_data = new QVSearchData();" + options +
                                std::string(text.Text()) + "\r\n</script>";
            text.Clear();
            famExp->PageClosed();
            return block;
        };
        o.Pages->FamExpPageAbandoned = [&text, famExp] {
            text.Clear();
            famExp->PageClosed();
        };
    }
    o.Writer->WriteSearchText = [pages = o.Pages.get()](const std::string& text) {
        pages->WriteSearchText(text);
    };
}

// Hands the pages to worker processes in chunks.
void CQVPersonPagesBuild::Workers_Use(Objects& o, int32_t jobs) {
    CQVPersonPagesParallel::Parts p{.Build = &o.Build,
                                    .Pages = o.Pages.get(),
                                    .PageFile = o.PageFile.get(),
                                    .Search = o.Search->Enabled() ? o.Search.get() : nullptr,
                                    .JobsChosen = o.Build.JobsChosen(),
                                    .Warm = {}};
    CQVRelationshipSubjects* subjects = o.Helpers.Relationships.get();
    p.Warm = [famExp = o.Writer->FamilyExplorerData(),
              relationships = subjects ? subjects->RelationshipCalc()
                                       : nullptr](const std::vector<int32_t>& people) {
        if (famExp)
            famExp->WarmNames(people);
        if (relationships)
            relationships->WarmParents(people);
    };
    auto parallel =
        std::make_shared<CQVPersonPagesParallel>(std::move(p), jobs, o.Build.PagesPerChunk());
    o.Pages->WriteRows = [parallel](const std::vector<CQVPersonPages::Row>& rows) {
        return parallel->Run(rows);
    };
}
