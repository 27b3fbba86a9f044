#pragma once

#include <cstdint>
#include <span>
#include <utility>

// The program's one quicksort. It is not stable, and pages show the order it leaves equal
// keys in (people with the same sort key in a list), so the pivot choice and the swap
// sequence below are fixed and must not be "improved".
namespace QuickSortDetail {

// The middle of low..high, a half rounded to the even neighbour (0..1 gives 0, 1..2 gives 2).
inline int32_t MiddleIndex(int32_t low, int32_t high) {
    const int64_t sum = int64_t{low} + high;
    const int64_t half = sum / 2;
    if (sum % 2 == 0 || half % 2 == 0)
        return static_cast<int32_t>(half);
    return static_cast<int32_t>(half + 1);
}

// Sorts items[low..high]. keyOf(item) gives the key; compare(a, b) is negative, zero or
// positive. The smaller part is sorted by recursion and the larger one by the loop, which
// gives the same result as sorting the lower part first and bounds the stack depth.
template <typename T, typename KeyOf, typename Compare>
void Sort(std::span<T> items, int32_t low, int32_t high, KeyOf keyOf, Compare compare) {
    while (low < high) {
        decltype(auto) pivot = keyOf(items[static_cast<std::size_t>(MiddleIndex(low, high))]);
        int32_t i = low;
        int32_t j = high;
        for (;;) {
            while (compare(keyOf(items[static_cast<std::size_t>(i)]), pivot) < 0)
                ++i;
            while (compare(keyOf(items[static_cast<std::size_t>(j)]), pivot) > 0)
                --j;
            if (j < i)
                break;
            std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
            ++i;
            --j;
            if (j < i)
                break;
        }
        if (j - low < high - i) {
            if (low < j)
                Sort(items, low, j, keyOf, compare);
            low = i;
        } else {
            if (i < high)
                Sort(items, i, high, keyOf, compare);
            high = j;
        }
    }
}

} // namespace QuickSortDetail
