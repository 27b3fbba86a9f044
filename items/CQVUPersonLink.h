#pragma once

#include "items/CQVULinkItem.h"

#include <utility>

// The "Person Link" user item: the page of the person whose TMG ID is the item's url.
class CQVUPersonLink : public CQVULinkItem {
public:
    explicit CQVUPersonLink(UserItemServices services) : CQVULinkItem(std::move(services)) {}
};
