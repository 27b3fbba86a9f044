/*
 * Decides how a chart item appears on a custom page: a chart page becomes a link from ItemGetLink,
 * a placed chart becomes its own text followed by the HTML of MakeChart. Both callbacks are
 * optional, and without one its part is an empty string.
 */
#include "items/CQVUChartItem.h"

#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"
#include "templating/PageText.h"

#include <utility>

CQVUChartItem::CQVUChartItem(UserItemServices services) : m_services(std::move(services)) {}

bool CQVUChartItem::IsPageItem(XmlNode item) {
    return XmlDoc::ChildText(item, "item-class", "Page Item") == "Page Item";
}

int32_t CQVUChartItem::ContentType(XmlNode item) {
    return IsPageItem(item) ? 7 : 2;
}

std::string CQVUChartItem::GetSubPageContent(XmlNode item, CScriptPage& page,
                                             const std::string& enclosureTag) {
    if (IsPageItem(item))
        return PageLink(item, enclosureTag);
    std::string content = PageText::FormatUserText(TextCrLf(item, "contents"), page.SelfClose()) +
                          ChartHtml(item, page);
    // The tags are added for a placed chart even when ChartHtml gives nothing; a link returns
    // before this.
    page.AddItemTags(item);
    return content;
}

std::string CQVUChartItem::PageLink(XmlNode item, const std::string& enclosureTag) const {
    if (!m_services.ItemGetLink)
        return {};
    return m_services.ItemGetLink(item, enclosureTag, "").value_or(std::string());
}

std::string CQVUChartItem::ChartHtml(XmlNode item, CScriptPage& page) const {
    if (!HasMaker(item))
        return {};
    return m_services.MakeChart ? m_services.MakeChart(item, page) : std::string();
}
