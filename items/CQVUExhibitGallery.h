#pragma once

#include "items/CQVULinkItem.h"

#include <utility>

// The "Exhibit Gallery" user item: pages of thumbnail boxes of the exhibits the site shows,
// written by the exhibit gallery step; on a custom page or in a menu it is a link to its first
// page.
class CQVUExhibitGallery : public CQVULinkItem {
public:
    explicit CQVUExhibitGallery(UserItemServices services) : CQVULinkItem(std::move(services)) {}
};
