#pragma once

#include "ui/dialogs/frame/CFlagFilterLists.h"
#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CTagTypeChoices.h"

// "Edit Calendar Events": the dialog of one event entry of a calendar ("cal-item" with "t"
// "events"): which events it chooses (all, births, marriages, deaths and burials, or the
// ticked tag types), whose events (a person flag filter) and how each event is labelled.
class CCalendarEventsDialogModel : public CItemDialogModel {
public:
    static constexpr const char* NoFlag = CFlagFilterLists::NoFlag;
    static constexpr const char* IncludeChoices = CFlagFilterLists::IncludeChoices;
    static constexpr const char* EventFilterChoices = "All||BMDB Only||Selected";
    static constexpr const char* SelectedFilter = "Selected";

    struct EventsState {
        std::string EventFilter = "All";
        // The ticked tag types, also those the project no longer has.
        std::vector<std::string> EventTypes;
        bool PrimaryOnly = false;
        bool ShowLabel = true;
        // The chosen flag's label (NoFlag for none), include ("0" exclude, "1" include) and
        // the flag values.
        std::string FlagLabel = NoFlag;
        std::string FlagInclude = "1";
        std::string FlagValues;
        // Not shown; kept as stored.
        std::string SubjectIds;
    };

    explicit CCalendarEventsDialogModel(const ItemDialogContext& context);

    EventsState& Events() { return m_events; }
    const EventsState& Events() const { return m_events; }
    const std::vector<std::string>& EventFilterList() const { return m_eventFilters; }
    const std::vector<std::string>& TagTypeList() const { return m_tagTypes.List(); }
    // NoFlag followed by the project's flag labels.
    const std::vector<std::string>& FlagList() const { return m_flags.Labels(); }
    const std::vector<std::string>& IncludeList() const { return m_flags.IncludeList(); }

    bool TagTypesEnabled() const;
    bool IsChecked(const std::string& tagType) const;
    void SetChecked(const std::string& tagType, bool checked);
    // Ticks or clears every type the list shows.
    void CheckAll(bool checked);
    // The ticked types for the list's tool tip.
    std::string CheckedText() const;

    bool FlagChosen() const { return CFlagFilterLists::Chosen(m_events.FlagLabel); }
    // The chosen flag's list of values (shown under the values box); "" without a flag.
    std::string FlagValuesHint() const { return m_flags.ValuesOf(m_events.FlagLabel); }
    int32_t IncludeIndex() const { return CFlagFilterLists::IncludeIndex(m_events.FlagInclude); }
    void SetIncludeIndex(int32_t index) {
        CFlagFilterLists::SetIncludeIndex(m_events.FlagInclude, index);
    }

    std::string Caption() const override { return "Edit Calendar Events"; }
    std::string HelpPage() const override { return "usercalendar.htm"; }

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    // The ticked types in the list's order, then those the list no longer offers.
    std::vector<std::string> CheckedInListOrder() const;

    EventsState m_events;
    std::vector<std::string> m_eventFilters;
    CTagTypeChoices m_tagTypes;
    CFlagFilterLists m_flags;
};
