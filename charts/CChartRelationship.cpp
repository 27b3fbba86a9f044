/*
 * Works out how two people descend from a common ancestor and draws the one or two lines as
 * columns of boxes. Relate stores the lines in m_lines; GetHTML reuses them when asked for the
 * same pair, or calls Relate itself, then draws column by column. Drawing also advances m_anchor,
 * adds rows to the chart table and widens m_maxRight and m_maxBottom, from which Width and Height
 * are taken. Init must come before Relate, because it creates the calculator.
 */
#include "charts/CChartRelationship.h"

#include "charts/CQVAccentClass.h"
#include "charts/CQVChartItem.h"
#include "charts/CQVChartTable.h"
#include "charts/ChartLegends.h"
#include "charts/GenderBoxClass.h"
#include "foundation/CStringBuilder.h"
#include "foundation/Utility.h"
#include "pages/CQVNameLifespan.h"
#include "pages/CTMGRelationship.h"
#include "platform/base/QVError.h"
#include "tmg/CTMGPersonLoader.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The show-name contexts of the people on the lines and of their partners.
constexpr int32_t LineContext = 7;
constexpr int32_t PartnerContext = 0;

std::string Px(int32_t value) {
    return std::to_string(value) + "px;";
}

std::string Connector(std::string_view cls, int32_t left, int32_t top, int32_t height,
                      int32_t width) {
    return "<div class=\"" + std::string(cls) + "\" style=\"left:" + Px(left) + "top:" + Px(top) +
           "height:" + Px(height) + "width:" + Px(width) + "\"></div>\r\n";
}

// The ancestor's child on this line, or 0 when the line holds the ancestor alone; OtherParent
// answers 0 for that.
int32_t SecondOf(const CSetLong& line) {
    return line.Count() > 1 ? line.Item(1) : 0;
}

} // namespace

CChartRelationship::CChartRelationship() = default;

CChartRelationship::~CChartRelationship() = default;

void CChartRelationship::Init(CTMGDB& db, std::function<int32_t(int32_t)> refIDOf) {
    m_calc = std::make_unique<CTMGRelationship>();
    m_calc->Init(db);
    m_calc->RefIDOf = std::move(refIDOf);
}

void CChartRelationship::SetChartItem(std::shared_ptr<CQVChartItem> chartItem) {
    m_chartItem = std::move(chartItem);
}

void CChartRelationship::Reset() {
    m_maxRight = 0;
    m_maxBottom = 0;
}

// Starts from zeroed settings, so without a chart item every measure is 0. E counts the extra of
// both sides. With padding 4 and box height 40, a row is 84 high with partners and 40 without.
void CChartRelationship::LoadOptions() {
    m_s = Settings{};
    if (!m_chartItem)
        return;
    const CQVChartItem& item = *m_chartItem;
    m_s.W = item.BoxWidth;
    m_s.B = item.BoxHeight;
    m_s.P = item.BoxPadding;
    m_s.E = 2 * item.BoxExtra;
    m_s.L = item.RowLeading;
    m_s.Spouses = item.IncludeSpouses;
    m_s.Number = item.Number;
    // With partners a box holds the person in its upper half and the partner in the lower.
    m_s.H = m_s.Spouses ? m_s.P + 2 * m_s.B : m_s.B;
}

// m_related turns true only after every line has been worked out, so an error thrown on the way
// leaves the pair unmeasured and GetHTML would measure it again.
bool CChartRelationship::Relate(int32_t target, int32_t subject) {
    m_related = false;
    m_lines.clear();
    m_target = target;
    m_subject = subject;
    m_calc->SetTarget(target);
    if (!m_calc->FindRelationship(target, subject))
        return false;
    // Every line is worked out here, so that a line too deep to follow stops the chart before
    // anything is drawn.
    const int32_t ancestor = m_calc->CommonAncestor();
    // Zero generations on one side means that person is himself the common ancestor, which gives a
    // single line. Each PathToTarget runs from the ancestor down to the person last given to
    // SetTarget, so the target has to be switched before the subject's line is followed.
    if (m_calc->SubjectGenerations() == 0) {
        m_comment = "<!-- Target is Descendant of Subject -->\r\n";
        m_lines.push_back(m_calc->PathToTarget(subject, target));
    } else if (m_calc->TargetGenerations() == 0) {
        m_comment = "<!-- Target is Ancestor of Subject -->\r\n";
        m_calc->SetTarget(subject);
        m_lines.push_back(m_calc->PathToTarget(target, subject));
    } else {
        m_comment = "<!-- Target and Subject are Cousins -->\r\n";
        m_lines.push_back(m_calc->PathToTarget(ancestor, target));
        m_calc->SetTarget(subject);
        m_lines.push_back(m_calc->PathToTarget(ancestor, subject));
    }
    m_related = true;
    return true;
}

