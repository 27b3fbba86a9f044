#pragma once

#include "platform/xml/XmlNode.h"

#include <memory>
#include <string>

class CQVChartBuild;
class CQVChartItem;

// Fills a chart's settings from its chart item and the site, once per chart before anything
// reads them.
namespace ChartOptions {

// Reads the item's settings, the site's chart box styles and "Chart Strings" into item,
// registers the chart in the build's chart table (its Number) and sets the build's state for
// the chart in progress: chart number, duplicate rule, generation limit, excluded lines, flag
// filter and the two date formatters. typeCode is the maker's chart type ("id", "lp", "bp",
// "ip", "rc", "tl", "mr", "dna" or "vc"). A flag label whose field the person table lacks
// raises QVError -1; a number setting that is not a number raises QVError 13.
void Chart_SetOptions(CQVChartBuild& charts, const std::shared_ptr<CQVChartItem>& item,
                      const std::string& typeCode, XmlNode element);

} // namespace ChartOptions
