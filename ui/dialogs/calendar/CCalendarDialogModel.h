#pragma once

#include "sitedef/XmlDoc.h"
#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CPageSectionChoice.h"
#include "ui/dialogs/frame/CWorkingSubItems.h"
#include "ui/dialogs/frame/modSubItems.h"

// "Edit Calendar": the dialog of the calendar item with its list of event entries (the
// "cal-item" children of "subitems", each choosing which TMG events the calendar shows).
// Entry commands work on a copy of "subitems" that OK puts back as the item's last child;
// Cancel leaves the entries as they were.
class CCalendarDialogModel : public CItemDialogModel {
public:
    static constexpr const char* RangeChoices = "Month||Day";
    static constexpr const char* NameOptionChoices = "Full Name||Name (Middle Initials)";
    static constexpr const char* StartDateFormat = "Aaaa d Mmm yyy";
    static constexpr const char* EntryElement = "cal-item";
    static constexpr const char* EventsEntry = "events";

    struct CalendarState {
        bool ShowTitle = true;
        // Lines end in CR LF.
        std::string Caption;
        std::string Range = "Month";
        std::string NameOption = "Name (Middle Initials)";
        // Matched in exact letter case; a format the program does not offer is kept.
        std::string DateFormat = StartDateFormat;
    };

    // newEntry makes the sub-item object of an entry kind ("events").
    CCalendarDialogModel(const ItemDialogContext& context, modSubItems::SubItemMaker newEntry);

    CalendarState& Calendar() { return m_calendar; }
    const CalendarState& Calendar() const { return m_calendar; }
    CPageSectionChoice& PageSection() { return m_pageSection; }
    const CPageSectionChoice& PageSection() const { return m_pageSection; }
    // The event entries: rows, selection and the Add, Edit and Delete commands.
    modSubItems& Entries() { return m_entries; }
    const modSubItems& Entries() const { return m_entries; }

    const std::vector<std::string>& RangeList() const { return m_ranges; }
    const std::vector<std::string>& NameOptionList() const { return m_nameOptions; }
    const std::vector<std::string>& DateFormatList() const { return m_dateFormats; }

    std::string Caption() const override { return "Edit Calendar"; }
    std::string HelpPage() const override { return "usercalendar.htm"; }
    // Any title, even of blanks only.
    std::string Missing() const override { return Frame().Title.empty() ? "Enter a title." : ""; }

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    CalendarState m_calendar;
    CPageSectionChoice m_pageSection;
    CWorkingSubItems m_workingEntries;
    modSubItems m_entries;
    std::vector<std::string> m_ranges;
    std::vector<std::string> m_nameOptions;
    std::vector<std::string> m_dateFormats;
};
