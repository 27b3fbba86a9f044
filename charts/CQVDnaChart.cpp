/*
 * Gathers what the DNA renderer needs from the build's services, settings and site strings, then
 * has the chart frame draw it. The renderer is created anew for each item and receives its
 * collaborators before the frame calls it.
 */
#include "charts/CQVDnaChart.h"

#include "charts/CChartDNA.h"
#include "charts/CQVChartBuild.h"
#include "charts/CQVCharts.h"
#include "pages/BuildSettings.h"
#include "pages/IBuildContext.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGTagTypes.h"

CQVDnaChart::CQVDnaChart(CQVChartBuild& charts, CQVCharts& frame)
    : m_charts(charts), m_frame(frame) {}

std::string CQVDnaChart::Chart_MakeDna(XmlNode item) {
    const CQVChartBuild::Services& svc = m_charts.Svc();
    IBuildContext& build = m_charts.Build();
    CChartDNA::Services services;
    services.Persons = svc.Context.Persons;
    services.Events = svc.Context.Events;
    services.Table = &m_charts.Table;
    services.NewNameLifespan = svc.NewNameLifespan;
    services.FormatUserText = svc.FormatUserText;
    services.FormatEventMemo = svc.FormatEventMemo;
    // Holds the build context by reference, which is sound because the renderer ends with this
    // call.
    services.LogError = [&build](const std::string& text) { build.SubComponent_Error(2, text); };
    services.HaplogroupHeader = build.Site().Item("DNA Strings.Haplogroup Header");
    services.LineBreak = "<br" + build.Settings().TagClose;
    CChartDNA renderer(std::move(services));
    renderer.Database = svc.Context.DB;
    // The catalogue's one folder: file names are case-sensitive here.
    renderer.DnaFolder = build.ProgramFolder() / "Scripts" / "DNA";
    // Without loaded tag types both fields keep the renderer's own defaults.
    if (svc.Context.TagTypes) {
        renderer.SummaryTagType = svc.Context.TagTypes->FindTypeByLabel("Y-DNA Summary");
        renderer.DetailTagType = svc.Context.TagTypes->FindTypeByLabel("Y-DNA Detail");
    }
    const std::string type = item.Attribute("st").value_or("") == "DNA" ? "dna" : "mr";
    // The progenitor is read by the renderer, which names a missing one in its error.
    return m_frame.Chart_MakeWithFrame(
        item, type, renderer, [](XmlNode) { return 0; }, true);
}
