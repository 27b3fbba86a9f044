// The chart registry part of the chart table, enough for the chart options to number charts.
#include "charts/CQVChartTable.h"

int32_t CQVChartTable::RegisterChart(std::shared_ptr<CQVChartItem> item) {
    m_charts.push_back(std::move(item));
    return static_cast<int32_t>(m_charts.size());
}

std::shared_ptr<CQVChartItem> CQVChartTable::GetChart(int32_t chartNo) const {
    if (chartNo < 1 || chartNo > ChartCount())
        return nullptr;
    return m_charts[static_cast<std::size_t>(chartNo - 1)];
}
