/*
 * Collects dated entries and legend rows and draws them as positioned HTML against a scale of
 * years. Entries from people and rows of timeline files end in AddDateEntry, which stores them and
 * widens the year range around them. GetHtml then measures the chart, sorts the entries by start
 * date and draws the grid, the entries and, halfway down, the scale. Positions depend on the final
 * year range, so drawing must come after the last entry is added, and an entry's legend row must
 * exist by then.
 */
#include "charts/CTimeline.h"

#include "charts/CQVChartItem.h"
#include "foundation/CStrings.h"
#include "foundation/Escape.h"
#include "foundation/TextToolkit.h"
#include "platform/base/Ascii.h"
#include "platform/xbase/DbfTable.h"
#include "tmg/CTMGDate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>

namespace {

constexpr std::string_view CRLF = "\r\n";

std::string Px(int32_t value) {
    return std::to_string(value) + "px";
}

// Parts are trimmed and empty ones are kept, so a part's position keeps its meaning: "a||||c"
// gives "a", "" and "c". Even empty text gives one part, which lets ReadRows use the first without
// a test.
std::vector<std::string> SplitParts(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (auto at = text.find("||"); at != std::string::npos; at = text.find("||", start)) {
        parts.push_back(std::string(
            Text::TrimSpaceTabAndLineEnds(std::string_view(text).substr(start, at - start))));
        start = at + 2;
    }
    parts.push_back(
        std::string(Text::TrimSpaceTabAndLineEnds(std::string_view(text).substr(start))));
    return parts;
}

// The sort key of an entry: start year, month, day, qualifier and legend row, as text.
std::string SortKey(const CTimeline::Entry& entry) {
    // Fixed widths with leading zeros make text order agree with date order. 7 March 1850 with
    // qualifier 3 in legend row 2 gives "001850030730002".
    char key[48];
    std::snprintf(key, sizeof key, "%06d%02d%02d%d%04d", entry.StartYear, entry.StartMonth,
                  entry.StartDay, entry.StartQualifier, entry.LegendRow);
    return key;
}

} // namespace

// With step 10, 1847 becomes 1850 when raised and 1840 when not; a multiple of the step is
// returned unchanged. The step must not be 0.
int32_t CTimeline::AlignToStep(int32_t value, int32_t step, bool raise) {
    const int32_t rest = value % step; // takes the sign of value
    if (rest == 0)
        return value;
    return raise ? value + step - rest : value - rest;
}

// The returned index is what entries carry as their legend row. Rows are not moved or removed
// here, so it stays valid.
int32_t CTimeline::AddLegendRow(const std::string& title, const std::string& colour) {
    m_legend.emplace_back(colour, title);
    return static_cast<int32_t>(m_legend.size()) - 1;
}

// Stores the texts without a date and leaves the year range alone; AddDateEntry fills in the dates
// and widens the range.
int32_t CTimeline::AddEntry(int32_t legendRow, int32_t anchor, const std::string& label,
                            const std::string& caption, const std::string& tip, bool event) {
    Entry entry;
    entry.LegendRow = legendRow;
    entry.Anchor = anchor;
    entry.Label = label;
    entry.Caption = caption;
    entry.Tip = tip;
    entry.Event = event;
    m_entries.push_back(std::move(entry));
    return EntryCount() - 1;
}

// Keeps at least one free year on both sides: dates from 1850 to 1900 need a range from 1849 or
// earlier to 1901 or later. A range that is already wide enough is not touched.
void CTimeline::WidenRange(int32_t startYear, int32_t endYear) {
    if (startYear - 1 < m_startYear)
        SetStartYear(startYear - 1);
    if (endYear + 1 > m_endYear)
        SetEndYear(endYear + 1);
}

