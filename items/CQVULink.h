#pragma once

#include "items/CQVULinkItem.h"

#include <utility>

// The "Link" user item: any address, also the fixed links to the main page and the indexes.
class CQVULink : public CQVULinkItem {
public:
    explicit CQVULink(UserItemServices services) : CQVULinkItem(std::move(services)) {}
};
