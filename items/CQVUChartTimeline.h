#pragma once

#include "items/CQVUChartItem.h"

#include <utility>

// The "Chart" user item of the timeline chart: always a chart page of its own, so a custom
// page shows it as a link, and as nothing when it has no address.
class CQVUChartTimeline : public CQVUChartItem {
public:
    explicit CQVUChartTimeline(UserItemServices services) : CQVUChartItem(std::move(services)) {}

    int32_t ContentType(XmlNode) override { return 7; }
    std::string GetSubPageContent(XmlNode item, CScriptPage&,
                                  const std::string& enclosureTag) override {
        return PageLink(item, enclosureTag);
    }
};
