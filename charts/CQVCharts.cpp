/*
 * Turns chart items into HTML by looking up each item's "st" in a table of makers. The descendant,
 * DNA and indented pedigree makers build a renderer and pass it back to Chart_MakeWithFrame, which
 * sets up the page, title, subject and work table around the drawing. A page item ends in
 * WriteChartPage and yields an empty string, while a content item returns its HTML in a title
 * block. The steps share state through CQVChartBuild: WritePages turns page output off,
 * ChartAnchorNumber carries box anchors from one content chart to the next, and the table's
 * current chart labels the rows a renderer adds.
 */
#include "charts/CQVCharts.h"

#include "charts/CQVChartBuild.h"
#include "charts/CQVChartItem.h"
#include "charts/CQVDescendantCharts.h"
#include "charts/CQVDnaChart.h"
#include "charts/CQVIndentedPedigree.h"
#include "charts/CQVLinkedPedigree.h"
#include "charts/CQVPagedPedigree.h"
#include "charts/CQVRelationshipChart.h"
#include "charts/CQVTimelineChart.h"
#include "charts/CQVVcfChart.h"
#include "charts/ChartOptions.h"
#include "charts/IChartRenderer.h"
#include "charts/MiddleInitialsKeeper.h"
#include "foundation/CGroupFile.h"
#include "foundation/CQVFileSet.h"
#include "foundation/CStrings.h"
#include "foundation/SettingsNumber.h"
#include "foundation/Utility.h"
#include "foundation/XML_Utilities.h"
#include "pages/BuildSettings.h"
#include "pages/CitationContext.h"
#include "pages/IBuildContext.h"
#include "pages/PageLayoutParts.h"
#include "platform/base/Ascii.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVItemLinks.h"
#include "templating/CQVProgramFiles.h"
#include "templating/CQVScriptHost.h"
#include "templating/CScriptPage.h"
#include "templating/PageSets.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonNumbers.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

namespace {

// The makers of the kinds of chart an item's "st" names, in the order they are tried; a kind
// without a maker is not drawn by this program yet.
using ChartMaker = std::string (*)(CQVChartBuild&, CQVCharts&, XmlNode);

// The makers share one signature so that ChartKinds can hold them as plain function pointers. Each
// builds its chart class for a single call, so nothing is kept in it between two items.
std::string MakeLinkedPedigree(CQVChartBuild& charts, CQVCharts& frame, XmlNode item) {
    return CQVLinkedPedigree(charts, frame).Chart_MakeLinkedPedigree(item);
}

std::string MakeLinkedDescendant(CQVChartBuild& charts, CQVCharts& frame, XmlNode item) {
    return CQVDescendantCharts(charts, frame).Chart_MakeLinkedDescendant(item);
}

std::string MakeIndDescendant(CQVChartBuild& charts, CQVCharts& frame, XmlNode item) {
    return CQVDescendantCharts(charts, frame).Chart_MakeIndDescendant(item);
}

std::string MakeRelChart(CQVChartBuild& charts, CQVCharts& frame, XmlNode item) {
    return CQVRelationshipChart(charts, frame).Chart_MakeRelChart(item);
}

std::string MakeDna(CQVChartBuild& charts, CQVCharts& frame, XmlNode item) {
    return CQVDnaChart(charts, frame).Chart_MakeDna(item);
}

std::string MakeIndPedigree(CQVChartBuild& charts, CQVCharts& frame, XmlNode item) {
    return CQVIndentedPedigree(charts, frame).Chart_MakeIndPedigree(item);
}

std::string MakePagedPedigree(CQVChartBuild& charts, CQVCharts& frame, XmlNode item) {
    // A paged pedigree is pages of its own only; on another page it has no chart.
    if (CQVCharts::IsPageItem(item))
        CQVPagedPedigree(charts, frame).Chart_MakePagedPedigree(item);
    // The result is empty even when a chart was made, because a page item has no HTML to hand to
    // another page.
    return {};
}

std::string MakeVCFChart(CQVChartBuild& charts, CQVCharts& frame, XmlNode item) {
    return CQVVcfChart(charts, frame).Chart_MakeVCFChart(item);
}

std::string MakeTimeline(CQVChartBuild& charts, CQVCharts& frame, XmlNode item) {
    // A timeline is a page of its own only: on another page it would take over that page's
    // context, so there it has no chart.
    if (CQVCharts::IsPageItem(item))
        CQVTimelineChart(charts, frame).Chart_MakeTimeline(item);
    return {};
}

struct ChartKind {
    std::string_view Subtype;
    ChartMaker Make;
};
// Two makers serve two subtypes each, and MakeDna's class reads "st" again to tell its two apart.
// The array size is written out, so adding a kind means raising it too.
constexpr std::array<ChartKind, 11> ChartKinds = {{
    {"Descendant", MakeLinkedDescendant},
    {"Indented Descendant", MakeIndDescendant},
    {"DNA", MakeDna},
    {"MultRel", MakeDna},
    {"Pedigree (Comp)", MakeLinkedPedigree},
    {"Indented Pedigree", MakeIndPedigree},
    {"Pedigree (Wide)", MakeLinkedPedigree},
    {"Pedigree (Paged)", MakePagedPedigree},
    {"Relationship", MakeRelChart},
    {"Timeline", MakeTimeline},
    {"VCF", MakeVCFChart},
}};

const ChartKind* FindKind(std::string_view subtype) {
    // The comparison is exact, including case and spaces: "Timeline" is found, "timeline" gives
    // nullptr and is reported by Chart_Make as unknown.
    const auto* kind = std::find_if(ChartKinds.begin(), ChartKinds.end(),
                                    [subtype](const ChartKind& k) { return k.Subtype == subtype; });
    return kind == ChartKinds.end() ? nullptr : kind;
}

} // namespace

