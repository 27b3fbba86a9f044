#include "ui/dialogs/pages/CListTypeDialogModel.h"

CListTypeDialogModel::CListTypeDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_listTypes(SplitChoices(ListTypeChoices)),
      m_spacings(SplitChoices(SpacingChoices)) {}

std::string CListTypeDialogModel::AsListed(const std::vector<std::string>& choices,
                                           const std::string& value) {
    const int32_t index = ChoiceIndex(choices, value);
    return index >= 0 ? choices[static_cast<std::size_t>(index)] : value;
}

// An empty or missing value keeps the first entry, as for a new item; a value the list does
// not offer (a hand-written title) is kept, since the build reads its first letter.
void CListTypeDialogModel::LoadItem(XmlNode item) {
    const std::string listType = Text(item, "title");
    Frame().Title = listType.empty() ? m_listTypes.front() : AsListed(m_listTypes, listType);
    Frame().Enabled = StoredCheck(item, "enabled", true);
    m_pageSection.Load(Text(item, "ps", "0"));
    const std::string spacing = Text(item, "spacing");
    m_list.Spacing = spacing.empty() ? m_spacings.front() : AsListed(m_spacings, spacing);
    m_list.Style = CrLf(Text(item, "style"));
}

void CListTypeDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    AddElement(item, "enabled", Frame().Enabled ? "1" : "0");
    AddElement(item, "ps", m_pageSection.Stored());
    AddElement(item, "spacing", m_list.Spacing);
    AddElement(item, "style", m_list.Style);
}
