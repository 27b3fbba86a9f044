#pragma once

#include "platform/xml/XmlNode.h"

#include <string>

class CQVChartBuild;
class CQVCharts;

// Makes a "DNA" or "MultRel" chart item: its progenitor and members drawn by a CChartDNA in
// the frame the chart makers share ("dna" for "DNA", "mr" for every other subtype).
class CQVDnaChart {
public:
    CQVDnaChart(CQVChartBuild& charts, CQVCharts& frame);

    // The chart's HTML for a content item; "" for a page item.
    std::string Chart_MakeDna(XmlNode item);

private:
    CQVChartBuild& m_charts;
    CQVCharts& m_frame;
};
