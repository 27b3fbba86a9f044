#pragma once

#include "charts/ChartLegends.h"

#include <set>
#include <string>

// The colours a chart's boxes show. A box has the colour of its kind ("csb", "cfb", "icson",
// ...) unless the colour of an accent covers it; a legend entry of a kind whose every box an
// accent covered would explain a colour no box has, so the box legend leaves it out.
class ChartBoxColours {
public:
    // A box of that kind was drawn; accentClass is the accent class it got ("" for none).
    void Drew(const std::string& kind, const std::string& accentClass);
    // The entries without those of kinds whose colour no box shows.
    ChartLegends::Entries Shown(ChartLegends::Entries entries) const;

private:
    std::set<std::string> m_plain;
    std::set<std::string> m_covered;
};
