#pragma once

#include "items/CQVULinkItem.h"

#include <utility>

// The "Pedigree Link" user item: the interactive pedigree page of the person whose TMG ID is the
// item's url.
class CQVUPedigreeLink : public CQVULinkItem {
public:
    explicit CQVUPedigreeLink(UserItemServices services) : CQVULinkItem(std::move(services)) {}
};
