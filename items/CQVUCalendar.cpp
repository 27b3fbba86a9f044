/*
 * Writes a calendar's empty container and the script call that carries its data. DataObject drives
 * the work: CollectRows notes the record numbers each sub item's pass reaches, then EntriesOf
 * takes the rows one by one, SelectRow loads and tests the event, and Fill adds people and note.
 * These steps hand data on through the shared loaders' current records, so Fill must follow
 * SelectRow for the same row with no other event loaded between. Without the loaders that
 * CanSelect checks, the calendar is still written, with no events.
 */
#include "items/CQVUCalendar.h"

#include "foundation/CSetLong.h"
#include "foundation/CStrings.h"
#include "foundation/Utility.h"
#include "items/CQVUCalendarServices.h"
#include "items/PeopleListServices.h"
#include "narrative/CQVFlagFilterFromXML.h"
#include "platform/base/Ascii.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTagTypes.h"
#include "tmg/CTMGTempTable.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr const char* DefaultDateFormat = "Aaaa d Mmm yyy";
// The page flag that keeps the calendar script to one load per page.
constexpr const char* PageFlag = "HasCalendar";

// The name loader writes middle names as initials while the calendar writes its data, and as
// before afterwards, however the writing ends.
class InitialsOnlyWhile {
public:
    InitialsOnlyWhile(CTMGNameLoader* names, bool initials) : m_names(names) {
        if (m_names) {
            m_saved = m_names->MiddleInitialsOnly;
            m_names->MiddleInitialsOnly = initials;
        }
    }
    ~InitialsOnlyWhile() {
        if (m_names)
            m_names->MiddleInitialsOnly = m_saved;
    }
    InitialsOnlyWhile(const InitialsOnlyWhile&) = delete;
    InitialsOnlyWhile& operator=(const InitialsOnlyWhile&) = delete;

private:
    CTMGNameLoader* m_names;
    bool m_saved = false;
};

std::string Quoted(const CStrings& strings, const std::string& text) {
    return "\"" + strings.JSEscape(text) + "\"";
}

} // namespace

CQVUCalendar::CQVUCalendar(UserItemServices services) : m_services(std::move(services)) {}

// Defined here because the header only forward-declares CTMGDate, and destroying m_ownDate needs
// the full type.
CQVUCalendar::~CQVUCalendar() = default;

std::string CQVUCalendar::GetSubPageContent(XmlNode item, CScriptPage& page, const std::string&) {
    const std::string id = XmlDoc::Attr(item, "id");
    const bool dayOnly = XmlDoc::ChildText(item, "range") == "Day";
    // Title and caption are plain text (see data/pd.xml).
    const CStrings strings;
    std::string html = std::string("<div class=\"") + (dayOnly ? "caldayonly" : "calendar") +
                       "\" id=\"" + id + "\">";
    if (XmlDoc::ChildText(item, "show-title", "0") == "1")
        html += "<div class=\"caltitle\">" + strings.HTMLText(XmlDoc::ChildText(item, "title")) +
                "</div>";
    html += dayOnly ? "<div class=\"calday\"></div>" : "<div class=\"caltable\"></div>";
    const std::string caption = XmlDoc::ChildText(item, "caption");
    if (!caption.empty())
        html += "<div class=\"calcaption\">" + strings.HTMLText(caption) + "</div>";
    html += "</div>";

    // The data is built before the page is touched, so an error in it leaves the page without the
    // flag, the script file or the call. A second calendar on the page finds the flag set and adds
    // only its own initCalendar call, which carries the id of its container.
    const std::string data = DataObject(item);
    if (!page.BooleanProperty(PageFlag)) {
        page.SetBooleanProperty(PageFlag, true);
        page.AddScriptFile(ScriptFile, false);
    }
    page.AddReadyScript("initCalendar(" + Quoted(CStrings(), id) + "," + data + ");");
    return html;
}

CTMGDate& CQVUCalendar::ItemDate() {
    if (m_services.Calendar && m_services.Calendar->ItemDate)
        return *m_services.Calendar->ItemDate;
    if (!m_ownDate)
        m_ownDate = std::make_unique<CTMGDate>();
    return *m_ownDate;
}

