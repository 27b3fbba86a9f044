/*
 * Lays a pedigree out as an outline and writes its markup. The steps depend on each other: sorting
 * fixes the display order, placing turns that order into rows, and measuring reads the placed
 * boxes for the size of the outer element.
 */
#include "charts/CChartPedigreeComp.h"

#include "foundation/CStringBuilder.h"

namespace {

// Markup grows in large steps: a chart can hold thousands of boxes.
constexpr std::size_t Chunk = 16384;

} // namespace

std::string CChartPedigreeComp::GetHtml(const CQVChartTable& chartTable) {
    LoadSettings();
    m_nodes.SortByKey();
    Place();
    MeasureChart();

    CStringBuilder html;
    html.ChunkSize(Chunk);
    html.Append("<div class=\"cf chartpedcomp\" style=\"position:relative;width:" +
                std::to_string(Width()) + "px;height:" + std::to_string(Height()) +
                "px;\">\r\n<!-- connectors -->\r\n");
    for (int32_t n : m_nodes.DisplayOrder())
        WriteConnector(html, n);
    if (m_s.OnChartLinks) {
        for (int32_t n : m_nodes.DisplayOrder())
            WriteNavigationLinks(html, n, m_nodes.Node(n).Left + m_s.ConnectorOffset, chartTable);
    }
    html.Append("<!-- boxes -->\r\n");
    WriteBoxes(html, chartTable);
    WriteClose(html);
    // Each call appends, so a second call without Reset returns the earlier markup followed by the
    // new.
    m_data += html.Text();
    return m_data;
}

// With BoxHeight 40, E 10 and RowLeading 5 a row takes 55 pixels, so the third box has Top 5 + 2 *
// 55 = 115. Generations count from 1, which puts the first at RowLeading without an indent.
void CChartPedigreeComp::Place() {
    const int32_t rowHeight = m_s.BoxHeight + m_s.E + m_s.RowLeading;
    const int32_t indent = m_s.ConnectorOffset + m_s.ConnectorWidth;
    int32_t row = 0;
    for (int32_t n : m_nodes.DisplayOrder()) {
        PedigreeNode& node = m_nodes.Node(n);
        node.Top = m_s.RowLeading + row * rowHeight;
        node.Left = m_s.RowLeading + (node.Generation - 1) * indent;
        ++row;
    }
}

// Relies on the sort order putting the father above the child and the mother below; otherwise the
// heights would turn negative. A node without parents gets nothing.
void CChartPedigreeComp::WriteConnector(CStringBuilder& html, int32_t n) const {
    const PedigreeNode& node = m_nodes.Node(n);
    const int32_t f = m_nodes.Father(n);
    const int32_t m = m_nodes.Mother(n);
    const int32_t x = node.Left + m_s.ConnectorOffset;
    const int32_t w = m_s.ConnectorWidth;
    const int32_t h = HalfBox();
    if (f >= 0 && m >= 0) {
        // One element serves both parents, running from the middle of the father's box down to the
        // mother's.
        const int32_t top = m_nodes.Node(f).Top + h;
        html.Append(
            ConnectorDiv("cctlb", x, top, m_nodes.Node(m).Top - m_nodes.Node(f).Top - 1, w));
    } else if (f >= 0) {
        // Ends at the top edge of the child: father at Top 5, child at 60 and h 25 give top 30 and
        // height 30, so it stops at 60.
        const int32_t top = m_nodes.Node(f).Top + h;
        html.Append(ConnectorDiv("cctl", x, top, node.Top - m_nodes.Node(f).Top - h, w));
    } else if (m >= 0) {
        html.Append(ConnectorDiv("cclb", x, node.Top + m_s.BoxHeight,
                                 m_nodes.Node(m).Top - node.Top - h, w));
    }
}
