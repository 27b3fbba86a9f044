/*
 * Draws a pedigree one page at a time, each page being a full binary tree of slots with fixed
 * positions. Slots are numbered from 1, the father of slot j at 2j and the mother at 2j + 1, so
 * position and kinship both follow from the number. Layout must run first, since it loads the
 * sizes and places the slots; SetPage then puts the ancestors of one root into them, and GetHtml
 * writes that page. Neighbouring pages share a generation: a person in the last column of one is
 * the root of the next, and arrows link the two.
 */
#include "charts/CChartPedigreePaged.h"

#include "charts/CQVAccentClass.h"
#include "charts/CQVChartItem.h"
#include "charts/CQVChartTable.h"
#include "charts/GenderBoxClass.h"
#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/HtmlLinks.h"

#include <vector>

namespace {

constexpr std::size_t PageChunk = 16384;

std::string Px(int32_t value) {
    return std::to_string(value) + "px;";
}

std::string SlotStyle(const CChartPedigreePaged::Slot& slot) {
    return "left:" + Px(slot.Left) + "top:" + Px(slot.Top) + "width:" + Px(slot.Width) +
           "height:" + Px(slot.Height);
}

} // namespace

// Values outside 4 to 6, and a missing chart item, give 4: 0 and 7 both become 4, while 5 stays.
int32_t CChartPedigreePaged::Generations() const {
    const int32_t g = ChartItem() ? ChartItem()->GenerationsPerPage : 0;
    return g >= 4 && g <= 6 ? g : 4;
}

// Pages advance by one generation less than they show, because the last column is repeated as the
// next root. With 4 generations the step is 3, so roots lie in generations 1, 4, 7 and so on.
// Someone without parents needs no page of his own.
bool CChartPedigreePaged::IsPageRoot(int32_t n) const {
    const int32_t step = Generations() - 1;
    return m_nodes.Node(n).Generation % step == 1 && HasParents(n);
}

void CChartPedigreePaged::Layout() {
    LoadSettings();
    m_pageAnchor.assign(static_cast<std::size_t>(Count()), 0);
    if (Count() > 0)
        AssignPages(0, 0);

    const int32_t g = Generations();
    const int32_t slotCount = (1 << g) - 1;
    // One element more than there are slots, so slot numbers serve as indices and index 0 stays
    // unused.
    m_slots.assign(static_cast<std::size_t>(slotCount) + 1, Slot{});
    const int32_t step = m_s.ConnectorOffset + m_s.ConnectorWidth + m_s.E + m_s.BoxWidth;
    const int32_t outer = m_s.BoxHeight + m_s.E;
    // Runs from the last column back to the first, because an inner slot takes its Top from its
    // parents' slots, which must be placed already.
    for (int32_t c = g - 1; c >= 0; --c) {
        // Column c holds slots 2^c to 2^(c+1) - 1, for example 4 to 7 for c = 2.
        for (int32_t j = 1 << c; j < (2 << c); ++j) {
            Slot& slot = m_slots[static_cast<std::size_t>(j)];
            slot.Width = m_s.BoxWidth;
            slot.Height = m_s.BoxHeight;
            // The 21 extra pixels leave room at the left for the arrow to the previous page, which
            // WriteSlot puts 15 pixels before the root box.
            slot.Left = c * step + m_s.RowLeading + 21;
            if (c == g - 1) {
                slot.Top = m_s.RowLeading +
                           (m_s.RowLeading + 2 * m_s.E + m_s.BoxHeight) * (j - (1 << (g - 1)));
            } else {
                // Midway between the parents' boxes.
                const int32_t tf = m_slots[static_cast<std::size_t>(2 * j)].Top;
                const int32_t tm = m_slots[static_cast<std::size_t>(2 * j + 1)].Top;
                // With parents at 10 and 80 and an outer height of 50 this is 10 + 120 / 2 - 25 =
                // 45, halfway between them.
                slot.Top = tf + (tm - tf + outer) / 2 - outer / 2;
            }
        }
    }
    // The highest slot is the lowest box of the rightmost column, so it alone fixes both edges.
    const Slot& last = m_slots.back();
    m_pageRight = last.Left + last.Width + m_s.E;
    m_pageBottom = last.Top + last.Height + m_s.E;
}

