/*
 * Draws a descendant chart as absolutely positioned HTML boxes and connectors. Layout walks the
 * tree depth first with m_column and m_row as its cursor and collects the boxes in m_boxes,
 * parents ahead of their descendants; optional packing moves whole subtrees up, and
 * AssignPositions turns the cell coordinates in Left and Top into pixels. WriteChart makes the
 * HTML from these boxes, and WriteBox notes along the way which kinds and colours appeared.
 * SetChartItem has to come before GetHtml, and the legends after it, because they read those
 * notes.
 */
#include "charts/CChartDescendant.h"

#include "charts/CDescendantFamily.h"
#include "charts/CQVChartBuild.h"
#include "charts/CQVChartItem.h"
#include "charts/DuplicateUpButton.h"
#include "charts/GenderBoxClass.h"
#include "foundation/CStringBuilder.h"
#include "narrative/CQVPeopleFilter.h"
#include "pages/CQVNameLifespan.h"
#include "templating/CScriptPage.h"
#include "tmg/CTMGPersonLoader.h"

#include <algorithm>
#include <utility>

namespace {

// Only a first reservation; m_boxes can grow beyond it and move, so the layout methods pass
// indexes around and not references.
constexpr std::size_t FirstBoxes = 2048;

std::string Px(int32_t value) {
    return std::to_string(value) + "px;";
}

std::string ConnectorDiv(const char* cls, int32_t left, int32_t top, int32_t height,
                         int32_t width) {
    return std::string("<div class=\"") + cls + "\" style=\"left:" + Px(left) + "top:" + Px(top) +
           "height:" + Px(height) + "width:" + Px(width) + "\"></div>\r\n";
}

} // namespace

CChartDescendant::CChartDescendant(CDescendantFamily& family, CQVChartBuild* charts)
    : m_family(family), m_charts(charts) {}

CChartDescendant::~CChartDescendant() = default;

void CChartDescendant::SetChartItem(std::shared_ptr<CQVChartItem> chartItem) {
    m_item = std::move(chartItem);
}

void CChartDescendant::LoadSettings() {
    const CQVChartItem& item = *m_item;
    m_s.BoxWidth = item.BoxWidth;
    m_s.BoxHeight = item.BoxHeight;
    m_s.OuterWidth = item.BoxWidth + 2 * item.BoxExtra;
    m_s.OuterHeight = item.BoxHeight + 2 * item.BoxExtra;
    m_s.Middle = m_s.OuterHeight / 2;
    m_s.ConnectorWidth = item.ConnectorWidth;
    m_s.ConnectorOffset = item.ConnectorOffset;
    m_s.RowLeading = item.RowLeading;
    // The gap doubles with spouses because their boxes stand one ConnectorOffset plus
    // ConnectorWidth further right in the same column: sizes of 10 and 10 give 40 instead of 20.
    m_s.ColumnGap = (item.IncludeSpouses ? 2 : 1) * (item.ConnectorOffset + item.ConnectorWidth);
}

std::string CChartDescendant::GetHtml(XmlNode userItem, int32_t subject) {
    m_names = m_charts->Svc().NewNameLifespan();
    m_names->TipInMarkup = false;
    m_names->SetChartOptions(userItem);
    m_accents = CQVAccentClass();
    m_accents.Load(userItem);
    m_colours = ChartBoxColours();
    Layout(subject);
    CStringBuilder html;
    html.ChunkSize(16384);
    WriteChart(html);
    return html.Text();
}

// m_nextBoxNumber is not reset here, so a second chart from the same object gets new anchor
// numbers instead of repeating ids.
void CChartDescendant::Layout(int32_t subject) {
    m_family.Start(m_item, subject);
    LoadSettings();
    m_boxes.clear();
    m_boxes.reserve(FirstBoxes);
    m_column = 0;
    m_row = 0;
    m_gridColumns = 0;
    m_gridRows = 0;
    if (subject < 1)
        return;
    const CQVSubTreeCells cells = LayoutSubtree(0, subject, 0, Subject);
    SetSubtreeCells(0, cells);
    m_gridColumns = cells.Width();
    m_gridRows = cells.Height();
    // The subtree sizes may not cover each box, as duplicates can be counted with empty cells. The
    // grid must hold them all, since CompactLayout indexes it by Top and Left.
    for (const DescendantBox& box : m_boxes) {
        m_gridColumns = std::max(m_gridColumns, box.Left + 1);
        m_gridRows = std::max(m_gridRows, box.Top + 1);
    }
    // Packing works on cell coordinates and so has to come before AssignPositions.
    if (m_item->OptimizeSpace >= 1)
        CompactLayout(std::min<int32_t>(m_item->OptimizeSpace, 2));
    AssignPositions();
}