// With checkRange an entry that has either year outside the range is refused with -1, and nothing
// is stored or widened. Without it the range grows to take the entry in.
int32_t CTimeline::AddDateEntry(int32_t legendRow, int32_t anchor, Date start,
                                int32_t startQualifier, Date end, int32_t endQualifier,
                                const std::string& label, const std::string& caption,
                                const std::string& tip, bool event, bool checkRange) {
    auto outside = [this](int32_t year) { return year < m_startYear || year > m_endYear; };
    if (checkRange && (outside(start.Year) || outside(end.Year)))
        return -1;
    const int32_t index = AddEntry(legendRow, anchor, label, caption, tip, event);
    Entry& entry = m_entries.back();
    entry.StartYear = start.Year, entry.StartMonth = start.Month, entry.StartDay = start.Day;
    entry.StartQualifier = startQualifier;
    entry.EndYear = end.Year, entry.EndMonth = end.Month, entry.EndDay = end.Day;
    entry.EndQualifier = endQualifier;
    WidenRange(start.Year, end.Year);
    return index;
}

int32_t CTimeline::AddTMGDateEntry(int32_t legendRow, int32_t anchor, const std::string& start,
                                   const std::string& end, const std::string& label,
                                   const std::string& caption, const std::string& tip, bool event,
                                   bool checkRange) {
    // The dates are compared as text. An empty end, or one that sorts before the start, is
    // replaced by the start, which makes an entry of a single date.
    const std::string& last = end < start ? start : end;
    auto date = [](const std::string& value) {
        if (!CTMGDate::IsRegular(value) || CTMGDate::IsEmpty(value))
            return Date{};
        return Date{CTMGDate::GetYear(value), CTMGDate::GetMonth(value), CTMGDate::GetDay(value)};
    };
    // Takes the first character as a digit; a value without a qualifier counts as 0.
    auto qualifier = [](const std::string& value) {
        const std::string digit = CTMGDate::GetQualifier(value);
        return digit.empty() ? 0 : digit[0] - '0';
    };
    const Date first = date(start), second = date(last);
    auto outside = [this](int32_t year) { return year < m_startYear || year > m_endYear; };
    if (checkRange && (outside(first.Year) || outside(second.Year)))
        return -1;
    // The range was checked above on the converted years, so the second check is switched off.
    return AddDateEntry(legendRow, anchor, first, qualifier(start), second, qualifier(last), label,
                        caption, tip, event, false);
}

// ---- timeline files

std::string CTimeline::DateText(int32_t year, int32_t month, int32_t day) const {
    const std::string value = CTMGDate::TMGValuePartial("3", year, month, day, 0, 0, 0, 0, 0);
    // Without a formatter the text is the bare year, and month and day are left out.
    return DateFormatter ? DateFormatter->FormatTemplate(value) : std::to_string(year);
}

void CTimeline::LoadTimelineFile(const std::string& path, int32_t legendRow) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return;
    // A ".dbt" file of the same name beside the table marks the older format, the one case in
    // which a failed read is logged.
    std::filesystem::path dbt(path);
    dbt.replace_extension(".dbt");
    const bool olderFormat = std::filesystem::exists(dbt, error);
    // A row at the first year of the range would widen it; the file's rows are held to the
    // range the chart had before the file.
    const int32_t startYear = m_startYear, endYear = m_endYear;
    try {
        const std::shared_ptr<DbfTable> table = DbfTable::Open(path);
        // A table with a "To_Year" field holds spans with a start and an end; any other is read as
        // single dates.
        ReadRows(*table, legendRow, table->FieldIndex("To_Year") >= 0);
    } catch (const std::exception& failure) {
        // An unreadable table ends its file quietly, except an older-format file: its reader
        // learns why it was left out.
        if (olderFormat && LogError)
            LogError("The timeline file \"" + path +
                     "\" (DBase format) could not be read and was left out: " + failure.what());
    }
    // The range is put back after a failure too, since rows added before the failure stay in the
    // chart. It is assigned directly, without the setters, so it returns to exactly the old
    // values.
    m_startYear = startYear, m_endYear = endYear;
}

