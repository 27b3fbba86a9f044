#include "pages/CustomIndexGroups.h"

#include "sitedef/XmlDoc.h"

#include <algorithm>

namespace CustomIndexGroups {

std::vector<XmlNode> Items(const XmlDoc& values) {
    // An index inside a disabled page is not made, so no entry links to it.
    return values.Select(values.Root(), "/*/s[n='User Items']/p[n='Items']//item[@t='Custom Index' "
                                        "and flag-label!='' and group!='' and enabled='1' and "
                                        "not(ancestor::item[enabled!='1'])]");
}

std::string Key(std::string group) {
    std::replace(group.begin(), group.end(), '"', '\'');
    return group;
}

} // namespace CustomIndexGroups
