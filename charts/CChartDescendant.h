#pragma once

#include "charts/CQVAccentClass.h"
#include "charts/CQVSubTreeCells.h"
#include "charts/ChartBoxColours.h"
#include "charts/IChartRenderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDescendantFamily;
class CQVChartBuild;
class CQVChartItem;
class CQVNameLifespan;
class CStringBuilder;

// The linked descendant chart: the subject's box at the top left, each generation one column
// further right, every descendant on a row of his own (a first child on its parent's row),
// partners below the person in his column with their children hanging from them. Boxes and
// the one-pixel connectors between them are absolutely placed divs in one container; an
// optional compaction lifts whole subtrees into empty rows above them.
class CChartDescendant : public IChartRenderer {
public:
    enum Kind : int32_t { Subject = 0, Spouse = 1, Child = 2 };

    struct DescendantBox {
        int32_t PersonNo = 0;
        // The box this one hangs from: a spouse box's partner, a child's spouse box (or the
        // parent's own box when the couple has none); 0 for the subject.
        int32_t ParentIndex = 0;
        int32_t Generation = 0;
        bool Duplicate = false;
        int32_t Kind = Subject;
        int32_t ChildCount = 0;
        int32_t AnchorNumber = 0;
        // Grid column and row while laid out; pixels once placed.
        int32_t Left = 0;
        int32_t Top = 0;
        int32_t SubtreeColumns = 0;
        int32_t SubtreeRows = 0;
    };

    // charts gives the people, names and the page; null only for layouts over a family that a
    // test gives (Layout and Boxes, no markup).
    CChartDescendant(CDescendantFamily& family, CQVChartBuild* charts);
    ~CChartDescendant() override;

    void SetFirstAnchor(int32_t anchorNumber) override { m_nextBoxNumber = anchorNumber; }
    void SetChartItem(std::shared_ptr<CQVChartItem> chartItem) override;
    std::string Render(XmlNode item, int32_t subject) override { return GetHtml(item, subject); }
    std::string GetLegendTop() override;
    std::string GetLegendBottom() override;
    // The up buttons of duplicate boxes, once per page.
    void AddToPage(CScriptPage& page) override;
    int32_t Width() const override { return m_width; }
    int32_t Height() const override { return m_height; }
    int32_t NextAnchorNumber() const override { return m_nextBoxNumber; }

    std::string GetHtml(XmlNode userItem, int32_t subject);
    // The boxes of the subject's descendants in grid cells, compacted as the item asks, then
    // placed in pixels.
    void Layout(int32_t subject);
    const std::vector<DescendantBox>& Boxes() const { return m_boxes; }
    // The grid of the last layout, before it was placed.
    int32_t GridColumns() const { return m_gridColumns; }
    int32_t GridRows() const { return m_gridRows; }

private:
    struct Sizes {
        int32_t OuterWidth = 0;
        int32_t OuterHeight = 0;
        int32_t Middle = 0;
        int32_t ColumnGap = 0;
        int32_t ConnectorWidth = 0;
        int32_t ConnectorOffset = 0;
        int32_t RowLeading = 0;
        int32_t BoxWidth = 0;
        int32_t BoxHeight = 0;
    };

    void LoadSettings();
    CQVSubTreeCells LayoutSubtree(int32_t parentIndex, int32_t person, int32_t generation,
                                  int32_t kind);
    void LayoutSpouses(int32_t self, int32_t person, int32_t generation, CQVSubTreeCells& cells);
    void LayoutChildren(int32_t self, int32_t person, int32_t generation, CQVSubTreeCells& cells);
    int32_t AddBox(int32_t parentIndex, int32_t person, int32_t generation, int32_t kind);
    void SetSubtreeCells(int32_t index, const CQVSubTreeCells& cells);

    void CompactLayout(int32_t level);
    void PackUp(bool more);
    bool ShiftPossible(const DescendantBox& box, int32_t shift) const;
    void MoveRegion(int32_t firstRow, int32_t rowCount, int32_t shift, int32_t firstColumn,
                    int32_t columnCount);
    void RemoveEmptyRows();
    void AssignPositions();

    void WriteChart(CStringBuilder& html);
    std::string Connector(int32_t i) const;
    void WriteBox(CStringBuilder& html, int32_t i);
    std::string Legend(const std::string& position);

    CDescendantFamily& m_family;
    CQVChartBuild* m_charts;
    std::shared_ptr<CQVChartItem> m_item;
    std::unique_ptr<CQVNameLifespan> m_names;
    CQVAccentClass m_accents;
    ChartBoxColours m_colours;
    Sizes m_s;
    std::vector<DescendantBox> m_boxes;
    int32_t m_nextBoxNumber = 0;
    int32_t m_column = 0;
    int32_t m_row = 0;
    int32_t m_gridColumns = 0;
    int32_t m_gridRows = 0;
    std::vector<int32_t> m_grid;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