void CTimeline::ReadRows(const DbfTable& table, int32_t legendRow, bool span) {
    const int year = table.RequireField("Year"), month = table.RequireField("Month"),
              day = table.RequireField("Day"), memo = table.RequireField("Event");
    const int toYear = span ? table.RequireField("To_Year") : -1;
    const int toMonth = span ? table.RequireField("To_Month") : -1;
    const int toDay = span ? table.RequireField("To_Day") : -1;
    // Taken once before the loop, because AddDateEntry may widen the range while rows are being
    // added. Later rows are thus held to the same limits as the first.
    const int32_t first = m_startYear, last = m_endYear - 1;
    auto inRange = [first, last](int64_t y) { return y >= first && y <= last; };
    for (uint32_t recno = 1; recno <= table.RecordCount(); ++recno) {
        if (table.Deleted(recno))
            continue;
        const auto y = static_cast<int32_t>(table.Long(recno, year));
        if (!inRange(y) || (span && !inRange(table.Long(recno, toYear))))
            continue;
        const auto m = static_cast<int32_t>(table.Long(recno, month));
        const auto d = static_cast<int32_t>(table.Long(recno, day));
        // Month 0 stands for an unknown month and starts the entry on 1 January, whatever the day
        // says; day 0 becomes the first of the month.
        const Date start{y, m == 0 ? 1 : m, m == 0 || d == 0 ? 1 : d};
        std::string text = std::string(Text::TrimSpaceTabAndLineEnds(table.Text(recno, memo)));
        std::string dateText = DateText(y, m, d);
        if (span) {
            const auto ty = static_cast<int32_t>(table.Long(recno, toYear));
            const auto tm = static_cast<int32_t>(table.Long(recno, toMonth));
            const auto td = static_cast<int32_t>(table.Long(recno, toDay));
            // An open end is taken late: 1850 without a month ends on 31 December, and February
            // 1850 without a day ends on the 28th, a day that every month has.
            const Date end{ty, tm == 0 ? 12 : tm, tm == 0 ? 31 : td == 0 ? 28 : td};
            const std::string endText = DateText(ty, tm, td);
            // A span whose two ends read the same shows the date once.
            if (endText != dateText)
                dateText += " - " + endText;
            while (!text.empty() && text.back() == '\r')
                text.pop_back();
            const std::vector<std::string> parts = SplitParts(text);
            const std::string& label = parts[0];
            // The text is label, tip and caption, divided by "||". A second part replaces the
            // made-up tip even when it is empty, so "Label||" has no tooltip unless its label gets
            // shortened.
            const std::string tip = parts.size() > 1 ? parts[1] : dateText + "<br>" + label;
            const std::string caption = parts.size() > 2 ? parts[2] : std::string();
            // Anchor -1 gives the entry no id, and qualifier 3 gives it no before or after marker
            // in DrawEntry.
            AddDateEntry(legendRow, -1, start, 3, end, 3, label, caption, tip, true, true);
        } else {
            const Date end = m == 0 ? Date{y, 12, 31} : start;
            // Line ends are first made one "\r", so that a "\r\n" counts as a single break.
            // "A\r\nB" then becomes the label "A; B", while the tip keeps the break as a tag.
            text = Text::ReplaceAll(Text::ReplaceAll(std::move(text), "\r\n", "\r"), "\n", "\r");
            while (!text.empty() && text.back() == '\r')
                text.pop_back();
            std::string tip = dateText;
            if (!text.empty())
                tip += "<br>" + Text::ReplaceAll(text, "\r", "<br" + TagClose);
            AddDateEntry(legendRow, -1, start, 3, end, 3, Text::ReplaceAll(text, "\r", "; "), "",
                         tip, true, true);
        }
    }
}

// ---- layout

