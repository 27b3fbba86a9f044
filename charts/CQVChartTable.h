#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CQVChartItem;

// The build's record of every chart and of every person box drawn in it. The registry numbers
// the chart items from 1; the work table holds one row per box (which chart, which page of it,
// which person, which anchor), kept in memory for the whole build. Renderers add a row per box
// and look rows up to recognise a person already in the chart; person entries read a person's
// rows for their chart membership.
class CQVChartTable {
public:
    struct Row {
        int32_t ChartNo = 0;
        int32_t SubChart = 0;
        std::string ChartType;
        int32_t PersonNo = 0;
        int32_t ItemNumber = 0;
        int32_t AnchorNumber = 0;
        int16_t Generation = 0;
        std::string AccentFlag; // one character or ""
        bool Link = false;
        std::string Contents;
    };

    // The chart that rows added now belong to (set by the maker before it renders).
    int32_t ChartNo = 0;
    std::string ChartType;

    // One box of the current chart. The accent flag is kept as its first character after
    // trimming.
    void AddRow(int32_t personNo, int32_t subChart, int32_t itemNo, int32_t anchorNo,
                int16_t generation, std::string_view accentFlag, bool link, std::string contents);
    // The first row of the person in that chart; nullptr when he has none. Row pointers stay
    // valid only until the next AddRow.
    const Row* FindRow(int32_t chartNo, int32_t personNo) const;
    // Every row of the person, in the order they were added.
    std::vector<const Row*> PersonRows(int32_t personNo) const;

    // Adds a chart item to the registry; its number (1 for the first).
    int32_t RegisterChart(std::shared_ptr<CQVChartItem> item);
    // The registered chart of that number; nullptr for any other number.
    std::shared_ptr<CQVChartItem> GetChart(int32_t chartNo) const;
    int32_t ChartCount() const { return static_cast<int32_t>(m_charts.size()); }

private:
    std::vector<Row> m_rows;
    std::unordered_map<int32_t, std::vector<std::size_t>> m_rowsByPerson;
    std::vector<std::shared_ptr<CQVChartItem>> m_charts;
};
