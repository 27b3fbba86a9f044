#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CTagTypeChoices.h"

// "Edit List of People Events": the dialog of an events column ("lop-item" with "t"
// "events"): which events of a person it lists and the sentences of its heading and cells.
class CLoPEventsDialogModel : public CItemDialogModel {
public:
    static constexpr const char* OperatorChoices =
        "None||Is Empty||Is Not Empty||Contains||Does Not Contain||Equals||Does Not Equal";
    static constexpr const char* PrimaryChoices = "Primary Only||Not Primary||Both";
    static constexpr const char* WitnessedChoices = "Witnessed Only||Principal Only||Both";
    static constexpr const char* EventFilterChoices = "BMDB Only||Selected";
    static constexpr const char* SelectedFilter = "Selected";
    static constexpr std::size_t MinTagsLength = 4;
    static constexpr std::size_t MaxTagsLength = 5;

    struct EventsState {
        std::string MemoOperator = "None";
        std::string MemoValue;
        std::string Primary = "Primary Only";
        std::string Witnessed = "Principal Only";
        std::string MinTags = "0";
        std::string MaxTags = "99999";
        // The person filter the dialog does not show; carried through an edit as stored.
        std::string FlagLabel;
        std::string FlagInclude;
        std::string FlagValues;
        // Lines end in CR LF.
        std::string Heading = "Date || Place";
        std::string Output = "<[D]> || <[L]>";
        std::string EventFilter = SelectedFilter;
        // The checked tag types, also those the project no longer has.
        std::vector<std::string> EventTypes;
    };

    explicit CLoPEventsDialogModel(const ItemDialogContext& context);

    EventsState& Events() { return m_events; }
    const EventsState& Events() const { return m_events; }
    const std::vector<std::string>& OperatorList() const { return m_operators; }
    const std::vector<std::string>& PrimaryList() const { return m_primaries; }
    const std::vector<std::string>& WitnessedList() const { return m_witnessed; }
    const std::vector<std::string>& EventFilterList() const { return m_eventFilters; }
    const std::vector<std::string>& TagTypeList() const { return m_tagTypes.List(); }

    bool MemoValueLocked() const;
    bool WitnessedEnabled() const { return m_events.Primary != "Primary Only"; }
    bool TagTypesEnabled() const { return m_events.EventFilter == SelectedFilter; }
    bool IsChecked(const std::string& tagType) const;
    void SetChecked(const std::string& tagType, bool checked);
    // Unchecks every type the list shows.
    void UncheckAll();
    // The checked types for the list's tool tip.
    std::string CheckedText() const;

    std::string Caption() const override { return "Edit List of People Events"; }
    std::string HelpPage() const override { return "userlop.htm"; }

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    EventsState m_events;
    std::vector<std::string> m_operators;
    std::vector<std::string> m_primaries;
    std::vector<std::string> m_witnessed;
    std::vector<std::string> m_eventFilters;
    CTagTypeChoices m_tagTypes;
};