// The subject passed in is ignored; the pair comes from the last Relate.
std::string CChartRelationship::Render(XmlNode item, int32_t) {
    return GetHTML(item, m_target, m_subject);
}

std::string CChartRelationship::GetHTML(XmlNode item, int32_t target, int32_t subject) {
    Reset();
    CStringBuilder html;
    m_names = NewNameLifespan ? NewNameLifespan() : nullptr;
    if (m_names)
        m_names->SetChartOptions(item);
    // Validates the accents; the boxes of this chart carry none.
    CQVAccentClass accents;
    accents.Load(item);
    LoadOptions();
    const bool measured = m_related && target == m_target && subject == m_subject;
    if (!measured && !Relate(target, subject))
        throw QVError(-1,
                      "Subjects are not related in relationship chart \"" +
                          (m_chartItem ? m_chartItem->Title() : std::string()) +
                          "\"; chart not made.",
                      Utility::ErrorSourceText("CChartRelationship", "GetHTML", ""));
    html.Append(m_comment);
    m_twoLines = m_lines.size() == 2;
    m_half = false;
    m_subjectOtherParent = 0;
    if (m_twoLines) {
        const int32_t ancestor = m_lines[0].Item(0);
        m_subjectOtherParent = OtherParent(ancestor, SecondOf(m_lines[1]));
        // Compares the other parent of the ancestor's child on each line. If both are unknown they
        // are equal at 0 and the chart is not split; if just one is unknown they differ and it is.
        m_half = m_subjectOtherParent != OtherParent(ancestor, SecondOf(m_lines[0]));
    }
    for (std::size_t column = 0; column < m_lines.size(); ++column)
        DrawLine(m_lines[column], html, static_cast<int32_t>(column));
    // The outer block is put together last, since Width and Height are known only once all boxes
    // are drawn.
    return "<div class=\"cf chartrel\" style=\"width:" + Px(Width()) + "height:" + Px(Height()) +
           "\">\r\n" + html.Text() + "</div>\r\n";
}

// The gap above row i starts at i * rowStep, where the box before it ends. With H 40, L 20 and E
// 4, rowStep is 64: the line runs from 64 to 84, and the box of row 1 starts at 20 + 64 = 84.
void CChartRelationship::DrawConnectors(int32_t count, CStringBuilder& html, int32_t column) const {
    const int32_t step = m_s.W + 2 * m_s.L + m_s.E;
    const int32_t rowStep = m_s.H + m_s.L + m_s.E;
    const int32_t xc = m_s.L + m_s.W / 2 + column * step;
    // The gap above each row; in two columns the fork joins the ancestor to the first rows.
    for (int32_t i = m_twoLines ? 2 : 1; i < count; ++i)
        html.Append(Connector("ccl", xc, i * rowStep, m_s.L, 1));
    if (column == 0 && m_twoLines) {
        // With the same numbers the stem runs down from 64 for 11 pixels and the fork from 74 to
        // 84, so they overlap by one pixel and leave no gap. The fork is one column step wide,
        // from the centre of the first column to that of the second.
        html.Append(Connector("cctlr", xc, m_s.H + m_s.E + 2 * m_s.L - m_s.L / 2, m_s.L / 2, step));
        html.Append(Connector("ccl", xc + step / 2, m_s.H + m_s.E + m_s.L, m_s.L / 2 + 1, 1));
    }
}

void CChartRelationship::DrawLine(const CSetLong& line, CStringBuilder& html, int32_t column) {
    const int32_t count = line.Count();
    const int32_t step = m_s.W + 2 * m_s.L + m_s.E;
    DrawConnectors(count, html, column);
    const Rect middle{m_s.L + column * step, 0, m_s.W, m_s.H};
    Rect top = middle;
    // With W 150, L 20 and E 4 the step is 194. The wide box is 344 and ends at 20 + 344 + 4 =
    // 368, as the second column does (20 + 194 + 150 + 4). The ordinary box moves 97 right, which
    // centres it over the stem of the fork.
    if (m_twoLines && m_half)
        top.Width = m_s.E + 2 * (m_s.W + m_s.L);
    else if (m_twoLines)
        top.Left += step / 2;
    Rect last = middle;
    // The last person of a line is drawn without a partner, so half the row height is enough.
    if (m_s.Spouses)
        last.Height = m_s.H / 2;
    // The common ancestor is drawn once, in the first column.
    for (int32_t row = column == 0 ? 0 : 1; row < count; ++row) {
        Rect box = row == 0 ? top : row == count - 1 ? last : middle;
        box.Top = m_s.L + row * (m_s.H + m_s.L + m_s.E);
        m_maxBottom = std::max(m_maxBottom, box.Top + box.Height + m_s.E);
        m_maxRight = std::max(m_maxRight, box.Left + box.Width + m_s.E);
        DrawBox(line, row, box, html);
    }
}

