/*
 * Sets up a relationship renderer with the build's database, person loader and work table, then
 * hands it to the shared chart frame. The frame calls back into RelatedPair, which turns the
 * item's two IDs into person numbers and lets the renderer look for the relationship.
 */
#include "charts/CQVRelationshipChart.h"

#include "charts/CChartRelationship.h"
#include "charts/CQVChartBuild.h"
#include "charts/CQVChartItem.h"
#include "charts/CQVCharts.h"
#include "foundation/Preferences.h"
#include "foundation/XML_Utilities.h"
#include "pages/IBuildContext.h"
#include "platform/base/QVError.h"
#include "tmg/CTMGPersonNumbers.h"

#include <limits>

CQVRelationshipChart::CQVRelationshipChart(CQVChartBuild& charts, CQVCharts& frame)
    : m_charts(charts), m_frame(frame) {}

std::string CQVRelationshipChart::Chart_MakeRelChart(XmlNode item) {
    const CQVChartBuild::Services& services = m_charts.Svc();
    CChartRelationship renderer;
    // Without a number table the person number itself serves as the ID.
    renderer.Init(*services.Context.DB, [numbers = services.PersonNumbers](int32_t perNo) {
        return numbers ? numbers->RefIDFromPerNo(perNo) : perNo;
    });
    renderer.SetPersonLoader(services.Context.Persons);
    renderer.SetChartTable(&m_charts.Table);
    renderer.NewNameLifespan = services.NewNameLifespan;
    // The callback refers to the local renderer, so it must not be kept beyond this call.
    return m_frame.Chart_MakeWithFrame(item, "rc", renderer, [this, &renderer](XmlNode node) {
        return RelatedPair(node, renderer);
    });
}

// Blanks before the digits are skipped and reading stops at the first other character: " 12a"
// gives 12, "x5" gives 0. The sum is 64 bits wide and checked after each digit, so a long number
// ends as 0 before it can overflow.
int32_t CQVRelationshipChart::PersonOf(XmlNode item, std::string_view value) const {
    const std::string text = XML_Utilities::XML_GetText(item, value, "");
    std::size_t at = text.find_first_not_of(' ');
    int64_t id = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        id = id * 10 + (text[at] - '0');
        if (id > std::numeric_limits<int32_t>::max())
            return 0;
    }
    CTMGPersonNumbers* numbers = m_charts.Svc().PersonNumbers;
    return id > 0 && numbers ? numbers->PerNoFromRefID(static_cast<int32_t>(id)) : 0;
}

int32_t CQVRelationshipChart::RelatedPair(XmlNode item, CChartRelationship& renderer) {
    const std::string title = renderer.ChartItem() ? renderer.ChartItem()->Title() : std::string();
    const int32_t target = PersonOf(item, "p1");
    const int32_t subject = PersonOf(item, "p2");
    IBuildContext& build = m_charts.Build();
    try {
        // An ID that matches nobody skips Relate and ends in the same log message as two unrelated
        // people.
        if (target > 0 && subject > 0 && renderer.Relate(target, subject))
            return target;
        build.SubComponent_Error(2, "Subjects are not related in relationship chart \"" + title +
                                        "\" (IDs " + XML_Utilities::XML_GetText(item, "p1", "") +
                                        " and " + XML_Utilities::XML_GetText(item, "p2", "") +
                                        "); the chart was not made.");
    } catch (const QVError& error) {
        // Error 28 alone is logged here and costs just this chart; any other goes on to the caller
        // unchanged.
        if (error.Number() != 28)
            throw;
        build.SubComponent_Error(2, "Error building relationship chart \"" + title + "\"\r\n\r\n" +
                                        Preferences::ErrorReportText(error, false, "") +
                                        "\r\n\r\nCheck TMG IDs: " + renderer.StackIDs() +
                                        "\r\n\r\nLook for circular relationships or other "
                                        "relationship errors. The chart was not made.");
    }
    return 0;
}
