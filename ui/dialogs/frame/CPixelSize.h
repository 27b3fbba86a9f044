#pragma once

#include "platform/xml/XmlNode.h"

#include <string>
#include <string_view>

// A width and a height in pixels as the user types them into two digits-only boxes, stored in
// an item as "<name>-width" and "<name>-height" ("thumb-width", "box-height"). The texts stay
// as they are: an empty one leaves the size to the page writer.
struct CPixelSize {
    // The most digits a size box takes.
    static constexpr int Digits = 4;

    std::string Width;
    std::string Height;

    // Takes the item's width and height; one the item lacks keeps its value.
    void Load(XmlNode item, std::string_view name);
    // Appends the width and then the height (an empty one as an empty element).
    void Save(XmlNode item, std::string_view name) const;
};
