#include "foundation/CSetLong.h"

#include "foundation/Utility.h"

#include <algorithm>

namespace {
constexpr std::size_t InitialCapacity = 32;
}

CSetLong::CSetLong() {
    m_items.reserve(InitialCapacity);
}

int32_t CSetLong::IndexOf(int32_t value) const {
    const auto found = std::find(m_items.begin(), m_items.end(), value);
    return found == m_items.end() ? -1 : static_cast<int32_t>(found - m_items.begin());
}

int32_t CSetLong::Add(int32_t value) {
    m_items.push_back(value);
    return Count() - 1;
}

int32_t CSetLong::AddUnique(int32_t value) {
    const int32_t index = IndexOf(value);
    return index >= 0 ? index : Add(value);
}

void CSetLong::MoveZerosToFront() {
    // Walk from the back, moving each non-zero entry up past the zeros found behind it.
    std::size_t zeros = 0;
    for (std::size_t k = m_items.size(); k-- > 0;) {
        if (m_items[k] == 0)
            ++zeros;
        else if (zeros > 0)
            m_items[k + zeros] = m_items[k];
    }
    std::fill_n(m_items.begin(), zeros, 0);
}

void CSetLong::SortByKeys(std::span<const std::string> keys) {
    if (Count() < 2)
        return;
    const int32_t n = std::min(Count(), static_cast<int32_t>(keys.size()));
    std::vector<int32_t> order(static_cast<std::size_t>(n));
    for (int32_t k = 0; k < n; ++k)
        order[static_cast<std::size_t>(k)] = k;
    Utility::QuickSortByKey(keys, order, 0, n - 1);
    std::vector<int32_t> sorted(static_cast<std::size_t>(n));
    for (std::size_t k = 0; k < sorted.size(); ++k)
        sorted[k] = m_items[static_cast<std::size_t>(order[k])];
    std::copy(sorted.begin(), sorted.end(), m_items.begin());
}
