#pragma once

#include "items/CQVUChartItem.h"

#include <utility>

// The "Chart" user item of a chart imported from a Visual Chartform file.
class CQVUChartVCF : public CQVUChartItem {
public:
    explicit CQVUChartVCF(UserItemServices services) : CQVUChartItem(std::move(services)) {}

    // A new chart is made by importing a chart file the user chooses; a cancelled or failed
    // import (or none, outside the window) cancels the adding.
    int32_t PreAddDialog(XmlNode item) override {
        return Services().ImportVcfChart && Services().ImportVcfChart(item) ? DialogOK
                                                                            : DialogCancel;
    }
};
