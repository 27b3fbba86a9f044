#pragma once

#include "platform/xml/XmlNode.h"

#include <cstddef>
#include <string>
#include <vector>

// The web font families that the program folder's "webfonts.xml" offers: the families of
// source "Google" with a "latin" subset, in file order, with that subset's named variants.
class CQVUWebFontList {
public:
    static constexpr std::size_t MaxVariants = 20;

    struct Variant {
        std::string Name;
        std::string Code;
    };
    struct Family {
        std::string Name;
        std::string Code;
        std::string Alt; // the generic family to fall back on, "serif" when the file names none
        std::vector<Variant> Variants; // at most MaxVariants
    };

    // The families under the document element root ("document").
    static std::vector<Family> Families(XmlNode root);
};
