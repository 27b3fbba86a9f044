#include "ui/model/CQVItemFind.h"

#include "foundation/CaseMap.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/XmlDoc.h"

bool CQVItemFind::Find(const CQVDFile& site, const std::string& text) {
    m_results.clear();
    const std::string lower = CaseMap::Instance().Lower(text);
    // The text goes into the search as a quoted literal: it is quoted with the one quote
    // character it does not hold, and a text holding both cannot be quoted at all.
    const char quote = lower.find('\'') == std::string::npos ? '\'' : '"';
    if (lower.find(quote) != std::string::npos)
        return false;
    XmlNode items = site.UserItemsElement();
    if (!items)
        return true;
    const std::string xpath =
        "//s[n='User Items']//item[contains(translate(title,'ABCDEFGHIJKLMNOPQRSTUVWXYZ',"
        "'abcdefghijklmnopqrstuvwxyz')," +
        std::string(1, quote) + lower + std::string(1, quote) + ")]";
    for (XmlNode item : items.SelectNodes(xpath))
        m_results.push_back({XmlDoc::ChildText(item, "title"), XmlDoc::Attr(item, "id")});
    return true;
}

std::string CQVItemFind::IdAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_results.size())
        return {};
    return m_results[static_cast<std::size_t>(index)].Id;
}
