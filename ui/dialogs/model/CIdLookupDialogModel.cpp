/*
 * Edits a lookup form item with a title, an enabled box, a page section and a float clearing.
 * LoadItem fills the state from the XML and SaveItem writes it back; the section is kept as stored
 * text and turned into a list index only on request.
 */
#include "ui/dialogs/model/CIdLookupDialogModel.h"

CIdLookupDialogModel::CIdLookupDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_pageSections(SplitChoices(PageSectionChoices)),
      m_clears(SplitChoices(ClearChoices)) {}

// The length test keeps "10" from being read as 1; such texts give -1.
int32_t CIdLookupDialogModel::PageSectionIndex() const {
    const std::string& stored = m_lookup.PageSection;
    if (stored.size() == 1 && stored[0] >= '0' && stored[0] <= '2')
        return stored[0] - '0';
    return -1;
}

// An index outside the list, such as -1 for no selection, leaves the stored text alone.
void CIdLookupDialogModel::SetPageSectionIndex(int32_t index) {
    if (index >= 0 && index < static_cast<int32_t>(m_pageSections.size()))
        m_lookup.PageSection = std::to_string(index);
}

// Every stored value loads, also for an item without a title; a value the lists do not offer
// is kept as it is.
void CIdLookupDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    Frame().Enabled = StoredCheck(item, "enabled", true);
    m_lookup.PageSection = Text(item, "ps", m_lookup.PageSection);
    const std::string clear = Stored(item, "clear", m_lookup.Clear, "None");
    const int32_t index = ChoiceIndex(m_clears, clear);
    m_lookup.Clear = index >= 0 ? m_clears[static_cast<std::size_t>(index)] : clear;
}

void CIdLookupDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    AddElement(item, "enabled", Frame().Enabled ? "1" : "0");
    AddElement(item, "ps", m_lookup.PageSection);
    AddElement(item, "clear", m_lookup.Clear);
}
