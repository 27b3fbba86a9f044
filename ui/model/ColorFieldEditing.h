#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class XmlDoc;

// The colour fields of the property panel and the item dialogs: which text boxes open the
// colour picker on F7, the picker's caption, and the current theme's colours it offers.
namespace ColorFieldEditing {

// A box whose tool tip is "color", or ends in ".color" or "-color" (any letter case).
bool IsColorField(std::string_view toolTip);
// "Editing \"" + the tool tip after its first full stop (the whole tool tip without one) +
// "\"".
std::string EditorCaption(std::string_view toolTip);

// One colour of the current theme: its resolved colour text and its reference
// ("theme:" + rule code + "." + property name).
struct ThemeColor {
    std::string Color;
    std::string Name;
};

// The colour properties of the theme's rule sections in the values document: sections whose
// name begins with themePrefix (double quotes removed) and whose "RuleCode" is not empty,
// properties whose name ends in "color" (exact case) with a value that is neither empty nor
// "Inherit"; the property named editedKey is left out. getColor resolves each value.
std::vector<ThemeColor> ThemeColors(const XmlDoc& values, std::string themePrefix,
                                    const std::string& editedKey,
                                    const std::function<std::string(const std::string&)>& getColor);

} // namespace ColorFieldEditing
