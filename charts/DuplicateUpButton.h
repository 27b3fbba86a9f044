#pragma once

#include "foundation/CStrings.h"

#include "foundation/Escape.h"

#include <cstdint>
#include <string>
#include <string_view>

// The button beside a repeated person's box or entry that leads to the person's first one:
// cls is the chart's button class, anchor the number of the first box, label the chart's text
// for repeated boxes and boxHtml the box's name and dates, which with the label name the button
// for a screen reader and its tooltip. The page's script finds the first box through data-rev.
inline std::string DuplicateUpButton(std::string_view cls, int32_t anchor, std::string_view label,
                                     std::string_view boxHtml) {
    const CStrings strings;
    // The box's text is text of the page already; a line break becomes a blank.
    const std::string person = Escape::Quotes(
        strings.StripTags(strings.RemoveSupNumbers(strings.Replace(boxHtml, "<br", " <br"))));
    std::string name = strings.HTMLText(label);
    name = name.empty() ? person : person.empty() ? name : name + ": " + person;
    return " <button type=\"button\" class=\"icon " + std::string(cls) + "\" data-rev=\"#a" +
           std::to_string(anchor) + "\" title=\"" + name + "\" aria-label=\"" + name +
           "\"></button>";
}
