/*
 * Writes an index of people or a list of events as HTML, chosen by the item's "st" attribute.
 * GetSubPageContent gives a link for a page item, or the item's text followed by GetContent, which
 * picks the builder. The flag and last-edited builders walk a person table, fill a CTMGSiteIndex,
 * call CreateIndex and then have it rendered; the event builder appends its lines directly during
 * the walk. The loaders belong to the shared build context, so a record has to be loaded just
 * before the code that reads it.
 */
#include "items/CQVUCustomIndex.h"

#include "foundation/CSetLong.h"
#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/Utility.h"
#include "narrative/CQVPeopleFilter.h"
#include "pages/BuildSettings.h"
#include "pages/CQVCustomIndexFlag.h"
#include "pages/CQVCustomIndexes.h"
#include "pages/CQVEventList.h"
#include "pages/CQVNameIndex.h"
#include "pages/IBuildContext.h"
#include "platform/base/QVError.h"
#include "platform/xbase/DbfCursor.h"
#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"
#include "templating/PageText.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGSiteIndex.h"
#include "tmg/CTMGTagTypes.h"
#include "tmg/CTMGTempTable.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

using namespace std::chrono;

constexpr std::size_t EventsChunk = 32776;
// About eight thousand years either way: any offset beyond is a typing error, and sys_days
// arithmetic stays far inside its range.
constexpr int64_t MaxDayOffset = 3'000'000;

// The person table in the order the site's people are numbered in.
void OrderPeople(CTMGDB& db, DbfCursor& cursor) {
    db.SelectTagByHandle(cursor, db.VersionMajor <= 4 ? db.PersonTablePerNoIndex : "Ref_ID");
}

// A whole number as the item's dialog writes it; error 13 for anything else.
int64_t WholeNumber(const std::string& text, const std::string& what) {
    const std::string_view trimmed = CStrings::Trim(text);
    int64_t value = 0;
    const auto [end, error] =
        std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // from_chars stops at the first character it cannot use and takes no leading plus, so the end
    // position is checked too: " 42 " gives 42, while "42a", "+42" and an empty text raise the
    // error.
    if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size())
        throw QVError(13, "Type mismatch: " + what + " \"" + text + "\" is not a whole number",
                      "CQVUCustomIndex");
    return value;
}

// The date of day `day` of month `month` of `year`, where days below 1 and months outside
// 1-12 count into the months and years before or after; kept between the years 1 and 9999.
sys_days DayOf(int64_t year, int64_t month, int64_t day) {
    // Months are counted from year 0 so that overflow carries by itself: month 14 of 2024 is 2024
    // * 12 + 13 = 24301, which splits into year 2025 and month 2.
    const int64_t months = year * 12 + (month - 1);
    // Integer division rounds toward zero, so negative counts need their own branch to round down:
    // -1 gives year -1 and month 12, not year 0 and month 0.
    const int64_t y = months >= 0 ? months / 12 : -((-months + 11) / 12);
    const int64_t m = months - y * 12 + 1;
    const year_month_day first{std::chrono::year(static_cast<int>(y)),
                               std::chrono::month(static_cast<unsigned>(m)), std::chrono::day(1)};
    // Counting from the first of the month lets a day of 0 or less run back: day -5 of March 2024
    // is six days before 1 March, 24 February.
    const int64_t count = sys_days(first).time_since_epoch().count() + (day - 1);
    const int64_t earliest = sys_days(std::chrono::year(1) / 1 / 1).time_since_epoch().count();
    const int64_t latest = sys_days(std::chrono::year(9999) / 12 / 31).time_since_epoch().count();
    return sys_days(days(std::clamp(count, earliest, latest)));
}

// Zero-padded year, month and day make text order equal date order, which GetLastEdited relies on
// when it compares strings. DayOf's clamp keeps the year at four digits.
std::string EightDigits(sys_days date) {
    const year_month_day ymd(date);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

} // namespace

