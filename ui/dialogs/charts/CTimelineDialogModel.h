#pragma once

#include "ui/dialogs/charts/TimelineEntry.h"
#include "ui/dialogs/frame/CItemDialogModel.h"

// "Edit Timeline Chart": the dialog of the "Chart" item of subtype "Timeline", always a page
// of its own. Besides the frame's values and the page parts it holds the chart's options and
// its list of entries, each edited in the timeline entry dialog; OK writes the entries in list
// order after the page parts.
class CTimelineDialogModel : public CItemDialogModel {
public:
    static constexpr const char* NameOptionChoices =
        "Full Name||Name (Middle Initials)||Surname Only";
    static constexpr const char* LifespanOptionChoices =
        "No lifespan in box||Lifespan on subject line";
    static constexpr const char* LifespanFormatChoices =
        "bbb date, ddd date||(date - date)||(date-date)";
    static constexpr const char* LegendChoices = "None||Top||Top, Bottom||Bottom";
    // OK needs boxes taller than this many pixels.
    static constexpr int32_t MinBoxHeight = 10;

    // The chart's options, each stored as its text.
    struct ChartState {
        std::string StartYear;
        std::string EndYear;
        std::string NameOption = "Name (Middle Initials)";
        std::string LifespanOption = "Lifespan on subject line";
        std::string LifespanFormat = "bbb date, ddd date";
        std::string DateFormat;
        std::string BoxHeight = "31";
        std::string TruncateAt = "0";
        std::string PadPixels = "0";
        std::string PadYears = "0";
        std::string Legend = "Bottom";
    };

    explicit CTimelineDialogModel(const ItemDialogContext& context);

    std::string Caption() const override;
    std::string HelpPage() const override;
    // Title, file name and box height hold more than blanks, the box height is a number above
    // 10 and the list holds an entry.
    std::string Missing() const override;

    ChartState& Chart() { return m_chart; }
    const ChartState& Chart() const { return m_chart; }
    const std::vector<std::string>& NameOptions() const { return m_nameOptions; }
    const std::vector<std::string>& LifespanOptions() const { return m_lifespanOptions; }
    const std::vector<std::string>& LifespanFormats() const { return m_lifespanFormats; }
    const std::vector<std::string>& DateFormats() const { return m_dateFormats; }
    const std::vector<std::string>& Legends() const { return m_legends; }

    // The entries in list order and the chosen row (-1 for none).
    const std::vector<TimelineEntry>& Entries() const { return m_entries; }
    int32_t SelectedRow() const { return m_selectedRow; }
    void SelectRow(int32_t row);
    bool CanEditEntry() const { return m_selectedRow >= 0; }
    // A new entry goes to the end of the list.
    void AddEntry(const TimelineEntry& entry);
    // Replaces the chosen entry.
    void ReplaceSelectedEntry(const TimelineEntry& entry);
    // Removes the chosen entry; the same row number stays chosen while it still exists.
    void DeleteSelectedEntry();

protected:
    bool ProposesFileName() const override { return true; }
    bool HasPageProperties() const override { return true; }
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    ChartState m_chart;
    std::vector<std::string> m_nameOptions;
    std::vector<std::string> m_lifespanOptions;
    std::vector<std::string> m_lifespanFormats;
    std::vector<std::string> m_dateFormats;
    std::vector<std::string> m_legends;
    std::vector<TimelineEntry> m_entries;
    int32_t m_selectedRow = -1;
};
