#include "ui/dialogs/calendar/CCalendarEventsDialogModel.h"

#include "ui/model/DialogControls.h"

CCalendarEventsDialogModel::CCalendarEventsDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_eventFilters(SplitChoices(EventFilterChoices)),
      m_tagTypes(context), m_flags(context) {}

// Every stored value loads, whether or not the entry has a title yet; a flag the project no
// longer has is written back as it was unless the user chooses another.
void CCalendarEventsDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    m_events.SubjectIds = Text(item, "subject-ids");
    // A stored label matching "<No Flag Filter>" only without case stays as stored.
    const std::string flag = Text(item, "flag-label");
    if (!flag.empty()) {
        const int32_t index = ChoiceIndex(m_flags.Labels(), flag);
        m_events.FlagLabel = index > 0 ? m_flags.Labels()[static_cast<std::size_t>(index)] : flag;
    }
    m_events.FlagValues = Text(item, "flag-values", m_events.FlagValues);
    m_events.FlagInclude = CFlagFilterLists::StoredInclude(item, m_events.FlagInclude);
    // The calendar writer takes "1" only.
    m_events.PrimaryOnly = Text(item, "primary-only", "0") == "1";
    m_events.ShowLabel = Text(item, "show-label", "1") == "1";
    CTagTypeChoices::LoadFilter(item, m_eventFilters, m_events.EventFilter);
    // Also while the filter keeps no selection: the greyed ticks keep their values.
    m_events.EventTypes = CTagTypeChoices::Load(item);
}

void CCalendarEventsDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    if (!m_events.SubjectIds.empty())
        AddElement(item, "subject-ids", m_events.SubjectIds);
    CFlagFilterLists::Save(item, Item(), m_events.FlagLabel, m_events.FlagInclude,
                           m_events.FlagValues);
    AddElement(item, "primary-only", m_events.PrimaryOnly ? "1" : "0");
    AddElement(item, "show-label", m_events.ShowLabel ? "1" : "0");
    CTagTypeChoices::Save(item, Item(), m_events.EventFilter, CheckedInListOrder());
}

bool CCalendarEventsDialogModel::TagTypesEnabled() const {
    return DialogControls::SavesEntries(m_events.EventFilter);
}

bool CCalendarEventsDialogModel::IsChecked(const std::string& tagType) const {
    return CTagTypeChoices::IsChecked(m_events.EventTypes, tagType);
}

void CCalendarEventsDialogModel::SetChecked(const std::string& tagType, bool checked) {
    CTagTypeChoices::SetChecked(m_events.EventTypes, tagType, checked);
}

void CCalendarEventsDialogModel::CheckAll(bool checked) {
    m_tagTypes.CheckAll(m_events.EventTypes, checked);
}

std::vector<std::string> CCalendarEventsDialogModel::CheckedInListOrder() const {
    return m_tagTypes.InListOrder(m_events.EventTypes);
}

std::string CCalendarEventsDialogModel::CheckedText() const {
    return DialogControls::SelectedItemsText(CheckedInListOrder());
}