CQVUCustomIndex::CQVUCustomIndex(UserItemServices services)
    : m_services(std::move(services)),
      m_today([] { return year_month_day(floor<days>(system_clock::now())); }) {}

int32_t CQVUCustomIndex::ContentType(XmlNode item) {
    return XmlDoc::ChildText(item, "item-class", "Page Item") == "Page Item" ? 7 : FreeHtml;
}

// The test of CustomIndexes here is the one the three Get methods below depend on: they
// dereference it without asking. An unknown "st" gives an empty text.
std::string CQVUCustomIndex::GetContent(XmlNode item, CScriptPage&) {
    if (!m_services.CustomIndexes)
        return {};
    const std::string subtype = XmlDoc::Attr(item, "st");
    if (subtype == "0")
        return GetCustomFlag(item);
    if (subtype == "1")
        return GetLastEdited(item);
    if (subtype == "2")
        return m_services.CustomIndexes->Indexes_MakeCustomPerson(item);
    if (subtype == "3")
        return GetEventsByDate(item);
    return {};
}

std::string CQVUCustomIndex::GetSubPageContent(XmlNode item, CScriptPage& page,
                                               const std::string& enclosureTag) {
    if (XmlDoc::ChildText(item, "item-class", "Page Item") == "Page Item") {
        if (!m_services.ItemGetLink)
            return {};
        return m_services.ItemGetLink(item, enclosureTag, "").value_or(std::string());
    }
    // The item's text goes in before the index, and the tags are added after both are made, so an
    // index that raises an error adds no tags.
    std::string text =
        PageText::FormatUserText(TextCrLf(item, "contents"), page.Services().TagClose) +
        GetContent(item, page);
    page.AddItemTags(item);
    return text;
}

void CQVUCustomIndex::Warn(XmlNode item, const std::string& text) const {
    if (m_services.CustomIndexes)
        m_services.CustomIndexes->Build().SubComponent_Error(1, CQVCustomIndexes::ItemName(item) +
                                                                    ": " + text);
}

std::string CQVUCustomIndex::GetCustomFlag(XmlNode item) {
    CQVCustomIndexes& indexes = *m_services.CustomIndexes;
    const PageWriterContext& s = indexes.Context();
    if (!s.DB || !s.Persons || !s.Names || !s.Filter)
        return {};
    CTMGDB& db = *s.DB;
    const CQVCustomIndexFlag flag(db, item, *s.Persons);
    if (!flag.Valid()) {
        Warn(item, "the flag label \"" + flag.Label() + "\" names no flag; the index is empty");
        return {};
    }
    CTMGSiteIndex index;
    index.PrimaryOnly = XmlDoc::ChildText(item, "non-primary", "0") == "0";
    index.Create(db, *s.Names);
    {
        // The inner block ends the life of the temporary table, its fields and cursor before the
        // index is created and shown.
        CTMGTempTable people(db, "$");
        DbfField perNo = people.Field("PER_NO");
        DbfField value = people.Field(flag.Field());
        DbfCursor& cursor = people.Cursor();
        OrderPeople(db, cursor);
        for (bool more = cursor.Top(); more && !cursor.Eof(); more = cursor.Skip()) {
            const int32_t person = static_cast<int32_t>(perNo.Long());
            // A page number of 0 or less leaves the person out. Both tests come before LoadPerson,
            // so records are loaded just for people whose names are to be added.
            if (s.Filter->PersonPage(person) <= 0 || !flag.TestValue(value.Text()))
                continue;
            if (s.Persons->LoadPerson(person))
                indexes.Indexes_AddNames(index, *s.Persons);
        }
    }
    index.CreateIndex();
    const bool icons = XmlDoc::ChildText(item, "icons") == "1" &&
                       indexes.Build().Settings().GetExhibitOption(2, 0) != 0;
    return indexes.Indexes_ShowEntries(index, XmlDoc::ChildText(item, "surnames") == "1" ? 1 : 0,
                                       icons, -1);
}

