/*
 * Writes the custom index pages of a site and the lists that go into them. CustomIndexes_Make
 * walks the items and WriteIndexPage turns each into a file, taking the content from an object
 * that the caller's factory makes. The Indexes_ methods are the building blocks for such content:
 * Indexes_AddNames fills a sorted index, Indexes_ShowEntries turns it into a list with headings,
 * and Indexes_MakeCustomPerson writes one person's events as sentences. The loaders, the event
 * list and the page are shared with the rest of the build, so they are reset before use and
 * temporary switches are undone by scope objects.
 */
#include "pages/CQVCustomIndexes.h"

#include "foundation/CGroupFile.h"
#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "foundation/HtmlLinks.h"
#include "foundation/XML_Utilities.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CTMGSentenceFormat.h"
#include "pages/BuildSettings.h"
#include "pages/CQVCustomPages.h"
#include "pages/CQVEventList.h"
#include "pages/CQVNameIndex.h"
#include "pages/CQVNameLifespan.h"
#include "pages/CQVPersonPageLinks.h"
#include "pages/CitationContext.h"
#include "pages/IBuildContext.h"
#include "pages/IExhibitEntries.h"
#include "pages/IndexNames.h"
#include "pages/PageLayoutParts.h"
#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/IUserItem.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVScriptHost.h"
#include "templating/CScriptPage.h"
#include "templating/PageSets.h"
#include "templating/PageText.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGExtExhibitLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGSiteIndex.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr int16_t IndexNameIcons = 2;
constexpr int32_t ImageContext = CQVPeopleFilter::PersonImage;
constexpr std::size_t ChunkSize = 16384;

// Runs a switch on for a scope and off again however the scope ends.
class SwitchScope {
public:
    SwitchScope(const std::function<void(bool)>& turn) : m_turn(turn) {
        if (m_turn)
            m_turn(true);
    }
    ~SwitchScope() {
        if (m_turn)
            m_turn(false);
    }
    SwitchScope(const SwitchScope&) = delete;
    SwitchScope& operator=(const SwitchScope&) = delete;

private:
    // Refers to the caller's function, which must outlive the scope. An empty function makes the
    // scope do nothing.
    const std::function<void(bool)>& m_turn;
};

// Shows a person the people filter leaves out for as long as the scope lasts, and leaves him
// out again however it ends: an entry that fails half-way must not leave his details open to
// every page written after it.
class IncludedForScope {
public:
    IncludedForScope(CQVPeopleFilter* filter, int32_t person) : m_filter(filter), m_person(person) {
        if (!m_filter)
            return;
        // The state is kept as read, so the destructor puts back exactly what was there, also when
        // neither branch below applies.
        m_state = m_filter->State(person);
        if (m_state == CQVPeopleFilter::EL)
            m_filter->SetState(person, CQVPeopleFilter::IL);
        else if (m_state == CQVPeopleFilter::ES)
            m_filter->SetState(person, CQVPeopleFilter::IS);
    }
    ~IncludedForScope() {
        if (m_filter)
            m_filter->SetState(m_person, m_state);
    }
    IncludedForScope(const IncludedForScope&) = delete;
    IncludedForScope& operator=(const IncludedForScope&) = delete;

private:
    CQVPeopleFilter* m_filter;
    int32_t m_person;
    int32_t m_state = 0;
};

// Back to the site's name-link rule however the entry ends.
class NameLinkScope {
public:
    NameLinkScope(const std::function<void(int32_t)>& set, bool linkAll) : m_set(set) {
        if (m_set && linkAll)
            m_set(1);
    }
    ~NameLinkScope() {
        // Sent even when the constructor set nothing, so a rule set by other code does not survive
        // this scope either.
        if (m_set)
            m_set(-1);
    }
    NameLinkScope(const NameLinkScope&) = delete;
    NameLinkScope& operator=(const NameLinkScope&) = delete;

private:
    const std::function<void(int32_t)>& m_set;
};

