#pragma once

#include "items/CQVULinkItem.h"
#include "pages/PlaceIndexSettings.h"

// The "Place Index" user item: the settings of the site's place index pages, which the build
// writes from the first such item when it is enabled. On a custom page or in a menu the item
// is a link to the master place index.
class CQVUPlaceIndex : public CQVULinkItem {
public:
    explicit CQVUPlaceIndex(UserItemServices services) : CQVULinkItem(std::move(services)) {}

    // The settings as the place index pages read them.
    static PlaceIndexSettings Settings(XmlNode item) { return PlaceIndexSettings::Read(item); }
};
