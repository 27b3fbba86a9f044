/*
 * Draws the parts of a linked pedigree chart that do not depend on how its boxes are arranged. A
 * layout loads the settings, gives the nodes their Top and Left, has the chart measured, and then
 * writes connectors, links and boxes into one markup string. What the boxes looked like is noted
 * while they are written, and the legends read those notes, so a legend describes only boxes drawn
 * before it was asked for. Box contents come from the chart table, looked up by chart number and
 * person ID, while positions and anchors come from the nodes.
 */
#include "charts/CChartPedigreeBoxes.h"

#include "charts/CQVAccentClass.h"
#include "charts/CQVChartItem.h"
#include "charts/CQVChartTable.h"
#include "charts/ChartLegends.h"
#include "charts/GenderBoxClass.h"
#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/Escape.h"
#include "foundation/XML_Utilities.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// A connector longer than this gets links that jump between its ends.
constexpr int32_t LongConnector = 400;

// The semicolon is included so that declarations can be strung together: "left:" + Px(12) + "top:"
// gives "left:12px;top:".
std::string Px(int32_t value) {
    return std::to_string(value) + "px;";
}

} // namespace

void CChartPedigreeBoxes::SetChartItem(std::shared_ptr<CQVChartItem> chartItem) {
    m_chartItem = std::move(chartItem);
}

// The chart item, the measured size and the legend notes stay as they are. A layout that appends
// to m_data relies on this call to start with empty markup.
void CChartPedigreeBoxes::Reset() {
    m_nodes.Reset();
    m_data.clear();
}

// Starting from fresh Settings leaves every size at zero when there is no chart item, instead of
// keeping those of an earlier one.
void CChartPedigreeBoxes::LoadSettings() {
    m_s = Settings{};
    if (!m_chartItem)
        return;
    const CQVChartItem& item = *m_chartItem;
    // BoxExtra counts for both sides of a box, so a BoxExtra of 5 makes the outer box 10 pixels
    // larger than BoxHeight and BoxWidth.
    m_s.E = 2 * item.BoxExtra;
    m_s.BoxHeight = item.BoxHeight;
    m_s.BoxWidth = item.BoxWidth;
    m_s.ConnectorWidth = item.ConnectorWidth;
    m_s.ConnectorOffset = item.ConnectorOffset;
    m_s.RowLeading = item.RowLeading;
    m_s.ChartNumber = item.Number;
    m_s.OnChartLinks =
        item.UserItem && XML_Utilities::XML_GetText(item.UserItem, "on-chart-links", "0") == "1";
}

// Height comes before width here; both are plain integers, so swapped arguments would compile
// unnoticed.
std::string CChartPedigreeBoxes::ConnectorDiv(std::string_view cls, int32_t left, int32_t top,
                                              int32_t height, int32_t width) {
    return "<div class=\"" + std::string(cls) + "\" style=\"left:" + Px(left) + "top:" + Px(top) +
           "height:" + Px(height) + "width:" + Px(width) + "\"></div>\r\n";
}

// Needs final Top and Left values, so it must run after the layout has placed the nodes. With
// BoxHeight 40, E 10 and RowLeading 5, a lowest box at Top 115 gives bottom 165 and height 170. An
// empty chart measures RowLeading both ways.
void CChartPedigreeBoxes::MeasureChart() {
    int32_t bottom = 0;
    int32_t right = 0;
    m_highestGeneration = 0;
    for (int32_t n = 0; n < Count(); ++n) {
        const PedigreeNode& node = m_nodes.Node(n);
        bottom = std::max(bottom, node.Top + m_s.BoxHeight + m_s.E);
        right = std::max(right, node.Left + m_s.BoxWidth + m_s.E);
        m_highestGeneration = std::max<int32_t>(m_highestGeneration, node.Generation);
    }
    m_width = right + m_s.RowLeading;
    m_height = bottom + m_s.RowLeading;
}

// A long connector gets two links, one at the child leading to the parent and one at the parent
// leading back. The arrow classes assume the father above the child and the mother below. Distance
// is taken from Top to Top, and exactly 400 still gets no links.
void CChartPedigreeBoxes::WriteNavigationLinks(CStringBuilder& html, int32_t n, int32_t x,
                                               const CQVChartTable& chartTable) const {
    auto link = [&](std::string_view kind, const PedigreeNode& to, int32_t top) {
        // The row serves only the label; the link itself works from the node's anchor, so it is
        // written without a row too.
        const CQVChartTable::Row* row = chartTable.FindRow(m_s.ChartNumber, to.ID);
        html.Append("<a class=\"" + std::string(kind) + "\" href=\"#a" +
                    std::to_string(to.AnchorNumber) + "\" style=\"left:" + Px(x - 8) + "top:" +
                    Px(top) + "\"" + ArrowLabel("", row ? row->Contents : "") + "></a>\r\n");
    };
    const PedigreeNode& node = m_nodes.Node(n);
    const int32_t belowBox = m_s.BoxHeight + m_s.E + 4;
    if (const int32_t f = m_nodes.Father(n); f >= 0) {
        const PedigreeNode& father = m_nodes.Node(f);
        if (std::abs(node.Top - father.Top) > LongConnector) {
            link("cnavup", father, node.Top - 20);
            link("cnavdn", node, father.Top + belowBox);
        }
    }
    if (const int32_t m = m_nodes.Mother(n); m >= 0) {
        const PedigreeNode& mother = m_nodes.Node(m);
        if (std::abs(mother.Top - node.Top) > LongConnector) {
            link("cnavdn", mother, node.Top + belowBox);
            link("cnavup", node, mother.Top - 20);
        }
    }
}