void CChartRelationship::DrawBox(const CSetLong& line, int32_t row, const Rect& box,
                                 CStringBuilder& html) {
    const int32_t person = line.Item(row);
    const bool lastRow = row == line.Count() - 1;
    // The sex is read straight after loading because the OtherParent calls below load other people
    // into the same loader.
    const std::string sex = m_persons && m_persons->LoadPerson(person) ? m_persons->Sex : "";
    std::string boxClass = GenderBoxClass(sex);
    // The person at the foot of a line is one of the two the chart is about; in a single column
    // the one at the top is the other.
    if (lastRow || (row == 0 && !m_twoLines))
        boxClass = "csb";
    const std::string partnerClass = sex == "F" ? "cmb" : sex == "M" ? "cfb" : "cub";
    if (boxClass == "cub" || partnerClass == "cub")
        m_unknownSex = true;

    html.Append("<div class=\"cbp " + boxClass + "\"");
    if (m_s.Number > 0) {
        // The table row takes the anchor number before it is counted up, so it matches the id
        // written here. People on the line get an anchor only when the chart has a number;
        // partners get one regardless.
        AddChartRow(person, m_anchor);
        html.Append(" id=\"a" + std::to_string(m_anchor++) + "\"");
    }
    html.Append(" style=\"" + BoxStyle(box) + "\">");
    int32_t context = LineContext;
    std::string text = m_names ? m_names->GetBoxHtml(person, context) : std::string();
    std::string partners;
    if (m_s.Spouses && !lastRow) {
        // The partners stand below the person's name, in the lower half of the box while the
        // name fits the upper half; a longer name pushes them down and the box grows.
        const Rect partner{m_s.P, m_s.H / 2, m_s.W - m_s.E, (m_s.H - 2 * m_s.P - m_s.E) / 2};
        if (const int32_t other = OtherParent(person, line.Item(row + 1)); other > 0)
            partners += PartnerBox(other, partner, partnerClass, 0);
        // Puts the subject's line's partner under the second column. A first partner box takes up
        // W, 150 in the example above, and a gap of 2 * L + E = 44 brings the next to 194, one
        // column step; with no first partner the gap is the whole step.
        if (row == 0 && m_half && m_subjectOtherParent > 0)
            partners +=
                PartnerBox(m_subjectOtherParent, partner, partnerClass,
                           partners.empty() ? m_s.W + 2 * m_s.L + m_s.E : 2 * m_s.L + m_s.E);
    }
    if (!partners.empty())
        text = "<div class=\"crperson\" style=\"min-height:" + Px(std::max(0, m_s.H / 2 - m_s.P)) +
               "\">" + text + "</div><div class=\"crpartners\">" + partners + "</div>";
    html.Append(text);
    html.Append("</div>\r\n");
}

std::string CChartRelationship::PartnerBox(int32_t partner, const Rect& place,
                                           const std::string& boxClass, int32_t gap) {
    AddChartRow(partner, m_anchor);
    int32_t context = PartnerContext;
    std::string style = "width:" + Px(place.Width) + "min-height:" + Px(std::max(0, place.Height));
    if (gap > 0)
        style += "margin-left:" + Px(gap);
    return "<div id=\"a" + std::to_string(m_anchor++) + "\" class=\"cbp " + boxClass +
           "\" style=\"" + style + "\">" +
           (m_names ? m_names->GetBoxHtml(partner, context) : std::string()) + "</div>";
}

// Without a table nothing is recorded, but callers still count the anchor up.
void CChartRelationship::AddChartRow(int32_t person, int32_t anchor) {
    if (m_table)
        m_table->AddRow(person, 0, anchor, anchor, 0, "", true, "");
}

// Leaves child as the loaded person, so anything needed from the person loaded before must be read
// first. Negative parent numbers come back as 0.
int32_t CChartRelationship::OtherParent(int32_t parent, int32_t child) {
    if (!m_persons || child <= 0 || !m_persons->LoadPerson(child))
        return 0;
    int32_t other = 0;
    if (m_persons->Father == parent)
        other = m_persons->Mother;
    else if (m_persons->Mother == parent)
        other = m_persons->Father;
    return std::max(other, 0);
}

std::string CChartRelationship::StackIDs() const {
    return m_calc && m_persons ? m_calc->StackIDs(*m_persons) : std::string();
}

std::string CChartRelationship::BoxStyle(const Rect& r) {
    return "left:" + Px(r.Left) + "width:" + Px(r.Width) + "top:" + Px(r.Top) +
           "height:" + Px(r.Height);
}

// Passes on m_unknownSex, which DrawBox sets, so the chart has to be drawn before even the top
// legend is asked for.
std::string CChartRelationship::Legends(const std::string& position) {
    LoadOptions();
    if (!m_chartItem)
        return {};
    return ChartLegends::Legends(*m_chartItem, position, position,
                                 ChartLegends::BoxEntries(*m_chartItem, m_unknownSex, false),
                                 "cbp ");
}
