/*
 * Builds the popup line of a map event and works out the display order of events without moving
 * them.
 */
#include "media/CQVUMapEvent.h"

#include "foundation/CStrings.h"

#include <algorithm>
#include <numeric>

namespace {

void AppendWithSeparator(std::string& text, const std::string& addition) {
    if (addition.empty())
        return;
    if (!text.empty())
        text += ", ";
    text += addition;
}

} // namespace

std::string CQVUMapEvent::PopupText(const std::string& formattedDate,
                                    const PrincipalLink& link) const {
    CStrings strings;
    std::string text = strings.HTMLText(Label);
    AppendWithSeparator(text, strings.HTMLText(formattedDate));
    // An empty link function is skipped, since calling it would throw; a person in both slots is
    // linked twice.
    for (int32_t person : {Per1, Per2})
        if (person > 0 && link)
            AppendWithSeparator(text, link(person, GRecNo));
    return text;
}

std::vector<std::size_t> CQVUMapEvent::SortOrder(const std::vector<CQVUMapEvent>& events) {
    std::vector<std::size_t> order(events.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The sort is stable, so events with equal sort dates keep their incoming order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return events[a].SortDate < events[b].SortDate;
    });
    return order;
}
