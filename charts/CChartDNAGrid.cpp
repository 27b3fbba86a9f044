/*
 * Lays lines of descent out as a table of cells, one row per line and one column per generation,
 * thins that table and turns it into pixel positions. Build sizes the table and sets Keep on
 * members and on the boxes around a branch; Compact empties the others and shortens the table;
 * Layout places what is left. Keep set from outside has to be there before Compact, and
 * SummaryHtml and DetailHtml before Layout. Rows keep their full length in memory, so
 * m_generations, not the row size, tells how many columns are valid.
 */
#include "charts/CChartDNAGrid.h"

#include <algorithm>

void CChartDNAGrid::Build(const std::vector<std::vector<int32_t>>& lines,
                          const std::vector<int32_t>& members) {
    m_generations = 0;
    for (const auto& line : lines)
        m_generations = std::max(m_generations, static_cast<int32_t>(line.size()));
    // Shorter lines are padded to the longest one; the padding cells keep PersonNo 0 and count as
    // empty.
    m_cells.assign(lines.size(), std::vector<Cell>(Index(m_generations)));
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t g = 0; g < lines[i].size(); ++g) {
            Cell& cell = m_cells[i][g];
            cell.PersonNo = lines[i][g];
            cell.ParentLine = -1;
            cell.BoxText = "<strong>***</strong>";
            cell.ShowName = true;
        }
    for (int32_t i = 0; i < LineCount(); ++i)
        for (int32_t g = 1; g < static_cast<int32_t>(lines[Index(i)].size()); ++g) {
            Cell& cell = At(i, g);
            if (cell.PersonNo == 0)
                continue;
            if (At(i, g - 1).PersonNo != 0) {
                cell.ParentLine = i;
                continue;
            }
            // The first own box of a line hangs from the line above; the branch point and
            // both ends of the branch survive the space optimisation.
            const int32_t k = FindLineAbove(i, g);
            // With lines {1,2,3} and {0,0,4}, box 4 gets ParentLine 0, and boxes 2, 3 and 4 are
            // kept.
            cell.ParentLine = k;
            cell.Keep = true;
            At(k, g - 1).Keep = true;
            At(k, g).Keep = true;
        }
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t g = 0; g < lines[i].size(); ++g) {
            Cell& cell = m_cells[i][g];
            if (std::find(members.begin(), members.end(), cell.PersonNo) != members.end()) {
                cell.IsMember = true;
                cell.Keep = true;
            }
        }
}

int32_t CChartDNAGrid::FindLineAbove(int32_t i, int32_t g) const {
    // Passes over lines that are empty at g - 1, because the line directly above may itself be a
    // branch that starts later.
    for (int32_t a = i - 1; a >= 0; --a)
        if (At(a, g - 1).PersonNo != 0)
            return a;
    return 0;
}

int32_t CChartDNAGrid::FindPreviousGeneration(int32_t i, int32_t g) const {
    for (int32_t h = g - 1; h >= 0; --h)
        if (At(i, h).PersonNo != 0)
            return h;
    return 0;
}

void CChartDNAGrid::Compact() {
    for (auto& line : m_cells) {
        // Only PersonNo is cleared; ParentLine and the texts of a dropped box stay in its cell.
        for (Cell& cell : line)
            if (!cell.Keep)
                cell.PersonNo = 0;
        CountSkipped(line);
    }
    while (m_generations > 1 && PullInLast()) {
    }
}

// The count goes into the cell right after the previous kept box: with boxes kept at 1 and 5, cell
// 2 gets 3. Cells after the last kept box are not counted.
void CChartDNAGrid::CountSkipped(std::vector<Cell>& line) const {
    int32_t last = -1;
    int32_t count = 0;
    for (int32_t g = 0; g < m_generations; ++g) {
        if (!line[Index(g)].Keep) {
            if (last != -1)
                ++count;
            continue;
        }
        if (last != -1)
            line[Index(last + 1)].SkippedCount = count;
        count = 0;
        last = g;
    }
}

// Moves the boxes of the last generation one generation back when nothing stands before
// them there; false when nothing moved.
bool CChartDNAGrid::PullInLast() {
    const int32_t last = m_generations - 1;
    std::vector<std::size_t> moving;
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        if (m_cells[i][Index(last)].PersonNo <= 0)
            continue;
        const Cell& before = m_cells[i][Index(last - 1)];
        // One blocked line stops the whole step, so nothing moves until all lines are checked. A
        // cell holding a count blocks too: in a single line kept at 1 and 5, the last box ends at
        // 3, behind the count in cell 2.
        if (before.PersonNo > 0 || before.SkippedCount != 0)
            return false;
        moving.push_back(i);
    }
    if (moving.empty())
        return false;
    for (std::size_t i : moving)
        m_cells[i][Index(last - 1)] = m_cells[i][Index(last)];
    --m_generations;
    return true;
}

bool CChartDNAGrid::GenerationHasText(int32_t g) const {
    return std::any_of(m_cells.begin(), m_cells.end(),
                       [g](const std::vector<Cell>& line) { return line[Index(g)].HasText(); });
}

bool CChartDNAGrid::LineHasText(int32_t i) const {
    const std::vector<Cell>& line = m_cells[Index(i)];
    // Stops at m_generations because PullInLast leaves old copies of moved cells in the columns
    // behind it.
    return std::any_of(line.begin(), line.begin() + m_generations,
                       [](const Cell& cell) { return cell.HasText(); });
}

void CChartDNAGrid::Layout(bool topToBottom, const Metrics& m) {
    m_width = 0;
    m_height = 0;
    const int32_t lineCount = LineCount();
    if (lineCount == 0 || m_generations == 0)
        return;
    // Text under the boxes of a row pushes every later row down.
    const int32_t textRoom = m.E + 16;
    if (topToBottom) {
        int32_t extra = 0;
        for (int32_t g = 0; g < m_generations; ++g) {
            // With E = 2, text anywhere in generation 0 moves all later generations down by 18.
            if (g > 0 && GenerationHasText(g - 1))
                extra += textRoom;
            for (int32_t i = 0; i < lineCount; ++i) {
                Cell& cell = At(i, g);
                cell.Left = m.CW + i * (m.W + m.CW + m.E);
                cell.Top = m.CW + g * (m.CW + m.CO + m.H + m.E) + extra;
                m_width = std::max(m_width, cell.Left + m.W + m.CW + m.E);
                m_height = std::max(m_height, cell.Top + m.H + m.CW + m.E);
            }
        }
        // No later row makes this room, so the height takes it directly.
        if (GenerationHasText(m_generations - 1))
            m_height += textRoom;
        return;
    }
    int32_t extra = 0;
    for (int32_t i = 0; i < lineCount; ++i) {
        if (i > 0 && LineHasText(i - 1))
            extra += textRoom;
        for (int32_t g = 0; g < m_generations; ++g) {
            Cell& cell = At(i, g);
            cell.Left = m.RL + g * (m.CW + m.CO + m.W + m.E);
            cell.Top = m.RL + i * (m.H + m.RL + m.E) + extra;
            m_width = std::max(m_width, cell.Left + m.W + m.CW + m.E);
            if (cell.Top > m_height)
                m_height = cell.Top + extra;
        }
    }
    m_height += m.H + m.CW + m.E;
    if (LineHasText(lineCount - 1))
        m_height += textRoom;
}
