/*
 * Finds the shortest path from a member up to a progenitor by a depth-first search through the
 * parents, then orders several such paths and blanks the parts they share. FindLine resets the
 * search state on each call and reverses the path so that the progenitor comes first. OrderLines
 * has to run before ClearSharedPrefixes, since it compares complete lines.
 */
#include "charts/CChartDNALines.h"

#include "foundation/Utility.h"
#include "platform/base/QVError.h"

#include <algorithm>
#include <utility>

CChartDNALines::CChartDNALines(ParentsOf parents, bool followFather, bool followMother)
    : m_parents(std::move(parents)), m_followFather(followFather), m_followMother(followMother) {}

CChartDNALines::Line CChartDNALines::FindLine(int32_t progenitor, int32_t member) {
    m_target = progenitor;
    m_bestDepth = MaxPath;
    m_path.assign(MaxPath, 0);
    m_found.clear();
    m_searchedAt.clear();
    if (!FindProgenitor(0, member))
        return {};
    Line line = m_found;
    std::reverse(line.begin(), line.end());
    return line;
}

bool CChartDNALines::FindProgenitor(int32_t depth, int32_t person) {
    int32_t father = 0;
    int32_t mother = 0;
    if (!m_parents(person, father, mother))
        throw QVError(-1, "Ancestor could not be loaded  in \"" + m_title + "\"",
                      Utility::ErrorSourceText("CChartDNA", "FindProgenitor", ""));
    m_path[static_cast<std::size_t>(depth)] = person;
    if (person == m_target) {
        m_bestDepth = depth;
        // Entries beyond depth may be left over from a deeper branch, so only depth + 1 of them
        // are copied.
        m_found.assign(m_path.begin(), m_path.begin() + depth + 1);
        return true;
    }
    // The next person would stand at depth + 1, so a path that could only equal the best one is
    // cut off here.
    if (depth + 1 >= m_bestDepth || depth + 1 >= MaxPath)
        return false;
    // Searched before from as near or nearer: nothing shorter can be found from here.
    const auto [at, fresh] = m_searchedAt.try_emplace(person, depth);
    if (!fresh) {
        if (at->second <= depth)
            return false;
        at->second = depth;
    }
    bool found = false;
    if (m_followFather && father != 0)
        found = FindProgenitor(depth + 1, father);
    // The call stands before found so that the mother's side is searched even after a success on
    // the father's side; it may give a shorter path.
    if (m_followMother && mother != 0)
        found = FindProgenitor(depth + 1, mother) || found;
    return found;
}

namespace {

std::size_t CommonLength(const CChartDNALines::Line& a, const CChartDNALines::Line& b) {
    const std::size_t limit = std::min(a.size(), b.size());
    std::size_t n = 0;
    while (n < limit && a[n] == b[n])
        ++n;
    return n;
}

} // namespace

void CChartDNALines::OrderLines(std::vector<Line>& lines) {
    for (std::size_t p = 0; p + 1 < lines.size(); ++p) {
        std::size_t best = p + 1;
        std::size_t bestLen = 0;
        for (std::size_t k = p + 1; k < lines.size();) {
            const std::size_t common = CommonLength(lines[p], lines[k]);
            // lines[p] may be replaced by a longer line, so the lengths measured so far no longer
            // hold and the scan starts again. An empty line matches any other in its whole length
            // and disappears here too.
            if (common == lines[p].size() || common == lines[k].size()) {
                if (common == lines[p].size())
                    lines[p] = std::move(lines[k]);
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k));
                k = p + 1;
                best = p + 1;
                bestLen = 0;
                continue;
            }
            if (common > bestLen) {
                best = k;
                bestLen = common;
            }
            ++k;
        }
        if (best != p + 1 && best < lines.size())
            std::rotate(lines.begin() + static_cast<std::ptrdiff_t>(p + 1),
                        lines.begin() + static_cast<std::ptrdiff_t>(best),
                        lines.begin() + static_cast<std::ptrdiff_t>(best + 1));
    }
}

void CChartDNALines::ClearSharedPrefixes(std::vector<Line>& lines) {
    // Goes from the bottom up so that the line above is still complete when compared: {1,2,3},
    // {1,2,5}, {1,4} become {1,2,3}, {0,0,5}, {0,4}.
    for (std::size_t i = lines.size(); i-- > 1;) {
        const Line& above = lines[i - 1];
        Line& line = lines[i];
        for (std::size_t j = 0; j < above.size() && j < line.size() && line[j] == above[j]; ++j)
            line[j] = 0;
    }
}
