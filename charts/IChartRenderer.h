#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <memory>
#include <string>

class CQVChartItem;
class CScriptPage;

// What the chart frame (CQVCharts::Chart_MakeWithFrame) asks of the renderer of one kind of
// chart: the chart's settings and first box anchor before it renders, the chart's HTML for the
// subject, its legends, what it needs on the page, its size and the next free anchor after it.
class IChartRenderer {
public:
    virtual ~IChartRenderer() = default;

    // The first anchor of a chart placed on a page (a chart page starts at 0).
    virtual void SetFirstAnchor(int32_t anchorNumber) = 0;
    virtual void SetChartItem(std::shared_ptr<CQVChartItem> chartItem) = 0;
    virtual std::string Render(XmlNode item, int32_t subject) = 0;
    virtual std::string GetLegendTop() = 0;
    virtual std::string GetLegendBottom() = 0;
    // Scripts, style sheets and page flags the chart needs.
    virtual void AddToPage(CScriptPage&) {}
    // The chart's size in pixels; 0 when it flows with the page.
    virtual int32_t Width() const { return 0; }
    virtual int32_t Height() const { return 0; }
    virtual int32_t NextAnchorNumber() const = 0;
};
