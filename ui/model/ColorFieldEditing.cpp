/*
 * Recognises colour fields by their tool tips, words the picker's caption and collects the theme's
 * colours. ThemeColors walks the "s" sections and reads the "p" properties of each twice: first
 * for the rule code, then for the colours whose names are built from it.
 */
#include "ui/model/ColorFieldEditing.h"

#include "platform/base/Ascii.h"
#include "sitedef/XmlDoc.h"

#include <algorithm>

namespace ColorFieldEditing {

bool IsColorField(std::string_view toolTip) {
    const std::string tip = Ascii::Lower(toolTip);
    return tip == "color" || tip.ends_with(".color") || tip.ends_with("-color");
}

std::string EditorCaption(std::string_view toolTip) {
    // A tool tip without a full stop ("Color" in an item dialog) is the field's whole name.
    const std::size_t dot = toolTip.find('.');
    // "Menu.Link.color" gives "Link.color", as the first full stop alone splits the name.
    const std::string_view field =
        dot == std::string_view::npos ? toolTip : toolTip.substr(dot + 1);
    return "Editing \"" + std::string(field) + "\"";
}

std::vector<ThemeColor>
ThemeColors(const XmlDoc& values, std::string themePrefix, const std::string& editedKey,
            const std::function<std::string(const std::string&)>& getColor) {
    // The stripped prefix also builds the key compared with editedKey below, so that key matches
    // only when written without these quotes.
    std::erase(themePrefix, '"');
    std::vector<ThemeColor> colors;
    for (XmlNode section : XmlDoc::Children(values.Root(), "s")) {
        const std::string sectionName = XmlDoc::ChildText(section, "n");
        if (!sectionName.starts_with(themePrefix))
            continue;
        const std::vector<XmlNode> properties = XmlDoc::Children(section, "p");
        std::string ruleCode;
        for (XmlNode property : properties)
            if (XmlDoc::ChildText(property, "n") == "RuleCode") {
                ruleCode = XmlDoc::ChildText(property, "v");
                // The first RuleCode decides, even an empty one, which drops the section.
                break;
            }
        if (ruleCode.empty())
            continue;
        for (XmlNode property : properties) {
            const std::string name = XmlDoc::ChildText(property, "n");
            const std::string value = XmlDoc::ChildText(property, "v");
            if (!name.ends_with("color") || value.empty() || Ascii::EqualsNoCase(value, "inherit"))
                continue;
            // Prefix "T.", rule code "body" and name "color" make the key "T.body.color".
            if (themePrefix + ruleCode + "." + name == editedKey)
                continue;
            colors.push_back({getColor(value), "theme:" + ruleCode + "." + name});
        }
    }
    return colors;
}

} // namespace ColorFieldEditing
