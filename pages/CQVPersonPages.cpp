/*
 * Turns the walked people into page files. PersonPages_Make takes rows of person and page number
 * from the walk, WriteRow opens a page whenever the number changes, and the entries gather in the
 * shared builder m_p.Entry.Page until PersonPage_Close transforms them, sets them into the layout
 * and writes the file. Opening a page closes the one before it, so only the last page needs a
 * closing call of its own. When WriteRows is set, the rows are collected first and handed over,
 * and Run_StartChunk, Run_Rows and Run_ClosePage take them through the same steps. The search data
 * file stays open beside the pages for the whole walk.
 */
#include "pages/CQVPersonPages.h"

#include "foundation/CGroupFile.h"
#include "foundation/CStrings.h"
#include "foundation/FileFunctions.h"
#include "narrative/CQVCitations.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CQVTagGroups.h"
#include "pages/BuildSettings.h"
#include "pages/CQVPersonEntryWriter.h"
#include "pages/CQVPersonPageLinks.h"
#include "pages/CQVPersonWalk.h"
#include "pages/CQVSiteSearch.h"
#include "pages/IBuildContext.h"
#include "pages/IExhibitEntries.h"
#include "pages/IPersonPageFilter.h"
#include "pages/PageLayoutParts.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVConvertRelativeURLs.h"
#include "sitedef/CQVDFile.h"
#include "templating/CQVPersonEntryFormat.h"
#include "templating/CQVScriptHost.h"
#include "templating/CScriptPage.h"
#include "templating/PageSets.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"

namespace fs = std::filesystem;

CQVPersonPages::CQVPersonPages(Settings settings, Parts parts, IBuildContext& build,
                               fs::path groupFolderIndex)
    : m_settings(std::move(settings)), m_p(std::move(parts)), m_build(build),
      m_groupFolderIndex(std::move(groupFolderIndex)) {
    // A group size below 1 is refused here, before anything is written. Without group folders the
    // value is not looked at, so 0 may stand there.
    if (m_settings.UsePersonPageGroups && m_settings.PersonPagesPerGroup < 1)
        throw QVError(-1,
                      "Page Sizes.Person Pages per Group must be 1 or more when person pages "
                      "are kept in group folders.",
                      "PersonPages_Make");
}

CQVPersonPages::~CQVPersonPages() {
    // The borrowed page file is used once more here, so it has to outlive this object.
    AbandonPage();
}

// Serves both the failure path of PersonPages_Make and the destructor, so it has to cope with
// either file being absent. The page file is borrowed and only abandoned; the search file is owned
// and destroyed.
void CQVPersonPages::AbandonPage() {
    if (m_p.PageFile)
        m_p.PageFile->FileAbandon();
    m_searchFile.reset();
}

std::string CQVPersonPages::PageFileName(int32_t page) const {
    // Formats other than 0 put their .txt pages straight into the output folder. MakeGroupFolder
    // makes no folder for them either, and the two tests have to stay in step.
    if (m_settings.OutputFormat != 0)
        return CQVPersonPageLinks::PersonPage_FileBase(page) + ".txt";
    return m_p.Context.PersonLinks->PersonPage_GroupFolder(page) +
           CQVPersonPageLinks::PersonPage_FileBase(page) + m_settings.PageSuffix;
}

// Text that arrives while no search file is open is dropped, so callers need not ask whether the
// search is on.
void CQVPersonPages::WriteSearchText(const std::string& text) {
    if (m_searchFile)
        m_searchFile->TextOut(text);
}

// Hands out the collected code and forgets it, so a second call returns "" until more is added.
// The pieces are joined with nothing between them: each must end its own statement, as
// "onePersonPerPage({allDevices:true});" does.
std::string CQVPersonPages::PersonPage_GetReadyScript() {
    if (m_readyScript.empty())
        return {};
    std::string script = " <script>$(document).ready(function(){" + m_readyScript + "});</script>";
    m_readyScript.clear();
    return script;
}

std::string CQVPersonPages::PersonPage_TagGroupStyles() const {
    const std::string rules = m_p.Entry.Groups ? m_p.Entry.Groups->GetStyles() : std::string();
    return rules.empty() ? std::string() : "<style>" + rules + "</style>";
}

