#pragma once

#include "items/CQVUItemBase.h"

#include <string>

// The "List Type" user item: writes nothing, but chooses the list element, classes and style
// of the next run of links on its custom page. Its empty part still counts, so that it ends an
// open list or table before it.
class CQVUListType : public CQVUItemBase {
public:
    // The list that encloses a run of links on a custom page. The custom page keeps one while
    // it assembles a page and resets it when it closes a list.
    struct ListWrapper {
        std::string Element = "ul";
        std::string Classes = "spl";
        std::string Style;

        // The start tag: the element with its class and, when there is one, its style.
        std::string OpenTag() const;
        std::string CloseTag() const { return "</" + Element + ">"; }
    };

    int32_t ContentType(XmlNode) override { return 8; }
    bool IgnoreEmptyContent() override { return false; }

    // Applies the item to the wrapper: the element from the first letter of "title" ("ul",
    // "ol", "dl"), " splds" added to the classes for "Extra Spacing", and the style on one line.
    static void Apply(XmlNode item, ListWrapper& wrapper);
};
