#pragma once

#include "platform/xml/XmlNode.h"

#include <string>

class CQVChartBuild;
class CQVCharts;

// The indented pedigree chart ("Indented Pedigree"), made in the charts' common frame: a chart
// page of its own, or a chart placed on a custom page continuing the page's box anchors.
class CQVIndentedPedigree {
public:
    CQVIndentedPedigree(CQVChartBuild& charts, CQVCharts& frame);

    // "" for a page item (the page is written); a content item's chart in its title block.
    // "" with a log error when the subject names nobody.
    std::string Chart_MakeIndPedigree(XmlNode item);

private:
    CQVChartBuild& m_charts;
    CQVCharts& m_frame;
};
