#pragma once

#include "charts/CChartPedigreeNodes.h"
#include "charts/ChartBoxColours.h"
#include "charts/IPedigreeChart.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CQVAccentClass;
class CQVChartItem;
class CQVChartTable;
class CStringBuilder;

// What the linked pedigree layouts share: the node store, the chart's sizes, the boxes, the
// navigation links beside long connectors and the legends. A layout places the boxes and
// writes its connectors.
class CChartPedigreeBoxes : public IPedigreeChart {
public:
    int32_t Add() override { return m_nodes.Add(); }
    int32_t Count() const override { return m_nodes.Count(); }
    PedigreeNode& Node(int32_t index) override { return m_nodes.Node(index); }
    void SetSortKey(int32_t index, const std::string& key) override {
        m_nodes.SetSortKey(index, key);
    }
    const std::string& SortKey(int32_t index) const override { return m_nodes.SortKey(index); }

    void SetChartItem(std::shared_ptr<CQVChartItem> chartItem) override;
    const std::shared_ptr<CQVChartItem>& ChartItem() const override { return m_chartItem; }

    std::string GetLegendTop() override;
    std::string GetLegendBottom() override;
    int32_t Width() const override { return m_width; }
    int32_t Height() const override { return m_height; }
    void Reset() override;

    // The markup kept by the last GetHtml.
    const std::string& Data() const { return m_data; }

protected:
    // Sizes in pixels from the chart item; E is what padding and border add to a box.
    struct Settings {
        int32_t E = 0;
        int32_t BoxHeight = 0;
        int32_t BoxWidth = 0;
        int32_t ConnectorWidth = 0;
        int32_t ConnectorOffset = 0;
        int32_t RowLeading = 0;
        int32_t ChartNumber = 0;
        bool OnChartLinks = false;
    };

    void LoadSettings();
    // A connector element with its position and size in pixels, and CR LF.
    static std::string ConnectorDiv(std::string_view cls, int32_t left, int32_t top, int32_t height,
                                    int32_t width);
    // Half a box's outer height: where connectors meet a box.
    int32_t HalfBox() const { return (m_s.BoxHeight + m_s.E) / 2; }
    // Width and Height from the placed boxes, and the highest generation.
    void MeasureChart();
    // The links that jump along connectors longer than 400 pixels, x being the connector's
    // left edge; each is named after the person it leads to.
    void WriteNavigationLinks(CStringBuilder& html, int32_t n, int32_t x,
                              const CQVChartTable& chartTable) const;
    // The title and name (aria-label) attributes of an arrow that draws itself: text (may be
    // empty) and the name and dates of the box whose contents are given.
    static std::string ArrowLabel(const std::string& text, const std::string& boxContents);
    // Every box in display order, its contents and accent from the chart table.
    void WriteBoxes(CStringBuilder& html, const CQVChartTable& chartTable);
    // "</div>" and the closing comment with the number of boxes and generations.
    void WriteClose(CStringBuilder& html) const;

    CChartPedigreeNodes m_nodes;
    Settings m_s;
    // The markup of the last GetHtml (the compact chart adds each call's to it).
    std::string m_data;
    int32_t m_highestGeneration = 0;
    // What the box legend explains: boxes of neither sex and repeated boxes drawn.
    bool m_drewUnknown = false;
    bool m_drewDuplicate = false;
    ChartBoxColours m_colours;

private:
    void WriteBox(CStringBuilder& html, int32_t n, const CQVChartTable& chartTable,
                  const CQVAccentClass& accents);
    std::string Legend(std::string_view position, std::string_view legendClass);

    std::shared_ptr<CQVChartItem> m_chartItem;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
