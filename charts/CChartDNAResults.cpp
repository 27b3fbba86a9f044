/*
 * Attaches DNA test results to the boxes of a grid: a row of marker values for tested people, rows
 * derived for their ancestors, and the HTML made from both. LoadResults must succeed before
 * MakeSignatures, as it resets each MarkerRow to -1 and fills the values; its Keep marks have to
 * be set before the grid is compacted. MakeSignatures links the boxes into a tree in m_nodes,
 * derives rows from the leaves up, compares them from the root down and writes the texts. The
 * grid's Layout makes room for SummaryHtml and so has to come later.
 */
#include "charts/CChartDNAResults.h"

#include "foundation/CFullAndAbbreviation.h"
#include "foundation/CSetString.h"
#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/XML_Utilities.h"
#include "media/CDNATests.h"
#include "tmg/CTMGDNALoader.h"

#include <utility>

CChartDNAResults::CChartDNAResults(CChartDNAGrid& grid, const std::string& haplogroupHeader)
    : m_grid(grid), m_haplogroupHeader(HeaderText(haplogroupHeader)) {}

// Defined here, where CDNATests and CTMGDNALoader are complete types, as the unique_ptr members
// need for deletion.
CChartDNAResults::~CChartDNAResults() = default;

std::string CChartDNAResults::HeaderText(const std::string& setting) {
    CFullAndAbbreviation header;
    header.Load(setting, 3);
    return header.Full().empty() ? std::string() : header.Full() + ": ";
}

bool CChartDNAResults::LoadResults(CTMGDB* db, const std::filesystem::path& catalogue,
                                   const std::string& testId) {
    m_tests = std::make_unique<CDNATests>();
    m_tests->Load(catalogue);
    if (!m_tests->FindById(testId))
        return false;
    m_loader = std::make_unique<CTMGDNALoader>();
    if (db)
        m_loader->OpenTable(*db);
    // m_values gets plain pointers; m_loader and m_tests keep the ownership.
    m_values.SetDnaLoader(m_loader.get());
    m_values.SetTests(m_tests.get());
    m_values.SetTest(testId);

    for (int32_t i = 0; i < m_grid.LineCount(); ++i)
        for (int32_t g = 0; g < m_grid.Generations(); ++g) {
            CChartDNAGrid::Cell& cell = m_grid.At(i, g);
            cell.MarkerRow = -1;
            if (cell.PersonNo > 0)
                LoadPerson(cell);
            // Compact then leaves the box in, even if it is neither a member's nor next to a
            // branch.
            if (cell.MarkerRow != -1)
                cell.Keep = true;
        }
    // Only the people's own results decide which markers vary, not the rows derived later.
    m_varying = m_values.GetVaryingMarkers();
    m_all = m_values.GetAllMarkers();
    return true;
}

void CChartDNAResults::LoadPerson(CChartDNAGrid::Cell& cell) {
    const CSetString names = m_loader->GetTestNames(*m_tests, cell.PersonNo);
    // Without a result the box keeps the text Build gave it, and MarkerRow stays -1.
    if (names.Count() == 0)
        return;
    // A result of another test is converted into the chart's test.
    const std::string& test = names.Contains(m_values.TestId()) ? m_values.TestId() : names.Item(0);
    cell.MarkerRow = m_values.AddRow(cell.PersonNo, test, true);
    // RowKind 1 is the person's own result, 2 a row taken over from the only child that has one, 3
    // a row compared from several children.
    if (cell.MarkerRow != -1)
        cell.RowKind = 1;
    // The loader stands on the result the row was read from, with or without values.
    cell.BoxText = CStrings().HTMLText(m_loader->KitNumber);
    cell.ShowName = m_loader->ShowName;
    cell.NameRec = m_loader->NameRec;
}

// Meant to run once per grid: TipHtml is appended to, so a second run would repeat the marker
// tables.
void CChartDNAResults::MakeSignatures(bool derive) {
    m_nodes.clear();
    if (m_grid.LineCount() == 0 || m_grid.Generations() == 0)
        return;
    const int32_t root = BuildNode(0, 0);
    if (derive) {
        DeriveSignature(root);
        ResolveSignatures(root);
    }
    WriteSignatures(root);
}

CChartDNAGrid::Cell& CChartDNAResults::CellOf(int32_t node) {
    const CQVDnaNode& n = m_nodes[static_cast<std::size_t>(node)];
    return m_grid.At(n.Line, n.Generation);
}

// The recursion goes one generation deeper per call, so its depth is bounded by the grid.
int32_t CChartDNAResults::BuildNode(int32_t line, int32_t generation) {
    // Nodes are addressed by index because push_back in the recursion can move m_nodes in memory.
    const int32_t index = static_cast<int32_t>(m_nodes.size());
    m_nodes.push_back({m_grid.At(line, generation).PersonNo, line, generation, -1, -1});
    int32_t g = generation + 1;
    while (g < m_grid.Generations() && m_grid.At(line, g).PersonNo == 0)
        ++g;
    if (g >= m_grid.Generations())
        return index;
    const int32_t child = BuildNode(line, g);
    m_nodes[static_cast<std::size_t>(index)].Child = child;
    // Branches hang from this box one generation later (branch points and the boxes around
    // them are always kept), in the lines that follow.
    int32_t last = child;
    for (int32_t j = line + 1; j < m_grid.LineCount(); ++j) {
        if (m_grid.At(j, g).PersonNo == 0)
            continue;
        // With lines {1,2,3}, {0,0,4} and {0,5,6}, the scan for box 2 takes 4 as a sibling of 3
        // and ends at 6, which hangs from its own line. The scan for box 1 passes the empty cell
        // before 4 and takes 5 as a sibling of 2.
        if (m_grid.At(j, generation + 1).ParentLine != line)
            break;
        const int32_t sibling = BuildNode(j, g);
        m_nodes[static_cast<std::size_t>(last)].Sibling = sibling;
        last = sibling;
    }
    return index;
}

