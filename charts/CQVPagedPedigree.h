#pragma once

#include "platform/xml/XmlNode.h"

class CQVChartBuild;
class CQVCharts;

// The paged pedigree chart ("Pedigree (Paged)"): the subject's ancestors on pages of a fixed
// number of generations, written as "<chart file>-<node>" for each page root (the subject's
// page is "-0"). Always a chart page of its own, never content of another page.
class CQVPagedPedigree {
public:
    CQVPagedPedigree(CQVChartBuild& charts, CQVCharts& frame);

    // Writes the chart's pages; logs and writes nothing when the subject names nobody.
    void Chart_MakePagedPedigree(XmlNode item);

private:
    void Make(XmlNode item, int32_t subject);

    CQVChartBuild& m_charts;
    CQVCharts& m_frame;
};
