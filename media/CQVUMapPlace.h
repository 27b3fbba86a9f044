#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One place of an interactive map, which becomes one marker: its name, its position as a
// script object, the popup's HTML and the sort date of the first event found there.
struct CQVUMapPlace {
    static constexpr const char* NoSortDate = "100000000030000000000";

    std::string Name;
    std::string Point;
    std::string Text;
    std::string SortDate = NoSortDate;

    // The indexes of places ordered by Name (byName) or SortDate, ascending by character
    // code; places with equal keys keep the order in which they were found.
    static std::vector<std::size_t> SortOrder(const std::vector<CQVUMapPlace>& places, bool byName);
};