// The eight digits of an inverted date prefix as a date; nullopt for digits that make none.
std::optional<CalendarDate> PrefixDate(const std::string& key) {
    if (key.size() < 8)
        return std::nullopt;
    // Inverting twice gives the original digits, so the key function also reads keys back:
    // "79759884" becomes "20240115".
    const std::string date = CQVCustomIndexes::Indexes_GetKeyForDate(key.substr(0, 8));
    // Characters other than digits pass the inversion unchanged, so they are caught here before
    // std::stoi would throw on them or read them in part.
    for (char c : date)
        if (c < '0' || c > '9')
            return std::nullopt;
    const CalendarDate value{
        std::chrono::year(std::stoi(date.substr(0, 4))),
        std::chrono::month(static_cast<unsigned>(std::stoi(date.substr(4, 2)))),
        std::chrono::day(static_cast<unsigned>(std::stoi(date.substr(6, 2))))};
    // Rejects dates the calendar does not have. The key "99999999" of a missing date turns into
    // "00000000", whose month 0 ends here as nullopt.
    if (!value.ok())
        return std::nullopt;
    return value;
}

} // namespace

CQVCustomIndexes::CQVCustomIndexes(IBuildContext& build, PageWriterContext page, Services services)
    : m_build(build), m_page(std::move(page)), m_s(std::move(services)) {
    // Made once from the link settings as they stand now, so the settings must be loaded before
    // this object is constructed.
    m_iconTag = Preferences::ImgTag("picidx.gif", "class=\"icon\"", m_build.Settings().Links());
}

std::string CQVCustomIndexes::PersonLink(int32_t person, const std::string& caption) const {
    // Without a link service the caption comes back unlinked, so callers need no check of their
    // own.
    return m_page.PersonLinks ? m_page.PersonLinks->PersonPage_Link(person, caption) : caption;
}

std::string CQVCustomIndexes::ItemName(XmlNode item) {
    // Names the item in error messages, for example: Custom Index "Births" (I12). The id tells
    // apart items that share a title.
    std::string name = "Custom Index \"" + XmlDoc::ChildText(item, "title") + "\"";
    const std::string id = XmlDoc::Attr(item, "id");
    if (!id.empty())
        name += " (" + id + ")";
    return name;
}

void CQVCustomIndexes::CustomIndexes_Make(const NewItemFunction& newItem) {
    // Both switches stay on for all pages of the loop and go off again on return, on a stop and on
    // an error.
    SwitchScope indexMode(m_s.IndexPageMode);
    SwitchScope sentenceLinks(m_s.SentenceLinks);
    if (m_page.NameLifespan)
        m_page.NameLifespan->IconLocation = IndexNameIcons;
    for (XmlNode item : m_build.Site().SelectUserItems("Custom Index", true, false, "")) {
        // Other items are placed inside the custom pages that hold them.
        if (XmlDoc::ChildText(item, "item-class", "Page Item") != "Page Item" ||
            m_build.Settings().PageTaken(XmlDoc::Attr(item, "id")))
            continue;
        WriteIndexPage(item, newItem);
        // Asked between pages, so a stop request leaves the page just written complete and starts
        // no other.
        if (m_build.PumpEvents())
            return;
    }
}

void CQVCustomIndexes::WriteIndexPage(XmlNode item, const NewItemFunction& newItem) {
    const std::string title = XmlDoc::ChildText(item, "title");
    const std::string url = XmlDoc::ChildText(item, "url");
    const BuildSettings& settings = m_build.Settings();
    if (url.empty()) {
        // An item that cannot be written is reported and skipped; the loop in CustomIndexes_Make
        // goes on with the next one.
        m_build.SubComponent_Error(2, ItemName(item) + " has no file name (url).");
        return;
    }
    // Addressed as the links to it are: the page suffix unless the url has a link extension.
    const std::string fileSpec = settings.URLPrefix + CQVCustomPages::PageURL(url, settings);
    CGroupFile file(m_build.OutputFolder());
    file.CopyEncodingOrUTF8(m_page.Encoding);
    try {
        // A name that would leave the output folder is refused before any work is done.
        fs::create_directories(file.ConfinedPath(fileSpec).parent_path());
    } catch (const QVError& error) {
        m_build.SubComponent_Error(2, ItemName(item) + ": " + error.Description());
        return;
    }
    m_build.Status_Show("Making custom index " + title, true);
    // Sentence variables remember people and places from earlier sentences; forgetting them keeps
    // this page's text independent of the page written before.
    if (m_s.ResetSentenceVariables)
        m_s.ResetSentenceVariables();
    CitationContext citations(m_page.Citations);
    CScriptPage& page = *m_page.Page;
    // The page object is shared by all indexes, so it is cleared before this item's names are set;
    // in the other order the reset would undo them.
    page.Reset();
    page.SetPageSet(PageSet::PersonIndexes);
    page.SetFileName(url);
    page.SetFileSpec(fileSpec);

    std::string content;
    try {
        // A factory that returns null leaves content empty, and the page is then written with the
        // item's own "contents" text alone.
        if (std::unique_ptr<IUserItem> object = newItem(item))
            content = object->GetContent(item, page);
    } catch (const QVError& error) {
        // Error number 1 goes on to the caller and so ends the whole run, with the switch scopes
        // undone on the way. Any other error costs only this page, of which nothing has been
        // written yet.
        if (error.Number() == 1)
            throw;
        m_build.SubComponent_Error(2, ItemName(item) + " was not written: " + error.Description());
        return;
    }
    page.Title = CStrings().HTMLText(title);
    page.Description = PageText::FormatUserText(
        XML_Utilities::XML_GetMultilineText(item, "description", ""), settings.TagClose);
    page.AddItemTags(item);
    // The user's own text stands ahead of the generated list.
    const std::string data =
        PageText::FormatUserText(XML_Utilities::XML_GetMultilineText(item, "contents", ""),
                                 settings.TagClose) +
        content;
    // The layout's scripts run before the data goes in: names from the project are never run
    // as page script.
    PageLayoutParts::PageOut(m_build, PageSet::PersonIndexes, m_page.Page, file, data, fileSpec);
    // Counted after the output, so a page whose writing raised an error is not in the total.
    m_build.CountPages(IBuildContext::CustomIndexPages);
}

