/*
 * Makes a timeline chart page from the entries of a chart item. MakeChart opens the page,
 * configures a CTimeline and fills it in a fixed order: people's lifespans and events, then the
 * chart's own year limits, then the timeline files. The order matters because the years reached so
 * far are what the limits are checked against. Problems with single entries are logged and the
 * chart goes on, while a QVError is passed up with the chart's title added.
 */
#include "charts/CQVTimelineChart.h"

#include "charts/CQVChartBuild.h"
#include "charts/CQVChartItem.h"
#include "charts/CQVCharts.h"
#include "charts/CTimeline.h"
#include "charts/ChartOptions.h"
#include "charts/MiddleInitialsKeeper.h"
#include "foundation/CStrings.h"
#include "foundation/HtmlLinks.h"
#include "foundation/SettingsNumber.h"
#include "foundation/XML_Utilities.h"
#include "pages/BuildSettings.h"
#include "pages/CQVNameLifespan.h"
#include "pages/CQVRelationshipSubjects.h"
#include "pages/CitationContext.h"
#include "pages/IBuildContext.h"
#include "platform/base/QVError.h"
#include "platform/files/PathResolver.h"
#include "sitedef/CQVDFile.h"
#include "templating/CScriptPage.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGPersonLoader.h"

#include <filesystem>
#include <optional>

namespace {

// A number setting read as "0" followed by its text, so that an empty value is 0.
int32_t ItemNumber(XmlNode element, std::string_view name) {
    // "25" is read as "025" and gives 25. The added zero is cut off again in the error message, so
    // the user sees the text as it was entered.
    const std::string text = "0" + XML_Utilities::XML_GetText(element, name, "");
    const std::optional<int32_t> value = SettingsNumber::ParseLong(text);
    if (!value)
        throw QVError(13, "Type mismatch: \"" + text.substr(1) + "\" in " + std::string(name));
    return *value;
}

// The IDs of an entry's list, one at a time, until the list gives no more.
template <typename Each>
void ForEachID(const std::string& list, Each each) {
    // Each call puts the next ID into id and returns the position where it stopped; the search
    // resumes one past that. An ID below 1 ends the loop, so an empty list calls each for nobody.
    int32_t id = 0;
    for (int32_t next = CQVRelationshipSubjects::GetSubjectID(1, list, id); id >= 1;
         next = CQVRelationshipSubjects::GetSubjectID(next + 1, list, id))
        each(id);
}

} // namespace

CQVTimelineChart::CQVTimelineChart(CQVChartBuild& charts, CQVCharts& frame)
    : m_charts(charts), m_frame(frame) {}

CQVTimelineChart::~CQVTimelineChart() = default;

std::string CQVTimelineChart::Timeline_HeadTags() {
    // domLib.js stands before the domTT scripts because plain script tags run in the order they
    // are written.
    return " <script src=\"domLib.js\"></script> <script src=\"domTT.js\"></script> <script "
           "src=\"domTT_drag.js\"></script><style>\r\n div.domTT {\r\n  background-color:#fff;\r\n"
           "  border:1px solid #333;\r\n  border-top:6px solid #333;\r\n}\r\n"
           " div.domTT div.caption {\r\n  background-color:#333;\r\n  color:#fff;\r\n"
           "  font-family:sans-serif;\r\n  font-size:12px;\r\n  font-weight:bold;\r\n"
           "  padding:1px 2px;\r\n }\r\n div.domTT div.contents {\r\n  color:#000;\r\n"
           "  font-size:12px;\r\n  font-family:sans-serif;\r\n  padding:3px 2px;\r\n}\r\n</style>";
}

std::string CQVTimelineChart::Color(const std::string& text) const {
    return m_charts.Svc().GetColor ? m_charts.Svc().GetColor(text) : text;
}

// A QVError is thrown again under its own number with the chart title in front of its description,
// so callers can still tell errors by number. Other exceptions pass through as they are.
void CQVTimelineChart::Chart_MakeTimeline(XmlNode item) {
    const MiddleInitialsKeeper keeper(m_charts.Svc().Context.Names);
    try {
        MakeChart(item);
    } catch (const QVError& error) {
        throw QVError(error.Number(),
                      "Error " + std::to_string(error.Number()) + " making timeline chart " +
                          XML_Utilities::XML_GetText(item, "title", "") + "\r\n\r\n" +
                          error.Description(),
                      "Chart_MakeTimeline");
    }
}

