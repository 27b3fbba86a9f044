/*
 * Turns values of a map item and of the site file into text for a page script.
 */
#include "media/IMapService.h"

#include "foundation/HtmlLinks.h"
#include "sitedef/XmlDoc.h"

#include <algorithm>

std::string IMapService::ScriptId(XmlNode item) {
    std::string id = XmlDoc::Attr(item, "id");
    std::erase_if(id, [](char c) {
        return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '_');
    });
    return id;
}

std::string IMapService::ZoomScript(XmlNode item) {
    const std::string zoom = XmlDoc::ChildText(item, "zoom", "14");
    // At most three digits count as a number: "14" goes out bare, while "1000" and "7.5" become
    // string literals.
    const bool whole =
        !zoom.empty() && zoom.size() <= 3 &&
        std::all_of(zoom.begin(), zoom.end(), [](char c) { return c >= '0' && c <= '9'; });
    return whole ? zoom : modQuorvel::ScriptString(zoom);
}

// The name lands between single quotes in the path, so it must hold none.
std::string IMapService::SiteProperty(const XmlDoc& values, const std::string& name) {
    // The names are the program's own constants, never text of the site.
    return XmlDoc::Text(values.SelectFirst({}, "//p[n='" + name + "']/v"));
}
