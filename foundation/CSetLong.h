#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A growable list of 32-bit integers (person, event, place numbers...). Entries stay where
// they were added until one of the reordering operations moves them, so callers may keep
// indices returned by Add in arrays of their own. Duplicates are allowed; AddUnique gives
// set behaviour. Searches are linear.
class CSetLong {
public:
    CSetLong();

    bool Contains(int32_t value) const { return IndexOf(value) >= 0; }
    // Index of the first entry equal to value, -1 when absent.
    int32_t IndexOf(int32_t value) const;
    int32_t Add(int32_t value);
    int32_t AddUnique(int32_t value);
    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    int32_t Item(int32_t index) const { return m_items.at(static_cast<std::size_t>(index)); }

    // Entries equal to 0 go first; the others keep their relative order behind them.
    void MoveZerosToFront();
    // Reorders the entries so that keys[i], the key of entry i, ascend in UTF-16 code-unit
    // order. A shorter keys array sorts only that many leading entries.
    void SortByKeys(std::span<const std::string> keys);

private:
    std::vector<int32_t> m_items;
};
