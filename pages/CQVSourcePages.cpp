/*
 * Writes the list pages of the cited sources, one page at a time. SourcePages_Make takes the
 * finished page lists from CQVSourceLinks and, for each page, runs SourcePage_Begin, then
 * SourceEntry for each source, then SourcePage_Write. That order matters because exhibits met
 * while the entries are built decide whether the page gets the lightbox scripts. One text builder,
 * one file writer and the site's choices are set up at the start and shared by the whole run.
 */
#include "pages/CQVSourcePages.h"

#include "foundation/CGroupFile.h"
#include "foundation/CStringBuilder.h"
#include "narrative/CQVCitationStack.h"
#include "narrative/CQVCitations.h"
#include "narrative/CTMGSVSource.h"
#include "narrative/CTMGSentenceFormat.h"
#include "pages/BuildSettings.h"
#include "pages/CQVSourceLinks.h"
#include "pages/CitationContext.h"
#include "pages/IBuildContext.h"
#include "pages/IExhibitEntries.h"
#include "pages/PageLayoutParts.h"
#include "sitedef/CQVDFile.h"
#include "templating/CScriptPage.h"
#include "templating/PageSets.h"
#include "tmg/CTMGCitationLoader.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGPlaceLoader.h"

namespace {

// Clears the formatting-error context however the pages end.
struct SourceContextReset {
    // Held by reference, so the function has to outlive this object; SourcePages_Make passes a
    // member of its own services.
    const std::function<void(int32_t)>& reset;
    ~SourceContextReset() {
        if (reset)
            reset(0);
    }
};

} // namespace

CQVSourcePages::CQVSourcePages(IBuildContext& build, PageWriterContext page, Services services)
    : m_build(build), m_page(std::move(page)), m_services(std::move(services)) {}

// Defined here because deleting the CGroupFile held by the unique_ptr needs its complete type,
// which this file includes.
CQVSourcePages::~CQVSourcePages() = default;

void CQVSourcePages::SourcePages_Make() {
    CQVSourceLinks* links = m_services.Links;
    // SourceEntry uses Links without testing it and relies on this return.
    if (!links || !links->GetSettings().SourcePagesOn)
        return;
    m_build.Status_Show("Making source pages...", true);
    // Being a local, it resets the context on a normal end and also when an exception leaves the
    // function.
    SourceContextReset resetContext{m_services.SourceContext};
    CStringBuilder builder;
    builder.ChunkSize(50000);
    const std::string title = m_build.Site().GetValue("Page Strings.Source Page Name");
    m_prevNextLinks = m_build.Site().GetValue("Source Pages.Include Prev/Next Links") == "1";
    m_lightboxTips = LightboxTips::From(m_build.Site());
    m_file = std::make_unique<CGroupFile>(m_build.OutputFolder());
    m_file->CopyEncodingOrUTF8(m_page.Encoding);
    if (m_page.Places)
        m_page.Places->Clear();
    CitationContext citations(m_page.Citations);

    // A copy taken once: a source that gets its page after this point is not listed. The total
    // also has to be known now, for the status text and for finding the last page.
    const std::vector<std::vector<int32_t>> pages = links->SourcesByPage();
    const int32_t pageCount = static_cast<int32_t>(pages.size());
    bool stop = false;
    for (int32_t page = 1; page <= pageCount && !stop; ++page) {
        builder.Clear();
        builder.Append("<ul id=\"sourcelist\">");
        SourcePage_Begin(page, pageCount);
        for (int32_t sourceID : pages[static_cast<std::size_t>(page - 1)]) {
            // Counted before the entry is built, so a source that fails to load is counted too,
            // although it adds nothing to the list.
            m_build.CountPages(IBuildContext::Sources);
            if (m_build.ShowIDsInStatus())
                m_build.Status_Show("Source #" + std::to_string(sourceID), false);
            builder.Append(SourceEntry(sourceID));
            // A stop leaves only the inner loop. The list is still closed and the page written
            // with the entries made so far, and the outer loop ends on its own condition.
            if ((stop = m_build.PumpEvents()))
                break;
        }
        builder.Append("</ul>");
        SourcePage_Write(builder, title, page, pageCount);
        if (!stop && citations.Table())
            citations.Table()->Reset();
    }
    // Left until the page in progress has been written.
    if (stop)
        m_build.CheckStop();
}

