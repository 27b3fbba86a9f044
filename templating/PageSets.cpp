#include "templating/PageSets.h"

#include "sitedef/CQVDFile.h"

#include <array>
#include <strings.h>

namespace PageSets {

const std::string& Name(int32_t number) {
    static const std::array<std::string, Count> names = {
        "Default Layout", "Main Page",   "Surname Index", "Person Indexes", "Person Pages",
        "Source Pages",   "Chart Pages", "List Pages",    "Image Pages",    "User Pages",
        "Place Indexes",  "Custom 1",    "Custom 2"};
    static const std::string none;
    if (number < 0 || number >= Count)
        return none;
    return names[static_cast<std::size_t>(number)];
}

bool IsInherit(const std::string& value) {
    return strcasecmp(value.c_str(), "Inherit") == 0;
}

std::string Setting(const CQVDFile& site, int32_t number, const std::string& property) {
    const std::string& name = Name(number);
    if (name.empty())
        return {};
    std::string value = site.GetValue(name + property);
    if (number != Number(PageSet::DefaultLayout) && IsInherit(value))
        value = site.GetValue(Name(PageSet::DefaultLayout) + property);
    return value;
}

std::string LayoutName(const CQVDFile& site, PageSet set) {
    return Setting(site, Number(set), ".Layout");
}

} // namespace PageSets
