/*
 * Makes both descendant charts by pairing a family object, which works on the shared chart table,
 * with a renderer and passing the renderer to the chart frame. They differ in how the subject is
 * checked: the linked chart uses the frame's own check.
 */
#include "charts/CQVDescendantCharts.h"

#include "charts/CChartDescendant.h"
#include "charts/CChartIndDescendant.h"
#include "charts/CDescendantFamily.h"
#include "charts/CQVChartBuild.h"
#include "charts/CQVCharts.h"
#include "foundation/XML_Utilities.h"
#include "tmg/CTMGPersonNumbers.h"

#include <charconv>

namespace {

// The chart type code of both descendant charts.
constexpr const char* DescendantType = "id";

} // namespace

CQVDescendantCharts::CQVDescendantCharts(CQVChartBuild& charts, CQVCharts& frame)
    : m_charts(charts), m_frame(frame) {}

std::string CQVDescendantCharts::Chart_MakeLinkedDescendant(XmlNode item) {
    // Declared before the chart that uses it, so it is destroyed after it.
    CDescendantFamily family(m_charts.Table, &m_charts);
    CChartDescendant chart(family, &m_charts);
    return m_frame.Chart_MakeWithFrame(item, DescendantType, chart);
}

std::string CQVDescendantCharts::Chart_MakeIndDescendant(XmlNode item) {
    CDescendantFamily family(m_charts.Table, &m_charts);
    CChartIndDescendant chart(family, m_charts);
    auto subject = [this](XmlNode chartItem) {
        const std::string text = XML_Utilities::XML_GetText(chartItem, "subjectid", "");
        int32_t id = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
        // The whole text must be a positive number: "12" passes, "12a" and " 12" do not. The 0
        // returned is drawn, since anySubject is true below.
        if (error != std::errc() || end != text.data() + text.size() || id <= 0 ||
            !m_charts.Svc().PersonNumbers)
            return 0;
        return m_charts.Svc().PersonNumbers->PerNoFromRefID(id);
    };
    return m_frame.Chart_MakeWithFrame(item, DescendantType, chart, subject, true);
}
