#include "pages/CQVItemPageNames.h"

#include "foundation/HtmlLinks.h"
#include "platform/base/Ascii.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVItemLinks.h"

#include <map>

namespace {

// "Chart \"Descendants\" (ui5)"
std::string ItemName(XmlNode item) {
    std::string name = XmlDoc::Attr(item, "t") + " \"" + XmlDoc::ChildText(item, "title") + "\"";
    const std::string id = XmlDoc::Attr(item, "id");
    if (!id.empty())
        name += " (" + id + ")";
    return name;
}

// The page file an address names: without its anchor or query, in lower case (the names of a
// published site are compared without regard to case by many servers).
std::string PageOf(const std::string& address) {
    return Ascii::Lower(address.substr(0, address.find_first_of("#?")));
}

} // namespace

std::set<std::string>
CQVItemPageNames::ItemsWithTakenPage(const CQVDFile& site, const LinkSettings& links,
                                     bool siteIsFramed,
                                     const std::function<void(const std::string&)>& warn) {
    const CQVItemLinks addresses(links, siteIsFramed, nullptr);
    std::set<std::string> taken;
    std::map<std::string, XmlNode> pages;
    XmlNode root = site.UserItemsElement();
    if (!root)
        return taken;
    // Document order: the item met first keeps the page.
    for (XmlNode item : root.SelectNodes(".//item")) {
        const std::string type = XmlDoc::Attr(item, "t");
        if (type != "SubPage" && type != "Chart" && type != "Custom Index" &&
            type != "Exhibit Gallery")
            continue;
        if (!site.IsUserItemEnabled(item))
            continue;
        const std::string page = PageOf(addresses.Item_GetURL(item, "url"));
        if (page.empty())
            continue;
        const auto [first, added] = pages.emplace(page, item);
        if (added)
            continue;
        const std::string id = XmlDoc::Attr(item, "id");
        if (id.empty())
            continue;
        taken.insert(id);
        if (warn)
            warn(ItemName(item) + " names the page " + page + " that " + ItemName(first->second) +
                 " writes: " + ItemName(item) + " is not made.");
    }
    return taken;
}