CQVSubTreeCells CChartDescendant::LayoutSubtree(int32_t parentIndex, int32_t person,
                                                int32_t generation, int32_t kind) {
    CQVSubTreeCells cells;
    const int32_t self = AddBox(parentIndex, person, generation, kind);
    // Bad data: the person is among his own descendants. His second box ends the line.
    if (!m_family.EnterLine(person)) {
        m_boxes[static_cast<std::size_t>(self)].Duplicate = true;
        SetSubtreeCells(self, cells);
        // LeaveLine is not called on this way out, because the entry in the line belongs to the
        // person's earlier box.
        return cells;
    }
    // Spouses are laid out in the last generation too, and LayoutSpouses tests for itself whether
    // children may follow. Without spouses the test is made here.
    if (m_item->IncludeSpouses)
        LayoutSpouses(self, person, generation, cells);
    else if (generation + 1 < m_family.Generations())
        LayoutChildren(self, person, generation, cells);
    m_family.LeaveLine(person);
    SetSubtreeCells(self, cells);
    return cells;
}

void CChartDescendant::LayoutSpouses(int32_t self, int32_t person, int32_t generation,
                                     CQVSubTreeCells& cells) {
    const std::vector<int32_t> spouses = m_family.GetSpouses(person);
    CQVSubTreeCells couple;
    for (const int32_t spouse : spouses) {
        const std::vector<int32_t> kids = m_family.GetChildren(person, spouse);
        if (kids.empty() && !m_item->ChildlessSpouses)
            continue;
        // Spouse 0 gets no box, so the children hang directly from the person.
        int32_t attach = self;
        if (spouse != 0) {
            ++m_row;
            attach = AddBox(self, spouse, generation, Spouse);
        }
        // The couple is remembered where it is first met, even when its children are not
        // drawn there.
        const bool expand = m_family.RepeatsInFull() || !m_family.CoupleSeen(person, spouse);
        if (generation + 1 < m_family.Generations() && expand) {
            ++m_column;
            for (std::size_t j = 0; j < kids.size(); ++j) {
                // The first child shares the row of the box it hangs from. For a person in row 0
                // with a spouse and two children who have no families, the spouse stands in row 1,
                // the children in rows 1 and 2 of the next column, and the next spouse in row 3.
                if (j > 0)
                    ++m_row;
                const CQVSubTreeCells sub = LayoutSubtree(attach, kids[j], generation + 1, Child);
                (attach == self ? cells : couple).AddChild(sub);
            }
            // Stays 0 when the couple is not expanded, and Connector then draws no line on to the
            // next column.
            m_boxes[static_cast<std::size_t>(attach)].ChildCount +=
                static_cast<int32_t>(kids.size());
            --m_column;
        }
        // The children of a spouse box were measured in couple, so that packing can move that box
        // with its own children; AddSpouse then adds the couple to the person's cells.
        if (attach != self) {
            cells.AddSpouse(couple);
            SetSubtreeCells(attach, couple);
        }
        couple.Reset();
    }
}

void CChartDescendant::LayoutChildren(int32_t self, int32_t person, int32_t generation,
                                      CQVSubTreeCells& cells) {
    const std::vector<int32_t> kids = m_family.GetChildren(person, -1);
    ++m_column;
    for (std::size_t j = 0; j < kids.size(); ++j) {
        if (j > 0)
            ++m_row;
        if (!m_family.EarlierBox(kids[j])) {
            cells.AddChild(LayoutSubtree(self, kids[j], generation + 1, Child));
        } else {
            // A duplicate child: a box of its own, no descendants and no cells of its own.
            AddBox(self, kids[j], generation + 1, Child);
            cells.AddChild(CQVSubTreeCells());
        }
    }
    if (!kids.empty())
        m_boxes[static_cast<std::size_t>(self)].ChildCount = static_cast<int32_t>(kids.size());
    --m_column;
}

