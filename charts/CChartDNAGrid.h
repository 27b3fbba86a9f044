#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The grid of a DNA or multiple-relationship chart: one row of cells per line of descent, one
// column per generation, with where each box hangs from, which boxes survive the space
// optimisation and, after Layout, the pixel position of every cell.
class CChartDNAGrid {
public:
    struct Cell {
        int32_t Left = 0;
        int32_t Top = 0;
        // Boxes left out before the next kept box (space optimisation).
        int32_t SkippedCount = 0;
        int32_t PersonNo = 0; // 0 for an empty cell
        // The line of the box this box hangs from: its own, another (a branch), or -1.
        int32_t ParentLine = 0;
        // The row of the person's marker values, and how it was found.
        int32_t MarkerRow = 0;
        int32_t RowKind = 0;
        std::string SummaryHtml; // under the box
        std::string DetailHtml;  // in the box's tooltip
        std::string TipHtml;     // further tooltip text (marker tables)
        std::string BoxText;     // the box when the name is not shown
        int32_t NameRec = 0;
        bool ShowName = false;
        bool IsMember = false;
        bool Keep = false;

        bool HasText() const { return !SummaryHtml.empty() || !DetailHtml.empty(); }
    };
    // Pixel sizes: E both sides' padding and border, W and H the box, RL the gap between rows,
    // CO and CW the connector offset and width.
    struct Metrics {
        int32_t E = 0, W = 0, H = 0, RL = 0, CO = 0, CW = 0;
    };

    // Cells for the lines (entries 0 where an ancestor is drawn in a line above); members
    // holds the progenitor and the members, whose boxes are marked and kept.
    void Build(const std::vector<std::vector<int32_t>>& lines, const std::vector<int32_t>& members);

    int32_t LineCount() const { return static_cast<int32_t>(m_cells.size()); }
    int32_t Generations() const { return m_generations; }
    Cell& At(int32_t line, int32_t generation) { return m_cells[Index(line)][Index(generation)]; }
    const Cell& At(int32_t line, int32_t generation) const {
        return m_cells[Index(line)][Index(generation)];
    }

    // The nearest line above i with a box one generation before g; 0 when there is none.
    int32_t FindLineAbove(int32_t i, int32_t g) const;
    // The nearest generation before g with a box in line i; 0 when there is none.
    int32_t FindPreviousGeneration(int32_t i, int32_t g) const;

    // Leaves out the boxes not kept, counting them in the gap before the next kept box, and
    // pulls the last boxes in towards the kept ones.
    void Compact();
    // Positions every cell; the chart's size follows.
    void Layout(bool topToBottom, const Metrics& m);
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

private:
    static std::size_t Index(int32_t n) { return static_cast<std::size_t>(n); }
    void CountSkipped(std::vector<Cell>& line) const;
    bool PullInLast();
    bool GenerationHasText(int32_t g) const;
    bool LineHasText(int32_t i) const;

    std::vector<std::vector<Cell>> m_cells;
    int32_t m_generations = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
