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
#include "platform/base/QVError.h"
#include "sitebuild/CQVBuild.h"
#include "sitebuild/CQVBuildWorkers.h"
#include "sitebuild/CQVExhibitWriterBuild.h"
#include "sitebuild/CQVPersonPagesParallel.h"
#include "sitebuild/CQVSentenceHandlers.h"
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
        : Parts(std::move(parts)), Filter(FilterPages.get()),
          // The pages writer is made with the other writers, once the page context is whole.
          Exhibits(std::make_unique<CQVExhibitWriterBuild>(std::move(ExhibitWriter), *Links)) {}

    IPersonPageFilter* Filter = nullptr;
    // What the writers are made of, the context among them.
    WriterParts W;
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

    // What the person pages' writers share besides the page context: the entry XML, the event
    // sentences, the pages' footnote table, the places shown, the people given pages, the
    // search data.
    PersonEntryParts Entry;
};

std::unique_ptr<CQVPersonSections> CQVPersonPagesBuild::MakeSections(Objects& o) {
    CQVBuild& build = o.Build;
    CQVPersonSections::Sources sources;
    sources.Context = o.W.Context;
    sources.Entry = o.Entry;
    sources.Site = o.Site.get();
    sources.ScriptHost = &build.PageScriptHost();
    sources.Relationships = o.W.Relationships;
    sources.IndexGroups = o.W.IndexGroups;
    // The entries list the custom indexes and the charts a person belongs to; the charts' work
    // table lives as long as the build's parts.
    o.Membership = std::make_unique<CQVCustomIndexMembership>(o.Db);
    if (std::shared_ptr<CQVChartBuild> charts = o.W.Charts) {
        auto writer = std::make_shared<CQVChartMembership>(
            charts->Table, o.Site->GetValue("Chart Strings.Person Page Header"),
            build.Settings().Links());
        o.Membership->SetChartMembership(
            [charts, writer](CStringBuilder& builder, int32_t perNo, const std::string& chartType) {
                writer->Charts_WriteMembership(builder, perNo, chartType);
            });
    }
    sources.Membership = o.Membership.get();
    sources.SiteActivityDate = o.W.Handlers->Dates.SiteActivity.get();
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
    CitationScope(CQVCitationStack* stack, PageFootnotes* footnotes, CQVEventSentences& sentences,
                  IExhibitEntries* exhibits)
        : m_context(stack), m_footnotes(footnotes, m_context.Table()), m_sentences(sentences) {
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
    explicit WritingPages(Objects& o) : m_w(o.W) {
        if (m_w.SentenceLinks)
            m_w.SentenceLinks(true);
        m_w.PlaceLinks->Search = o.Search.get();
        m_w.PlaceLinks->SearchPlaceLoader = o.SearchPlaces.get();
        m_w.EventList->SetSearch(o.Search.get());
    }
    ~WritingPages() {
        if (m_w.SentenceLinks)
            m_w.SentenceLinks(false);
        m_w.PlaceLinks->Search = nullptr;
        m_w.PlaceLinks->SearchPlaceLoader = nullptr;
        m_w.EventList->SetSearch(nullptr);
    }
    WritingPages(const WritingPages&) = delete;
    WritingPages& operator=(const WritingPages&) = delete;

private:
    WriterParts& m_w;
};

void CQVPersonPagesBuild::Writers_Make(WriterParts parts) {
    Objects& o = *m_o;
    o.W = std::move(parts);
    o.PageFile = std::make_unique<CGroupFile>(o.W.PageFolder);
    o.PageFile->SetUTF8(true);
    o.Format.SetDumpFolder(o.W.DumpFolder);
    o.Entry = EntryParts(o);
    TagGroups_Make(o);
    EntryWriter_Make(o);
    Pages_Make(o);
}

void CQVPersonPagesBuild::PersonPages_Make() {
    Objects& o = *m_o;
    CQVBuild& build = o.Build;
    // The pages' footnote table is the outermost one, which their writers were made with.
    CitationScope footnotes(o.W.CitationStack, o.W.Footnotes, *o.W.EventSentences,
                            o.W.Context.ExhibitEntries);
    if (footnotes.Citations() != o.Entry.Citations)
        throw QVError(-1, "The person pages are written inside another page's footnotes",
                      "PersonPages_Make");
    WritingPages writing(o);
    CQVBuildWorkers& workers = build.Workers();
    workers.WorkerPages = 0;
    workers.WorkerExhibitPages = 0;
    if (const int32_t jobs = workers.Jobs(); jobs > 1)
        Workers_Use(o, jobs);
    o.Pages->PersonPages_Make();
    build.PeoplePages = o.Pages->PagesWritten();
}

PersonEntryParts CQVPersonPagesBuild::EntryParts(Objects& o) {
    PersonEntryParts entry;
    entry.Page = o.W.PageText;
    entry.Sentences = o.W.EventSentences;
    entry.Citations = o.W.CitationStack ? &o.W.CitationStack->Table(1) : nullptr;
    entry.PlacesShown = o.W.PlacesShown;
    entry.Filter = o.Filter;
    entry.Search = o.Search.get();
    entry.Groups = o.W.TagGroups;
    entry.Writing = o.W.Writing;
    return entry;
}

// The writer of an entry's tag groups: events, their sentences, places and exhibits.
void CQVPersonPagesBuild::TagGroups_Make(Objects& o) {
    const WriterParts& w = o.W;
    const CQVSentenceHandlers& handlers = *w.Handlers;
    CQVTagGroupWriter::Sources groupSources;
    groupSources.Context = w.Context;
    groupSources.Entry = o.Entry;
    groupSources.Dispatcher = handlers.Dispatcher.get();
    groupSources.PlaceHandler = dynamic_cast<CTMGSVPlace*>(handlers.PlaceHandler.get());
    groupSources.PlaceLinks = w.PlaceLinks;
    groupSources.PersonDate = handlers.Dates.Person.get();
    o.TagGroups = std::make_unique<CQVTagGroupWriter>(
        groupSources,
        CQVTagGroupWriter::Settings::From(o.Build.Settings(), *o.Site, o.Db.Text.MemoMode));
    o.TagGroups->VirtualWitnessesActive = w.VirtualWitnesses && w.VirtualWitnesses->Active();
    o.TagGroups->FlagEventCount = w.FlagEventCount;
    if (w.MemoFormatter)
        o.TagGroups->FormatMemo = [memo = w.MemoFormatter](const std::string& text) {
            return memo->FormatMemo(text);
        };
}

// The writer of one person's entry, with its sections and, when the site has one, the family
// explorer's records.
void CQVPersonPagesBuild::EntryWriter_Make(Objects& o) {
    const WriterParts& w = o.W;
    const CQVSentenceHandlers& handlers = *w.Handlers;
    const BuildSettings& s = o.Build.Settings();
    CQVPersonEntryWriter::Sources sources;
    sources.Context = w.Context;
    sources.Entry = o.Entry;
    sources.TagGroups = o.TagGroups.get();
    sources.SubjectDate = handlers.Dates.Subject.get();
    sources.ParentDate = handlers.Dates.Parent.get();
    sources.SpouseDate = handlers.Dates.Spouse.get();
    sources.ChildDate = handlers.Dates.Child.get();
    sources.PersonNumbers = w.PersonNumbers;
    sources.ParentChild = w.ParentChild;
    sources.Principal = dynamic_cast<CTMGSVHPrincipal*>(handlers.PrincipalHandler.get());
    sources.FlagIcons = w.FlagIcons;
    sources.SharedEvent = w.SharedEvent;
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
    o.Sections = MakeSections(o);
    o.Writer->WriteSections = [sections = o.Sections.get()] {
        sections->PersonEntry_WriteSections();
    };
}

// The pages writer over the entry writer; a page with family explorer records ends with them.
void CQVPersonPagesBuild::Pages_Make(Objects& o) {
    const CQVBuild::Environment& env = o.Build.Env();
    CQVPersonPages::Parts parts;
    parts.Context = o.W.Context;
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
                                    .JobsChosen = o.Build.Workers().JobsChosen(),
                                    .Warm = {},
                                    .Shared = {.SiteIndex = o.W.SiteIndex,
                                               .SourceLinks = o.W.SourceLinks,
                                               .ExhibitFiles = o.W.ExhibitFiles,
                                               .Thumbnail = o.W.Thumbnail,
                                               .ExhibitMarkup = &o.Exhibits->Markup(),
                                               .Exhibits = &o.Exhibits->Exhibits(),
                                               .ExhibitList = o.W.ExhibitList}};
    CQVRelationshipSubjects* subjects = o.W.Relationships;
    p.Warm = [famExp = o.Writer->FamilyExplorerData(),
              relationships = subjects ? subjects->RelationshipCalc()
                                       : nullptr](const std::vector<int32_t>& people) {
        if (famExp)
            famExp->WarmNames(people);
        if (relationships)
            relationships->WarmParents(people);
    };
    auto parallel = std::make_shared<CQVPersonPagesParallel>(std::move(p), jobs,
                                                             o.Build.Workers().PagesPerChunk());
    o.Pages->WriteRows = [parallel](const std::vector<CQVPersonPages::Row>& rows) {
        return parallel->Run(rows);
    };
}