std::string CQVUCalendar::DataObject(XmlNode item) {
    const PeopleListServices* people = m_services.PeopleList.get();
    const bool fullNames = Ascii::Lower(XmlDoc::ChildText(item, "name-option")) == "full name";
    // Must stay alive until the events are written, because PersonEntry formats the names. A
    // missing name-option, or one other than "full name" in whatever case, gives initials.
    InitialsOnlyWhile initials(people ? people->Context.Names : nullptr, !fullNames);

    const std::string dateFormat = XmlDoc::ChildText(item, "date-format", DefaultDateFormat);
    CTMGDate& date = ItemDate();
    // The format has to be in place before EventsArray runs, since Fill renders inexact dates with
    // it.
    if (m_services.Calendar && m_services.Calendar->PrepareItemDate)
        m_services.Calendar->PrepareItemDate(dateFormat);
    else
        date.CompileDateTemplate(dateFormat);

    Passes passes;
    // Each "events" sub item adds a pass of its own, so an event that two of them choose gets two
    // entries. Other kinds of sub item are passed over.
    if (CanSelect())
        for (XmlNode subItem : item.SelectNodes("subitems/cal-item"))
            if (XmlDoc::Attr(subItem, "t") == "events")
                CollectRows(subItem, passes);

    const CStrings strings;
    std::string suffix = m_services.PageSuffix;
    if (!suffix.empty() && suffix.front() == '.')
        suffix.erase(0, 1);
    const std::string noEvents =
        m_services.Site ? m_services.Site->GetValue("Calendar Strings.No Events") : std::string();
    std::string data = "{\"range\":" + Quoted(strings, XmlDoc::ChildText(item, "range", "Month")) +
                       ",\"filetype\":" + Quoted(strings, suffix) +
                       ",\"stringNoEvents\":" + Quoted(strings, noEvents) + ",\"days\":[";
    for (int weekday = 1; weekday <= 7; ++weekday)
        data += (weekday > 1 ? "," : "") + Quoted(strings, date.GetWeekdayName(weekday));
    // The result is a script literal, not JSON: the single quotes around this name and the next
    // would stop a JSON parser.
    data += "],'months':[";
    for (int month = 1; month <= 12; ++month)
        data += (month > 1 ? "," : "") + Quoted(strings, date.GetMonthName(month));
    data += "],'events':[" + EventsArray(passes, date) + "]}";
    return data;
}

// CollectRows, SelectRow and Fill dereference these without testing them again. LookupPeople,
// FormatMemo and Site are optional and tested where they are used.
bool CQVUCalendar::CanSelect() const {
    const PeopleListServices* s = m_services.PeopleList.get();
    return s && s->Context.DB && s->Context.Persons && s->Context.Names && s->Context.Events &&
           s->Context.TagTypes && s->IncludeEvent;
}

// One pass over the event table in date order; the copy of the table is closed however the
// pass ends.
void CQVUCalendar::CollectRows(XmlNode subItem, Passes& passes) {
    const PeopleListServices& s = *m_services.PeopleList;
    RowTest test;
    test.Types =
        std::make_unique<CSetLong>(Utility::GetEventTypeFilter(subItem, *s.Context.TagTypes));
    test.Flags = std::make_unique<CQVFlagFilterFromXML>(*s.Context.DB);
    test.PrimaryOnly = PrimaryTagsOnly || XmlDoc::ChildText(subItem, "primary-only", "0") == "1";
    test.FlagFilter = test.Flags->GetFlagFilter(subItem, *s.Context.Persons);
    test.ShowLabel = XmlDoc::ChildText(subItem, "show-label", "1") == "1";
    // Rows refer to their test by position, because the vector may move its elements when the next
    // sub item adds one. The second "events" sub item gets testNo 1, and its rows carry that 1.
    const std::size_t testNo = passes.Tests.size();
    passes.Tests.push_back(std::move(test));
    CTMGTempTable::ForEachEventByDate(*s.Context.DB, [&passes, testNo](int32_t recNo) {
        passes.Rows.push_back({recNo, testNo});
    });
}

std::string CQVUCalendar::EventsArray(const Passes& passes, const CTMGDate& date) {
    if (passes.Rows.empty())
        return {};
    auto part = [this, &passes, &date](std::size_t first, std::size_t end) {
        return EntriesOf(passes, first, end, date);
    };
    // The rows can be asked for in ranges, and a range can yield nothing. As each entry brings its
    // own comma, parts join without knowing their neighbours: ",{A}", "" and ",{C}" make
    // ",{A},{C}", and only the first comma has to go.
    std::string entries = m_services.JoinedInParts
                              ? m_services.JoinedInParts(passes.Rows.size(), part)
                              : part(0, passes.Rows.size());
    // Every entry came with a comma before it.
    if (!entries.empty())
        entries.erase(0, 1);
    return entries;
}

std::string CQVUCalendar::EntriesOf(const Passes& passes, std::size_t first, std::size_t end,
                                    const CTMGDate& date) {
    const CStrings strings;
    std::string out;
    for (std::size_t row = first; row < end; ++row) {
        const Candidate& candidate = passes.Rows[row];
        const RowTest& test = passes.Tests[candidate.Test];
        // The tests leave the row's event the event loader's current one.
        std::optional<CQVUCalendarEvent> event = SelectRow(candidate.RecNo, test);
        if (!event)
            continue;
        event->ShowLabel = test.ShowLabel;
        Fill(*event, date);
        // The people go in unquoted, being an array literal already. The month is above 0 here, as
        // SelectRow drops the rest, while a day below 0 is written as 0.
        out += ",{\"m\":" + std::to_string(CTMGDate::GetMonth(event->EDate)) +
               ",\"d\":" + std::to_string(std::max(0, CTMGDate::GetDay(event->EDate))) +
               ",\"p\":" + event->PRef + ",\"n\":" + Quoted(strings, event->Note) + "}";
    }
    return out;
}

