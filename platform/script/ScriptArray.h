#pragma once

#include "platform/script/ScriptVariant.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// A script array: one or more dimensions, each from 0 to its upper bound. Elements are stored
// with the first index varying fastest, so ReDim Preserve of the last dimension keeps them.
class ScriptArray {
public:
    // Holds an array while one of its elements is passed ByRef: the callee's parameter points at
    // the element, so the array stays alive and its storage stays in place (ReDim and Erase fail
    // with "This array is fixed or temporarily locked", as they do in VBScript).
    class Lock {
    public:
        explicit Lock(std::shared_ptr<ScriptArray> array);
        ~Lock();
        Lock(Lock&& other) noexcept = default;
        Lock& operator=(Lock&&) = delete;
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        std::shared_ptr<ScriptArray> m_array;
    };

    ScriptArray() = default;
    // A copy is never locked.
    ScriptArray(const ScriptArray& other)
        : m_upper(other.m_upper), m_values(other.m_values), m_fixed(other.m_fixed) {}
    ScriptArray& operator=(const ScriptArray&) = delete;
    // upperBounds of -1 make an empty dimension (as in Array() with no elements).
    explicit ScriptArray(std::vector<int32_t> upperBounds, bool fixed = false);
    static std::shared_ptr<ScriptArray> FromValues(std::vector<ScriptVariant> values);

    int Dimensions() const { return static_cast<int>(m_upper.size()); }
    // dimension counts from 1; throws Subscript out of range.
    int32_t UpperBound(int dimension) const;
    // How many ByRef element arguments hold the array now.
    int Locks() const { return m_locks; }

    // Element access by indexes (Subscript out of range on a bad index or count).
    ScriptVariant& At(std::span<const int32_t> indexes);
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
    int m_locks = 0;
};
