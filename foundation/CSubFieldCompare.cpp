/*
 * Remembers the upper-case form of each level's last value and compares new values with it. Levels
 * must be called before FirstChange, which clips its count to the number of stored levels and with
 * none returns -1.
 */
#include "foundation/CSubFieldCompare.h"

#include "foundation/CaseMap.h"

#include <algorithm>

void CSubFieldCompare::Levels(int n) {
    m_previous.resize(static_cast<std::size_t>(std::max(n, 0)));
}

void CSubFieldCompare::Reset() {
    m_previousCount = 0;
    std::size_t levels = m_previous.size();
    m_previous.clear();
    m_previous.resize(levels);
}

int CSubFieldCompare::FirstChange(const std::vector<std::string>& values, int count) {
    count = std::min({count, static_cast<int>(values.size()), static_cast<int>(m_previous.size())});
    const CaseMap& caseMap = CaseMap::Instance();
    if (m_previousCount == 0) {
        if (count < 1)
            return -1;
        for (int i = 0; i < count; ++i)
            m_previous[static_cast<std::size_t>(i)] =
                caseMap.Upper(values[static_cast<std::size_t>(i)]);
        m_previousCount = count;
        return 0;
    }
    int result = -1;
    for (int i = 0; i < count; ++i) {
        auto index = static_cast<std::size_t>(i);
        std::string upper = caseMap.Upper(values[index]);
        // A level the previous call did not supply counts as changed, even if its older text is
        // equal. The loop goes on past the first difference so that the lower levels are stored
        // too.
        if (i >= m_previousCount || upper != m_previous[index]) {
            m_previous[index] = std::move(upper);
            if (result == -1)
                result = i;
        }
    }
    m_previousCount = std::max(count, 0);
    return result;
}
