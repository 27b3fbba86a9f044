#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <memory>
#include <string>

class CQVChartBuild;
class CQVCharts;
class CQVNameLifespan;
class CTimeline;

// Makes a "Timeline" chart item, always as a chart page of its own: the lifespans of its
// "Subject IDs" entries, the dated events of its "Timeline Person" entries and the rows of its
// "Timeline File" entries, drawn by a CTimeline against a scale of years. The page loads the
// tooltip scripts the chart pass copies into the site.
class CQVTimelineChart {
public:
    CQVTimelineChart(CQVChartBuild& charts, CQVCharts& frame);
    ~CQVTimelineChart();

    void Chart_MakeTimeline(XmlNode item);

    // The page's head tags: the tooltip scripts and their styles.
    static std::string Timeline_HeadTags();
    // The element's "start-year" and "end-year" as the chart's range where they fit it; with
    // a file name they are a timeline file's own limits, which must lie within the range.
    void Timeline_ApplyYearRange(CTimeline& timeline, XmlNode element, const std::string& fileName);
    // One lifespan entry for the person with that ID; nothing when there is none.
    void Timeline_AddLifespan(CTimeline& timeline, int32_t legendRow, int32_t id);
    // One entry per regularly dated event of the person with that ID, labelled with the
    // event's sentence; a log error when there is no such person.
    void Timeline_AddEvents(CTimeline& timeline, int32_t legendRow, int32_t id);

private:
    void MakeChart(XmlNode item);
    void AddPeople(CTimeline& timeline, XmlNode item);
    void AddFiles(CTimeline& timeline, XmlNode item);
    std::string Color(const std::string& text) const;

    CQVChartBuild& m_charts;
    CQVCharts& m_frame;
    std::unique_ptr<CQVNameLifespan> m_lifespan;
};
