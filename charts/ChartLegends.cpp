/*
 * Chooses the label and class pairs a box legend needs and turns them into HTML for one position.
 * Callers may filter the entries between the two steps, since the second takes whatever list it is
 * given.
 */
#include "charts/ChartLegends.h"

#include "charts/CQVAccentClass.h"
#include "charts/CQVChartItem.h"
#include "foundation/CStrings.h"
#include "foundation/Utility.h"

namespace ChartLegends {

Entries BoxEntries(const CQVChartItem& item, bool unknownDrawn, bool duplicateDrawn) {
    Entries entries = {{item.DescSubject, "csb"}, {item.DescFemale, "cfb"}, {item.DescMale, "cmb"}};
    if (unknownDrawn)
        entries.emplace_back(item.DescUnknown, "cub");
    if (duplicateDrawn)
        entries.emplace_back(item.DescDuplicate, "cdb");
    return entries;
}

std::string Legends(const CQVChartItem& item, std::string_view position,
                    std::string_view legendClass, const Entries& entries,
                    std::string_view classPrefix) {
    const CStrings strings;
    // Only the item's value is lowered, so position must already be in lower case. This is a
    // substring search: a value holding both "top" and "bottom" shows the legend twice.
    auto wanted = [&](const std::string& value) {
        return strings.LowerCase(value).find(position) != std::string::npos;
    };
    std::string html;
    if (!entries.empty() && wanted(item.LegendPosition)) {
        std::vector<std::string> labels;
        std::vector<std::string> classes;
        for (const auto& [label, cls] : entries) {
            labels.push_back(label);
            classes.push_back(cls);
        }
        html += Utility::LegendHTML(legendClass, labels, classes, classPrefix);
    }
    // Independent of the entries: an empty box legend does not hold back the accent legend.
    if (item.UserItem && wanted(item.AccentPosition))
        html += Utility::AccentLegendHTML<CQVAccentClass>(
            item.UserItem, std::string(classPrefix) + "accent", legendClass);
    return html;
}

} // namespace ChartLegends
