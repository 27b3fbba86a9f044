#pragma once

#include "items/CQVUChartItem.h"

#include <utility>

// The "Chart" user item of the relationship chart.
class CQVUChartRelationship : public CQVUChartItem {
public:
    explicit CQVUChartRelationship(UserItemServices services)
        : CQVUChartItem(std::move(services)) {}
};