CTimeline::Layout CTimeline::Measure() const {
    // Half the room of a year label, so the first label can stand centred under the first grid
    // line without leaving the box.
    Layout layout;
    layout.Margin = (10 * PixelsPerYear - TickWidth) / 2;
    // One line for every five years and one for the start: 50 years without padding give 55 / 5 =
    // 11 lines, with ten gaps between them in GridWidth.
    layout.GridLines = (m_padYears + m_endYear - m_startYear + 5) / 5;
    layout.GridWidth = LineWidth + 5 * PixelsPerYear * (layout.GridLines - 1);
    layout.ScaleHeight = 2 * RowHeight - BarHeight;
    layout.ContentHeight = layout.ScaleHeight;
    for (const Entry& entry : m_entries) {
        const auto [x1, x2] = XRange(entry);
        // Must follow the amounts by which DrawEntry moves down, including its limit of 7 pixels;
        // otherwise the box and the grid lines no longer fit the entries.
        layout.ContentHeight += RowGap + RowHeight - (x2 - x1 >= 7 ? 0 : BarHeight);
    }
    return layout;
}

// Positions are exact to the month and ignore the day. At 6 pixels a year, July 1850 in a chart
// starting in 1840 lies at 60 + 3 = 63, before the margin is added.
std::pair<int32_t, int32_t> CTimeline::XRange(const Entry& entry) const {
    auto x = [this](int32_t year, int32_t month) {
        return (year - m_startYear) * PixelsPerYear +
               static_cast<int32_t>(std::floor(PixelsPerYear / 12.0 * (month - 1)));
    };
    return {x(entry.StartYear, entry.StartMonth), x(entry.EndYear, entry.EndMonth)};
}

// A row number that was not handed out by AddLegendRow raises std::out_of_range here. The result
// is escaped because it goes into style attributes.
std::string CTimeline::Colour(int32_t legendRow) const {
    const std::string& text = m_legend.at(static_cast<size_t>(legendRow)).first;
    return CStrings().HTMLText(GetColor ? GetColor(text) : text);
}

void CTimeline::TruncateLabel(Entry& entry) const {
    const std::string cut = CStrings().TruncateVisible(entry.Label, TruncateAt);
    if (cut == entry.Label)
        return;
    // The full label moves into the tooltip unless the entry has a tip of its own, which is kept.
    if (entry.Tip.empty())
        entry.Tip = entry.Label;
    entry.Label = cut + "...";
}

