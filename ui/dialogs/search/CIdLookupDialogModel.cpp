#include "ui/dialogs/search/CIdLookupDialogModel.h"

CIdLookupDialogModel::CIdLookupDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context) {}

// Every stored value loads, also for an item without a title; a value the lists do not offer
// is kept as it is.
void CIdLookupDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    Frame().Enabled = StoredCheck(item, "enabled", true);
    m_lookup.PageSection.Load(Text(item, "ps", "0"));
    const std::string clear = Stored(item, "clear", m_lookup.Clear, "None");
    const int32_t index = ChoiceIndex(ClearList(), clear);
    m_lookup.Clear = index >= 0 ? ClearList()[static_cast<std::size_t>(index)] : clear;
}

void CIdLookupDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    AddElement(item, "enabled", Frame().Enabled ? "1" : "0");
    AddElement(item, "ps", m_lookup.PageSection.Stored());
    AddElement(item, "clear", m_lookup.Clear);
}
