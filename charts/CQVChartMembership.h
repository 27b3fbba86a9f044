#pragma once

#include "foundation/HtmlLinks.h"

#include <cstdint>
#include <string>
#include <vector>

class CQVChartItem;
class CQVChartTable;
class CStringBuilder;

// The chart membership of a person entry: one linked item per box of the person in every chart
// listed in person entries, read from the build's chart work table.
class CQVChartMembership {
public:
    // header: the label of the list (the site's "Chart Strings.Person Page Header").
    CQVChartMembership(const CQVChartTable& table, std::string header, LinkSettings links);

    // Writes the "list" element with t="cm" of the person's boxes in charts of chartType (any
    // type when it is empty); nothing at all when there is no such box.
    void Charts_WriteMembership(CStringBuilder& xml, int32_t personNo,
                                const std::string& chartType) const;

private:
    // One item per anchor of a chart, numbered " (#1)", " (#2)" … when the chart shows the
    // person more than once.
    void Charts_WriteMembershipItem(CStringBuilder& items, const CQVChartItem& chart,
                                    const std::vector<int32_t>& subCharts,
                                    const std::vector<int32_t>& anchors) const;

    const CQVChartTable& m_table;
    std::string m_header;
    LinkSettings m_links;
};
