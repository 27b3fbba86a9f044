/*
 * Picks the default from a choice list: the exact entry "English (U.S.) - Standard" when present,
 * else the first item, else empty text.
 */
#include "sitedef/ISdfHost.h"

#include "sitedef/SdfText.h"

std::string ISdfHost::ChooseDefault(const std::string& choices) {
    auto items = SdfText::SplitList(choices);
    for (const std::string& item : items) {
        if (item == "English (U.S.) - Standard") {
            return item;
        }
    }
    return items.empty() ? std::string() : items.front();
}
