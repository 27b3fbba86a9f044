/*
 * Draws an indented pedigree by handing a renderer made for that one call to the shared chart
 * frame.
 */
#include "charts/CQVIndentedPedigree.h"

#include "charts/CChartIndPedigree.h"
#include "charts/CQVCharts.h"

CQVIndentedPedigree::CQVIndentedPedigree(CQVChartBuild& charts, CQVCharts& frame)
    : m_charts(charts), m_frame(frame) {}

std::string CQVIndentedPedigree::Chart_MakeIndPedigree(XmlNode item) {
    CChartIndPedigree chart(m_charts);
    return m_frame.Chart_MakeWithFrame(item, "ip", chart);
}
