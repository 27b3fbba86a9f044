/*
 * Keeps the rows in one vector in the order they were added, with an index from person number to
 * row positions beside it, so a lookup visits one person's rows instead of the whole build's.
 * AddRow stamps each row with the current ChartNo and ChartType, so both must be set before a
 * chart is drawn.
 */
#include "charts/CQVChartTable.h"

#include "foundation/CStrings.h"

#include <utility>

void CQVChartTable::AddRow(int32_t personNo, int32_t subChart, int32_t itemNo, int32_t anchorNo,
                           int16_t generation, std::string_view accentFlag, bool link,
                           std::string contents) {
    Row row;
    row.ChartNo = ChartNo;
    row.SubChart = subChart;
    row.ChartType = std::string(CStrings::Trim(ChartType));
    row.PersonNo = personNo;
    row.ItemNumber = itemNo;
    row.AnchorNumber = anchorNo;
    row.Generation = generation;
    const std::string_view accent = CStrings::Trim(accentFlag);
    if (!accent.empty())
        row.AccentFlag = std::string(1, accent.front());
    row.Link = link;
    row.Contents = std::move(contents);
    // The size before the push is the new row's position. Positions stay right when m_rows grows
    // and moves its rows; stored pointers would not.
    m_rowsByPerson[personNo].push_back(m_rows.size());
    m_rows.push_back(std::move(row));
}

const CQVChartTable::Row* CQVChartTable::FindRow(int32_t chartNo, int32_t personNo) const {
    const auto found = m_rowsByPerson.find(personNo);
    if (found == m_rowsByPerson.end())
        return nullptr;
    for (std::size_t index : found->second) {
        if (m_rows[index].ChartNo == chartNo)
            return &m_rows[index];
    }
    return nullptr;
}

std::vector<const CQVChartTable::Row*> CQVChartTable::PersonRows(int32_t personNo) const {
    std::vector<const Row*> rows;
    const auto found = m_rowsByPerson.find(personNo);
    if (found == m_rowsByPerson.end())
        return rows;
    rows.reserve(found->second.size());
    for (std::size_t index : found->second)
        rows.push_back(&m_rows[index]);
    return rows;
}

int32_t CQVChartTable::RegisterChart(std::shared_ptr<CQVChartItem> item) {
    m_charts.push_back(std::move(item));
    return ChartCount();
}

std::shared_ptr<CQVChartItem> CQVChartTable::GetChart(int32_t chartNo) const {
    if (chartNo < 1 || chartNo > ChartCount())
        return nullptr;
    // Chart 1 is element 0. The check above also keeps 0 and negative numbers from wrapping round
    // in the cast.
    return m_charts[static_cast<std::size_t>(chartNo) - 1];
}
