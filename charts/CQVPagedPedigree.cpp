/*
 * Draws one ancestor tree and cuts it into several pages. The walk of CQVLinkedPedigree fills a
 * single CChartPedigreePaged with the whole tree, Layout then runs once, and a loop over the nodes
 * writes a page for each one that is a page root. The pages share the chart item, the chart object
 * and the work table; each has its own citation context.
 */
#include "charts/CQVPagedPedigree.h"

#include "charts/CChartPedigreePaged.h"
#include "charts/CQVAccentClass.h"
#include "charts/CQVChartBuild.h"
#include "charts/CQVChartItem.h"
#include "charts/CQVCharts.h"
#include "charts/CQVLinkedPedigree.h"
#include "charts/CTMGTreeSortKey.h"
#include "charts/ChartOptions.h"
#include "charts/MiddleInitialsKeeper.h"
#include "pages/BuildSettings.h"
#include "pages/CitationContext.h"
#include "pages/IBuildContext.h"
#include "sitedef/CQVDFile.h"
#include "templating/CScriptPage.h"

#include <memory>
#include <optional>

CQVPagedPedigree::CQVPagedPedigree(CQVChartBuild& charts, CQVCharts& frame)
    : m_charts(charts), m_frame(frame) {}

void CQVPagedPedigree::Chart_MakePagedPedigree(XmlNode item) {
    {
        MiddleInitialsKeeper keeper(m_charts.Svc().Context.Names);
        if (const int32_t subject = m_frame.SubjectPerson(item); subject > 0)
            Make(item, subject);
    }
    m_charts.Build().CheckStop();
}

void CQVPagedPedigree::Make(XmlNode item, int32_t subject) {
    auto chartItem = std::make_shared<CQVChartItem>();
    ChartOptions::Chart_SetOptions(m_charts, chartItem, "bp", item);
    // Set after the options so that it holds whatever they chose: without it the walk would give
    // each box sub-chart 0 and mark no page starts.
    chartItem->SubCharts = true;
    // Accents past what a chart holds are left out of it; the log says which.
    CQVAccentClass().Load(item, [this, &chartItem](const std::string& text) {
        m_charts.Build().SubComponent_Error(1, "Chart \"" + chartItem->Title() + "\": " + text);
    });
    // Checks the chart file before anything is drawn; each page opens its own context below.
    if (!m_frame.OpenChartPage(*chartItem))
        return;
    m_charts.Build().CountPages(IBuildContext::ChartPages);

    CQVLinkedPedigree walk(m_charts, m_frame);
    // The walk writes box contents through the name writer made here, so this comes before
    // Pedigree_AddAncestors.
    walk.PrepareWalk(item);
    chartItem->SubjectID = subject;
    chartItem->SetTitle(m_frame.FixSubjectReference(item, chartItem->Title(), "subjectid"));
    m_frame.ShowMaking(*chartItem);

    CChartPedigreePaged chart;
    chart.SetChartItem(chartItem);
    chart.SetArrowTexts(m_charts.Build().Site().GetValue("Page Strings.Next Page Link Text"),
                        m_charts.Build().Site().GetValue("Page Strings.Previous Page Link Text"));
    m_charts.Table.ChartNo = chartItem->Number;
    m_charts.Table.ChartType = chartItem->ChartType;
    walk.Pedigree_AddAncestors(chart, 1, 0, subject, CTMGTreeSortKey::Subject, "");
    chart.Layout();

    const std::string suffix = m_charts.Build().Settings().PageSuffix;
    // The node index doubles as the page number, so the numbers have gaps: page roots at nodes 0,
    // 4 and 9 give files ending in -0, -4 and -9 before the suffix.
    for (int32_t n = 0; n < chart.Count(); ++n) {
        if (!chart.IsPageRoot(n))
            continue;
        chart.SetPage(n);
        const CitationContext citations(m_charts.Svc().Context.Citations);
        if (!m_frame.OpenChartPage(*chartItem))
            return;
        // Named after the page is opened and before it is written, so that each root gets a file
        // of its own instead of the one name in ChartFile.
        m_charts.Svc().Context.Page->SetFileSpec(chartItem->ChartFile + "-" + std::to_string(n) +
                                                 suffix);
        const std::string html = chart.GetHtml(m_charts.Table);
        const std::string pageData = chart.GetLegendTop() + html + chart.GetLegendBottom();
        m_frame.WriteChartPage(chartItem, pageData);
    }
    chartItem->Data.clear();
    chart.Reset();
}
