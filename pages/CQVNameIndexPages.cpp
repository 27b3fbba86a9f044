/*
 * Walks the sorted site index once and turns it into name index pages, a master index and a
 * surname index. The entry method sorts the index and reads the settings, then a loop hands each
 * row to AddRow, which opens surname groups, breaks pages and writes entries into one buffer. A
 * name index page is written only when the next one begins or the loop has ended, because its link
 * to a next page depends on that. The master list and the surname entries grow along the way and
 * are written last. One page object serves all these pages and is reset before each.
 */
#include "pages/CQVNameIndexPages.h"

#include "foundation/CGroupFile.h"
#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/HtmlLinks.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CTMGSentenceFormat.h"
#include "pages/BuildSettings.h"
#include "pages/CQVNameIndexRows.h"
#include "pages/CQVNameLifespan.h"
#include "pages/CQVSurnameIndex.h"
#include "pages/CQVSurnameIndexPage.h"
#include "pages/CitationContext.h"
#include "pages/IBuildContext.h"
#include "pages/IndexNames.h"
#include "pages/PageLayoutParts.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"
#include "templating/PageSets.h"
#include "tmg/CTMGExtExhibitLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGSiteIndex.h"

#include <charconv>
#include <set>

namespace {

constexpr int16_t IndexNameIcons = 2;
constexpr int32_t ImageContext = 8;
constexpr int32_t DefaultReserve = 20;

// Runs off when the scope ends, however it ends.
class ModeScope {
public:
    explicit ModeScope(const std::function<void(bool)>& mode) : m_mode(mode) {
        if (m_mode)
            m_mode(true);
    }
    ~ModeScope() {
        if (m_mode)
            m_mode(false);
    }
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;

private:
    // Held by reference, so the function must outlive the scope; both uses here pass a member of
    // m_services.
    const std::function<void(bool)>& m_mode;
};

} // namespace

// The working state of one pass over the site index.
struct CQVNameIndexPages::PageState {
    // Stays 0 until an entry has opened page 1, so a value above 0 also tells that the buffer
    // holds a page to write.
    int32_t Page = 0;
    // The fill level of the page. AddRow also raises it by the reserve to bring on a break, which
    // sets it back to 0 at once.
    int32_t OnPage = 0;
    // Entries since the group or the page began, whichever came later; it is not reset by a
    // repeated heading.
    int32_t SinceHeading = 0;
    // Numbers the groups through the whole run, not per page, so the heading ids built from it
    // differ on every page.
    int32_t Group = 0;
    // Survives a page break, which is how Heading tells a continued group from a new one.
    int32_t NamesInGroup = 0;
    // The surname of the group's first row, which EntryText takes off the names that begin with
    // it.
    std::string FirstSurnameForm;
    bool HaveFirstForm = false;
    // The first and last name of the page in progress, for its line in the master index.
    std::string FirstName, LatestName;
    CStringBuilder Buffer;
    // The headings of the list in progress.
    std::set<std::string> Headings;
};

CQVNameIndexPages::CQVNameIndexPages(IBuildContext& build, PageWriterContext page,
                                     Services services)
    : m_build(build), m_page(std::move(page)), m_services(std::move(services)) {}

CQVNameIndexPages::~CQVNameIndexPages() = default;

void CQVNameIndexPages::NameIndexes_Make() {
    const Services& s = m_services;
    const PageWriterContext& p = m_page;
    // Lacking one of these, the run ends before a mode is switched on or a page is written.
    if (!p.SiteIndex || !p.Names || !p.Persons || !s.Collation)
        return;
    // Lasts until the method returns, so the master and surname indexes are written in this mode
    // too.
    ModeScope indexMode(s.IndexPageMode);
    m_build.Status_Show("Sorting index data...", true);
    // Must come before the first row is read: the groups rely on equal surnames standing next to
    // each other.
    p.SiteIndex->CreateIndex();
    CitationContext citations(p.Citations);
    // Must come before the surname settings are filled, as they copy m_noSurname.
    ReadSettings();

    const BuildSettings& settings = m_build.Settings();
    CQVSurnameIndexPage::Settings surnameSettings;
    surnameSettings.NoSurname = m_noSurname;
    surnameSettings.ShowSurnameCounts = settings.ShowSurnameCounts;
    surnameSettings.Links = settings.Links();
    CQVSurnameIndexPage surnames(*s.Collation, std::move(surnameSettings));
    NameIndexPages_Make(surnames);
}

