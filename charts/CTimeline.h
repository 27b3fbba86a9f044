#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CQVChartItem;
class DbfTable;
class CTMGDate;

// A timeline chart: dated entries (bars for spans, points for single days) against a scale of
// years, with the scale between the first and the second half of the entries. Holds the
// entries and the legend rows, works out the layout and writes the chart's HTML. Labels,
// captions and tips are HTML text; tips reach the page's tooltip functions as JavaScript
// strings inside an onmouseover attribute.
class CTimeline {
public:
    struct Entry {
        int32_t LegendRow = 0;
        int32_t Anchor = -1;
        int32_t StartYear = 0, StartMonth = 0, StartDay = 0, StartQualifier = 3;
        int32_t EndYear = 0, EndMonth = 0, EndDay = 0, EndQualifier = 3;
        bool Event = false;
        std::string Label, Caption, Tip;
    };
    struct Date {
        int32_t Year = 0, Month = 0, Day = 0;
    };

    static constexpr int32_t PixelsPerYear = 6;
    static constexpr int32_t LineWidth = 3;
    static constexpr int32_t TickWidth = 3;
    static constexpr int32_t RowGap = 12;
    static constexpr int32_t BarHeight = 11;

    // Resolves a legend row's colour text (theme references); the text itself when unset.
    std::function<std::string(const std::string&)> GetColor;
    // Build-log errors (start and end years ignored, timeline files that cannot be read).
    std::function<void(const std::string&)> LogError;
    // The site's empty-element end: ">" or "/>".
    std::string TagClose = ">";
    // Formats the dates of timeline-file rows in their tips.
    std::shared_ptr<CTMGDate> DateFormatter;

    int32_t RowHeight = 31;
    int32_t PadPixels = 0;
    int32_t TruncateAt = 0;

    int32_t StartYear() const { return m_startYear; }
    int32_t EndYear() const { return m_endYear; }
    int32_t PadYears() const { return m_padYears; }
    // Each lowered (start) or raised (end, pad) to a multiple of 10.
    void SetStartYear(int32_t year) { m_startYear = AlignToStep(year, 10, false); }
    void SetEndYear(int32_t year) { m_endYear = AlignToStep(year, 10, true); }
    void SetPadYears(int32_t years) { m_padYears = AlignToStep(years, 10, true); }
    static int32_t AlignToStep(int32_t value, int32_t step, bool raise);

    int32_t AddLegendRow(const std::string& title, const std::string& colour);
    int32_t AddEntry(int32_t legendRow, int32_t anchor, const std::string& label,
                     const std::string& caption, const std::string& tip, bool event);
    // -1 when checkRange refuses a year outside StartYear..EndYear; else the entry's index.
    // Widens the range to hold the entry.
    int32_t AddDateEntry(int32_t legendRow, int32_t anchor, Date start, int32_t startQualifier,
                         Date end, int32_t endQualifier, const std::string& label,
                         const std::string& caption, const std::string& tip, bool event,
                         bool checkRange);
    // From TMG date values; an end that sorts before the start is the start (a person
    // without a death date is a point at the birth). Irregular or empty values have year 0.
    int32_t AddTMGDateEntry(int32_t legendRow, int32_t anchor, const std::string& start,
                            const std::string& end, const std::string& label,
                            const std::string& caption, const std::string& tip, bool event,
                            bool checkRange);
    int32_t EntryCount() const { return static_cast<int32_t>(m_entries.size()); }
    const Entry& EntryAt(int32_t index) const { return m_entries.at(static_cast<size_t>(index)); }

    // The rows of a timeline file (an xBase table with an "Event" memo, with or without
    // "To_Year") within the chart's range, as event entries of the legend row. A file that
    // does not exist adds nothing; the table is only read. An older-format file (".dbt" memo)
    // that cannot be read is logged.
    void LoadTimelineFile(const std::string& path, int32_t legendRow);

    // The layout quantities, worked out from the entries and the range.
    struct Layout {
        int32_t Margin = 0, GridLines = 0, GridWidth = 0, ScaleHeight = 0, ContentHeight = 0;
    };
    Layout Measure() const;
    std::pair<int32_t, int32_t> XRange(const Entry& entry) const;

    std::string GetHtml() const;
    std::string GetLegendTop(const CQVChartItem& item) const;
    std::string GetLegendBottom(const CQVChartItem& item) const;
    std::string GetLegend() const;

private:
    std::string DrawEntry(Entry entry, int32_t& top, const Layout& layout) const;
    std::string DrawScale(int32_t left, int32_t& top, const Layout& layout) const;
    std::string DrawGrid(const Layout& layout) const;
    void TruncateLabel(Entry& entry) const;
    std::string Colour(int32_t legendRow) const;
    void WidenRange(int32_t startYear, int32_t endYear);
    void ReadRows(const DbfTable& table, int32_t legendRow, bool span);
    std::string DateText(int32_t year, int32_t month, int32_t day) const;

    int32_t m_startYear = std::numeric_limits<int32_t>::max();
    int32_t m_endYear = 0;
    int32_t m_padYears = 0;
    std::vector<std::pair<std::string, std::string>> m_legend; // colour, title
    std::vector<Entry> m_entries;
};
