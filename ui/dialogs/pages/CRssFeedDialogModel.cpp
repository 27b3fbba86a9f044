/*
 * Moves an RSS feed item between its XML and the dialog. LoadItem reads each stored element into
 * the frame's state or m_feed, SaveItem writes the same eight elements from there, and Missing
 * tells which required value is still absent.
 */
#include "ui/dialogs/pages/CRssFeedDialogModel.h"

CRssFeedDialogModel::CRssFeedDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_formats(SplitChoices(FormatChoices)) {}

void CRssFeedDialogModel::LoadItem(XmlNode item) {
    Frame().Enabled = StoredCheck(item, "enabled", true);
    Frame().Title = Text(item, "title");
    // Anything but "0" turns the title on; SaveItem then writes it as "1".
    m_feed.ShowTitle = Text(item, "show-title", "0") != "0";
    m_feed.PageSection.Load(Text(item, "ps", "0"));
    Frame().Url = Text(item, "url");
    m_feed.MaxEntries = Text(item, "max-entries", "5");
    // Without a stored format the "Summary" set in FeedState stays. A negative index means the
    // list has no such entry, so the stored text is kept.
    if (Has(item, "format")) {
        const std::string stored = Text(item, "format");
        const int32_t index = ChoiceIndex(m_formats, stored);
        m_feed.Format = index >= 0 ? m_formats[static_cast<std::size_t>(index)] : stored;
    }
    m_feed.UserClass = Text(item, "user-class");
}

void CRssFeedDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "enabled", Frame().Enabled ? "1" : "0");
    AddElement(item, "title", Frame().Title);
    AddElement(item, "show-title", m_feed.ShowTitle ? "1" : "0");
    AddElement(item, "ps", m_feed.PageSection.Stored());
    AddElement(item, "url", Frame().Url);
    AddElement(item, "max-entries", m_feed.MaxEntries);
    AddElement(item, "format", m_feed.Format);
    AddElement(item, "user-class", m_feed.UserClass);
}

std::string CRssFeedDialogModel::Missing() const {
    if (Frame().Title.empty())
        return "Enter a title.";
    if (Frame().Url.empty())
        return "Enter the address of the feed.";
    return {};
}
