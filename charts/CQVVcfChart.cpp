/*
 * Takes one chart item from its options to finished HTML inside the running chart pass. The chart
 * is registered first, because the table's current chart number and type must be set before the
 * importer adds its area rows. The pass's anchor counter is lent to the importer and taken back
 * afterwards.
 */
#include "charts/CQVVcfChart.h"

#include "charts/CQVChartBuild.h"
#include "charts/CQVChartItem.h"
#include "charts/CQVCharts.h"
#include "charts/CQVVcfImport.h"
#include "charts/ChartOptions.h"
#include "pages/CitationContext.h"
#include "pages/IBuildContext.h"
#include "platform/base/QVError.h"

#include <memory>
#include <optional>

CQVVcfChart::CQVVcfChart(CQVChartBuild& charts, CQVCharts& frame)
    : m_charts(charts), m_frame(frame) {}

std::string CQVVcfChart::Chart_MakeVCFChart(XmlNode item) {
    std::string result = Make(item);
    m_charts.Build().CheckStop();
    return result;
}

std::string CQVVcfChart::Make(XmlNode item) {
    CQVVcfImport importer;
    importer.PersonPage_HREF = m_charts.Svc().PersonPage_HREF;
    importer.ReportError = [this](const QVError& error) {
        m_charts.Build().SubComponent_Error(1, error.Description());
    };
    auto chart = std::make_shared<CQVChartItem>();
    // The title is the item's as typed: the chart has no subject to name.
    ChartOptions::Chart_SetOptions(m_charts, chart, "vc", item);
    const bool pageItem = CQVCharts::IsPageItem(item);
    // Stays empty for a placed chart; for a page item the context lives until Make returns, so it
    // covers the writing of the page.
    std::optional<CitationContext> citations;
    if (pageItem) {
        if (!m_frame.OpenChartPage(*chart))
            return {};
        citations.emplace(m_charts.Svc().Context.Citations);
    }
    chart->Number = m_charts.Table.RegisterChart(chart);
    m_charts.ChartNumber = chart->Number;
    m_charts.Table.ChartNo = chart->Number;
    m_charts.Table.ChartType = chart->ChartType;
    m_charts.Build().CountPages(IBuildContext::ChartPages);
    m_frame.ShowMaking(*chart);

    importer.AnchorBase = m_charts.ChartAnchorNumber;
    const std::string html = importer.GetChartHtml(m_charts.Table, item);
    m_charts.ChartAnchorNumber = importer.AnchorBase;
    // Width and Height are set by GetChartHtml, so the title block can be built only after that
    // call.
    if (!pageItem)
        return m_frame.Chart_TitleBlock(item, importer.Width(), importer.Height(), html);
    m_frame.WriteChartPage(chart, html);
    return {};
}
