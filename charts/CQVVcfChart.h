#pragma once

#include "platform/xml/XmlNode.h"

#include <string>

class CQVChartBuild;
class CQVCharts;

// Makes a "VCF" chart item: the picture imported from a Visual Chartform chart with one link
// per person area, as a chart page or placed on a page. The people of the areas are entered in
// the chart work table, so that their person pages list the chart. There is no subject and no
// legend.
class CQVVcfChart {
public:
    CQVVcfChart(CQVChartBuild& charts, CQVCharts& frame);

    // The chart's HTML in its title block for a content item; "" for a page item.
    std::string Chart_MakeVCFChart(XmlNode item);

private:
    std::string Make(XmlNode item);

    CQVChartBuild& m_charts;
    CQVCharts& m_frame;
};