void CQVPersonPages::PersonPage_CreateGroupFolder(const fs::path& path) {
    // This overload throws when the folder cannot be made, which ends the run. The test of the
    // index page below reports through an error code instead, and a failure there only means that
    // the folder gets no index page.
    fs::create_directories(path);
    std::error_code error;
    if (m_groupFolderIndex.empty() || !fs::is_regular_file(m_groupFolderIndex, error))
        return;
    // The folder's index page names the site in its title: its scripts run once a build.
    if (!m_groupIndexText) {
        // The optional tells "not read yet" from "read and empty", so even an empty index page is
        // read only once.
        std::string text = FileFunctions::ReadTextFileBom(m_groupFolderIndex.string(),
                                                          FileFunctions::TextFormat::Ansi);
        if (text.find("<%") != std::string::npos)
            text = m_build.PageScriptHost().Script_RunPageFully(nullptr, std::move(text));
        m_groupIndexText = std::move(text);
    }
    CGroupFile file(path);
    file.SetUTF8(true);
    file.FileOut("index.htm", *m_groupIndexText);
}

// The run has three stages: set the shared state, write the rows (one by one, or through
// WriteRows), then close the last page and finish the search data. The links' and the builder's
// state is shared with other writers, so it is put back on success and on failure alike.
void CQVPersonPages::PersonPages_Make() {
    CQVPersonPageLinks& links = *m_p.Context.PersonLinks;
    m_build.Status_Show("Making person pages...", true);
    // Pages reported through AddPagesWritten count only when they are added after this reset, that
    // is, while the run is going on.
    m_pagesWritten = 0;
    try {
        CQVSiteSearch* search =
            m_p.Entry.Search && m_p.Entry.Search->Enabled() ? m_p.Entry.Search : nullptr;
        if (search) {
            m_searchFile = std::make_unique<CGroupFile>(m_build.OutputFolder());
            m_searchFile->SetUTF8(true);
            m_searchFile->FileOpen("qvsearch_data.js");
            search->BeginData();
        }
        m_p.Context.EntryPerson->Per_No = 0;
        // Emptying the head text makes MakeHeadText build it again for this run; it keeps any text
        // that is not empty.
        m_headText.clear();
        // The first page's XML is indented for reading (it is dumped as p1.xml).
        m_p.Entry.Page->BuildTree(false);
        m_p.Entry.Page->Indent(true);
        // No page has the number 0, so the first row that has a page opens one, with 0 as its
        // previous page.
        links.PageBeingWritten = 0;
        bool stopped = false;
        std::vector<Row> rows;
        {
            // The walk lives only in this block, so it is over before WriteRows is given the rows.
            CQVPersonWalk walk(*m_p.Context.DB, m_settings.Sequence);
            // An unknown sequence is reported but does not end the run: the walk goes on in the
            // default sequence named in the message.
            if (!walk.Known())
                m_build.SubComponent_Error(
                    1, "Page Sizes.Person Page Sequence \"" + m_settings.Sequence +
                           "\" is not a sequence of this program: the person pages follow the "
                           "default sequence, \"" +
                           CQVPeopleFilter::PageSequence(m_settings.Sequence) + "\".");
            while (walk.Next()) {
                const int32_t person = walk.PerNo();
                // A row the walk does not count gets page 0. It still passes through WriteRow,
                // which writes no entry for it.
                const Row row{person, walk.Counts() ? m_p.Entry.Filter->PersonPage(person) : 0};
                if (WriteRows) {
                    // The same limit test as in WriteRow, made early so that WriteRows never sees
                    // a row of the page past the limit.
                    if (row.Page == m_settings.PersonPageLimit + 1)
                        break;
                    rows.push_back(row);
                    continue;
                }
                const RowsEnd end = WriteRow(row);
                // The page limit and the error limit end the walk quietly, and the run finishes as
                // usual. Only Stopped leads to the exception further down.
                if (end != RowsEnd::Done) {
                    stopped = end == RowsEnd::Stopped;
                    break;
                }
            }
        }
        if (WriteRows)
            stopped = WriteRows(rows) == RowsEnd::Stopped;
        // Closes the page of the last rows. It returns at once when no page is open, as when
        // nobody has a page or WriteRows has closed its own.
        PersonPage_Close(m_openPage, m_openPrevious, m_openNext);
        // Asks once more, so that a stop requested after the last person still counts.
        if (m_build.PumpEvents())
            stopped = true;
        // The pages written after these link to person pages, never to anchors of their own.
        links.PageBeingWritten = -1;
        links.CurrentPerson = -1;
        links.CurrentRefID = -1;
        if (stopped)
            throw QVError(1,
                          "Escape key pressed to stop site generation.\r\n\r\nSite is not "
                          "completely built.",
                          "User Generated");
        // Comes after the test for a stop, whose exception skips it: a stopped run drops the
        // search file in AbandonPage instead of finishing it.
        if (search) {
            search->WriteRelativeRecords();
            search->EndPeople();
            search->WriteStrings();
            search->WritePlaces();
            WriteSearchText(search->Output().Text());
            search->Output().Clear();
            m_searchFile->FileClose();
            m_searchFile.reset();
        }
    } catch (...) {
        // An exception may come before the resets above have run, so they are repeated here; a
        // stale CurrentPerson or page would otherwise stay in the shared links.
        links.PageBeingWritten = -1;
        links.CurrentPerson = -1;
        links.CurrentRefID = -1;
        m_p.Entry.Page->BuildTree(false);
        AbandonPage();
        throw;
    }
    m_p.Entry.Page->BuildTree(false);
    m_build.Status_Show("Done making person pages.", true);
}

