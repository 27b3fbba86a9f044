#pragma once

#include "platform/xml/XmlNode.h"

#include <string>

class CQVChartBuild;
class CQVCharts;

// The makers of the descendant charts of chart items "Descendant" (linked boxes) and
// "Indented Descendant" (nested lists), in the chart frame: a chart page of its own, or the
// chart's HTML for the page that places it.
class CQVDescendantCharts {
public:
    CQVDescendantCharts(CQVChartBuild& charts, CQVCharts& frame);

    std::string Chart_MakeLinkedDescendant(XmlNode item);
    // A subject ID that names nobody gives the chart of nobody (one entry "?"), not a message.
    std::string Chart_MakeIndDescendant(XmlNode item);

private:
    CQVChartBuild& m_charts;
    CQVCharts& m_frame;
};
