#pragma once

#include <functional>
#include <set>
#include <string>

struct LinkSettings;
class CQVDFile;

// The pages that the site's page items write under their names (custom pages, charts, custom
// indexes and exhibit galleries, enabled and not inside a disabled page): two items that name
// the same page would overwrite each other, and the links into the first would lead nowhere.
class CQVItemPageNames {
public:
    // The ids of the items whose page an earlier item (in the order of the site file) writes
    // already; warn is told of each, naming both items and the page.
    static std::set<std::string>
    ItemsWithTakenPage(const CQVDFile& site, const LinkSettings& links, bool siteIsFramed,
                       const std::function<void(const std::string&)>& warn);
};