void CQVCustomIndexes::Indexes_AddNames(CTMGSiteIndex& index, CTMGPersonLoader& persons) {
    if (!m_page.Names || !m_page.NameIndex)
        return;
    CTMGNameLoader& names = *m_page.Names;
    const int32_t person = persons.Per_No;
    // The same shortened birth text goes with each name of the person, so it is cut once, by
    // characters, before the loop.
    const std::string birth(Utf8::Substr(persons.PBirth, 0, 14));
    names.SeekPerson(person);
    while (names.NextForPerson()) {
        // The primary name goes in without these tests. Another name is left out when the index or
        // the site takes primary names only, when the filter limits the person, or when its name
        // type is excluded.
        if (!names.Primary) {
            if (index.PrimaryOnly || (m_page.Filter && m_page.Filter->IsLimited(person)) ||
                m_build.Settings().PrimaryTagsOnly ||
                (m_page.UserTagTypes && m_page.UserTagTypes->IsExcluded(names.ALType)))
                continue;
            // A name sentence that begins with "--" after trimming also keeps the name out. The
            // sentence is built last, only for names that passed the other tests.
            if (m_s.NameSentence && CStrings::Trim(m_s.NameSentence(persons)).starts_with("--"))
                continue;
        }
        m_page.NameIndex->NameIndex_AddName(index, person, names, "", birth);
    }
}

std::string CQVCustomIndexes::Indexes_GetKeyForDate(const std::string& lastEditedDate) {
    // Sorts people without a date behind the dated ones, as no inverted digit is above 9.
    if (lastEditedDate.empty())
        return "99999999";
    // Each digit is replaced by 9 minus itself, so an ascending sort puts the latest date first:
    // "20240115" gives "79759884", which sorts before "79769898" from "20230101". Other characters
    // stay in place.
    std::string key = lastEditedDate;
    for (char& c : key)
        if (c >= '0' && c <= '9')
            c = static_cast<char>('9' - (c - '0'));
    return key;
}

std::string CQVCustomIndexes::EntryMarkup(const std::string& text, int32_t person, bool icon) {
    std::string markup = "<div>";
    // The icon needs all of it: the caller's wish, a filter that shows this person's image, and a
    // primary image that exists. Without a filter or exhibit service there is no icon.
    if (icon && m_page.Filter && m_page.Exhibits && m_page.Filter->ShowName(person, ImageContext) &&
        m_page.Exhibits->FindPrimaryImage(person))
        markup += m_iconTag + " ";
    int32_t context = 0;
    // text must already be HTML, as Indexes_ShowEntries passes it; without a lifespan service it
    // is written as it stands.
    markup +=
        m_page.NameLifespan ? m_page.NameLifespan->GetNameHtml(text, "", person, context) : text;
    return markup + "</div>";
}

