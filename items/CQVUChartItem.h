#pragma once

#include "items/CQVUItemBase.h"
#include "items/UserItemServices.h"

// What the chart items share. A chart item is a chart page of its own ("item-class" "Page
// Item", the default), which a custom page shows as a link, or a chart placed on a custom page
// (any other "item-class"), which the item writes there after its own text.
class CQVUChartItem : public CQVUItemBase {
public:
    // 7 (a link) for a chart page, 2 for a chart placed on a custom page.
    int32_t ContentType(XmlNode item) override;
    std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                  const std::string& enclosureTag) override;

    static bool IsPageItem(XmlNode item);

protected:
    explicit CQVUChartItem(UserItemServices services);
    const UserItemServices& Services() const { return m_services; }
    // Whether a chart maker draws this kind of chart on a custom page.
    virtual bool HasMaker(XmlNode) const { return true; }
    // The link to the chart page in the enclosing list.
    std::string PageLink(XmlNode item, const std::string& enclosureTag) const;

private:
    // The chart's HTML from the chart maker; none outside a build.
    std::string ChartHtml(XmlNode item, CScriptPage& page) const;

    UserItemServices m_services;
};
