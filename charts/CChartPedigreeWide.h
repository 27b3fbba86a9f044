#pragma once

#include "charts/CChartPedigreeBoxes.h"

#include <cstdint>
#include <string>
#include <vector>

class CStringBuilder;

// The wide pedigree layout: every generation has a column of its own, and the boxes are packed
// upwards and then towards the middle between their parents on a grid of rows and columns, so
// that the chart needs fewer rows than boxes. Connectors run in the gaps between columns.
class CChartPedigreeWide : public CChartPedigreeBoxes {
public:
    // Sets Data to the markup of the chart and returns it.
    std::string GetHtml(const CQVChartTable& chartTable) override;

private:
    // While the layout runs, a node's Top holds its grid row and its Left its column (its
    // generation); PlaceBoxes turns both into pixels.
    void AssignCells();
    void Compact();
    int32_t CompactUp(int32_t n, int32_t c);
    int32_t CompactDown(int32_t n);
    void PlaceBoxes();

    // Cells outside the grid count as taken, so no box ever moves off it.
    bool IsFree(int32_t row, int32_t column) const;
    void SetCell(int32_t row, int32_t column, bool occupied);
    void MoveRow(int32_t n, int32_t row);

    // 0 no such parent, 1 a parent without parents in the chart, 2 one with parents.
    int32_t ParentKind(int32_t parent) const;
    void WriteConnectors(CStringBuilder& html, int32_t n) const;

    std::vector<uint8_t> m_cells; // row by row, m_columns cells each
    int32_t m_rows = 0;
    int32_t m_columns = 0;
};