std::string CQVCustomIndexes::Indexes_ShowEntries(CTMGSiteIndex& index, int32_t breakType,
                                                  bool primaryImageIcon, int32_t limit) {
    // breakType 1 groups the entries under surnames and 2 under dates taken from the sort key; any
    // other value gives one list without headings. The index must already be sorted, since a
    // heading is written whenever the group differs from that of the entry before.
    CQVDFile& site = m_build.Site();
    const std::string noName = site.GetValue("Index Strings.No Name");
    const std::string noSurname = site.GetValue("Index Strings.No Surname");
    const std::string continuation = site.GetValue("Index Strings.Surname Continuation");
    // A repeat below 1 (which would divide by zero) writes each surname's heading once.
    const int32_t repeat = m_build.Settings().NameIndexSurnameRepeat;
    auto format = [this](const std::string& text) {
        // Escaped first and formatted second: the other order would escape the markup that the
        // formatter adds.
        const std::string html = CStrings().HTMLText(text);
        return m_page.Formatter ? m_page.Formatter->FormatText(html) : html;
    };

    CStringBuilder out;
    out.ChunkSize(ChunkSize);
    out.Append("<dl class=\"nameindex\">\r\n");
    int32_t written = 0;
    int32_t sinceHeading = 0;
    std::string heading;
    std::set<std::string> terms; // the headings of the list in progress
    std::optional<CalendarDate> lastDate;
    bool stop = false;
    bool found = false;
    index.MoveFirst(found);
    for (index.MoveNext(found); found && !stop; index.MoveNext(found)) {
        // Moves the shared person loader to each entry in turn, so a caller must not rely on its
        // person afterwards.
        if (m_page.Persons)
            m_page.Persons->LoadPerson(index.PersonID);
        std::string name = index.GetName();
        // Entries without a name are passed over before anything is counted, so they use up
        // neither the limit nor a heading.
        if (name.empty())
            continue;
        name = format(name);
        std::string surname = format(index.GetSurnamePart());

        std::string text = name;
        if (breakType == 1) {
            if (surname.empty())
                surname = noSurname;
            // Spellings that differ only in case share a group, headed by the first one met:
            // "MCKAY" right after "McKay" stays under "McKay".
            if (!CaseMap::Instance().EqualsIgnoreCase(surname, heading)) {
                heading = surname;
                sinceHeading = 0;
            }
            // With repeat 3 and seven entries of one surname, headings come before entries 1, 4
            // and 7, the last two with the continuation text. A repeat below 1 takes the first
            // test and never reaches the remainder.
            if (repeat < 1 ? sinceHeading == 0 : sinceHeading % repeat == 0) {
                const std::string term =
                    heading + (sinceHeading > 0 ? " " + continuation : std::string());
                if (written > 0)
                    out.Append("</dd>");
                // A list names each term once: a repeated heading starts a list of its own.
                if (!terms.insert(term).second) {
                    // In the example of seven entries, the heading before entry 7 equals the one
                    // before entry 4, so a new list begins and its set holds just that term.
                    out.Append("</dl>\r\n<dl class=\"nameindex\">");
                    terms = {term};
                }
                // The dd stays open for the entries that follow; the next heading or the end of
                // the loop closes it.
                out.Append("\r\n<dt>" + term + "</dt><dd>");
            } else {
                out.Append("\r\n");
            }
            ++sinceHeading;
            text = IndexNames::WithoutSurname(text, surname);
        } else if (breakType == 2) {
            const std::optional<CalendarDate> date = PrefixDate(index.SortKey1);
            // The test for the first entry is needed because lastDate starts empty: a first entry
            // without a date would look unchanged, and no dt and dd would be opened. Later entries
            // without a date share one group with an empty heading.
            if (written == 0 || date != lastDate) {
                std::string dateText;
                if (date && m_page.PersonDates)
                    dateText =
                        m_page.PersonDates->FormatTemplate(CTMGDate::TMGValue("3", *date, *date));
                out.Append(std::string(written > 0 ? "</dd>" : "") + "\r\n<dt>" + dateText +
                           "</dt><dd>");
                lastDate = date;
            } else {
                out.Append("\r\n");
            }
        } else if (written == 0) {
            // Without headings a single dd, opened by the first entry, holds the whole list.
            out.Append("<dd>\r\n");
        }
        // A missing part never shows as a lone comma.
        text = breakType == 1 ? IndexNames::WithoutLeadingComma(text)
                              : IndexNames::FullName(text, noName);
        // Taking out the surname can leave nothing, for instance when only a surname is recorded;
        // the site's "No Name" text then stands in.
        if (text.empty())
            text = noName;
        out.Append(EntryMarkup(text, index.PersonID, primaryImageIcon));
        ++written;
        // written is at least 1 here, so a limit of 0 or below never matches and the whole index
        // is written.
        if (written == limit)
            break;
        // Asked once per thousand entries, so long lists stay responsive without the cost of a
        // check at each one.
        if (written % 1000 == 0)
            stop = m_build.PumpEvents();
    }
    if (written > 0)
        out.Append("</dd>\r\n");
    out.Append("</dl>\r\n");
    // The loop has only noted the stop; CheckStop acts on it here, before a shortened list is
    // handed back.
    if (stop)
        m_build.CheckStop();
    return out.Text();
}

