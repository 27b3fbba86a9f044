#pragma once

#include "platform/script/ScriptVariant.h"

#include <cstdint>
#include <span>
#include <vector>

// A script array: one or more dimensions, each from 0 to its upper bound. Elements are stored
// with the first index varying fastest, so ReDim Preserve of the last dimension keeps them.
class ScriptArray {
public:
    ScriptArray() = default;
    // upperBounds of -1 make an empty dimension (as in Array() with no elements).
    explicit ScriptArray(std::vector<int32_t> upperBounds, bool fixed = false);
    static std::shared_ptr<ScriptArray> FromValues(std::vector<ScriptVariant> values);

    int Dimensions() const { return static_cast<int>(m_upper.size()); }
    // dimension counts from 1; throws Subscript out of range.
    int32_t UpperBound(int dimension) const;
    bool IsFixed() const { return m_fixed; }
    std::size_t Size() const { return m_values.size(); }

    // Element access by indexes (Subscript out of range on a bad index or count).
    ScriptVariant& At(std::span<const int32_t> indexes);
    const ScriptVariant& At(std::span<const int32_t> indexes) const;
    std::vector<ScriptVariant>& Values() { return m_values; }
    const std::vector<ScriptVariant>& Values() const { return m_values; }

    // ReDim: new bounds; with preserve only the last dimension may change and values are kept.
    void Redim(std::vector<int32_t> upperBounds, bool preserve);
    // Erase: every element back to Empty (fixed arrays) or the array emptied (dynamic ones).
    void Erase();

private:
    std::size_t Offset(std::span<const int32_t> indexes) const;

    std::vector<int32_t> m_upper;
    std::vector<ScriptVariant> m_values;
    bool m_fixed = false;
};
