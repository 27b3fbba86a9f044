/*
 * Records which box kinds were drawn with and without an accent, then drops legend entries found
 * only among the accented; kinds never drawn stay.
 */
#include "charts/ChartBoxColours.h"

#include <vector>

void ChartBoxColours::Drew(const std::string& kind, const std::string& accentClass) {
    (accentClass.empty() ? m_plain : m_covered).insert(kind);
}

ChartLegends::Entries ChartBoxColours::Shown(ChartLegends::Entries entries) const {
    std::erase_if(entries, [this](const auto& entry) {
        return m_covered.contains(entry.second) && !m_plain.contains(entry.second);
    });
    return entries;
}
