#include "ui/dialogs/lists/CLoPDialogModel.h"

CLoPDialogModel::CLoPDialogModel(const ItemDialogContext& context,
                                 modSubItems::SubItemMaker newColumn)
    : CItemDialogModel(context), m_columns(std::move(newColumn)), m_flags(context),
      m_sortOrders(SplitChoices(SortOrderChoices)), m_nameFormats(SplitChoices(NameFormatChoices)),
      m_nameOptions(SplitChoices(NameOptionChoices)) {
    if (context.DateFormats)
        m_dateFormats = SplitChoices(context.DateFormats());
}

// Every stored value loads; one a list does not offer (a flag the project no longer has, a
// date format not in the program's list) is written back as it was unless the user chooses.
// A stored list shows what the list writer reads: a value it lacks, what the writer
// assumes (not shown, sorted by ID, the date template empty).
void CLoPDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    Frame().Enabled = StoredCheck(item, "enabled", true);
    m_list.ShowTitle = StoredCheck(item, "show-title", true);
    m_pageSection.Load(Text(item, "ps", "0"));
    m_list.Class = Text(item, "class");
    m_flags.Load(item, m_list.FlagLabel, m_list.FlagInclude, m_list.FlagValues);
    if (!IsNew()) {
        m_list.SortOrder = "By ID";
        m_list.DateFormat.clear();
    }
    LoadChoice(item, "sort-order", m_sortOrders, m_list.SortOrder);
    LoadChoice(item, "name-format", m_nameFormats, m_list.NameFormat);
    LoadChoice(item, "name-option", m_nameOptions, m_list.NameOption);
    // Date formats differ in letter case only by meaning: they are matched exactly.
    if (Has(item, "date-format"))
        m_list.DateFormat = Text(item, "date-format");

    m_workingColumns.Load(item);
    m_columns.FillList(m_workingColumns.Root());
}

void CLoPDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    AddElement(item, "enabled", Frame().Enabled ? "1" : "0");
    AddElement(item, "show-title", m_list.ShowTitle ? "1" : "0");
    AddElement(item, "ps", m_pageSection.Stored());
    AddElement(item, "class", m_list.Class);
    CFlagFilterLists::Save(item, Item(), m_list.FlagLabel, m_list.FlagInclude, m_list.FlagValues);
    AddElement(item, "sort-order", m_list.SortOrder);
    AddElement(item, "name-format", m_list.NameFormat);
    AddElement(item, "name-option", m_list.NameOption);
    AddElement(item, "date-format", m_list.DateFormat);
    m_workingColumns.AppendTo(item);
}
