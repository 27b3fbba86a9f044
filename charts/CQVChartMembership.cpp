/*
 * Writes the list of charts a person appears in, as linked items. One pass over the person's table
 * rows gathers his boxes in a chart until the chart number changes, then hands them to
 * Charts_WriteMembershipItem. The items go to a buffer of their own, which is wrapped in a list
 * element at the end, so a person without items gets no empty list.
 */
#include "charts/CQVChartMembership.h"

#include "charts/CQVChartItem.h"
#include "charts/CQVChartTable.h"
#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"

#include <memory>
#include <utility>

CQVChartMembership::CQVChartMembership(const CQVChartTable& table, std::string header,
                                       LinkSettings links)
    : m_table(table), m_header(std::move(header)), m_links(std::move(links)) {}

void CQVChartMembership::Charts_WriteMembership(CStringBuilder& xml, int32_t personNo,
                                                const std::string& chartType) const {
    CStringBuilder items;
    std::vector<int32_t> subCharts;
    std::vector<int32_t> anchors;
    int32_t previousChart = -1;
    std::shared_ptr<CQVChartItem> chart;
    for (const CQVChartTable::Row* row : m_table.PersonRows(personNo)) {
        if (!row->Link || (!chartType.empty() && row->ChartType != chartType))
            continue;
        // Grouping depends on a chart's rows following one another: if they were scattered, the
        // chart would get several groups, each numbered from 1 again.
        if (row->ChartNo != previousChart) {
            if (chart && !anchors.empty())
                Charts_WriteMembershipItem(items, *chart, subCharts, anchors);
            subCharts.clear();
            anchors.clear();
            chart = m_table.GetChart(row->ChartNo);
        }
        // A chart that was not found or is not to be listed gathers no anchors, and that keeps it
        // out when groups are written.
        if (chart && chart->ShowInPECL) {
            subCharts.push_back(row->SubChart);
            anchors.push_back(row->AnchorNumber);
        }
        previousChart = row->ChartNo;
    }
    // The loop writes a chart only when the next one begins, so the last is still pending here.
    if (chart && !anchors.empty())
        Charts_WriteMembershipItem(items, *chart, subCharts, anchors);
    if (items.Length() == 0)
        return;
    xml.OpenElement("list", "t=\"cm\"");
    xml.Element("v", m_header, "t=\"label\"");
    xml.Append(items.Text());
    xml.CloseElement("list");
}

void CQVChartMembership::Charts_WriteMembershipItem(CStringBuilder& items,
                                                    const CQVChartItem& chart,
                                                    const std::vector<int32_t>& subCharts,
                                                    const std::vector<int32_t>& anchors) const {
    const CStrings strings;
    // The stored title keeps its quotes as "&quot;"; HTMLText leaves character references as
    // they are, so the title ends up escaped exactly once.
    const std::string title = strings.HTMLText(chart.Title());
    const std::size_t count = anchors.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::string page = chart.ChartFile;
        if (chart.SubCharts)
            page += "-" + std::to_string(subCharts[i]);
        const std::string href =
            modQuorvel::HRefAttribute(page, "a" + std::to_string(anchors[i]), m_links);
        std::string text = title;
        // A person with two boxes in the chart gets "(#1)" and "(#2)" after the title; a lone box
        // gets the bare title.
        if (count > 1)
            text += " (#" + std::to_string(i + 1) + ")";
        items.Element("item", text, CStrings::Trim(href));
    }
}
