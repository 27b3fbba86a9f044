#pragma once

#include "items/CQVUCalendarEvent.h"
#include "items/CQVUItemBase.h"
#include "items/UserItemServices.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CQVFlagFilterFromXML;
class CSetLong;
class CTMGDate;

// The "Calendar" user item: the TMG events of the site's people on a month or a one-day
// calendar that the site's own script (calendar.js, loaded once per page) draws in the
// visitor's browser. The item writes an empty container and one initCalendar call whose data
// object holds the day and month names, the text for an empty day or month, and one entry per
// event with its month, day, people and note. The events are chosen by the item's "events"
// sub items, each one pass over the event table in date order.
class CQVUCalendar : public CQVUItemBase {
public:
    static constexpr int32_t CalendarContentType = 1;
    static constexpr const char* ScriptFile = "calendar.js";

    explicit CQVUCalendar(UserItemServices services);
    ~CQVUCalendar() override;
    CQVUCalendar(const CQVUCalendar&) = delete;
    CQVUCalendar& operator=(const CQVUCalendar&) = delete;

    int32_t ContentType(XmlNode) override { return CalendarContentType; }
    std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                  const std::string& enclosureTag) override;

    // Every sub item behaves as "primary only" (the site's "Database.Primary Tags Only").
    bool PrimaryTagsOnly = false;

    // The script object literal that initCalendar reads. Errors (a flag label the project
    // does not have) pass to the caller; the name loader's setting is restored first.
    std::string DataObject(XmlNode item);

private:
    // What one sub item asks of every row of its pass.
    struct RowTest {
        std::unique_ptr<CSetLong> Types;
        std::unique_ptr<CQVFlagFilterFromXML> Flags;
        bool PrimaryOnly = false;
        bool FlagFilter = false;
        bool ShowLabel = true;
    };
    // A row of the event table that a sub item's pass reaches, in the table's date order.
    struct Candidate {
        int32_t RecNo = 0;
        std::size_t Test = 0; // the sub item's test in the calendar's list
    };
    // Every sub item's pass, one after another, and the tests they ask for.
    struct Passes {
        std::vector<RowTest> Tests;
        std::vector<Candidate> Rows;
    };

    // The build's item date object, or one of the item's own outside a build.
    CTMGDate& ItemDate();
    // Whether the build gave the loaders that events are selected with.
    bool CanSelect() const;
    // Appends the rows one sub item's pass reaches, in the event table's date order.
    void CollectRows(XmlNode subItem, Passes& passes);
    // The entries of the rows the calendar shows, comma-separated, in the passes' order.
    std::string EventsArray(const Passes& passes, const CTMGDate& date);
    // The entries of the rows [first, end), each with a comma before it.
    std::string EntriesOf(const Passes& passes, std::size_t first, std::size_t end,
                          const CTMGDate& date);
    std::optional<CQVUCalendarEvent> SelectRow(int32_t recNo, const RowTest& test);
    bool PrincipalPassesFlag(int32_t person, CQVFlagFilterFromXML& flags);
    void Fill(CQVUCalendarEvent& event, const CTMGDate& date);
    std::string PersonEntry(int32_t person, int32_t eventRecNo);

    UserItemServices m_services;
    std::unique_ptr<CTMGDate> m_ownDate;
};
