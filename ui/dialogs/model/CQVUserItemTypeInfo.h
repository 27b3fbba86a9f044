#pragma once

#include <cstdint>
#include <string>

// The answer of the item type chooser: the type (empty when nothing was chosen) and subtype of
// the new item and, for the links to the pages the build writes, its title, address and image.
class CQVUserItemTypeInfo {
public:
    std::string ItemType;
    std::string ItemSubType;
    std::string ItemTitle;
    std::string ItemURL;
    std::string ItemImage;
    int16_t ReturnCode = 2;
};