// The period is taken off the day number and DayOf carries the rest. With today 15 March 2024, 2
// weeks gives day 15 - 14 = 1 and "20240301"; 1 month gives 15 - 30.4375 = -15.4375, rounded to
// -15, and "20240214".
std::string CQVUCustomIndex::GetThresholdDate(XmlNode item, year_month_day today) {
    const std::string sinceType = XmlDoc::ChildText(item, "since-type");
    const int64_t year = static_cast<int>(today.year());
    const int64_t month = static_cast<unsigned>(today.month());
    const int64_t day = static_cast<unsigned>(today.day());
    sys_days date;
    if (sinceType == "Number of Days" || sinceType == "Number of Weeks" ||
        sinceType == "Number of Months") {
        // Worked out in 64 bits and kept to a sane range: a long period cannot wrap round
        // into the future.
        const int64_t periods =
            std::clamp(WholeNumber(XmlDoc::ChildText(item, "periods", "0"), "periods"),
                       -MaxDayOffset, MaxDayOffset);
        int64_t dayNumber = day - periods;
        if (sinceType == "Number of Weeks")
            dayNumber = day - 7 * periods;
        else if (sinceType == "Number of Months")
            // Half a day goes to the even neighbour (the default rounding mode).
            dayNumber = static_cast<int64_t>(
                std::nearbyint(static_cast<double>(day) - 30.4375 * static_cast<double>(periods)));
        // The second clamp matters because the factor for weeks or months can carry an accepted
        // period past the limit: 3,000,000 weeks is 21,000,000 days.
        date = DayOf(year, month, std::clamp(dayNumber, -MaxDayOffset, MaxDayOffset));
    } else {
        const std::string since = XmlDoc::ChildText(item, "since");
        if (since.size() < 7)
            throw QVError(13, "Type mismatch: since \"" + since + "\" is not a date mm/dd/yyyy",
                          "CQVUCustomIndex");
        // The parts are cut at fixed positions, so month and day need two characters each. DayOf
        // carries excess days: "02/30/2024" becomes 1 March 2024.
        const int64_t m = WholeNumber(since.substr(0, 2), "since");
        const int64_t d = WholeNumber(since.substr(3, 2), "since");
        const int64_t y = WholeNumber(since.substr(6), "since");
        // These bounds keep the year handed to std::chrono::year within its range: even 120,000
        // extra months move it by no more than 10,000 years.
        if (y < 1 || y > 9999 || std::abs(m) > 12 * 10000 || std::abs(d) > MaxDayOffset)
            throw QVError(6, "Overflow: since \"" + since + "\"", "CQVUCustomIndex");
        date = DayOf(y, m, d);
    }
    return EightDigits(date);
}

std::string CQVUCustomIndex::GetLastEdited(XmlNode item) {
    CQVCustomIndexes& indexes = *m_services.CustomIndexes;
    const PageWriterContext& s = indexes.Context();
    if (!s.DB || !s.Names || !s.Filter || !s.NameIndex)
        return {};
    CTMGDB& db = *s.DB;
    const int64_t max = WholeNumber(XmlDoc::ChildText(item, "max"), "max");
    const std::string threshold = GetThresholdDate(item, m_today());
    indexes.Build().LogLine("Last Edited Index Threshold Date=" + threshold);
    CTMGSiteIndex index;
    index.Create(db, *s.Names);
    {
        CTMGTempTable people(db, "$");
        DbfField perNo = people.Field("PER_NO");
        DbfField lastEdit = people.Field("LAST_EDIT");
        DbfCursor& cursor = people.Cursor();
        OrderPeople(db, cursor);
        for (bool more = cursor.Top(); more && !cursor.Eof(); more = cursor.Skip()) {
            const int32_t person = static_cast<int32_t>(perNo.Long());
            if (s.Filter->PersonPage(person) <= 0)
                continue;
            // Compared as text against the "yyyymmdd" threshold: with "20240301", an edit on
            // "20240301" itself is listed and one on "20240229" is not.
            const std::string edited(CStrings::Trim(lastEdit.Text()));
            // An empty date is never listed: it sorts before every threshold.
            if (edited < threshold || !s.Names->LoadPrimaryName(person))
                continue;
            s.NameIndex->NameIndex_AddName(index, person, *s.Names,
                                           CQVCustomIndexes::Indexes_GetKeyForDate(edited), "");
        }
    }
    index.CreateIndex();
    const bool icons = XmlDoc::ChildText(item, "icons") == "1" &&
                       indexes.Build().Settings().GetExhibitOption(2, 0) != 0;
    // A maximum of 0, a negative one or one of INT32_MAX and above becomes -1, the value the flag
    // index passes too: 50 stays 50, 0 becomes -1.
    const int32_t limit = max > 0 && max < INT32_MAX ? static_cast<int32_t>(max) : -1;
    return indexes.Indexes_ShowEntries(index, 2, icons, limit);
}