std::string CChartPedigreeBoxes::ArrowLabel(const std::string& text,
                                            const std::string& boxContents) {
    // The box contents are text of the page already; a line break becomes a blank.
    const CStrings strings;
    // The blank must go in before the tags are stripped, or "Ann<br>1900" would run together as
    // "Ann1900" instead of "Ann 1900".
    const std::string name =
        Escape::Quotes(strings.StripTags(strings.Replace(boxContents, "<br", " <br")));
    const std::string escaped = strings.HTMLText(text);
    // With text "Next" and name "Ann 1900" the label is "Next: Ann 1900"; if one part is empty the
    // other stands alone without the colon.
    const std::string label = escaped.empty() ? name
                              : name.empty()  ? escaped
                                              : escaped + ": " + name;
    return label.empty() ? std::string() : " title=\"" + label + "\" aria-label=\"" + label + "\"";
}

// Clears the legend notes first, so after this call the legends describe this run of boxes and
// nothing from an earlier one. The accents are loaded once and shared by the boxes.
void CChartPedigreeBoxes::WriteBoxes(CStringBuilder& html, const CQVChartTable& chartTable) {
    m_drewUnknown = false;
    m_drewDuplicate = false;
    m_colours = ChartBoxColours();
    CQVAccentClass accents;
    if (m_chartItem && m_chartItem->UserItem)
        accents.Load(m_chartItem->UserItem);
    for (int32_t n : m_nodes.DisplayOrder())
        WriteBox(html, n, chartTable, accents);
}

void CChartPedigreeBoxes::WriteBox(CStringBuilder& html, int32_t n, const CQVChartTable& chartTable,
                                   const CQVAccentClass& accents) {
    const PedigreeNode& node = m_nodes.Node(n);
    // A person drawn twice shows the first row of him in this chart in both boxes.
    const CQVChartTable::Row* row = chartTable.FindRow(m_s.ChartNumber, node.ID);
    // A person without a row gets no box, but his place stays free and he still counts in the
    // measured size and in the closing comment.
    if (!row)
        return;
    std::string kind;
    // Tested before the subject and the gender, so a repeated person loses both of those colours.
    // Values 1 and 2 look alike here; only 1 can still take an accent below.
    if (node.Duplicate == 1 || node.Duplicate == 2) {
        kind = "cdb";
        m_drewDuplicate = true;
    } else if (n == 0) {
        kind = "csb";
    } else {
        kind = GenderBoxClass(node.Gender);
        m_drewUnknown = m_drewUnknown || kind == "cub";
    }
    // A repeated box is marked as such only; the first box of the person keeps its accent.
    const std::string accent =
        (node.Duplicate == 0 || node.Duplicate == 1) && !row->AccentFlag.empty()
            ? accents.GetClass(" accent", row->AccentFlag)
            : std::string();
    // The class and the accent are recorded separately, so this has to come before the accent is
    // joined to kind.
    m_colours.Drew(kind, accent);
    kind += accent;
    html.Append("<div ");
    // The same "a" plus anchor number is the target of the links from WriteNavigationLinks; the
    // two must be changed together.
    html.Attribute("id", "a" + std::to_string(node.AnchorNumber));
    html.Append(" class=\"cbp " + kind + "\" style=\"left:" + Px(node.Left) + "top:" +
                Px(node.Top) + "width:" + Px(m_s.BoxWidth) + "height:" + Px(m_s.BoxHeight) + "\">");
    // The contents go in unescaped, so they must already be markup.
    html.Append(row->Contents);
    html.Append("</div>\r\n");
}

// The first "</div>" closes the chart's outer element, which the layout has opened itself.
void CChartPedigreeBoxes::WriteClose(CStringBuilder& html) const {
    html.Append("</div>\r\n<!-- P=" + std::to_string(Count()) +
                ", G=" + std::to_string(m_highestGeneration) + " -->\r\n");
}

std::string CChartPedigreeBoxes::GetLegendTop() {
    return Legend("top", "top");
}

std::string CChartPedigreeBoxes::GetLegendBottom() {
    return Legend("bottom", "bottom");
}

std::string CChartPedigreeBoxes::Legend(std::string_view position, std::string_view legendClass) {
    LoadSettings();
    if (!m_chartItem)
        return {};
    // The walk draws a repeated ancestor as a duplicate box also without the suppress setting
    // (shared ancestors and parent loops are drawn once), so the legend explains every
    // duplicate box drawn.
    return ChartLegends::Legends(
        *m_chartItem, position, legendClass,
        m_colours.Shown(ChartLegends::BoxEntries(*m_chartItem, m_drewUnknown, m_drewDuplicate)),
        "cbp ");
}