int32_t CChartDescendant::AddBox(int32_t parentIndex, int32_t person, int32_t generation,
                                 int32_t kind) {
    // Without a person there is no box, and the parent's index is handed back so that whatever
    // follows hangs from the parent.
    if (person < 1)
        return parentIndex;
    DescendantBox box;
    box.PersonNo = person;
    box.ParentIndex = parentIndex;
    box.Generation = generation;
    box.Kind = kind;
    box.AnchorNumber = m_nextBoxNumber;
    box.Left = m_column;
    box.Top = m_row;
    // Looked up before the box's own row is added: a person's first box is never a duplicate.
    box.Duplicate = m_family.EarlierBox(person) != nullptr;
    m_family.AddRow(person, m_nextBoxNumber, kind == Spouse);
    ++m_nextBoxNumber;
    m_boxes.push_back(box);
    return static_cast<int32_t>(m_boxes.size()) - 1;
}

void CChartDescendant::SetSubtreeCells(int32_t index, const CQVSubTreeCells& cells) {
    DescendantBox& box = m_boxes[static_cast<std::size_t>(index)];
    box.SubtreeColumns = cells.Width();
    box.SubtreeRows = cells.Height();
}

void CChartDescendant::CompactLayout(int32_t level) {
    // Stored row by row, each entry an index into m_boxes or -1 for a free cell: with 4 columns,
    // row 2 and column 1 is entry 9.
    m_grid.assign(static_cast<std::size_t>(m_gridRows) * static_cast<std::size_t>(m_gridColumns),
                  -1);
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        m_grid[static_cast<std::size_t>(m_boxes[i].Top) * m_gridColumns + m_boxes[i].Left] =
            static_cast<int32_t>(i);
    PackUp(level == 2);
    RemoveEmptyRows();
    m_grid.clear();
}

void CChartDescendant::PackUp(bool more) {
    auto cell = [this](int32_t r, int32_t c) {
        return m_grid[static_cast<std::size_t>(r) * m_gridColumns + c];
    };
    // Relies on parents standing before their children in m_boxes: the parent has had its turn by
    // now, and a box that moved along with it is read at its new Top.
    for (const DescendantBox& box : m_boxes) {
        const int32_t parentRow = m_boxes[static_cast<std::size_t>(box.ParentIndex)].Top;
        if (box.Top <= parentRow)
            continue;
        const int32_t lastColumn = std::min(box.Left + box.SubtreeColumns, m_gridColumns);
        // For Top 5 and parentRow 2, free rows 4, 3 and 2 give k = 3 in the first branch; 5 - 3 is
        // no longer greater than 2, so the box ends level with its parent.
        int32_t k = 0;
        if (!more) {
            // Only through rows empty across the subtree's columns, at most to its parent's row.
            for (int32_t r = box.Top - 1; r >= 0 && box.Top - k > parentRow; --r) {
                bool empty = true;
                for (int32_t c = box.Left; c < lastColumn && empty; ++c)
                    empty = cell(r, c) == -1;
                if (!empty)
                    break;
                ++k;
            }
        } else {
            // Shifts are tried one by one and the first that fails ends the search, so a subtree
            // does not jump over an obstacle. Unlike the first branch, this one can bring a box
            // above its parent.
            for (int32_t s = 1; s <= box.Top && ShiftPossible(box, s); ++s)
                k = s;
        }
        if (k > 0)
            MoveRegion(box.Top, box.SubtreeRows, -k, box.Left, box.SubtreeColumns);
    }
}

bool CChartDescendant::ShiftPossible(const DescendantBox& box, int32_t shift) const {
    // Only the top rows leave the subtree's own area. For Top 4 and shift 2, rows 4 and 5 land on
    // 2 and 3, while row 6 lands on row 4, which has itself moved away.
    const int32_t rows = std::min({shift, box.SubtreeRows, m_gridRows - box.Top});
    const int32_t lastColumn = std::min(box.Left + box.SubtreeColumns, m_gridColumns);
    for (int32_t r = box.Top; r < box.Top + rows; ++r)
        for (int32_t c = box.Left; c < lastColumn; ++c)
            if (m_grid[static_cast<std::size_t>(r) * m_gridColumns + c] != -1 &&
                m_grid[static_cast<std::size_t>(r - shift) * m_gridColumns + c] != -1)
                return false;
    return true;
}

void CChartDescendant::MoveRegion(int32_t firstRow, int32_t rowCount, int32_t shift,
                                  int32_t firstColumn, int32_t columnCount) {
    const int32_t lastRow = std::min(firstRow + rowCount, m_gridRows);
    const int32_t lastColumn = std::min(firstColumn + columnCount, m_gridColumns);
    // Going from top to bottom suits the upward shift PackUp asks for: a target row inside the
    // region has been emptied before it is filled. With a downward shift this order could
    // overwrite boxes not yet moved.
    for (int32_t r = firstRow; r < lastRow; ++r) {
        for (int32_t c = firstColumn; c < lastColumn; ++c) {
            int32_t& from = m_grid[static_cast<std::size_t>(r) * m_gridColumns + c];
            if (from < 0)
                continue;
            const int32_t i = from;
            from = -1;
            m_grid[static_cast<std::size_t>(r + shift) * m_gridColumns + c] = i;
            // Grid and box have to change together, as PackUp reads both.
            m_boxes[static_cast<std::size_t>(i)].Top = r + shift;
        }
    }
}