// Writes one row and tells whether to go on. Rows of a page must follow one another: pages 7, 7, 8
// open page 7 once, and the third row closes it and opens page 8 with 7 as its previous page. A
// later row for page 7 would open that file again.
CQVPersonPages::RowsEnd CQVPersonPages::WriteRow(const Row& row) {
    CQVPersonPageLinks& links = *m_p.Context.PersonLinks;
    links.CurrentPerson = row.PerNo;
    links.CurrentRefID = 0;
    bool stopped = false;
    if (row.Page > 0) {
        if (row.Page != links.PageBeingWritten) {
            // The test is for equality, so it relies on the numbers not skipping the page after
            // the limit. The default limit, 2147483646, makes the sum 2147483647, the largest
            // int32_t; a higher limit would overflow.
            if (row.Page == m_settings.PersonPageLimit + 1)
                return RowsEnd::PageLimit;
            const int32_t next = m_p.Entry.Filter->NextPage(row.Page);
            const int32_t previous = links.PageBeingWritten > 0 ? links.PageBeingWritten : 0;
            PersonPage_Open(row.Page, previous, next);
        }
        // A stop is only noted here: the person at hand is still written, and Stopped is returned
        // afterwards, ahead of the error limit.
        if (m_build.PumpEvents())
            stopped = true;
        ++m_peopleOnPage;
        // A person who cannot be loaded gets no entry, but the page stays open for the others.
        if (m_p.Context.EntryPerson->LoadPerson(row.PerNo)) {
            links.CurrentRefID = m_p.Context.EntryPerson->Ref_ID;
            if (m_build.ShowIDsInStatus())
                m_build.Status_Show("ID #" + std::to_string(links.CurrentRefID), false);
            m_p.Writer->XML_WritePersonEntry();
        }
    }
    if (stopped)
        return RowsEnd::Stopped;
    if (m_build.ErrorLimitExceeded())
        return RowsEnd::ErrorLimit;
    return RowsEnd::Done;
}

// Writes the rows from "from" up to but not including "end": 10 and 20 give rows 10 to 19. "end"
// must not exceed the size of the list. The last page is left open for Run_ClosePage.
CQVPersonPages::RowsEnd CQVPersonPages::Run_Rows(const std::vector<Row>& rows, std::size_t from,
                                                 std::size_t end) {
    for (std::size_t row = from; row < end; ++row)
        if (const RowsEnd ended = WriteRow(rows[row]); ended != RowsEnd::Done)
            return ended;
    return RowsEnd::Done;
}

void CQVPersonPages::Run_StartChunk(int32_t previousPage, bool firstOfWalk) {
    m_p.PageFile->FileAbandon();
    if (FamExpPageAbandoned)
        FamExpPageAbandoned();
    // WriteRow compares with this number and also gives it to the first page as its previous one.
    // A chunk that begins at page 51 passes 50; its first row must not lie on previousPage itself,
    // or no page would be opened for it.
    m_p.Context.PersonLinks->PageBeingWritten = previousPage;
    m_openPage = m_openPrevious = m_openNext = 0;
    m_peopleOnPage = 0;
    m_readyScript.clear();
    // Only the thumbnails of this chunk's pages ask for the lightbox.
    TakeLightbox(m_p.Context.ExhibitEntries);
    m_p.Context.EntryPerson->Per_No = 0;
    CStringBuilder& text = *m_p.Entry.Page;
    // Puts the builder into the mode it would have at this point of an unbroken walk: indented
    // text for the first page, a tree for the later ones.
    if (firstOfWalk) {
        text.BuildTree(false);
        text.Indent(true);
    } else {
        text.BuildTree(true);
    }
}

