#pragma once

#include "charts/CChartPedigreeBoxes.h"

#include <cstdint>
#include <string>

class CStringBuilder;

// The compressed pedigree layout: one row per box from top to bottom in sort-key order, each
// generation indented by a connector's offset and width like an outline, with the connector
// that joins a child to its parents starting near the child's left edge.
class CChartPedigreeComp : public CChartPedigreeBoxes {
public:
    // Adds the markup of the chart to Data and returns Data.
    std::string GetHtml(const CQVChartTable& chartTable) override;

private:
    void Place();
    void WriteConnector(CStringBuilder& html, int32_t n) const;
};
