/*
 * Derives a box's key from its child's key, cut short before two new digits.
 */
#include "charts/CTMGTreeSortKey.h"

#include <algorithm>

std::optional<std::string> CTMGTreeSortKey::MakeKey(int32_t generation, int32_t relation,
                                                    std::string_view parentKey) {
    if (relation == Subject)
        return std::string("10");
    if (relation != Father && relation != Mother)
        return std::nullopt;
    // At generation 3 the mother of "01" keeps "0" and gets "021", which sorts after "01".
    const auto keep = static_cast<std::size_t>(std::max(generation - 2, 0));
    std::string key(parentKey.substr(0, std::min(keep, parentKey.size())));
    key += relation == Father ? "01" : "21";
    return key;
}
