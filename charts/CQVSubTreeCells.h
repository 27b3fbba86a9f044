#pragma once

#include <algorithm>
#include <cstdint>

// The grid cells a subtree of the linked descendant chart spans while it is laid out: its
// columns beyond its own box's and its rows. A box alone is one cell.
class CQVSubTreeCells {
public:
    void Reset() {
        m_extraColumns = 0;
        m_rows = 0;
    }
    // A child's subtree starts one column to the right and below the rows counted so far.
    void AddChild(const CQVSubTreeCells& cells) {
        m_extraColumns = std::max(m_extraColumns, cells.Width());
        m_rows += cells.Height();
    }
    // A partner's box stands in the person's own column, on a row below the person's.
    void AddSpouse(const CQVSubTreeCells& cells) {
        m_extraColumns = std::max(m_extraColumns, cells.Width() - 1);
        if (m_rows == 0)
            m_rows = 1;
        m_rows += cells.Height();
    }
    int32_t Width() const { return m_extraColumns + 1; }
    int32_t Height() const { return std::max<int32_t>(m_rows, 1); }

private:
    int32_t m_extraColumns = 0;
    int32_t m_rows = 0;
};