void CQVSourcePages::SourcePage_Begin(int32_t page, int32_t pages) {
    // Only the exhibits of this page decide whether it needs the lightbox.
    TakeLightbox(m_page.ExhibitEntries);
    m_build.Status_Show("Source page " + std::to_string(page) + " of " + std::to_string(pages),
                        false);
}

// Loads the source, formats its template, filters the addresses and adds the exhibits. Formatter,
// dispatcher, handler and exhibits may each be null and their step is then skipped; without a
// formatter the raw template text goes to the filters.
std::string CQVSourcePages::SourceEntry(int32_t sourceID) {
    const Services& s = m_services;
    const PageWriterContext& p = m_page;
    if (!s.CitationLoader || !s.CitationLoader->LoadSourceByRefID(sourceID))
        return {};
    const int16_t memoMode = p.DB ? p.DB->Text.MemoMode : 0;
    const CitationEntry record =
        CQVCitations::SourceRecord(*s.CitationLoader, m_build.Settings().SourceSentence, memoMode);
    // Exhibits are looked up by this number from the loader, while the anchor and the label use
    // sourceID. The two are not interchangeable.
    const int32_t sourceNumber = s.CitationLoader->MajNum;
    // Set only once the source has loaded, and before any formatting, so that errors raised there
    // are put down to this source.
    if (s.SourceContext)
        s.SourceContext(sourceID);
    // Has to come before the template is formatted below, so that the handler already holds this
    // record and not the previous source's.
    if (s.SourceHandler)
        s.SourceHandler->SetSource(record);
    std::string text = record.Template;
    if (p.Formatter) {
        if (s.SourceDispatcher)
            text = p.Formatter->FormatSourceTemplate(*s.SourceDispatcher, text);
        text = p.Formatter->FormatText(text);
    }
    text = s.Links->Source_FixURL(text);
    if (m_build.Settings().ScriptEMail)
        text = s.Links->Source_SuppressEMail(text);
    // Added after the address filters have run, so the exhibits' own markup does not pass through
    // them.
    const std::string exhibits =
        p.ExhibitEntries ? p.ExhibitEntries->Exhibits_GetForEntry(IExhibitEntries::OwnerSource,
                                                                  sourceNumber, false, false)
                         : std::string();
    const std::string number = std::to_string(sourceID);
    // Source 7 gets the id s7 and the label [S7], matching the s7 that Source_Link passes to its
    // anchor and the S7 it shows.
    return "<li id=\"s" + number + "\">[S" + number + "] " + text + exhibits + "</li>";
}

void CQVSourcePages::SourcePage_Write(const CStringBuilder& builder, const std::string& title,
                                      int32_t page, int32_t pages) {
    // The page object is used without a test, so the page context has to carry one.
    CScriptPage& context = *m_page.Page;
    // The same object serves page after page, so the reset comes before any value of this page is
    // set.
    context.Reset();
    context.SetPageSet(PageSet::SourcePages);
    context.IncludePrevNextLinks = m_prevNextLinks;
    context.PreviousNumber = page - 1;
    context.PageNumber = page;
    // 0 stands for no neighbour. Of three pages, page 1 has previous 0 and next 2, and page 3 has
    // previous 2 and next 0.
    context.NextNumber = page == pages ? 0 : page + 1;
    context.BaseName = "s";
    // Has to agree with the name Source_Link builds, an s followed by the page number, or the
    // citations' links would miss the page.
    const std::string name = "s" + std::to_string(page);
    context.SetFileName(name);
    context.Title = title;
    // A source's image shown as a thumbnail opens in the lightbox.
    if (TakeLightbox(m_page.ExhibitEntries)) {
        context.AddLightBoxScript();
        context.AddReadyScript(m_lightboxTips.ExhibitLights("sed"));
    }

    // The page data goes in after the layout's scripts ran, so source text is never run as
    // page script.
    PageLayoutParts::PageOut(m_build, PageSet::SourcePages, m_page.Page, *m_file, builder.Text(),
                             name + m_build.Settings().PageSuffix);
    m_build.CountPages(IBuildContext::SourcePages);
}