CQVCharts::CQVCharts(CQVChartBuild& charts) : m_charts(charts) {}

bool CQVCharts::IsPageItem(XmlNode item) {
    // An item without an "item-class" counts as a page item, since that is the fallback text.
    return XML_Utilities::XML_GetText(item, "item-class", "Page Item") == "Page Item";
}

void CQVCharts::Charts_Make() {
    IBuildContext& build = m_charts.Build();
    bool timelineScriptsCopied = false;
    for (XmlNode item : build.Site().SelectUserItems("Chart", true, false, "")) {
        // Content items are skipped here because the page that places them asks for them through
        // Chart_MakeContent. An item without an id is checked under the empty string.
        if (!IsPageItem(item) ||
            build.Settings().PageTaken(item.Attribute("id").value_or(std::string())))
            continue;
        // The counter belongs to the whole build and content charts advance it, so it is put back
        // before each page item.
        m_charts.ChartAnchorNumber = 0;
        Chart_Make(item);
        // The flag limits the copying to once per run however many timelines there are. The result
        // of Chart_Make is not consulted, so the scripts are copied after the first timeline item
        // whether or not its chart came out.
        if (!timelineScriptsCopied && m_charts.WritePages &&
            item.Attribute("st").value_or("") == "Timeline") {
            timelineScriptsCopied = true;
            CopyTimelineScripts();
        }
    }
}

void CQVCharts::Charts_FillTable() {
    // The destructor turns page writing on again on every way out, including an exception thrown
    // while a chart is drawn. It sets true rather than the earlier value, so this method expects
    // WritePages to be true on entry.
    struct Writing {
        CQVChartBuild& Charts;
        ~Writing() { Charts.WritePages = true; }
    } writing{m_charts};
    // Charts are still rendered in full, which is what adds the table rows; WriteChartPage returns
    // early and the timeline scripts are not copied.
    m_charts.WritePages = false;
    Charts_Make();
}

