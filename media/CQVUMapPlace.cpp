/*
 * Works out the order of map places as a list of indexes, leaving the places themselves where they
 * are.
 */
#include "media/CQVUMapPlace.h"

#include <algorithm>
#include <numeric>

std::vector<std::size_t> CQVUMapPlace::SortOrder(const std::vector<CQVUMapPlace>& places,
                                                 bool byName) {
    std::vector<std::size_t> order(places.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The explicit reference return type keeps each comparison from copying two strings.
    const auto key = [&](std::size_t i) -> const std::string& {
        return byName ? places[i].Name : places[i].SortDate;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    return order;
}