int32_t CQVPersonPages::PageCount() const {
    return m_p.Entry.Filter->Pages();
}

// Uses the page's own builder as a work area and clears it before and after, so it must run before
// a page's elements are begun. PersonPage_Open keeps to that order.
void CQVPersonPages::MakeHeadText() {
    if (!m_headText.empty())
        return;
    CStringBuilder& text = *m_p.Entry.Page;
    text.Clear();
    text.OpenElement("page");
    text.Element("styles", "", "t=\"ppe\"");
    text.CloseElement("page");
    // The tag groups' style rules are the same on every page.
    m_headText =
        m_p.Format->XML_Transform_Page(text.Text(), m_p.Site) + PersonPage_TagGroupStyles();
    text.Clear();
}

void CQVPersonPages::MakeGroupFolder(int32_t page) {
    if (m_settings.OutputFormat != 0 || !m_settings.UsePersonPageGroups)
        return;
    const int32_t group = m_p.Context.PersonLinks->PersonPage_GroupIndex(page);
    if (m_groupFolderMade == group)
        return;
    const fs::path folder = m_build.OutputFolder() / ("g" + std::to_string(group));
    std::error_code error;
    // A folder that is already there is left as it is and gets no index page. Group 3, for
    // example, has the folder "g3" in the output folder.
    if (!fs::is_directory(folder, error))
        PersonPage_CreateGroupFolder(folder);
    m_groupFolderMade = group;
}

// release() gives up the file without destroying it, where reset() would run its destructor. The
// pointer is null afterwards, so WriteSearchText does nothing in this process.
void CQVPersonPages::DetachSearchFile() {
    // Left unclosed on purpose: this process ends without closing it.
    static_cast<void>(m_searchFile.release());
}

void CQVPersonPages::PersonPage_Open(int32_t page, int32_t previous, int32_t next) {
    // The page before is closed with its own remembered numbers, so this must come before they are
    // overwritten below.
    if (m_p.PageFile->FileIsOpen())
        PersonPage_Close(m_openPage, m_openPrevious, m_openNext);
    m_peopleOnPage = 0;
    m_p.Context.PersonLinks->PageBeingWritten = page;
    m_openPage = page;
    m_openPrevious = previous;
    m_openNext = next;
    CStringBuilder& text = *m_p.Entry.Page;
    MakeHeadText();
    m_build.Status_Show("Person page " + std::to_string(page) + " of " +
                            std::to_string(m_p.Entry.Filter->Pages()),
                        false);
    // The folder has to exist before the file in it is opened.
    MakeGroupFolder(page);
    if (m_settings.OutputFormat == 0 && FamExpPageOpened)
        FamExpPageOpened();
    m_p.PageFile->FileOpen(PageFileName(page));
    text.OpenElement("page");
    text.Append(m_p.Format->DataText());
}