// Draws one entry at top and moves top down by the height used. The entry is a copy, so shortening
// its label leaves the stored one whole and the chart can be drawn again.
std::string CTimeline::DrawEntry(Entry entry, int32_t& top, const Layout& layout) const {
    const auto [x1, x2] = XRange(entry);
    if (TruncateAt > 0)
        TruncateLabel(entry);
    std::string tooltip;
    if (!entry.Tip.empty()) {
        // Tip and caption are passed as script strings inside an attribute and are escaped for
        // both. An entry with a caption calls the two-text function.
        tooltip = entry.Caption.empty()
                      ? " onmouseover=\"tip(this, event, '" +
                            Escape::ScriptArgumentInAttribute(entry.Tip) + "');\""
                      : " onmouseover=\"tipcap(this, event, '" +
                            Escape::ScriptArgumentInAttribute(entry.Tip) + "','" +
                            Escape::ScriptArgumentInAttribute(entry.Caption) + "');\"";
    }
    const std::string id = entry.Anchor >= 0 ? " id=\"a" + std::to_string(entry.Anchor) + "\"" : "";
    const std::string cls = entry.Event ? "tlvt" : "tlpt";
    const std::string colour = Colour(entry.LegendRow);
    const int32_t m = layout.Margin;
    std::string html;
    auto line = [&html](const std::string& text) { html.append(text).append(CRLF); };
    // Entries at least 7 pixels wide become a bar with the label below it. Shorter ones get a
    // fixed square 7 pixels wide with the label beside it, which saves the height of a bar.
    if (x2 - x1 >= 7) {
        line("<div class=\"tlap\" style=\"left:" + Px(m + x1) + ";top:" + Px(top) +
             ";height:11px;width:" + Px(x2 - x1) + ";background-color:" + colour + ";\"></div>");
        line("<div class=\"" + cls + "\"" + id + tooltip + " style=\"left:" + Px(m + x1) +
             ";top:" + Px(top + BarHeight) + ";\">" + entry.Label + "</div>");
        // Qualifier 0 draws the "before" picture and 4 the "after" picture; others draw none. The
        // picture is 7 pixels wide and keeps one pixel from the bar, hence the offsets -8 and +1.
        auto marker = [&](int32_t qualifier, int32_t left) {
            if (qualifier != 0 && qualifier != 4)
                return;
            line("<img class=\"tlap\" style=\"left:" + Px(left) + ";top:" + Px(top) +
                 ";height:11px;width:7px;\" alt=\"\" src=\"" +
                 (qualifier == 0 ? "sys-tl-bef.gif" : "sys-tl-aft.gif") + "\"" + TagClose);
        };
        marker(entry.StartQualifier, m + x1 - 8);
        marker(entry.EndQualifier, m + x2 + 1);
        top += RowHeight;
        return html;
    }
    line("<div class=\"tlap\" style=\"left:" + Px(m + x1) + ";top:" + Px(top) +
         ";height:11px;width:7px;background-color:" + colour + ";\"></div>");
    // Past the middle of the chart the label goes to the left of the square, so that it does not
    // run out at the right edge. Its box ends 3 pixels before the square and the text is set
    // against that end.
    if (x1 > (PadPixels + layout.GridWidth) / 2) {
        line("<div class=\"tlap\" style=\"left:" + Px(m) + ";top:" + Px(top) +
             ";width:" + Px(x1 - 3) + ";text-align:right;\">");
        // Id and tooltip sit on the inner span, because the surrounding box reaches back to the
        // margin and would react far away from the text.
        line("<span class=\"" + cls + "\"" + id + tooltip +
             " style=\"position:static;display:inline-block;\">" + entry.Label + "</span></div>");
    } else {
        line("<div class=\"" + cls + "\"" + id + tooltip + " style=\"left:" + Px(m + x1 + 12) +
             ";top:" + Px(top) + ";\">" + entry.Label + "</div>");
    }
    // The small picture lies one pixel below the square, which is 11 pixels high.
    line("<img class=\"tlap\" style=\"left:" + Px(m + x1) + ";top:" + Px(top + 12) +
         ";width:7px;height:4px;\" alt=\"\" src=\"sys-tl-at.gif\"" + TagClose);
    top += RowHeight - BarHeight;
    return html;
}

std::string CTimeline::DrawScale(int32_t left, int32_t& top, const Layout& layout) const {
    // The literal 30 below is the distance between two grid lines. It agrees with DrawGrid's 5 *
    // PixelsPerYear when that constant is 6, so the two have to change together.
    const int32_t m = layout.Margin, n = layout.GridLines;
    std::string html = "<!-- scale -->\r\n<div class=\"tlap\" style=\"left:" + Px(left) +
                       ";top:" + Px(top) + ";height:" + Px(RowHeight) +
                       ";width:" + Px(layout.GridWidth) + ";\">\r\n";
    // Even grid lines get a tall tick and a year, odd ones a short tick without a text. With a
    // start of 1840 the years shown are 1840, 1850 and so on.
    for (int32_t i = 0; i < n; i += 2)
        html += "<div class=\"tltt\" style=\"top:0px;height:" + Px(RowHeight) +
                ";left:" + Px(m + 30 * i) + ";\"></div>\r\n";
    for (int32_t i = 1; i < n; i += 2)
        html += "<div class=\"tlts\" style=\"top:4px;height:" + Px(RowHeight - 8) +
                ";left:" + Px(m + LineWidth / 2 + 30 - TickWidth / 2 + 30 * (i - 1)) +
                ";\"></div>\r\n";
    html += "<div class=\"tlsl\" style=\"left:" + Px(m) +
            ";top:" + Px(RowHeight / 2 - LineWidth / 2) + ";width:" + Px(layout.GridWidth) +
            ";\"></div>\r\n";
    for (int32_t i = 0; i < n; i += 2)
        html += "<div class=\"tlst\" style=\"top:" + Px(RowHeight) +
                ";height:" + Px(RowHeight - 11) + ";left:" + Px(1 + 30 * i) +
                ";width:" + Px(10 * PixelsPerYear - TickWidth - 1) + ";\">" +
                std::to_string(m_startYear + 5 * i) + "</div>\r\n";
    // Covers the line with its ticks and the years below it, the same amount Measure has counted.
    top += layout.ScaleHeight;
    return html + "</div>\r\n";
}

