#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A growable list of texts with exact (case-sensitive) membership tests. Indices are stable.
class CSetString {
public:
    CSetString();

    bool Contains(std::string_view text) const { return IndexOf(text) >= 0; }
    int32_t IndexOf(std::string_view text) const;
    int32_t Add(std::string text);
    int32_t AddUnique(std::string_view text);
    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    const std::string& Item(int32_t index) const {
        return m_items.at(static_cast<std::size_t>(index));
    }

private:
    std::vector<std::string> m_items;
};