std::string CQVCustomIndexes::Indexes_MakeCustomPerson(XmlNode item) {
    if (m_s.ResetSentenceVariables)
        m_s.ResetSentenceVariables();
    NameLinkScope nameLinks(m_s.SetNameLinkRule, XmlDoc::ChildText(item, "namelinks", "0") == "1");
    const std::string subjectText = XmlDoc::ChildText(item, "subjectid");
    int32_t subjectID = 0;
    try {
        // std::stoi reads leading digits, so "12 x" gives 12. Text without a number, or one too
        // large for an int, throws and becomes 0, which also appears in the message below.
        subjectID = std::stoi(subjectText);
    } catch (const std::exception&) {
        subjectID = 0;
    }
    // Prefers the loader reserved for person entries, and falls back to the general one when there
    // is none.
    CTMGPersonLoader* subject = m_page.EntryPerson ? m_page.EntryPerson : m_page.Persons;
    if (!subject || !subject->LoadPersonByID(subjectID)) {
        m_build.SubComponent_Error(2, "Indexes_MakeCustomPerson: Person " +
                                          std::to_string(subjectID) + " not found");
        return {};
    }
    // Must stand after the person is loaded, since it needs his number, and before EventLines, so
    // the events are loaded and worded while he is shown. The returned text is complete before the
    // scope ends.
    IncludedForScope included(m_page.Filter, subject->Per_No);
    return "<div class=\"st\">\r\n" + EventLines(item, *subject) + "</div>\r\n";
}

std::string CQVCustomIndexes::EventLines(XmlNode item, CTMGPersonLoader& subject) {
    if (!m_page.EventList)
        return {};
    CQVEventList& events = *m_page.EventList;
    // The event list is shared, so what an earlier user or a failed run left in it goes first.
    events.Events_Clear();
    events.Events_LoadForPerson(subject, CQVEventList::AllEvents, subject.Per_No, 0);
    if (events.Count() == 0) {
        m_build.SubComponent_Error(
            2, "Indexes_MakeCustomPerson: Empty index; no included events for person " +
                   XmlDoc::ChildText(item, "subjectid") + ".");
        return {};
    }
    events.Events_Sort();
    const bool exhibits = m_page.ExhibitEntries && XmlDoc::ChildText(item, "exhibits", "0") == "1";
    CStringBuilder out;
    out.ChunkSize(ChunkSize);
    // Order gives the sorted sequence as slot numbers, and Tag looks each one up; the slots
    // themselves need not be in date order.
    for (int32_t slot : events.Order()) {
        const CTMGTag& event = events.Tag(slot);
        // The build's own event sentence has priority, then the plain formatter; with neither the
        // line is empty.
        std::string sentence = m_s.EventSentence ? m_s.EventSentence(event, subject)
                               : m_page.Formatter
                                   ? m_page.Formatter->FormatTag(event, &subject, false)
                                   : std::string();
        // This is the CitationPoint marker of NarrativeText. No citation marks are placed in this
        // list, so the bare control character must not reach the page.
        std::erase(sentence, '\x02');
        // Only events with a record number above 0 can own exhibits; the others keep their
        // sentence alone.
        if (exhibits && event.RecNo > 0)
            sentence += " " + m_page.ExhibitEntries->Exhibits_GetForEntry(
                                  IExhibitEntries::OwnerEvent, event.RecNo, event.Witness, false);
        out.Append(sentence);
        out.Append("\r\n");
    }
    // Emptied again for the next user. The tag references taken in the loop are no longer used at
    // this point.
    events.Events_Clear();
    return out.Text();
}