// The event of the row when the calendar shows it: a coded date with a known month, a tag
// type the sub item chose (or one the site shows), principals the people filter shows, and
// the flag and primary tests the sub item asks for.
std::optional<CQVUCalendarEvent> CQVUCalendar::SelectRow(int32_t recNo, const RowTest& test) {
    const PeopleListServices& s = *m_services.PeopleList;
    CTMGEventLoader& loader = *s.Context.Events;
    if (!loader.LoadEvent(recNo))
        return std::nullopt;
    CQVUCalendarEvent event;
    event.EDate = loader.EDate;
    if (!CTMGDate::IsRegular(event.EDate) || CTMGDate::GetMonth(event.EDate) <= 0)
        return std::nullopt;
    const int32_t type = loader.EType;
    // An empty choice means every type the site does not exclude. A choice that is not empty
    // decides alone, so a type it names passes here even when the site excludes it.
    if (test.Types->Count() == 0 ? s.Context.TagTypes->IsExcluded(type)
                                 : !test.Types->Contains(type))
        return std::nullopt;
    if (!s.IncludeEvent(0))
        return std::nullopt;
    const int32_t per1 = loader.Per1;
    const int32_t per2 = loader.Per2;
    const int32_t eventNo = loader.GRecNo;
    // One passing principal is enough for the flag filter, but the primary test must hold for
    // every principal present. With Per1 = 12 and Per2 = 0, person 12 decides both tests; with
    // both 0 the flag filter rejects the event and the primary test lets it through.
    if (test.FlagFilter && !PrincipalPassesFlag(per1, *test.Flags) &&
        !PrincipalPassesFlag(per2, *test.Flags))
        return std::nullopt;
    if (test.PrimaryOnly && ((per1 != 0 && !loader.IsPrincipal(per1, eventNo)) ||
                             (per2 != 0 && !loader.IsPrincipal(per2, eventNo))))
        return std::nullopt;
    return event;
}

// A principal that is missing or whose person record cannot be read has no flag to pass.
bool CQVUCalendar::PrincipalPassesFlag(int32_t person, CQVFlagFilterFromXML& flags) {
    CTMGPersonLoader& persons = *m_services.PeopleList->Context.Persons;
    // TestCurrentPerson judges whoever the person loader holds, so it may only run after a
    // successful load.
    return person > 0 && persons.LoadPerson(person) && flags.TestCurrentPerson();
}

// The people and the note of the event loader's current event.
void CQVUCalendar::Fill(CQVUCalendarEvent& event, const CTMGDate& date) {
    const PeopleListServices& s = *m_services.PeopleList;
    const CTMGEventLoader& loader = *s.Context.Events;
    const CStrings strings;
    const int32_t type = loader.EType;
    const int32_t eventRecNo = loader.GRecNo;
    std::string people;
    // The flag test may have left another person current, so each principal is loaded again;
    // PersonEntry can fall back on that record's Ref_ID. With no readable principal the list
    // becomes "[]".
    for (int32_t person : {loader.Per1, loader.Per2})
        if (person > 0 && s.Context.Persons->LoadPerson(person))
            strings.AppendWithSeparator(people, PersonEntry(person, eventRecNo), ",");
    event.PRef = "[" + people + "]";

    event.Note = event.ShowLabel ? s.Context.TagTypes->GetPastTense(type) : std::string();
    std::string when;
    // An exact date adds only its year, since the entry already carries month and day: a label
    // "born" and a date in 1850 give "born 1850". Other dates are written out through the item's
    // date format.
    if (CTMGDate::IsExactDate(event.EDate)) {
        if (const int year = CTMGDate::GetYear(event.EDate); year > 0)
            when = std::to_string(year);
    } else {
        when = date.FormatTemplate(event.EDate);
    }
    if (!when.empty())
        strings.AppendWithSeparator(event.Note, when, " ");
}

// [group, page, reference ID, "name"] of the person loader's current person; the first three
// are empty for a person without a page.
std::string CQVUCalendar::PersonEntry(int32_t person, int32_t eventRecNo) {
    const PeopleListServices& s = *m_services.PeopleList;
    const IdLookupPeople* pages = m_services.LookupPeople.get();
    const int32_t refId = pages && pages->RefID ? pages->RefID(person) : s.Context.Persons->Ref_ID;
    std::string parameters =
        pages && pages->PageParameters ? pages->PageParameters(person) : std::string();
    // The name must stay the fourth element. Parameters "2,5" with reference 17 give
    // [2,5,17,"name"]; without a page the commas alone leave three empty slots, [,,,"name"].
    parameters = parameters.empty() ? ",," : parameters + "," + std::to_string(refId);

    std::string name;
    // When no name can be loaded the text starts out empty, and the person still keeps an entry.
    // FormatMemo runs before Quoted, so what it returns is escaped as well.
    if (s.Context.Names->LoadNameForEvent(person, eventRecNo))
        name = s.Context.Names->FormatName(0);
    if (m_services.FormatMemo)
        name = m_services.FormatMemo(name);
    return "[" + parameters + "," + Quoted(CStrings(), name) + "]";
}
