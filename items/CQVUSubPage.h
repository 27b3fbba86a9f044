#pragma once

#include "sitedef/IUserItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The "SubPage" user item: a custom page of the site. Its content is the item's own text
// followed by the parts of its enabled child items, placed in the page's three sections
// (content, side bar, extra); runs of links, icon rows and table rows are wrapped in the list
// or table element they need. A nested custom page is a link on its parent's page.
class CQVUSubPage : public IUserItem {
public:
    // The object of a child item (by its "t" and "st"); may raise the factory's error.
    using NewItemFunction = std::function<std::unique_ptr<IUserItem>(XmlNode item)>;
    // The list entry or link of a page item (item, enclosing element, target); none when the
    // item has no address.
    using LinkFunction = std::function<std::optional<std::string>(
        XmlNode item, const std::string& listTag, const std::string& target)>;

    // Content types the page groups its children by.
    static constexpr int32_t IconRow = 6;
    static constexpr int32_t Link = 7;
    static constexpr int32_t ListType = 8;
    static constexpr int32_t Map = 9;
    static constexpr int32_t Picture = 10;
    static constexpr int32_t TableRow = 13;

    CQVUSubPage(NewItemFunction newItem, LinkFunction itemGetLink);

    int32_t ContentType(XmlNode) override { return Link; }
    std::string GetContent(XmlNode item, CScriptPage& page) override;
    std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                  const std::string& enclosureTag) override;
    bool IgnoreEmptyContent() override { return true; }
    // The dialog comes with the window; without one, editing is cancelled.
    int32_t ShowDialog(XmlNode) override { return DialogCancel; }
    int32_t PreAddDialog(XmlNode) override { return 0; }

    // The number of a page set by its name, without regard to case; 0 (the default layout)
    // for a name that is no page set.
    static int32_t PageSets_GetNumber(const std::string& name);

private:
    void SetPageProperties(XmlNode item, CScriptPage& page) const;
    std::string SectionContent(XmlNode item, CScriptPage& page, int32_t section);
    // One child's content; its failure is raised again naming the child.
    static std::string ItemContent(IUserItem& object, XmlNode child, CScriptPage& page,
                                   const std::string& enclosure);
    void SwitchWrapper(std::string& text, int32_t from, int32_t to);
    void TakeListSettings(XmlNode listType);

    NewItemFunction m_newItem;
    LinkFunction m_itemGetLink;
    // The element, class and style of the next list of links.
    std::string m_listElement = "ul";
    std::string m_listClass = "spl";
    std::string m_listStyle;
};
