#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One event in the popup of a map place: its tag type label (empty when the map leaves labels
// out), its TMG date and sort date and its two principals (0 for none).
struct CQVUMapEvent {
    int32_t GRecNo = 0;
    std::string Label;
    std::string EventDate;
    std::string SortDate;
    int32_t Per1 = 0;
    int32_t Per2 = 0;

    // A principal's link for this event; "" when the person cannot be loaded.
    using PrincipalLink = std::function<std::string(int32_t person, int32_t eventNo)>;

    // The event's popup line: label, formatted date and the principals' links, joined by ", "
    // with no separator left for a missing part. Label and date are written as HTML text.
    std::string PopupText(const std::string& formattedDate, const PrincipalLink& link) const;

    // The indexes of events ordered by SortDate, ascending by character code.
    static std::vector<std::size_t> SortOrder(const std::vector<CQVUMapEvent>& events);
};