bool CQVCharts::PagesRunNoScript() const {
    IBuildContext& build = m_charts.Build();
    // Uses the same selection as Charts_Make but without the PageTaken test, so a script in an
    // item that would be skipped there also gives false. The answer errs on the cautious side.
    for (XmlNode item : build.Site().SelectUserItems("Chart", true, false, "")) {
        if (IsPageItem(item) && XmlDoc::HoldsPageScript(item))
            return false;
    }
    return true;
}

void CQVCharts::CopyTimelineScripts() {
    IBuildContext& build = m_charts.Build();
    const CQVProgramFiles files(build.ProgramFolder().string(), build.UserDataFolder());
    const CQVFileSet& scripts = files.TimelineScripts;
    // Timeline scripts are optional files of the program and user folders.
    if (std::filesystem::is_directory(scripts.ProgramFolder()) ||
        (!scripts.UserFolder().empty() && std::filesystem::is_directory(scripts.UserFolder())))
        scripts.CopyFiles(build.OutputFolder().string(), "*");
}

std::string CQVCharts::Chart_MakeContent(XmlNode item) {
    // ChartAnchorNumber is deliberately left alone here, unlike in Charts_Make: several charts on
    // one page must go on counting or their box anchors would repeat.
    return Chart_Make(item);
}

std::string CQVCharts::Chart_Make(XmlNode item) {
    const std::string subtype = item.Attribute("st").value_or("");
    const ChartKind* kind = FindKind(subtype);
    const std::string title = XML_Utilities::XML_GetText(item, "title", "");
    if (!kind) {
        m_charts.Build().SubComponent_Error(1, "Chart \"" + title +
                                                   "\" has the unknown chart type \"" + subtype +
                                                   "\" and was not made.");
        return {};
    }
    return kind->Make(m_charts, *this, item);
}

int32_t CQVCharts::SubjectPerson(XmlNode item) {
    const std::string subject = XML_Utilities::XML_GetText(item, "subjectid", "");
    int32_t perNo = 0;
    // Each failure leaves perNo at 0 and ends in the one message below: text that is not a number,
    // an ID of 0 or less, no person numbers loaded, or an ID that finds nobody.
    const std::optional<int32_t> id = SettingsNumber::ParseLong(subject);
    if (id && *id > 0 && m_charts.Svc().PersonNumbers)
        perNo = m_charts.Svc().PersonNumbers->PerNoFromRefID(*id);
    if (perNo > 0)
        return perNo;
    m_charts.Build().SubComponent_Error(
        2, "Invalid subject ID, can't make chart; Subject ID=" + subject + ", Title=\"" +
               XML_Utilities::XML_GetText(item, "title", "") + "\"");
    return 0;
}

std::string CQVCharts::FixSubjectReference(XmlNode item, const std::string& title,
                                           const std::string& subjectValue) {
    const std::string type = item.Attribute("t").value_or("");
    // The two link types keep the person's ID in "url"; for other types the caller names the child
    // that holds it.
    const std::string subject = XML_Utilities::XML_GetText(
        item,
        type == "Pedigree Link" || type == "Person Link" ? std::string_view("url")
                                                         : std::string_view(subjectValue),
        "");
    const std::optional<int32_t> id = SettingsNumber::ParseLong(subject);
    const CQVChartBuild::Services& services = m_charts.Svc();
    if (!id || !services.PersonNumbers || !services.Context.Names)
        return title;
    const int32_t perNo = services.PersonNumbers->PerNoFromRefID(*id);
    // Searching a lower-case copy finds both "[P]" and "[p]". Titles without the placeholder leave
    // here, before a name is loaded for nothing.
    if (perNo == 0 || Ascii::Lower(title).find("[p]") == std::string::npos)
        return title;
    // Stands in when the person exists but no primary name loads: "Pedigree of [P]" becomes
    // "Pedigree of unknown person".
    std::string name = "unknown person";
    CTMGNameLoader& names = *services.Context.Names;
    if (names.LoadPrimaryName(perNo)) {
        // The name loader is shared and this setting stays changed on return. Inside MakeInFrame
        // the keeper gives it back; a caller from elsewhere has to allow for the change.
        names.MiddleInitialsOnly = false;
        name = names.FormatName(0);
        if (services.FormatText)
            name = services.FormatText(name);
    }
    return CQVItemLinks::ReplacePersonPlaceholder(title, name);
}

