/*
 * Loads, holds and writes back the settings of one events column, leaving the work on tag types to
 * CTagTypeChoices. The state starts from the values in EventsState, LoadItem lays the item's
 * elements over them, the dialog changes the state through Events() and the check methods, and
 * SaveItem writes it out. The person filter is only loaded and saved here.
 */
#include "ui/dialogs/lists/CLoPEventsDialogModel.h"

#include "ui/dialogs/frame/CFlagFilterLists.h"

#include "ui/model/DialogControls.h"

#include <algorithm>

CLoPEventsDialogModel::CLoPEventsDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_operators(SplitChoices(OperatorChoices)),
      m_primaries(SplitChoices(PrimaryChoices)), m_witnessed(SplitChoices(WitnessedChoices)),
      m_eventFilters(SplitChoices(EventFilterChoices)), m_tagTypes(context) {}

// A column without a title (a new one) shows the starting values.
// A new column keeps the starting values. A stored one shows what the column writer reads:
// a value it lacks, what the writer assumes (both primary and other events, principals and
// witnesses, no headings or cells, the listed types).
void CLoPEventsDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    // This reset has to come before the loads below, because they pass the current members as the
    // values to use for missing elements. Moved after them, it would overwrite what was just read.
    if (!IsNew()) {
        m_events.Primary = m_events.Witnessed = "Both";
        m_events.Heading.clear();
        m_events.Output.clear();
    }
    LoadChoice(item, "memo-operator", m_operators, m_events.MemoOperator);
    m_events.MemoValue = Text(item, "memo-value", m_events.MemoValue);
    LoadChoice(item, "primary", m_primaries, m_events.Primary);
    LoadChoice(item, "witnessed", m_witnessed, m_events.Witnessed);
    m_events.MinTags = Text(item, "min-tags", m_events.MinTags);
    m_events.MaxTags = Text(item, "max-tags", m_events.MaxTags);
    m_events.FlagLabel = Text(item, "flag-label");
    m_events.FlagInclude = CFlagFilterLists::StoredInclude(item, m_events.FlagInclude);
    m_events.FlagValues = Text(item, "flag-values");
    // CrLf runs on the fallback as well as on stored text, so both sentences keep the CR LF line
    // ends the state promises.
    m_events.Heading = CrLf(Text(item, "heading", m_events.Heading));
    m_events.Output = CrLf(Text(item, "output", m_events.Output));
    CTagTypeChoices::LoadFilter(item, m_eventFilters, m_events.EventFilter);
    m_events.EventTypes = CTagTypeChoices::Load(item);
}

void CLoPEventsDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    AddElement(item, "memo-operator", m_events.MemoOperator);
    AddElement(item, "memo-value", m_events.MemoValue);
    AddElement(item, "primary", m_events.Primary);
    AddElement(item, "witnessed", m_events.Witnessed);
    AddElement(item, "min-tags", m_events.MinTags);
    AddElement(item, "max-tags", m_events.MaxTags);
    // The label decides for all three elements: with an empty label, the include and the values
    // are not written either, even if the item had them.
    if (!m_events.FlagLabel.empty()) {
        AddElement(item, "flag-label", m_events.FlagLabel);
        AddElement(item, "flag-include", m_events.FlagInclude);
        AddElement(item, "flag-values", m_events.FlagValues);
    }
    AddElement(item, "heading", m_events.Heading);
    AddElement(item, "output", m_events.Output);
    CTagTypeChoices::Save(item, Item(), m_events.EventFilter, m_events.EventTypes);
}

// True for the three operators that need no text to compare with. Nothing here clears the value:
// "Contains" with "farm" changed to "Is Empty" still has "farm" in the state, and SaveItem writes
// it.
bool CLoPEventsDialogModel::MemoValueLocked() const {
    const std::string& op = m_events.MemoOperator;
    return op == "None" || op == "Is Empty" || op == "Is Not Empty";
}

bool CLoPEventsDialogModel::IsChecked(const std::string& tagType) const {
    return CTagTypeChoices::IsChecked(m_events.EventTypes, tagType);
}

void CLoPEventsDialogModel::SetChecked(const std::string& tagType, bool checked) {
    CTagTypeChoices::SetChecked(m_events.EventTypes, tagType, checked);
}

void CLoPEventsDialogModel::UncheckAll() {
    m_tagTypes.CheckAll(m_events.EventTypes, false);
}

std::string CLoPEventsDialogModel::CheckedText() const {
    return DialogControls::SelectedItemsText(m_events.EventTypes);
}
