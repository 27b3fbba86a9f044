/*
 * Lays out a pedigree on a grid of rows and columns and writes it as placed boxes and connector
 * lines. GetHtml runs the steps in a fixed order: AssignCells gives each box a row of its own,
 * Compact closes up the rows, PlaceBoxes turns cells into pixels, and only then is the markup
 * written. Until PlaceBoxes runs, Top and Left are grid positions mirrored in m_cells; after it
 * they are pixels and the cell methods no longer apply to them.
 */
#include "charts/CChartPedigreeWide.h"

#include "foundation/CStringBuilder.h"

#include <algorithm>

namespace {

// Markup grows in large steps: a chart can hold thousands of boxes.
constexpr std::size_t Chunk = 16384;

} // namespace

std::string CChartPedigreeWide::GetHtml(const CQVChartTable& chartTable) {
    LoadSettings();
    m_nodes.SortByKey();
    AssignCells();
    Compact();
    PlaceBoxes();
    MeasureChart();

    CStringBuilder html;
    html.ChunkSize(Chunk);
    html.Append("<div class=\"cf chartpedwide\" style=\"position:relative;width:" +
                std::to_string(Width()) + "px;height:" + std::to_string(Height()) +
                "px;\">\r\n<!-- connectors -->\r\n");
    // A subject alone has no parents to join. The line starts on the last pixel of his box and is
    // ConnectorOffset + 1 wide, so it ends at the x where WriteConnectors starts his parents'
    // lines.
    if (Count() > 1) {
        // Joins the subject's right edge to its connector.
        const PedigreeNode& subject = m_nodes.Node(0);
        html.Append(ConnectorDiv("cctl", subject.Left + m_s.BoxWidth + m_s.E - 1,
                                 subject.Top + HalfBox(), 1, m_s.ConnectorOffset + 1));
    }
    // Connectors precede the boxes in the markup because long ones run through parents' boxes; at
    // equal stacking, later elements paint over earlier ones.
    for (int32_t n : m_nodes.DisplayOrder())
        WriteConnectors(html, n);
    if (m_s.OnChartLinks) {
        for (int32_t n : m_nodes.DisplayOrder())
            WriteNavigationLinks(html, n,
                                 m_nodes.Node(n).Left + m_s.BoxWidth + m_s.E + m_s.ConnectorOffset,
                                 chartTable);
    }
    html.Append("<!-- boxes -->\r\n");
    WriteBoxes(html, chartTable);
    WriteClose(html);
    m_data = html.Text();
    return m_data;
}

// One row per box means no two boxes share a cell at the start. Column 0 belongs to the grid as
// well: for a box of generation 1 it is the "child's column" that both compacting passes test, and
// IsFree refuses cells off the grid, so without it such a box could not move.
void CChartPedigreeWide::AssignCells() {
    int32_t row = 0;
    int32_t highestColumn = 0;
    for (int32_t n : m_nodes.DisplayOrder()) {
        PedigreeNode& node = m_nodes.Node(n);
        node.Top = row++;
        node.Left = node.Generation;
        highestColumn = std::max(highestColumn, node.Left);
    }
    m_rows = Count();
    m_columns = highestColumn + 1;
}

bool CChartPedigreeWide::IsFree(int32_t row, int32_t column) const {
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return false;
    // With 5 columns, row 2, column 3 is cell 13. The factors are widened before multiplying so
    // that a large grid cannot overflow int32_t.
    return m_cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
                   static_cast<std::size_t>(column)] == 0;
}

void CChartPedigreeWide::SetCell(int32_t row, int32_t column, bool occupied) {
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return;
    m_cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
            static_cast<std::size_t>(column)] = occupied ? 1 : 0;
}

// While compacting, rows must change through here, or IsFree would answer from stale cells.
void CChartPedigreeWide::MoveRow(int32_t n, int32_t row) {
    PedigreeNode& node = m_nodes.Node(n);
    SetCell(node.Top, node.Left, false);
    node.Top = row;
    SetCell(row, node.Left, true);
}

void CChartPedigreeWide::Compact() {
    m_cells.assign(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_columns), 0);
    for (int32_t n = 0; n < Count(); ++n)
        SetCell(m_nodes.Node(n).Top, m_nodes.Node(n).Left, true);
    // Both passes start by reading node 0, so an empty chart has to stop here.
    if (Count() == 0)
        return;
    // Every move takes one box one row up (then, in the second loop, one row down) and boxes
    // never leave the grid, so both loops end.
    while (CompactUp(0, 0) > 0) {
    }
    while (CompactDown(0) > 0) {
    }
}