// Records for each node the root of the page on which it appears as an ancestor. The entry is made
// before page changes, so a person who starts a page keeps the root of the page before it, where
// the back arrow has to lead. With 4 generations, someone in generation 4 is recorded under the
// generation 1 root, and his parents under him.
void CChartPedigreePaged::AssignPages(int32_t n, int32_t page) {
    // Parents always lie after their child (CChartPedigreeNodes), so the walk ends.
    m_pageAnchor[static_cast<std::size_t>(n)] = page;
    if (m_nodes.Node(n).Generation % (Generations() - 1) == 1)
        page = n;
    if (const int32_t f = m_nodes.Father(n); f >= 0)
        AssignPages(f, page);
    if (const int32_t m = m_nodes.Mother(n); m >= 0)
        AssignPages(m, page);
}

void CChartPedigreePaged::SetPage(int32_t root) {
    m_currentRoot = root;
    // Slots are emptied first, so nobody from the previous page remains where this one has no
    // ancestor. A root out of range leaves the page with empty boxes only.
    for (Slot& slot : m_slots)
        slot.Node = -1;
    if (root >= 0 && root < Count() && SlotCount() > 0)
        FillSlots(1, root);
}

void CChartPedigreePaged::FillSlots(int32_t slot, int32_t n) {
    m_slots[static_cast<std::size_t>(slot)].Node = n;
    // Stops at the last column: with 15 slots, slot 7 still has parents at 14 and 15, but slot 8
    // would need 16.
    if (2 * slot >= SlotCount())
        return;
    if (const int32_t f = m_nodes.Father(n); f >= 0)
        FillSlots(2 * slot, f);
    if (const int32_t m = m_nodes.Mother(n); m >= 0)
        FillSlots(2 * slot + 1, m);
}

std::string CChartPedigreePaged::GetHtml(const CQVChartTable& chartTable) {
    CStringBuilder html;
    html.ChunkSize(PageChunk);
    CQVAccentClass accents;
    if (ChartItem() && ChartItem()->UserItem)
        accents.Load(ChartItem()->UserItem);
    // The 42 pixels leave room beyond the last column for the arrows to the next pages, which
    // start at m_pageRight.
    m_pageWidth = m_pageRight + m_s.RowLeading + 42;
    m_pageHeight = m_pageBottom + m_s.RowLeading;
    html.Append("<div class=\"cf chartpedpaged\" style=\"position:relative;width:" +
                Px(m_pageWidth) + "height:" + Px(m_pageHeight) + "\">\r\n");
    html.Append("<!-- connectors -->\r\n");
    if (SlotCount() > 0) {
        const Slot& root = m_slots[1];
        // A line from the root's right edge to where its parents' connector begins; it starts one
        // pixel early and is one pixel longer to meet the box.
        html.Append(ConnectorDiv("cct", root.Left + m_s.BoxWidth + m_s.E - 1,
                                 (root.Height + m_s.E) / 2 + root.Top, 1, m_s.ConnectorOffset + 1));
    }
    // Number of the first slot in the last column, 8 when there are 15 slots.
    const int32_t lastColumn = (SlotCount() + 1) / 2;
    // Even slots are fathers, so each step handles one couple. Connectors are drawn for empty
    // slots as well.
    for (int32_t i = 2; i < SlotCount(); i += 2) {
        const Slot& father = m_slots[static_cast<std::size_t>(i)];
        const Slot& mother = m_slots[static_cast<std::size_t>(i + 1)];
        // Before the last column the element reaches past the parents' boxes to the start of the
        // next couples' connectors, so its top and bottom edges also join each parent to the
        // following generation.
        const int32_t width = i < lastColumn
                                  ? m_s.ConnectorOffset + m_s.BoxWidth + m_s.ConnectorWidth + m_s.E
                                  : m_s.ConnectorWidth;
        html.Append(ConnectorDiv("cctlb", father.Left - m_s.ConnectorWidth,
                                 (father.Height + m_s.E) / 2 + father.Top, mother.Top - father.Top,
                                 width));
    }
    html.Append("<!-- boxes -->\r\n");
    for (int32_t i = 1; i <= SlotCount(); ++i)
        WriteSlot(html, i, chartTable, accents);
    html.Append("</div>\r\n");
    // Replaces the kept markup, unlike the compact layout, so Data holds one page.
    m_data = html.Text();
    return m_data;
}