// Fills the page object, expands the layout with it, transforms the entries and writes the parts
// in file order: layout before, entries, family explorer block, layout after. Output that is not
// HTML consists of the transformed entries alone.
void CQVPersonPages::PersonPage_Close(int32_t page, int32_t previous, int32_t next) {
    CGroupFile& file = *m_p.PageFile;
    if (!file.FileIsOpen())
        return;
    CStringBuilder& text = *m_p.Entry.Page;
    CScriptPage& context = *m_p.Context.Page;
    CQVPersonPageLinks& links = *m_p.Context.PersonLinks;
    const bool html = m_settings.OutputFormat == 0;
    std::string tail;
    // What the layout's scripts cite goes to an empty table with anchors of the page.
    if (m_p.Entry.Citations)
        m_p.Entry.Citations->ResetForID(0);
    if (html) {
        context.Reset();
        context.PreviousTitle = m_settings.PreviousTitle;
        context.NextTitle = m_settings.NextTitle;
        context.InitPageItems(false);
        context.BaseName = "p";
        context.IncludePrevNextLinks = m_settings.IncludePrevNextLinks;
        context.PreviousNumber = previous;
        context.PreviousFolder = links.PersonPage_GroupFolder(previous);
        context.PageNumber = page;
        context.NextNumber = next;
        context.NextFolder = links.PersonPage_GroupFolder(next);
        const std::string fileBase = CQVPersonPageLinks::PersonPage_FileBase(page);
        context.SetFileName(fileBase);
        context.SetFileSpec(fileBase + m_settings.PageSuffix);
        if (m_settings.UsePersonPageGroups)
            context.CanonicalSuffix =
                links.PersonPage_GroupFolder(page) + fileBase + m_settings.PageSuffix;
        // The lightbox and one-person code must be added before PersonPage_GetReadyScript below
        // takes the collected code; added later, it would end up on the next page.
        if (TakeLightbox(m_p.Context.ExhibitEntries)) {
            context.AddLightBoxScript();
            PersonPage_AddReadyScript(m_settings.Lightbox.ExhibitLights("pid"));
            PersonPage_AddReadyScript(m_settings.Lightbox.ExhibitLights("sed"));
        }
        if (m_settings.OnePersonScript)
            PersonPage_AddReadyScript("onePersonPerPage({allDevices:true});");
        context.ScriptTagsField += PersonPage_GetReadyScript();
        context.HeadTags = m_headText;
        // The title comes from the person loaded last, which is still this page's person: WriteRow
        // opens the next page, and so closes this one, before it loads the next person.
        if (m_settings.PeoplePerPage == 1 && m_settings.TitleIsPersonName &&
            m_p.Context.Names->LoadPrimaryName(m_p.Context.EntryPerson->Per_No)) {
            context.Title = CStrings().HTMLText(m_p.Context.Names->FormatName(0));
            context.PageNumber = 0;
        }
        // Also catches a person's name that comes out empty.
        if (context.Title.empty())
            context.Title = m_settings.PersonPageName;
        if (FormatMemo)
            context.Title = FormatMemo(context.Title);
        context.SetPageSet(PageSet::PersonPages);
        // The layout runs with the page object, so the title, numbers, scripts and head tags have
        // to be set before this.
        PageLayoutParts layout =
            PageLayoutParts::Expand(m_build, PageSet::PersonPages, m_p.Context.Page);
        if (m_settings.UsePersonPageGroups) {
            layout.Before = CQVConvertRelativeURLs::Convert(layout.Before);
            layout.After = CQVConvertRelativeURLs::Convert(layout.After);
        }
        // A layout that does not mark the place of the entries follows them.
        if (layout.Marked) {
            file.TextOut(layout.Before);
            tail = std::move(layout.After);
        } else {
            tail = std::move(layout.Before);
        }
    }
    text.CloseElement("page");
    // The dump must be taken here, while the builder still holds page 1 as text and before the
    // transform.
    if (page == 1)
        m_p.Format->XML_DumpPage("p1", text.Text());
    text.Indent(false);
    std::string body = m_p.Format->XML_Transform_Page(text, m_p.Site);
    if (m_settings.OutputFormat == 1)
        body = CStrings().DecodeDecimalReferences(body);
    if (html && m_settings.UsePersonPageGroups)
        body = CQVConvertRelativeURLs::Convert(body);
    file.TextOut(body);
    if (html && FamExpPageBlock)
        file.TextOut(FamExpPageBlock());
    // The first page is written as indented text, for its dump; the others go to the
    // person-entry format as the tree of their entries, never printed and parsed again.
    if (text.Tree())
        text.Clear();
    else
        text.BuildTree(true);
    if (html && !tail.empty())
        file.TextOut(tail);
    file.FileClose();
    ++m_pagesWritten;
}

// PersonPageLimit is not read from either source and keeps its default.
CQVPersonPages::Settings CQVPersonPages::Settings::From(const BuildSettings& build,
                                                        const CQVDFile& site) {
    Settings settings;
    settings.PeoplePerPage = build.PeoplePerPage;
    settings.UsePersonPageGroups = build.UsePersonPageGroups;
    settings.PersonPagesPerGroup = build.PersonPagesPerGroup;
    settings.TitleIsPersonName = build.TitleIsPersonName;
    settings.OnePersonScript = build.OnePersonScript;
    settings.OutputFormat = build.OutputFormat;
    settings.Sequence = site.GetValue("Page Sizes.Person Page Sequence");
    // Only "1" turns the links on; any other value turns them off, although the member's default
    // is true.
    settings.IncludePrevNextLinks = site.GetValue("Person Pages.Include Prev/Next Links") == "1";
    settings.PersonPageName = site.GetValue("Page Strings.Person Page Name");
    settings.Lightbox = LightboxTips::From(site);
    settings.PageSuffix = build.PageSuffix;
    settings.PreviousTitle = site.GetValue("Page Strings.Previous Page Link Text");
    settings.NextTitle = site.GetValue("Page Strings.Next Page Link Text");
    return settings;
}
