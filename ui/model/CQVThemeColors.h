#pragma once

#include <functional>
#include <string>
#include <vector>

class XmlDoc;

// The current theme's colours that the colour picker offers beside a colour property: every
// colour property of the theme's rule sections that has a value, named in the "theme:" form
// that a colour value may refer to.
class CQVThemeColors {
public:
    struct Color {
        std::string Name;  // "theme:" + rule code + "." + property name
        std::string Value; // the colour to paint with
    };

    // themePrefix: the theme's property prefix ("Theme-" + name + "-"); editingKey: the key of
    // the property being edited, which is never offered itself; getColor: a value as the
    // colour it stands for.
    static std::vector<Color>
    Collect(const XmlDoc& values, std::string themePrefix, const std::string& editingKey,
            const std::function<std::string(const std::string&)>& getColor);
};