void CQVNameIndexPages::ReadSettings() {
    const BuildSettings& settings = m_build.Settings();
    CQVDFile& site = m_build.Site();
    // A size below 1 would divide by zero or put no entry on a page.
    auto atLeastOne = [this](int32_t value, const char* property) {
        if (value >= 1)
            return value;
        m_build.SubComponent_Error(1, std::string(property) + " is " + std::to_string(value) +
                                          "; 1 is used");
        return 1;
    };
    m_namesPerPage = atLeastOne(settings.NamesPerIndexPage, "Page Sizes.Names per Index Page");
    m_surnameRepeat =
        atLeastOne(settings.NameIndexSurnameRepeat, "Page Sizes.Name Index Surname Repeat");
    // A value of 0 counts as not set and gives the default, so the reserve cannot be switched off
    // by entering 0.
    m_reserve = CStrings::LeadingNumber(site.GetValue("Page Sizes.Name Index Reserve"));
    if (m_reserve == 0)
        m_reserve = DefaultReserve;
    // The page size is at least 1 by now, so the upper bound is never below the lower one, as
    // std::clamp requires. With 10 names per page the default of 20 becomes 9, and every new group
    // then starts a page, since 1 + 9 already reaches 10. A negative reserve becomes 0.
    m_reserve = std::clamp(m_reserve, 0, m_namesPerPage - 1);
    m_prevNextLinks = site.GetValue("Person Indexes.Include Prev/Next Links") == "1";
    m_indexTitle = site.GetValue("Page Strings.Name Index Name");
    m_indexIcon = settings.IndexIconForPrimaryImage;
    m_noName = site.GetValue("Index Strings.No Name");
    m_noSurname = site.GetValue("Index Strings.No Surname");
    m_rangeWord = site.GetValue("Index Strings.Master Index Range Word");
    m_continuation = site.GetValue("Index Strings.Surname Continuation");
    m_iconTag = Preferences::ImgTag("picidx.gif", "class=\"icon\"", settings.Links());
    m_file = std::make_unique<CGroupFile>(m_build.OutputFolder());
    m_file->CopyEncodingOrUTF8(m_page.Encoding);
}

std::string CQVNameIndexPages::Format(const std::string& text) const {
    return m_page.Formatter ? m_page.Formatter->FormatText(text) : text;
}

void CQVNameIndexPages::NameIndexPages_Make(CQVSurnameIndexPage& surnames) {
    const Services& s = m_services;
    const PageWriterContext& p = m_page;
    m_build.Status_Show("Creating indexes...", true);
    ModeScope entryContext(s.IndexEntryContext);
    // A location other than 0 makes GetNameHtml ask for the flag icons of each entry.
    if (p.NameLifespan)
        p.NameLifespan->IconLocation = IndexNameIcons;
    // Each row's name is read once, for the groups, the letter links and the entries alike.
    CQVNameIndexRows rows(*p.SiteIndex, *p.Names, p.Formatter);
    CQVSurnameIndex groups(rows, *s.Collation);
    // A separate object from the one AddRow uses, so that the letter links and the entries do not
    // work on one group state.
    CQVSurnameIndex letterGroups(rows, *s.Collation);
    m_master = std::make_unique<CStringBuilder>();
    m_master->Append("<ul id=\"master_index\">");
    surnames.SurnameIndex_Begin();

    PageState state;
    state.Buffer.ChunkSize(64000);
    state.OnPage = m_namesPerPage; // the first entry opens page 1
    bool stop = false;
    std::size_t row = 0;
    for (; !stop && rows.At(row); ++row) {
        // Events are pumped only when a page is full, not for every row; a break brought on by the
        // reserve alone passes without it. After a stop request the row in hand is still added, so
        // it can open one more page before the loop ends.
        if (state.OnPage >= m_namesPerPage)
            stop = m_build.PumpEvents();
        surnames.SurnameIndex_MakeLetterLinks(rows, row, letterGroups);
        AddRow(state, rows, row, groups, surnames);
        // Only now have both the letter links and the entry used the row; asking for it again
        // would throw.
        rows.Forget(row + 1);
    }
    // The surname index links every letter of the site index, also after a stop.
    for (; rows.At(row); ++row) {
        surnames.SurnameIndex_MakeLetterLinks(rows, row, letterGroups);
        rows.Forget(row + 1);
    }

    // The page in progress and both indexes are written also when a stop was requested.
    if (state.Page > 0) {
        NameIndexPage_Write(state.Page, true, state.Buffer);
        MasterIndex_AddEntry(state.Page, state.FirstName, state.LatestName);
    }
    MasterIndex_Make();
    // A group's count is known only once the next group starts, so the last group is closed here.
    if (state.Group > 0)
        surnames.SurnameIndex_EndEntry(state.NamesInGroup);
    SurnameIndex_Make(surnames);
    // Left to the end because it ends the build: the pages and indexes must be on disk by then.
    if (stop)
        m_build.CheckStop();
}