std::string CQVCharts::Chart_TitleBlock(XmlNode item, int32_t width, int32_t,
                                        const std::string& chartHtml) {
    const CStrings strings;
    std::string html = "<div";
    const std::string align = XML_Utilities::XML_GetText(item, "align", "");
    if (!align.empty())
        html += " class=\"cf" + strings.HTMLText(Ascii::Lower(align)) + "\"";
    std::string style = Utility::ClearStyle(item);
    // The width is appended directly to the clear style, so that text must be empty or end in a
    // semicolon. A width of 0 or less is left out, and 300 adds "width:300px".
    if (width > 0)
        style += "width:" + std::to_string(width) + "px";
    html += " style=\"" + strings.HTMLText(style) + "\">";
    // A missing "show-title" shows the title; a value other than "1" hides it.
    if (XML_Utilities::XML_GetText(item, "show-title", "1") == "1")
        html += "<div class=\"charttitle\">" +
                strings.HTMLText(FixSubjectReference(
                    item, XML_Utilities::XML_GetText(item, "title", ""), "subjectid")) +
                "</div>";
    const std::string description = XML_Utilities::XML_GetText(item, "description", "");
    if (!description.empty())
        html += "<div class=\"chartdesc\">" + strings.HTMLText(description) + "</div>";
    // The title and description are passed through HTMLText, but chartHtml is finished markup and
    // goes in unchanged.
    return html + chartHtml + "</div>";
}

bool CQVCharts::OpenChartPage(const CQVChartItem& chart) {
    IBuildContext& build = m_charts.Build();
    const std::string fileSpec = chart.ChartFile + build.Settings().PageSuffix;
    // An empty name is thrown as a QVError so that it shares the log message of a path
    // ConfinedPath refuses. The path it returns is not needed, only the check. This comes before
    // the page is reset, so a refused chart leaves the current page context as it was.
    try {
        if (chart.ChartFile.empty())
            throw QVError(-1, "the chart has no file name (url)");
        // A chart file named by the site file stays inside the output folder.
        CGroupFile(build.OutputFolder()).ConfinedPath(fileSpec);
    } catch (const QVError& error) {
        build.SubComponent_Error(2, "Chart \"" + chart.Title() +
                                        "\" was not made: " + error.Description());
        return false;
    }
    CScriptPage& page = *m_charts.Svc().Context.Page;
    page.Reset();
    page.SetPageSet(PageSet::ChartPages);
    page.SetFileName(chart.ChartFile);
    page.SetFileSpec(fileSpec);
    return true;
}

void CQVCharts::ShowMaking(const CQVChartItem& chart) {
    m_charts.Build().Status_Show("Making chart " + chart.Title() + " (" + chart.ChartFile +
                                     m_charts.Build().Settings().PageSuffix + ")",
                                 true);
}

void CQVCharts::WriteChartPage(const std::shared_ptr<CQVChartItem>& chart,
                               const std::string& pageData,
                               const std::function<void()>& addToPage) {
    // In a table-only pass the item's script is not run and addToPage is not called either.
    if (!m_charts.WritePages)
        return;
    IBuildContext& build = m_charts.Build();
    const std::shared_ptr<CScriptPage>& page = m_charts.Svc().Context.Page;
    const CStrings strings;
    // Titles and descriptions are page text: "[P]" brings a name from the project.
    page->Title = strings.HTMLText(chart->Title());
    page->Description = strings.HTMLText(chart->Description);

    // The item's own text is the site author's and runs as page script once; the chart's
    // boxes come from the project and are never run.
    std::string contents = XML_Utilities::XML_GetMultilineText(chart->UserItem, "contents", "");
    if (m_charts.Svc().FormatUserText)
        contents = m_charts.Svc().FormatUserText(contents);
    // The script's output replaces the text it came from. It must be read before it is cleared,
    // and both happen before the layout is put out below.
    if (contents.find("<%") != std::string::npos) {
        CQVScriptHost& host = build.PageScriptHost();
        host.Script_RunPage(page, contents, chart, "Chart");
        contents = host.ScriptOutput();
        host.ClearScriptOutput();
    }
    // Tags and renderer additions have to be on the page before PageOut, which builds the file
    // from it.
    page->AddItemTags(chart->UserItem);
    if (addToPage)
        addToPage();
    CGroupFile file(build.OutputFolder());
    file.CopyEncodingOrUTF8(m_charts.Svc().PageFile.get());
    PageLayoutParts::PageOut(build, PageSet::ChartPages, page, file, contents + pageData, {}, chart,
                             "Chart");
}

