#include "ui/dialogs/calendar/CCalendarDialogModel.h"

#include <algorithm>

CCalendarDialogModel::CCalendarDialogModel(const ItemDialogContext& context,
                                           modSubItems::SubItemMaker newEntry)
    : CItemDialogModel(context), m_entries(std::move(newEntry)),
      m_ranges(SplitChoices(RangeChoices)), m_nameOptions(SplitChoices(NameOptionChoices)) {
    if (context.DateFormats)
        m_dateFormats = SplitChoices(context.DateFormats());
}

// Every stored value loads, also one a list does not offer; it is written back as it was
// unless the user chooses another entry. The calendar writer shows the title and takes the
// item only for "1".
void CCalendarDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    Frame().Enabled = StoredCheck(item, "enabled", true);
    m_calendar.ShowTitle = StoredCheck(item, "show-title", true);
    m_pageSection.Load(Text(item, "ps", "0"));
    m_calendar.Caption = CrLf(Text(item, "caption"));
    LoadChoice(item, "range", m_ranges, m_calendar.Range);
    LoadChoice(item, "name-option", m_nameOptions, m_calendar.NameOption);
    // Date templates tell letters apart by case: they are matched exactly.
    if (Has(item, "date-format"))
        m_calendar.DateFormat = Text(item, "date-format");

    m_workingEntries.Load(item);
    m_entries.FillList(m_workingEntries.Root());
}

void CCalendarDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    AddElement(item, "enabled", Frame().Enabled ? "1" : "0");
    AddElement(item, "show-title", m_calendar.ShowTitle ? "1" : "0");
    AddElement(item, "ps", m_pageSection.Stored());
    AddElement(item, "caption", m_calendar.Caption);
    AddElement(item, "range", m_calendar.Range);
    AddElement(item, "name-option", m_calendar.NameOption);
    AddElement(item, "date-format", m_calendar.DateFormat);
    m_workingEntries.AppendTo(item);
}