// The order of steps matters: the group test comes first because a new group may force a break,
// the break comes before the surname entry because that entry needs the final page number, and the
// counters rise only after the heading has looked at them.
bool CQVNameIndexPages::AddRow(PageState& state, CQVNameIndexRows& rows, std::size_t row,
                               CQVSurnameIndex& groups, CQVSurnameIndexPage& surnames) {
    // The reference stays good while further rows are read, since a deque does not move its
    // elements when it grows at an end.
    const CQVNameIndexRows::Row& entry = *rows.At(row);
    // The person stays loaded for the entry's flag icons.
    m_page.Persons->LoadPerson(entry.PersonID);
    // Leaves before the counters and the groups are touched, so a row without a name takes no room
    // on the page and does not split a group.
    if (!entry.Loads)
        return false;
    const std::string& name = entry.Name;
    std::string surname = entry.Surname;

    // A true result is taken as the start of a new group at this row. The surname is passed as it
    // is, before an empty one is replaced by the text for no surname.
    const bool newGroup = groups.HasVariant(surname);
    if (newGroup) {
        groups.Collect(row);
        // A group that would start close to the page's end starts on the next page.
        if (state.OnPage + m_reserve >= m_namesPerPage)
            state.OnPage += m_reserve;
    }
    // With 50 names per page and a reserve of 20, a group that starts after 30 entries brings the
    // level to 50 and breaks here; after 29 entries it stays on the page.
    if (state.OnPage >= m_namesPerPage)
        PageBreak(state, name);
    // Set only after the break, which still needs the previous entry's name as the last one of the
    // page it closes.
    state.LatestName = name;

    if (newGroup) {
        if (surname.empty())
            surname = m_noSurname;
        // Closes the previous group with its count, before the counter is set back for the new
        // one.
        if (state.Group > 0)
            surnames.SurnameIndex_EndEntry(state.NamesInGroup);
        ++state.Group;
        state.NamesInGroup = 0;
        state.SinceHeading = 0;
        const std::string slashList = groups.GetSlashList();
        surnames.SurnameIndex_AddEntry(state.Page, state.Group,
                                       slashList.empty() ? m_noSurname : slashList);
        state.FirstSurnameForm = surname;
    }
    // The remainder is 0 at the start of each group and page, so both open with a heading. With a
    // repeat of 25, further headings come before the 26th and 51st entry.
    if (state.SinceHeading % m_surnameRepeat == 0)
        Heading(state, groups);
    else
        state.Buffer.Append("\r\n");
    ++state.OnPage;
    ++state.NamesInGroup;
    ++state.SinceHeading;

    state.Buffer.Append("<div>");
    state.Buffer.Append(EntryMarkup(EntryText(state, name), entry.PersonID));
    state.Buffer.Append("</div>");
    m_build.CountPages(IBuildContext::IndexEntries);
    return true;
}

// Closes the page in progress, if there is one, and opens the next with this name as its first.
// The closed page can be written as not the last, because the entry that caused the break is sure
// to follow.
void CQVNameIndexPages::PageBreak(PageState& state, const std::string& name) {
    ++state.Page;
    m_build.CountPages(IBuildContext::IndexPages);
    if (state.Page > 1) {
        MasterIndex_AddEntry(state.Page - 1, state.FirstName, state.LatestName);
        NameIndexPage_Write(state.Page - 1, false, state.Buffer);
    }
    // The buffer was handed over and closed with end tags, so it must be emptied before the new
    // page's list begins.
    state.Buffer.Clear();
    state.Buffer.Append("<dl class=\"nameindex\">");
    state.Headings.clear();
    state.OnPage = 0;
    // Forces a heading at the top of the page even in the middle of a group; NamesInGroup is left
    // alone, so that heading is marked as a continuation.
    state.SinceHeading = 0;
    state.FirstName = name;
}

void CQVNameIndexPages::Heading(PageState& state, const CQVSurnameIndex& groups) {
    CStringBuilder& out = state.Buffer;
    // Only the heading at the group's start gets the id, so each id occurs once however often the
    // heading is repeated.
    const bool groupStart = state.NamesInGroup == 0;
    std::string text = groups.GetCommaList(m_noSurname);
    if (!groupStart)
        text += " " + m_continuation;
    // The first heading of a page has no open description to close. Take 60 entries of one group
    // on a page with a repeat of 25: the second heading differs from the first by the continuation
    // text, but the third equals the second and so starts a new list.
    if (state.OnPage > 0) {
        out.Append("</dd>");
        // A list names each term once: a heading repeated on its page (a long group, or a
        // surname met again) starts a list of its own.
        if (state.Headings.contains(text)) {
            out.Append("</dl>\r\n<dl class=\"nameindex\">");
            state.Headings.clear();
        }
    }
    state.Headings.insert(text);
    out.Append("\r\n");
    out.Append(groupStart ? "<dt id=\"s" + std::to_string(state.Group) + "\">" : "<dt>");
    out.Append(text);
    out.Append("</dt>\r\n<dd>\r\n");
}

