#pragma once

#include "items/CQVUItemBase.h"
#include "items/UserItemServices.h"

// What the three link items share: on a custom page an item is one entry of the enclosing
// list, made by the program's link writer; an item without an address places nothing.
class CQVULinkItem : public CQVUItemBase {
public:
    int32_t ContentType(XmlNode) override { return 7; }
    // The list entry for the enclosing list element ("dl" gives a term and a definition).
    std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                  const std::string& enclosureTag) override;

protected:
    explicit CQVULinkItem(UserItemServices services);

private:
    UserItemServices m_services;
};