void CChartPedigreePaged::WriteSlot(CStringBuilder& html, int32_t i,
                                    const CQVChartTable& chartTable,
                                    const CQVAccentClass& accents) {
    const Slot& slot = m_slots[static_cast<std::size_t>(i)];
    const std::string style = SlotStyle(slot);
    const CQVChartTable::Row* row =
        slot.Node >= 0 ? chartTable.FindRow(m_s.ChartNumber, m_nodes.Node(slot.Node).ID) : nullptr;
    // An empty slot, or a person without a row, still gets a blank box, so the tree keeps its full
    // shape. Its class follows from the slot number, even for fathers and odd for mothers.
    if (!row) {
        const std::string kind = i % 2 == 0 ? "cmb" : "cfb";
        m_colours.Drew(kind, "");
        html.Append("<div class=\"cbp " + kind + "\" style=\"" + style + "\"></div>\r\n");
        return;
    }
    const PedigreeNode& node = m_nodes.Node(slot.Node);
    std::string kind;
    if (i == 1) {
        kind = "csb";
    } else {
        kind = GenderBoxClass(node.Gender);
        // Kept for the life of the chart: once a page shows a box of neither sex, the legend
        // of that page and of every later page explains it.
        m_drewUnknown = m_drewUnknown || kind == "cub";
    }
    const std::string accent =
        row->AccentFlag.empty() ? std::string() : accents.GetClass(" accent", row->AccentFlag);
    // GetHtml does not clear these notes, so they add up from page to page as m_drewUnknown does.
    m_colours.Drew(kind, accent);
    kind += accent;
    html.Append("<div ");
    html.Attribute("id", "a" + std::to_string(row->AnchorNumber));
    html.Append(" class=\"cbp " + kind + "\" style=\"" + style + "\">");
    html.Append(row->Contents);
    html.Append("</div>\r\n");

    const std::string& chartFile = ChartItem()->ChartFile;
    const LinkSettings& links = ChartItem()->Links;
    // Only last-column slots pass, 8 to 15 when there are 15, and only if there are more ancestors
    // to show. The node index ends the file name, so the person in node 12 leads to the chart file
    // name followed by "-12".
    if (i > SlotCount() / 2 && HasParents(slot.Node))
        html.Append(
            "<a class=\"cnavnext\" style=\"top:" + Px(slot.Top) +
            "left:" + Px(m_s.E + slot.Left + slot.Width) + "\"" +
            modQuorvel::HRefAttribute(chartFile + "-" + std::to_string(slot.Node), "", links) +
            ArrowLabel(m_nextText, row->Contents) + "></a>\r\n");
    // Node 0 is the subject, whose page has none before it, so the back arrow appears only on
    // later pages.
    if (i == 1 && slot.Node > 0)
        html.Append("<a class=\"cnavprev\" style=\"top:" + Px(slot.Top) +
                    "left:" + Px(slot.Left - 15) + "\"" +
                    modQuorvel::HRefAttribute(
                        chartFile + "-" + std::to_string(PageAnchor(slot.Node)), "", links) +
                    ArrowLabel(m_previousText, row->Contents) + "></a>\r\n");
}