std::string CQVNameIndexPages::EntryText(const PageState& state, std::string name) const {
    // Names of the group's first form show only what follows the surname (nothing, for a
    // surname alone); other forms of the group keep theirs.
    name =
        IndexNames::WithoutLeadingComma(IndexNames::WithoutSurname(name, state.FirstSurnameForm));
    // An entry that was only its surname would otherwise be a blank line.
    return name.empty() ? m_noName : name;
}

std::string CQVNameIndexPages::EntryMarkup(const std::string& text, int32_t person) {
    const PageWriterContext& p = m_page;
    std::string markup;
    // The filter is asked before the exhibits, so a person it hides gets no icon and no image
    // search.
    if (m_indexIcon && p.Filter && p.Exhibits && p.Filter->ShowName(person, ImageContext) &&
        p.Exhibits->FindPrimaryImage(person))
        markup = m_iconTag + " ";
    int32_t context = 0;
    // The text comes from the rows already escaped and formatted, so it goes in as it stands.
    markup += p.NameLifespan ? p.NameLifespan->GetNameHtml(text, "", person, context) : text;
    return markup;
}

void CQVNameIndexPages::NameIndexPage_Write(int32_t page, bool isLast, CStringBuilder& data) {
    CScriptPage& context = *m_page.Page;
    context.Reset();
    context.SetPageSet(PageSet::PersonIndexes);
    context.SetFileName("i" + std::to_string(page));
    context.IncludePrevNextLinks = m_prevNextLinks;
    // Page numbers start at 1, so 0 serves as the previous number of page 1 and the next number of
    // the last page.
    context.PreviousNumber = page - 1;
    context.PageNumber = page;
    context.NextNumber = isLast ? 0 : page + 1;
    context.BaseName = "i";
    context.Title = m_indexTitle;
    // Changes the caller's buffer, which must be cleared before it takes another page.
    data.Append("</dd></dl>");
    m_build.Status_Show("Index page " + std::to_string(page), false);
    WritePage(PageSet::PersonIndexes, data.Text());
}

// Adds one line with the page's first and last name around the range word. The list must have been
// started by NameIndexPages_Make.
void CQVNameIndexPages::MasterIndex_AddEntry(int32_t page, const std::string& firstName,
                                             const std::string& lastName) {
    const BuildSettings& settings = m_build.Settings();
    std::string line = "<li><a";
    // On a framed site the page opens in the frame named qvindex.
    if (settings.SiteIsFramed)
        line += " target=\"qvindex\"";
    line += " href=\"" + settings.URLPrefix + "i" + std::to_string(page) + settings.PageSuffix +
            "\">" + Format(IndexNames::FullName(firstName, m_noName)) + " " + m_rangeWord + " " +
            Format(IndexNames::FullName(lastName, m_noName)) + "</a></li>\r\n";
    m_master->Append(line);
}

void CQVNameIndexPages::MasterIndex_Make() {
    m_master->Append("</ul>");
    CitationContext citations(m_page.Citations);
    CScriptPage& context = *m_page.Page;
    context.Reset();
    context.SetPageSet(PageSet::ListPages);
    context.SetFileName("master_index");
    const std::string title = m_build.Site().GetValue("Page Strings.Master Index Name");
    context.Title = title;
    // A user item with this page's address supplies the description and, unless its title is
    // empty, the title in place of the configured one.
    if (XmlNode item =
            m_build.Site().UserItem_FindByUrl("master_index", m_build.Settings().PageSuffix)) {
        const std::string own = XmlDoc::ChildText(item, "title");
        context.Title = own.empty() ? title : own;
        context.Description = XmlDoc::ChildText(item, "description");
    }
    WritePage(PageSet::ListPages, m_master->Text());
}

void CQVNameIndexPages::SurnameIndex_Make(const CQVSurnameIndexPage& surnames) {
    if (!surnames.Begun())
        return;
    CScriptPage& context = *m_page.Page;
    context.Reset();
    context.SetPageSet(PageSet::SurnameIndex);
    context.Title = m_build.Site().GetValue("Page Strings.Surname Index Name");
    if (XmlNode item =
            m_build.Site().UserItem_FindByUrl("surname_index", m_build.Settings().PageSuffix)) {
        context.Title = XmlDoc::ChildText(item, "title");
        context.Description = XmlDoc::ChildText(item, "description");
    }
    context.CharacterIndex = surnames.LetterLinks();
    context.SetFileName("surname_index");
    WritePage(PageSet::SurnameIndex, surnames.PageData());
}

void CQVNameIndexPages::WritePage(PageSet pageSet, const std::string& data) {
    // The layout's scripts run before the data goes in, so names from the project are never
    // run as page script.
    PageLayoutParts::PageOut(m_build, pageSet, m_page.Page, *m_file, data);
}
