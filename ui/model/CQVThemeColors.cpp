/*
 * Walks the sections whose names begin with the theme prefix and reads each one's properties
 * twice: first for the RuleCode, then for the colours to list under that code. Sections without a
 * code add nothing.
 */
#include "ui/model/CQVThemeColors.h"

#include "sitedef/SdfText.h"
#include "sitedef/XmlDoc.h"

std::vector<CQVThemeColors::Color>
CQVThemeColors::Collect(const XmlDoc& values, std::string themePrefix,
                        const std::string& editingKey,
                        const std::function<std::string(const std::string&)>& getColor) {
    std::erase(themePrefix, '"');
    std::vector<Color> colors;
    for (XmlNode section : XmlDoc::Children(values.Root(), "s")) {
        const std::string sectionName = XmlDoc::ChildText(section, "n");
        if (sectionName.compare(0, themePrefix.size(), themePrefix) != 0)
            continue;
        // Found in a pass of its own because a colour property may stand before RuleCode; when
        // several exist, the last one counts.
        std::string ruleCode;
        for (XmlNode property : XmlDoc::Children(section, "p"))
            if (XmlDoc::ChildText(property, "n") == "RuleCode")
                ruleCode = XmlDoc::ChildText(property, "v");
        if (ruleCode.empty())
            continue;
        for (XmlNode property : XmlDoc::Children(section, "p")) {
            const std::string name = XmlDoc::ChildText(property, "n");
            std::string value = XmlDoc::ChildText(property, "v");
            if (SdfText::EqualsNoCase(value, "Inherit"))
                value.clear();
            // The size test keeps the subtraction from wrapping around. The case must match:
            // "bgcolor" passes, "bgColor" does not.
            if (value.empty() || name.size() < 5 || name.compare(name.size() - 5, 5, "color") != 0)
                continue;
            // Compared with the quotes already gone from the prefix, so editingKey has to come
            // without them too.
            if (themePrefix + ruleCode + "." + name == editingKey)
                continue;
            colors.push_back({"theme:" + ruleCode + "." + name, getColor(value)});
        }
    }
    return colors;
}
