#pragma once

#include "items/CQVUCalendarEvent.h"
#include "items/CQVUItemBase.h"
#include "items/UserItemServices.h"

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
    // What one sub item asks of every row.
    struct RowTest {
        const CSetLong* Types = nullptr;
        bool PrimaryOnly = false;
        bool FlagFilter = false;
    };

    // The build's item date object, or one of the item's own outside a build.
    CTMGDate& ItemDate();
    // Whether the build gave the loaders that events are selected with.
    bool CanSelect() const;
    // Appends the events one sub item selects, in the event table's date order.
    void CollectEvents(XmlNode subItem, std::vector<CQVUCalendarEvent>& events);
    std::optional<CQVUCalendarEvent> SelectRow(int32_t recNo, const RowTest& test);
    bool PrincipalPassesFlag(int32_t person);
    std::string EventsArray(std::vector<CQVUCalendarEvent>& events, const CTMGDate& date);
    void Fill(CQVUCalendarEvent& event, const CTMGDate& date);
    std::string PersonEntry(int32_t person, int32_t eventRecNo);

    UserItemServices m_services;
    std::unique_ptr<CQVFlagFilterFromXML> m_flags;
    std::unique_ptr<CTMGDate> m_ownDate;
};
