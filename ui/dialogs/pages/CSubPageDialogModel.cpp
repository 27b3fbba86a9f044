#include "ui/dialogs/pages/CSubPageDialogModel.h"

CSubPageDialogModel::CSubPageDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_pageSets(SplitChoices(PageSetChoices)) {}

std::string CSubPageDialogModel::Missing() const {
    if (IsBlank(Frame().Title))
        return "Enter a title.";
    if (IsBlank(Frame().Url))
        return "Enter a file name for the page.";
    return {};
}

// Every stored value loads, also for an item whose title is empty, so that OK cannot drop
// the file name, contents or page set of a page that lost its title.
void CSubPageDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    Frame().Url = IsMainPage() ? std::string(MainPageFileName) : Text(item, "url");
    LoadMenu(item);
    LoadImage(item);
    Frame().Enabled = StoredCheck(item, "enabled", true);
    // An item that names no page set is written in the custom page writer's default; a new
    // one starts in the user pages.
    const std::string pageSet = Stored(item, "page-set", NewPageSet, StoredPageSetDefault);
    const int32_t set = ChoiceIndex(m_pageSets, pageSet);
    m_page.PageSet = set >= 0 ? m_pageSets[static_cast<std::size_t>(set)] : pageSet;
    m_page.PageSection.Load(Text(item, "ps", "0"));
    m_page.Contents = CrLf(Text(item, "contents"));
}

// The values go before the nested items, the page parts after them.
void CSubPageDialogModel::SaveItem(XmlNode item) const {
    const XmlNode before = item.FirstChildElement();
    auto add = [&item, &before](const char* name, const std::string& text) {
        item.AddElement(name, text, before);
    };
    add("title", Frame().Title);
    add("url", Frame().Url);
    add("menu", Frame().Menu);
    add("image", Frame().Image);
    add("enabled", Frame().Enabled ? "1" : "0");
    add("page-set", m_page.PageSet);
    if (ShowsPageSection())
        add("ps", m_page.PageSection.Stored());
    add("contents", m_page.Contents);
    PageProperties().Save(item);
}