void CQVTimelineChart::MakeChart(XmlNode item) {
    IBuildContext& build = m_charts.Build();
    auto chart = std::make_shared<CQVChartItem>();
    ChartOptions::Chart_SetOptions(m_charts, chart, "tl", item);
    if (!m_frame.OpenChartPage(*chart))
        return;
    const CitationContext citations(m_charts.Svc().Context.Citations);
    CScriptPage& page = *m_charts.Svc().Context.Page;
    // Before the item's own head tags, which WriteChartPage adds.
    page.HeadTags = Timeline_HeadTags();

    CTimeline timeline;
    timeline.DateFormatter = m_charts.ChartTipDate;
    timeline.TagClose = build.Settings().TagClose;
    // These callbacks hold this and a reference to build; both outlive the timeline, which is
    // local to this method.
    timeline.GetColor = [this](const std::string& text) { return Color(text); };
    timeline.LogError = [&build](const std::string& text) { build.SubComponent_Error(2, text); };
    if (m_charts.Svc().NewNameLifespan) {
        m_lifespan = m_charts.Svc().NewNameLifespan();
        m_lifespan->SetChartOptions(item);
    }
    // A setting that is not a number throws here, after the page was opened but before anything is
    // written to it.
    timeline.TruncateAt = ItemNumber(item, "truncate-at");
    timeline.SetPadYears(ItemNumber(item, "pad-years"));
    timeline.PadPixels = ItemNumber(item, "pad-pixels");
    m_charts.Table.ChartNo = chart->Number;
    m_charts.Table.ChartType = chart->ChartType;
    // Makes the height odd, so that a row has a single middle pixel line: 20 becomes 21, while 21
    // stays.
    timeline.RowHeight = chart->BoxHeight % 2 == 0 ? chart->BoxHeight + 1 : chart->BoxHeight;
    build.CountPages(IBuildContext::ChartPages);
    m_frame.ShowMaking(*chart);

    // People come first because their dates decide which chart years are accepted. Files come last
    // because their limits must fall within the finished range of the chart.
    AddPeople(timeline, item);
    Timeline_ApplyYearRange(timeline, item, "");
    AddFiles(timeline, item);

    std::string html;
    // A chart without entries is logged, yet its page is still written, with no chart in it.
    if (timeline.EntryCount() == 0)
        build.SubComponent_Error(2, "Timeline chart \"" + chart->Title() +
                                        "\" does not contain any events.");
    else
        html =
            timeline.GetLegendTop(*chart) + timeline.GetHtml() + timeline.GetLegendBottom(*chart);
    m_frame.WriteChartPage(chart, html);
    chart->Data.clear();
}

void CQVTimelineChart::AddPeople(CTimeline& timeline, XmlNode item) {
    for (XmlNode entry : item.Children()) {
        if (entry.Name() != "entry")
            continue;
        const std::string type = XML_Utilities::XML_GetText(entry, "entry-type", "");
        if (type != "Subject IDs" && type != "Timeline Person")
            continue;
        // One legend row per entry, made before its IDs are read, so that all people in the list
        // share its title and color.
        const int32_t row = timeline.AddLegendRow(XML_Utilities::XML_GetText(entry, "title", ""),
                                                  XML_Utilities::XML_GetText(entry, "color", ""));
        ForEachID(XML_Utilities::XML_GetText(entry, "text", ""), [&](int32_t id) {
            if (type == "Subject IDs")
                Timeline_AddLifespan(timeline, row, id);
            else
                Timeline_AddEvents(timeline, row, id);
        });
    }
}

void CQVTimelineChart::AddFiles(CTimeline& timeline, XmlNode item) {
    IBuildContext& build = m_charts.Build();
    for (XmlNode entry : item.Children()) {
        if (entry.Name() != "entry" ||
            XML_Utilities::XML_GetText(entry, "entry-type", "") != "Timeline File")
            continue;
        const int32_t row = timeline.AddLegendRow(XML_Utilities::XML_GetText(entry, "title", ""),
                                                  XML_Utilities::XML_GetText(entry, "color", ""));
        // Resolve gets the path as entered; the backslashes are changed just in the copy used for
        // the name, because outside Windows std::filesystem does not split at them.
        // C:\Data\wars.txt gives the name "wars".
        const std::string path = XML_Utilities::XML_GetText(entry, "text", "");
        // Windows paths of the site file: the base name names the file in messages.
        const std::string name = std::filesystem::path(CStrings().Replace(path, "\\", "/"))
                                     .filename()
                                     .replace_extension()
                                     .string();
        // A file's limits are applied to the timeline itself while the file loads. The chart's
        // years are kept here and put back afterwards, so that the next file is checked against
        // the chart and not against the file before it.
        const int32_t startYear = timeline.StartYear(), endYear = timeline.EndYear();
        Timeline_ApplyYearRange(timeline, entry, name);
        const std::optional<std::filesystem::path> found =
            PathResolver().Resolve(path, std::filesystem::path(build.Site().Folder()));
        if (found)
            timeline.LoadTimelineFile(found->string(), row);
        // Neither a file's limits nor its rows change the chart's range.
        timeline.SetStartYear(startYear);
        timeline.SetEndYear(endYear);
    }
}