std::string CTimeline::DrawGrid(const Layout& layout) const {
    // The lines start 12 pixels down and are as high as the content. GetHtml makes the box 24
    // pixels higher, which leaves 12 at the bottom as well.
    std::string html = "<!-- grid -->\r\n";
    for (int32_t i = 0; i < layout.GridLines; ++i)
        html += "<div class=\"tlg\" title=\"" + std::to_string(m_startYear + 5 * i) +
                "\" style=\"height:" + Px(layout.ContentHeight) +
                ";top:12px;left:" + Px(layout.Margin + LineWidth / 2 + 5 * i * PixelsPerYear) +
                ";\"></div>\r\n";
    return html;
}

std::string CTimeline::GetHtml() const {
    const Layout layout = Measure();
    std::string html = "<!-- chart contents -->\r\n<div class=\"tlcf\" "
                       "style=\"left:0px;top:0px;height:" +
                       Px(layout.ContentHeight + 24) +
                       ";width:" + Px(PadPixels + 2 * layout.Margin + layout.GridWidth) +
                       ";\">\r\n";
    html += DrawGrid(layout);
    // Pointers are sorted instead of the entries, so the indexes returned by AddEntry stay valid.
    // Entries with equal keys keep the order in which they were added.
    std::vector<std::pair<std::string, const Entry*>> sorted;
    sorted.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        sorted.emplace_back(SortKey(entry), &entry);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto count = static_cast<int32_t>(sorted.size());
    int32_t top = RowGap;
    // Runs one step past the last entry so that the scale is drawn even in an empty chart. With 5
    // entries it comes after the third, with 4 after the second.
    for (int32_t i = 0; i <= count; ++i) {
        if (i == (count + 1) / 2) {
            html += DrawScale(0, top, layout);
            top += RowGap;
        }
        if (i < count) {
            html += DrawEntry(*sorted[static_cast<size_t>(i)].second, top, layout);
            top += RowGap;
        }
    }
    return html + "</div>\r\n";
}

std::string CTimeline::GetLegendTop(const CQVChartItem& item) const {
    // Searches for the word in any letter case; a position that names both top and bottom yields
    // the legend in both places.
    return Ascii::Lower(item.LegendPosition).find("top") != std::string::npos ? GetLegend() : "";
}

std::string CTimeline::GetLegendBottom(const CQVChartItem& item) const {
    return Ascii::Lower(item.LegendPosition).find("bottom") != std::string::npos ? GetLegend() : "";
}

std::string CTimeline::GetLegend() const {
    // Measured again for the width alone, so that the legend is as wide as the chart.
    const Layout layout = Measure();
    std::string html = "<!-- legend -->\r\n<div class=\"tlcf\" style=\"position:relative;height:" +
                       Px((RowHeight - 10) * static_cast<int32_t>(m_legend.size())) +
                       ";width:" + Px(PadPixels + 2 * layout.Margin + layout.GridWidth) +
                       ";\">\r\n";
    for (size_t r = 0; r < m_legend.size(); ++r) {
        // Rows are one pixel closer together than the height reserved for them above, which leaves
        // a little room at the end.
        const int32_t y = static_cast<int32_t>(r) * (RowHeight - 11);
        html += "<div class=\"tlap\" style=\"left:5px;top:" + Px(y + 3) +
                ";height:11px;width:20px;background-color:" + Colour(static_cast<int32_t>(r)) +
                ";\"></div>\r\n";
        html += "<div class=\"tlpt\" style=\"left:30px;top:" + Px(y) + ";\">" + m_legend[r].second +
                "</div>\r\n";
    }
    return html + "</div>\r\n";
}