std::string CQVUCustomIndex::GetEventsByDate(XmlNode item) {
    CQVCustomIndexes& indexes = *m_services.CustomIndexes;
    const PageWriterContext& s = indexes.Context();
    if (!s.DB || !s.Events || !s.Names || !s.Filter || !s.TagTypes || !s.EventList)
        return {};
    CTMGDB& db = *s.DB;
    CTMGEventLoader& events = *s.Events;
    const CTMGTagTypes& userTypes = s.UserTagTypes ? *s.UserTagTypes : *s.TagTypes;
    const CSetLong types = Utility::GetEventTypeFilter(item, userTypes);
    // "all" chooses no type and means every type the site shows.
    const std::string mode = Utility::EventFilterMode(item);
    // Decides which test the walk applies: with "selected" or "bmdb only" a type must be in the
    // chosen set, with other modes it must not be excluded.
    const bool everyType = mode != "selected" && mode != "bmdb only";
    const bool primaryOnly = XmlDoc::ChildText(item, "primary-only", "0") == "1";
    // Person 0 is an empty principal slot and hides nothing. As this also passes an empty first
    // slot, the walk tests per1 by itself, since the line needs a person to link.
    auto principalShown = [&](int32_t person) {
        return person == 0 || s.Filter->HasFullDetails(person);
    };

    CStringBuilder out;
    out.ChunkSize(EventsChunk);
    // Lines come out in the order of this walk; nothing is sorted later. A return in the callback
    // skips just the one event.
    CTMGTempTable::ForEachEventByDate(db, [&](int32_t recNo) {
        if (!events.LoadEvent(recNo))
            return;
        const int32_t type = events.EType;
        if (everyType ? userTypes.IsExcluded(type) : !types.Contains(type))
            return;
        if (!s.EventList->IncludeEvent(0))
            return;
        const int32_t per1 = events.Per1;
        const int32_t per2 = events.Per2;
        const int32_t event = events.GRecNo;
        // With "primary-only" set, one filled slot that fails IsPrincipal drops the event; empty
        // slots are not asked.
        if (primaryOnly && ((per1 != 0 && !events.IsPrincipal(per1, event)) ||
                            (per2 != 0 && !events.IsPrincipal(per2, event))))
            return;
        // The list shows the event's date: a principal whose details are withheld (living
        // people) keeps his events out of it.
        if (per1 <= 0 || !principalShown(per1) || !principalShown(per2) ||
            !s.Names->LoadPrimaryName(per1))
            return;
        const std::string name = CStrings().HTMLText(s.Names->FormatName(0));
        out.Append("<div>Date=");
        out.Append(s.PersonDates ? s.PersonDates->FormatTemplate(events.EDate) : events.EDate);
        out.Append(", Type=" + CStrings().HTMLText(s.TagTypes->GetDisplayLabel(type)));
        out.Append(", P1=" + indexes.PersonLink(per1, name));
        out.Append("</div>");
    });
    return out.Text();
}
