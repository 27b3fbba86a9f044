#include "foundation/CSetLongSequence.h"

#include "foundation/Utility.h"

#include <algorithm>

namespace {
constexpr std::size_t InitialCapacity = 32;
}

CSetLongSequence::CSetLongSequence() {
    m_values.reserve(InitialCapacity);
    m_sequences.reserve(InitialCapacity);
}

int32_t CSetLongSequence::Add(int32_t value, int32_t sequence) {
    m_values.push_back(value);
    m_sequences.push_back(sequence);
    return Count() - 1;
}

int32_t CSetLongSequence::AddUnique(int32_t value, int32_t sequence) {
    const int32_t index = IndexOf(value);
    return index >= 0 ? index : Add(value, sequence);
}

int32_t CSetLongSequence::IndexOf(int32_t value) const {
    const auto found = std::find(m_values.begin(), m_values.end(), value);
    return found == m_values.end() ? -1 : static_cast<int32_t>(found - m_values.begin());
}

void CSetLongSequence::SortBySequence() {
    if (Count() > 1)
        Utility::InsertionSortByLong(m_values, m_sequences, 0, Count() - 1);
}
