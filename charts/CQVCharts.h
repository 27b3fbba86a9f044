#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQVChartBuild;
class CQVChartItem;
class IChartRenderer;

// The chart items of a site: each enabled chart item is made by the maker of its kind, as a
// chart page of its own ("item-class" "Page Item", the default) or as content that a custom
// page places (any other class), wrapped in its title block. Also the frame the makers share:
// checking the subject, opening and writing a chart page in the "Chart Pages" layout.
class CQVCharts {
public:
    explicit CQVCharts(CQVChartBuild& charts);

    // "Chart pages": every enabled page item of type "Chart", anywhere in the item tree, in
    // document order. A chart that cannot be made is logged and skipped; the Escape key ends
    // the build.
    void Charts_Make();
    // The chart pages drawn as Charts_Make draws them, without their pages and files: the work
    // table the person pages read is filled as Charts_Make fills it.
    void Charts_FillTable();
    // Whether the chart page items run no page script of the site author's: then what writing
    // their pages changes besides the files is the log and the page counts.
    bool PagesRunNoScript() const;
    // The HTML of a chart placed on a custom page, continuing the page's box anchors; "" when
    // the chart cannot be made (logged).
    std::string Chart_MakeContent(XmlNode item);

    // The wrapper of a content chart: its alignment and clear classes, width, title and
    // description around the chart's HTML.
    std::string Chart_TitleBlock(XmlNode item, int32_t width, int32_t height,
                                 const std::string& chartHtml);
    // The title with every "[P]" (any case) replaced by the name of the person whose TMG ID is
    // the item's child subjectValue; unchanged when it names nobody.
    std::string FixSubjectReference(XmlNode item, const std::string& title,
                                    const std::string& subjectValue);

    // The frame of the chart makers that draw through a renderer: the chart's settings, its
    // page or its place on the page, the title, the log line, the subject (subject, when
    // given, checks it and logs the reason when there is none; else the item's "subjectid"),
    // then the rendered chart with its legends, written as a page (result "") or returned in
    // its title block. The name loader's middle-initials setting and the footnotes are given
    // back however it ends. With anySubject a subject that is nobody (0) is drawn too, by a
    // renderer that shows such a chart.
    std::string Chart_MakeWithFrame(XmlNode item, const std::string& typeCode,
                                    IChartRenderer& renderer,
                                    const std::function<int32_t(XmlNode)>& subject = {},
                                    bool anySubject = false);

    // The person number of the item's "subjectid"; 0 (after the log error naming the ID and
    // the title) when it names nobody in the data set.
    int32_t SubjectPerson(XmlNode item);
    // Opens the chart page of a page item: a fresh page context in "Chart Pages" named after
    // the chart file. False (logged) when the chart file would leave the output folder or is
    // empty.
    bool OpenChartPage(const CQVChartItem& chart);
    // Writes a page item's chart page: the item's own text, then the page data, in the layout
    // of "Chart Pages" whose scripts see the chart as "Chart". addToPage lets the renderer put
    // what its chart needs on the page (scripts, flags).
    void WriteChartPage(const std::shared_ptr<CQVChartItem>& chart, const std::string& pageData,
                        const std::function<void()>& addToPage = {});
    // "Making chart <title> (<file>.<suffix>)" in the status line and the log.
    void ShowMaking(const CQVChartItem& chart);

    static bool IsPageItem(XmlNode item);

private:
    // The maker of the item's kind; "" and a log line for an unknown kind.
    std::string Chart_Make(XmlNode item);
    std::string MakeInFrame(XmlNode item, const std::string& typeCode, IChartRenderer& renderer,
                            const std::function<int32_t(XmlNode)>& subject, bool anySubject);
    // The timeline charts' scripts into the site, after the first timeline item.
    void CopyTimelineScripts();

    CQVChartBuild& m_charts;
};
