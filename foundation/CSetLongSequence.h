#pragma once

#include <cstdint>
#include <vector>

// A list of 32-bit integers, each paired with a sequence number to order them by (witnesses,
// citations and exhibits in their sequence order). Indices are stable until SortBySequence.
class CSetLongSequence {
public:
    CSetLongSequence();

    int32_t Add(int32_t value, int32_t sequence);
    // The index of value when present (its sequence stays as it was), else Add.
    int32_t AddUnique(int32_t value, int32_t sequence);
    int32_t IndexOf(int32_t value) const;
    int32_t Count() const { return static_cast<int32_t>(m_values.size()); }
    int32_t Item(int32_t index) const { return m_values.at(static_cast<std::size_t>(index)); }
    int32_t Sequence(int32_t index) const {
        return m_sequences.at(static_cast<std::size_t>(index));
    }
    // Ascending by sequence; pairs with equal sequences keep the order they were added in.
    void SortBySequence();

private:
    std::vector<int32_t> m_values;
    std::vector<int32_t> m_sequences;
};
