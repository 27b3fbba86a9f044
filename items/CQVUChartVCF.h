#pragma once

#include "items/CQVUChartItem.h"

#include <utility>

// The "Chart" user item of a chart imported from a Visual Chartform file.
class CQVUChartVCF : public CQVUChartItem {
public:
    explicit CQVUChartVCF(UserItemServices services) : CQVUChartItem(std::move(services)) {}

    // A new chart is made by importing a chart file the user chooses. The window that asks
    // for it comes with the item dialogs; without it the import cannot happen, which cancels
    // the adding as a cancelled file choice does.
    int32_t PreAddDialog(XmlNode) override { return DialogCancel; }
};
