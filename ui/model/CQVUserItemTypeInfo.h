#pragma once

#include <cstdint>
#include <string>

// The answer of the item-type chooser: the type of the new item with the subtype, title, url
// and image it starts with. ItemType is empty when the user cancelled.
struct CQVUserItemTypeInfo {
    std::string ItemType;
    std::string ItemSubType;
    std::string ItemTitle;
    std::string ItemURL;
    std::string ItemImage;
    int16_t ReturnCode = 2; // 1 OK, 2 cancelled
};