// One pass over n and his ancestors: the father's line moves first to clear the way, then n tries
// one row up, then the mother's line repeats until it stands still, since n's move may have freed
// rows for it. Returns the number of single-row moves. With father, child and mother in rows 0, 1
// and 2 nothing moves: the father's cell blocks the child, and the child's cell blocks the mother.
int32_t CChartPedigreeWide::CompactUp(int32_t n, int32_t c) {
    const int32_t r = m_nodes.Node(n).Top;
    const int32_t k = m_nodes.Node(n).Left;
    const int32_t f = m_nodes.Father(n);
    const int32_t m = m_nodes.Mother(n);
    int32_t moves = 0;
    bool ok = r >= 1 && IsFree(r - 1, k);
    if (ok)
        ok = IsFree(r - 1, k - 1); // the row above in the child's column
    if (ok) {
        if (f >= 0)
            moves = CompactUp(f, n);
        // The row above in the parents' column, looked at after the father's line has moved.
        if ((f >= 0 || m >= 0) && k < m_columns - 1)
            ok = IsFree(r - 1, k + 1);
        if (ok && f >= 0)
            ok = m_nodes.Node(f).Top != r - 1;
    }
    // c is 0 for the subject and also for his parents; for them the test of column k - 1 above has
    // already covered the subject's cell.
    if (c > 0)
        ok = ok && m_nodes.Node(c).Top != r - 1;
    if (ok) {
        MoveRow(n, r - 1);
        ++moves;
    }
    if (m >= 0) {
        for (int32_t step = CompactUp(m, n); step > 0; step = CompactUp(m, n))
            moves += step;
    }
    return moves;
}

// Takes the mother's line first and the father's last, so lower boxes make room for those above.
// With the father in row 1, the child in 2 and the mother in 4, the gaps are 1 and 2 and the child
// goes to row 3; next time 1 > 2 fails and he stays.
int32_t CChartPedigreeWide::CompactDown(int32_t n) {
    const int32_t f = m_nodes.Father(n);
    const int32_t m = m_nodes.Mother(n);
    int32_t moves = m >= 0 ? CompactDown(m) : 0;
    if (f >= 0 && m >= 0) {
        const int32_t r = m_nodes.Node(n).Top;
        const int32_t k = m_nodes.Node(n).Left;
        // Towards the middle: only while the box is nearer its father than its mother.
        if (IsFree(r + 1, k) && IsFree(r + 1, k - 1) &&
            m_nodes.Node(m).Top - r > r - m_nodes.Node(f).Top) {
            MoveRow(n, r + 1);
            ++moves;
        }
    }
    if (f >= 0)
        moves += CompactDown(f);
    return moves;
}

// With BoxHeight 40, RowLeading 10 and E 4 a row takes 54 pixels, so row 2 starts at 10 + 108 =
// 118. Column 1 starts at the margin, hence the - 1.
void CChartPedigreeWide::PlaceBoxes() {
    const int32_t rowHeight = m_s.BoxHeight + m_s.RowLeading + m_s.E;
    const int32_t columnWidth = m_s.ConnectorOffset + m_s.ConnectorWidth + m_s.E + m_s.BoxWidth;
    for (int32_t n = 0; n < Count(); ++n) {
        PedigreeNode& node = m_nodes.Node(n);
        node.Top = m_s.RowLeading + node.Top * rowHeight;
        node.Left = m_s.RowLeading + (node.Left - 1) * columnWidth;
    }
}

int32_t CChartPedigreeWide::ParentKind(int32_t parent) const {
    if (parent < 0)
        return 0;
    return m_nodes.Father(parent) >= 0 || m_nodes.Mother(parent) >= 0 ? 2 : 1;
}

void CChartPedigreeWide::WriteConnectors(CStringBuilder& html, int32_t n) const {
    const PedigreeNode& node = m_nodes.Node(n);
    const int32_t f = m_nodes.Father(n);
    const int32_t m = m_nodes.Mother(n);
    const int32_t fatherKind = ParentKind(f);
    const int32_t motherKind = ParentKind(m);
    if (fatherKind == 0 && motherKind == 0)
        return;
    const int32_t x = node.Left + m_s.ConnectorOffset + m_s.BoxWidth + m_s.E;
    // A long line reaches through the parent's box to where its own connectors begin; a short
    // one ends at the parent's column.
    const int32_t longWidth = m_s.ConnectorOffset + m_s.ConnectorWidth + m_s.BoxWidth + m_s.E;
    const int32_t shortWidth = m_s.ConnectorWidth;
    auto width = [&](int32_t kind) { return kind == 2 ? longWidth : shortWidth; };
    const int32_t h = HalfBox();
    // Parents of one kind need lines of equal length, so a single element from the father's middle
    // to the mother's serves both. Otherwise each parent gets his own element, and the two meet at
    // the child's middle.
    if (fatherKind != 0 && fatherKind == motherKind) {
        const int32_t top = m_nodes.Node(f).Top;
        html.Append(
            ConnectorDiv("cctlb", x, top + h, m_nodes.Node(m).Top - top, width(fatherKind)));
        return;
    }
    if (fatherKind != 0) {
        const int32_t top = m_nodes.Node(f).Top;
        html.Append(ConnectorDiv("cctl", x, top + h, node.Top - top, width(fatherKind)));
    }
    if (motherKind != 0) {
        html.Append(ConnectorDiv("cclb", x, node.Top + h, m_nodes.Node(m).Top - node.Top,
                                 width(motherKind)));
    }
}