// An empty fileName means the limits are the chart's own, which may widen the range but not cut
// off events: with events from 1850 to 1920, a start of 1800 is taken and 1870 is logged and
// ignored. A file's limits work the other way and must lie inside the range: from 1850 to 1919 in
// the same example. A start year of 0 counts as not set.
void CQVTimelineChart::Timeline_ApplyYearRange(CTimeline& timeline, XmlNode element,
                                               const std::string& fileName) {
    IBuildContext& build = m_charts.Build();
    const std::string start = XML_Utilities::XML_GetText(element, "start-year", "");
    const std::string end = XML_Utilities::XML_GetText(element, "end-year", "");
    const std::string outside = "it is outside the date range of the chart. ";
    if (const std::optional<int32_t> year = SettingsNumber::ParseLong(start); year && *year != 0) {
        if (!fileName.empty() && (*year > timeline.EndYear() - 1 || *year < timeline.StartYear()))
            build.SubComponent_Error(2, "Timeline File " + fileName + " Start Year " + start +
                                            " was ignored because " + outside);
        else if (fileName.empty() && *year > timeline.StartYear())
            build.SubComponent_Error(2, "Chart Start Year " + start + " was ignored because " +
                                            "it is greater than the earliest dated event " +
                                            "included in chart. ");
        else
            timeline.SetStartYear(*year);
    }
    // The start year may have been changed just above, so a file's end year is checked against the
    // file's own start: with a start of 1860, an end of 1855 is ignored.
    if (const std::optional<int32_t> year = SettingsNumber::ParseLong(end); year) {
        if (!fileName.empty() && (*year > timeline.EndYear() - 1 || *year < timeline.StartYear()))
            build.SubComponent_Error(2, "Timeline File " + fileName + " End Year " + end +
                                            " was ignored because " + outside);
        else if (fileName.empty() && *year < timeline.EndYear())
            build.SubComponent_Error(2, "Chart End Year " + end + " was ignored because " +
                                            "it is less than the latest dated event " +
                                            "included in chart. ");
        else
            timeline.SetEndYear(*year);
    }
}

void CQVTimelineChart::Timeline_AddLifespan(CTimeline& timeline, int32_t legendRow, int32_t id) {
    CTMGPersonLoader* persons = m_charts.Svc().Context.Persons;
    if (!persons || !persons->LoadPersonByID(id))
        return;
    const int32_t perNo = persons->Per_No;
    // Copied before GetBoxHtml is called, because the loader holds one person at a time and may
    // have moved on to another by then.
    const std::string birth = persons->PBirth, death = persons->PDeath;
    // The number the new entry will have, counted from 1: after three entries it is 4. The table
    // row and the timeline entry both carry it, which ties the two together.
    const int32_t k = timeline.EntryCount() + 1;
    m_charts.Table.AddRow(perNo, 0, k, k, 0, "", true, "");
    int32_t context = 9;
    const std::string label = m_lifespan ? m_lifespan->GetBoxHtml(perNo, context) : "";
    timeline.AddTMGDateEntry(legendRow, k, birth, death, label, "", "", false, false);
}

void CQVTimelineChart::Timeline_AddEvents(CTimeline& timeline, int32_t legendRow, int32_t id) {
    const auto& personEvents = m_charts.Svc().PersonEvents;
    // No value means the person is unknown or there is no source of events, and is logged. An
    // empty list means a known person without events, and adds nothing.
    const std::optional<std::vector<CQVChartBuild::PersonEvent>> events =
        personEvents ? personEvents(id) : std::nullopt;
    if (!events) {
        m_charts.Build().SubComponent_Error(2, "Person " + std::to_string(id) + " not found");
        return;
    }
    const CStrings strings;
    for (const CQVChartBuild::PersonEvent& event : *events) {
        if (!CTMGDate::IsRegular(event.Date) || CTMGDate::IsEmpty(event.Date))
            continue;
        const std::string label =
            Preferences::TrimLeadingSpace(strings.RemoveCodesUpTo(event.Sentence, 6));
        const std::string qualifier = CTMGDate::GetQualifier(event.Date);
        // An event starts and ends on the same date unless its qualifier is a character above '3',
        // when the date is split into its two ends: "2" keeps one date, "5" gives two.
        std::pair<std::string, std::string> dates{event.Date, event.Date};
        if (!qualifier.empty() && qualifier[0] > '3')
            dates = CTMGDate::SplitRange(event.Date);
        // Events pass -1 where a lifespan passes its number, as no table row is added for them.
        timeline.AddTMGDateEntry(legendRow, -1, dates.first, dates.second, label, "", "", true,
                                 false);
    }
}