void CChartDescendant::RemoveEmptyRows() {
    // Here -1 marks a row without boxes and 0 a used one, which then gets its new number: used
    // rows 0, 2 and 5 become 0, 1 and 2.
    std::vector<int32_t> newRow(static_cast<std::size_t>(m_gridRows), -1);
    for (const DescendantBox& box : m_boxes)
        newRow[static_cast<std::size_t>(box.Top)] = 0;
    int32_t next = 0;
    for (int32_t& row : newRow)
        if (row == 0)
            row = next++;
    for (DescendantBox& box : m_boxes)
        box.Top = newRow[static_cast<std::size_t>(box.Top)];
}

void CChartDescendant::AssignPositions() {
    int32_t right = 0;
    int32_t bottom = 0;
    // Left and Top change from cells to pixels here, so this may run only once per layout. With
    // RowLeading 10 and OuterHeight 60, row 2 gets Top 150. With OuterWidth 160 and ColumnGap 40,
    // column 1 gets Left 210, or 230 for a spouse when both connector sizes are 10.
    for (DescendantBox& box : m_boxes) {
        box.Top = m_s.RowLeading + box.Top * (m_s.OuterHeight + m_s.RowLeading);
        box.Left = m_s.RowLeading + box.Left * (m_s.OuterWidth + m_s.ColumnGap) +
                   (box.Kind == Spouse ? m_s.ConnectorOffset + m_s.ConnectorWidth : 0);
        right = std::max(right, box.Left + m_s.OuterWidth);
        bottom = std::max(bottom, box.Top + m_s.OuterHeight);
    }
    m_width = right + m_s.RowLeading;
    m_height = bottom + m_s.RowLeading;
}

void CChartDescendant::WriteChart(CStringBuilder& html) {
    html.Append("<div class=\"cf chartdesc\" style=\"position:relative;width:" + Px(m_width) +
                "height:" + Px(m_height) + "\">\r\n<!-- connectors -->\r\n");
    // Connector starts each line to the left of its box. The subject is its own parent and gets no
    // such line, so the piece from it to the next column is drawn separately.
    if (!m_boxes.empty() && m_boxes[0].ChildCount > 0)
        html.Append(ConnectorDiv("cct", m_boxes[0].Left + m_s.OuterWidth,
                                 m_boxes[0].Top + m_s.Middle, 1,
                                 m_s.ConnectorWidth + 2 * m_s.ConnectorOffset));
    for (std::size_t i = 1; i < m_boxes.size(); ++i)
        html.Append(Connector(static_cast<int32_t>(i)));
    html.Append("<!-- boxes -->\r\n");
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        WriteBox(html, static_cast<int32_t>(i));
    html.Append("</div>\r\n<!-- P=" + std::to_string(m_boxes.size()) + " -->\r\n");
}

std::string CChartDescendant::Connector(int32_t i) const {
    const DescendantBox& box = m_boxes[static_cast<std::size_t>(i)];
    const DescendantBox& parent = m_boxes[static_cast<std::size_t>(box.ParentIndex)];
    const int32_t cw = m_s.ConnectorWidth;
    const int32_t co = m_s.ConnectorOffset;
    // From CW left of the box, under it, to CW left of the next column when it has children.
    int32_t width = cw;
    // The line ends where the connectors of the next column begin. With both connector sizes 10,
    // OuterWidth 160 and spouses shown, a box at 210 has its line from 200 to 400 and a spouse at
    // 230 from 220 to 400; children in the next column stand at 410, and their lines start at 400.
    if (box.ChildCount > 0)
        width = box.Kind == Spouse || !m_item->IncludeSpouses ? co + m_s.OuterWidth + cw
                                                              : m_s.OuterWidth + 2 * (co + cw);
    const int32_t left = box.Left - cw;
    if (box.Top == parent.Top)
        return ConnectorDiv("cct", left, box.Top + m_s.Middle, 1, width);
    // The div reaches from the middle of the parent to the middle of the box; the last case serves
    // a box that was packed above its parent.
    if (parent.Top < box.Top)
        return ConnectorDiv("cclb", left, parent.Top + m_s.Middle, box.Top - parent.Top, width);
    return ConnectorDiv("cctl", left, box.Top + m_s.Middle, parent.Top - box.Top, width);
}

