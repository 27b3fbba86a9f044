#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CQVChartItem;

// The legends of a chart: the box legend (one entry per kind of box the chart drew, label and
// class) and the legend of the chart item's named accents, each where the item's
// "legend-position" and "accent-position" ask for it ("top" or "bottom", any letter case).
namespace ChartLegends {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The entries of the box charts: subject, female and male boxes, then boxes of neither sex and
// repeated boxes when the chart drew any.
Entries BoxEntries(const CQVChartItem& item, bool unknownDrawn, bool duplicateDrawn);

// The legends for one position; classPrefix goes before each entry's class ("cbp " for boxes,
// "icbase " for indented lists) and before "accent" in the accent legend.
std::string Legends(const CQVChartItem& item, std::string_view position,
                    std::string_view legendClass, const Entries& entries,
                    std::string_view classPrefix);

} // namespace ChartLegends