// Visits the descendants even where the person has a row already, which then wins over the derived
// one. For child rows 4, -1 and 7, row 4 is taken first, -1 is passed over, and CompareRows(4, 7)
// gives the row, with kind 3.
int32_t CChartDNAResults::DeriveSignature(int32_t node) {
    int32_t sig = -1;
    int32_t kind = 0;
    for (int32_t child = m_nodes[static_cast<std::size_t>(node)].Child; child != -1;
         child = m_nodes[static_cast<std::size_t>(child)].Sibling) {
        const int32_t row = DeriveSignature(child);
        if (row == -1)
            continue;
        if (sig == -1) {
            sig = row;
            kind = 2;
        } else {
            sig = m_values.CompareRows(sig, row, false, 0);
            kind = 3;
        }
    }
    CChartDNAGrid::Cell& cell = CellOf(node);
    if (cell.MarkerRow == -1 && sig != -1) {
        cell.MarkerRow = sig;
        cell.RowKind = kind;
    }
    return cell.MarkerRow;
}

// Runs from the root down, so a row is compared with its parent's before it serves as parent row
// one level below. A parent that took the row over unchanged has the same row number, and a row is
// not compared with itself.
void CChartDNAResults::ResolveSignatures(int32_t node) {
    const int32_t parent = CellOf(node).MarkerRow;
    for (int32_t child = m_nodes[static_cast<std::size_t>(node)].Child; child != -1;
         child = m_nodes[static_cast<std::size_t>(child)].Sibling) {
        const CChartDNAGrid::Cell& cell = CellOf(child);
        if (parent != -1 && cell.MarkerRow != -1 && cell.RowKind == 3 && cell.MarkerRow != parent)
            m_values.CompareRows(cell.MarkerRow, parent, true, 1);
        ResolveSignatures(child);
    }
}

void CChartDNAResults::WriteSignatures(int32_t node) {
    CChartDNAGrid::Cell& cell = CellOf(node);
    if (cell.MarkerRow != -1) {
        // A summary event of the person takes the place of the signature.
        if (cell.SummaryHtml.empty() && cell.Keep)
            cell.SummaryHtml = "<div class=\"dnasig\">" + SignatureText(cell.MarkerRow) + "</div>";
        // A row taken over unchanged shows its table only at the descendant it came from.
        if (cell.RowKind != 2)
            cell.TipHtml += MarkerTable(cell.MarkerRow);
    }
    for (int32_t child = m_nodes[static_cast<std::size_t>(node)].Child; child != -1;
         child = m_nodes[static_cast<std::size_t>(child)].Sibling)
        WriteSignatures(child);
}

std::string CChartDNAResults::SignatureText(int32_t row) const {
    const CStrings strings;
    const std::string separator = m_values.AlphabeticDisplay ? "" : ",";
    std::string text;
    // Where no marker varies nothing is added, and the signature div is written empty.
    for (int32_t k = 0; k < m_varying.Count(); ++k)
        strings.AppendWithSeparator(
            text, strings.HTMLText(m_values.GetValueText(row, m_varying.Item(k))), separator);
    return text;
}

std::string CChartDNAResults::MarkerTable(int32_t row) {
    const CStrings strings;
    CStringBuilder html;
    const bool alphabetic = m_values.AlphabeticDisplay;
    const int32_t valueRows = alphabetic ? 2 : 1;
    const std::string hap = m_values.HaplogroupCell(row, "span", "BEST");
    if (!hap.empty())
        html.Append("<div>" + strings.HTMLText(m_haplogroupHeader) + hap + "</div>");
    html.Append("<div class=\"dnatable\"><table class=\"dnatable\">");
    MarkerTableHead(html, m_all);
    const int32_t used = m_values.CommentCell(row);
    html.Append("<tbody>");
    // Row 0 switches the letters off and row 1 switches them on, so alphabetic display gives both
    // forms, one below the other. SignatureText reads the same setting, hence the saved value put
    // back after the loop.
    for (int32_t r = 0; r < valueRows; ++r) {
        html.Append("<tr>");
        m_values.AlphabeticDisplay = r == 1;
        for (int32_t k = 0; k < m_all.Count(); ++k) {
            const int32_t marker = m_all.Item(k);
            // Markers from used onwards get an empty cell, so the row stays as wide as the
            // heading.
            const std::string value =
                marker < used ? strings.HTMLText(m_values.GetValueText(row, marker)) : "";
            html.Append("<td " + XML_Utilities::XML_Attribute("class", "v") + ">" + value +
                        "</td>");
        }
        html.Append("</tr>");
    }
    m_values.AlphabeticDisplay = alphabetic;
    html.Append("</tbody></table></div>");
    return html.Text();
}

void CChartDNAResults::MarkerTableHead(CStringBuilder& html, const CSetLong& markers) const {
    // When every marker varies, marking them tells the reader nothing.
    const bool mark = markers.Count() != m_varying.Count();
    html.AppendLine("<thead>");
    html.Append("<tr>");
    // Markers count from 0 internally and from 1 in the heading.
    for (int32_t k = 0; k < markers.Count(); ++k)
        html.Append("<th class=\"mn\">" + std::to_string(markers.Item(k) + 1) + "</th>");
    html.Append("</tr>\r\n<tr>");
    for (int32_t k = 0; k < markers.Count(); ++k) {
        const int32_t marker = markers.Item(k);
        html.Append(m_values.HeadingVertical(marker, "th", mark && m_varying.Contains(marker)));
    }
    html.AppendLine("</tr>\r\n</thead>");
}