void CChartDescendant::WriteBox(CStringBuilder& html, int32_t i) {
    const DescendantBox box = m_boxes[static_cast<std::size_t>(i)];
    const CQVChartItem& item = *m_item;
    int32_t context = box.Kind == Child ? CQVPeopleFilter::ChildLife : CQVPeopleFilter::ParentLife;
    CTMGPersonLoader& persons = *m_charts->Svc().Context.Persons;
    persons.LoadPerson(box.PersonNo);
    const std::string sex = persons.Sex;
    const CQVChartTable::Row* first = box.Duplicate ? m_family.FirstRow(box.PersonNo) : nullptr;
    // Stays -1 for a box that is no duplicate, and then no up button is written.
    const int32_t firstAnchor = first ? first->AnchorNumber : -1;
    const std::string accent = box.Duplicate ? std::string() : m_family.AccentValue();
    if (box.Kind == Spouse)
        m_family.SetMarriageDate(
            *m_names, m_boxes[static_cast<std::size_t>(box.ParentIndex)].PersonNo, box.PersonNo);

    std::string cls;
    // The order decides: the subject first, then duplicates, then the spouse style. A spouse whose
    // sex is neither F nor M falls through to the gender classes.
    if (box.Kind == Subject) {
        cls = "csb";
    } else if (box.Duplicate) {
        cls = "cdb";
    } else if (box.Kind == Spouse && item.UseSpouseStyle && (sex == "F" || sex == "M")) {
        cls = "cspb";
    } else {
        cls = GenderBoxClass(sex);
        m_family.UnknownSeen = m_family.UnknownSeen || cls == "cub";
    }
    if (box.Kind == Spouse)
        m_family.SpouseSeen = true;

    m_names->GenerationNumber(item.GenerationPosition, m_family.GenerationOffset + box.Generation,
                              box.Kind == Spouse);
    // Cleared so that the tip of an earlier box cannot end up in this box's title attribute.
    m_names->TipText.clear();
    const std::string contents = m_names->GetBoxHtml(box.PersonNo, context);
    const std::string up =
        firstAnchor >= 0 ? DuplicateUpButton("bciconup", firstAnchor, item.DescDuplicate, contents)
                         : std::string();
    const std::string accentClass = m_accents.GetClass(" accent", accent);
    m_colours.Drew(cls, accentClass);
    // The style carries BoxWidth and BoxHeight without BoxExtra, while the spacing was worked out
    // with the outer sizes. The icg class takes Generation without GenerationOffset, unlike the
    // number given to GenerationNumber.
    html.Append(
        "<div id=\"a" + std::to_string(box.AnchorNumber) + "\" class=\"cbp " + cls + " icg" +
        std::to_string(box.Generation) + accentClass + "\" style=\"left:" + Px(box.Left) +
        "top:" + Px(box.Top) + "width:" + Px(m_s.BoxWidth) + "height:" + Px(m_s.BoxHeight) + "\"" +
        CDescendantFamily::TitleAttribute(m_names->TipText) + ">" + contents + up + "</div>");
    m_names->ClearTexts();
}

std::string CChartDescendant::Legend(const std::string& position) {
    const CQVChartItem& item = *m_item;
    std::vector<std::pair<std::string, std::string>> entries = {
        {item.DescSubject, "csb"}, {item.DescFemale, "cfb"}, {item.DescMale, "cmb"}};
    if (m_family.UnknownSeen)
        entries.emplace_back(item.DescUnknown, "cub");
    if (item.UseSpouseStyle && m_family.SpouseSeen)
        entries.emplace_back(item.DescSpouse, "cspb");
    if (m_family.DuplicateSeen)
        entries.emplace_back(item.DescDuplicate, "cdb");
    return m_family.Legend(position, m_colours.Shown(entries), "cbp ");
}

std::string CChartDescendant::GetLegendTop() {
    return Legend("top");
}

std::string CChartDescendant::GetLegendBottom() {
    return Legend("bottom");
}

void CChartDescendant::AddToPage(CScriptPage& page) {
    // The page carries the flag, so several charts on one page add the script once.
    if (page.BooleanProperty("HasBoxChartUpLinks"))
        return;
    page.SetBooleanProperty("HasBoxChartUpLinks", true);
    page.AddReadyScriptLast("qv.initUpLinks('button.bciconup');");
}
