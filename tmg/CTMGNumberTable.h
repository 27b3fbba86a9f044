#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Values kept by a TMG number (person, source, style or tag-type number, or a page number).
// TMG numbers run densely from 1, so an array indexed by the number is the fast way to look
// them up; but a single record numbered near 2^31 (a damaged or hand-edited table) must not
// make that array gigabytes long. The array therefore covers the numbers up to a few times
// the count of records, and any number above it is kept in a hash map. A number never set
// answers the fill value. The table remembers the highest number it was made for, so that
// callers ask it, not a copy of their own, whether a number is in range.
template <typename T>
class CTMGNumberTable {
public:
    // Empties the table for numbers up to highest of about count records.
    void Reset(int64_t highest, std::size_t count, T fill) {
        m_fill = fill;
        m_highest = highest;
        const int64_t limit =
            static_cast<int64_t>(std::min<std::size_t>(count, MaxDense) * 4) + DenseSlack;
        const int64_t size = std::clamp<int64_t>(highest + 1, 0, limit);
        m_dense.assign(static_cast<std::size_t>(size), fill);
        m_sparse.clear();
    }

    // Whether number lies in 0 to the highest number given to Reset (none before the first).
    bool Covers(int64_t number) const { return number >= 0 && number <= m_highest; }

    T Get(int32_t number) const {
        if (number >= 0 && static_cast<std::size_t>(number) < m_dense.size())
            return m_dense[static_cast<std::size_t>(number)];
        if (m_sparse.empty())
            return m_fill;
        auto it = m_sparse.find(number);
        return it == m_sparse.end() ? m_fill : it->second;
    }

    void Set(int32_t number, T value) {
        if (number >= 0 && static_cast<std::size_t>(number) < m_dense.size())
            m_dense[static_cast<std::size_t>(number)] = value;
        else
            m_sparse[number] = value;
    }

private:
    static constexpr std::size_t MaxDense = std::size_t{1} << 26;
    static constexpr int64_t DenseSlack = 65536;

    std::vector<T> m_dense;
    std::unordered_map<int32_t, T> m_sparse;
    T m_fill{};
    int64_t m_highest = -1;
};