std::string CQVCharts::Chart_MakeWithFrame(XmlNode item, const std::string& typeCode,
                                           IChartRenderer& renderer,
                                           const std::function<int32_t(XmlNode)>& subject,
                                           bool anySubject) {
    std::string result = MakeInFrame(item, typeCode, renderer, subject, anySubject);
    // MakeInFrame has returned by now, so its keeper and citation context have already restored
    // the shared state if the build stops here.
    m_charts.Build().CheckStop();
    return result;
}

std::string CQVCharts::MakeInFrame(XmlNode item, const std::string& typeCode,
                                   IChartRenderer& renderer,
                                   const std::function<int32_t(XmlNode)>& subject,
                                   bool anySubject) {
    const MiddleInitialsKeeper keeper(m_charts.Svc().Context.Names);
    auto chart = std::make_shared<CQVChartItem>();
    ChartOptions::Chart_SetOptions(m_charts, chart, typeCode, item);
    const bool pageItem = IsPageItem(item);
    // Filled for a page item only, once its page is open, and alive until the function returns, so
    // it also covers the writing of the page. A content chart goes on using the citations of the
    // page around it.
    std::optional<CitationContext> citations;
    if (pageItem) {
        if (!OpenChartPage(*chart))
            return {};
        citations.emplace(m_charts.Svc().Context.Citations);
    } else {
        // Pairs with the NextAnchorNumber call after rendering: if one chart leaves 12 there, the
        // next on the same page starts from 12.
        renderer.SetFirstAnchor(m_charts.ChartAnchorNumber);
    }
    // Resolved once here, so the status line, the page title and the page scripts all get the name
    // in place of the placeholder.
    chart->SetTitle(FixSubjectReference(item, chart->Title(), "subjectid"));
    renderer.SetChartItem(chart);
    // Must be set before Render, because AddRow copies these two into each row and FindRow
    // searches by the chart number.
    m_charts.Table.ChartNo = chart->Number;
    m_charts.Table.ChartType = chart->ChartType;
    m_charts.Build().CountPages(IBuildContext::ChartPages);
    ShowMaking(*chart);

    const int32_t person = subject ? subject(item) : SubjectPerson(item);
    // A negative number always ends the chart, while 0 passes only with anySubject. Nothing is
    // logged here, so a subject function that refuses must have given its own reason.
    if (person < 0 || (person == 0 && !anySubject))
        return {};
    const std::string html = renderer.Render(item, person);
    const std::string pageData = renderer.GetLegendTop() + html + renderer.GetLegendBottom();
    if (!pageItem) {
        // The current page is the one that places the chart, so the renderer's additions go
        // straight to it. For a page item they wait in the callback below until WriteChartPage has
        // run the item's script.
        renderer.AddToPage(*m_charts.Svc().Context.Page);
        m_charts.ChartAnchorNumber = renderer.NextAnchorNumber();
        return Chart_TitleBlock(item, renderer.Width(), renderer.Height(), pageData);
    }
    WriteChartPage(chart, pageData,
                   [this, &renderer] { renderer.AddToPage(*m_charts.Svc().Context.Page); });
    return {};
}
