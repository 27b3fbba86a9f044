/*
 * Hands an item to the link writer callback and returns its entry, or nothing when the callback is
 * unset or gives no value.
 */
#include "items/CQVULinkItem.h"

#include <utility>

CQVULinkItem::CQVULinkItem(UserItemServices services) : m_services(std::move(services)) {}

std::string CQVULinkItem::GetSubPageContent(XmlNode item, CScriptPage&,
                                            const std::string& enclosureTag) {
    if (!m_services.ItemGetLink)
        return {};
    return m_services.ItemGetLink(item, enclosureTag, "").value_or(std::string());
}
