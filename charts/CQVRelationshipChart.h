#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <string>
#include <string_view>

class CChartRelationship;
class CQVChartBuild;
class CQVCharts;

// Makes a "Relationship" chart item: how its first person ("p1", the target) and second
// ("p2") are related, drawn by a CChartRelationship in the frame the chart makers share. Two
// people who are not related, or a line of ancestry too deep to follow (bad data), are logged
// naming the two and the chart, and the chart is left out; the build goes on.
class CQVRelationshipChart {
public:
    CQVRelationshipChart(CQVChartBuild& charts, CQVCharts& frame);

    // The chart's HTML for a content item; "" for a page item or a chart left out.
    std::string Chart_MakeRelChart(XmlNode item);

private:
    // The target's person number when the item's two people are related; 0 after the log
    // error otherwise.
    int32_t RelatedPair(XmlNode item, CChartRelationship& renderer);
    // The person number of the ID in the item's value (leading digits; 0 for none).
    int32_t PersonOf(XmlNode item, std::string_view value) const;

    CQVChartBuild& m_charts;
    CQVCharts& m_frame;
};
