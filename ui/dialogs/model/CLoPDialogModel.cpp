/*
 * Edits an item that lists persons, with an optional flag filter, sorting and name options, and a
 * set of columns. LoadItem copies the stored columns into m_workingColumns, and m_columns shows
 * them from there, so column edits stay apart from the item until it is saved. SaveItem writes the
 * options and a copy of the working columns after the base has removed the old elements. The flag
 * elements are written only while a flag is chosen.
 */
#include "ui/dialogs/model/CLoPDialogModel.h"

CLoPDialogModel::CLoPDialogModel(const ItemDialogContext& context,
                                 modSubItems::SubItemMaker newColumn)
    : CItemDialogModel(context), m_workingColumns(XmlDoc::WithRoot("subitems")),
      m_columns(std::move(newColumn)), m_include(SplitChoices(IncludeChoices)),
      m_sortOrders(SplitChoices(SortOrderChoices)), m_nameFormats(SplitChoices(NameFormatChoices)),
      m_nameOptions(SplitChoices(NameOptionChoices)) {
    // m_flagLabels and m_flagValues run in parallel. Index 0 is the "no flag" entry with empty
    // values, so every flag added below must extend both lists.
    m_flagLabels.push_back(NoFlag);
    m_flagValues.emplace_back();
    if (context.Flags)
        for (const ItemDialogFlag& flag : context.Flags()) {
            m_flagLabels.push_back(flag.Label);
            m_flagValues.push_back(flag.Values);
        }
    if (context.DateFormats)
        m_dateFormats = SplitChoices(context.DateFormats());
}

// A missing element keeps the start value; a stored text is matched to the list's spelling or kept
// as it is.
void CLoPDialogModel::LoadChoice(XmlNode item, const char* name,
                                 const std::vector<std::string>& list, std::string& value) {
    if (!Has(item, name))
        return;
    const std::string stored = Text(item, name);
    const int32_t index = ChoiceIndex(list, stored);
    value = index >= 0 ? list[static_cast<std::size_t>(index)] : stored;
}

// Every stored value loads; one a list does not offer (a flag the project no longer has, a
// date format not in the program's list) is written back as it was unless the user chooses.
void CLoPDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    Frame().Enabled = Text(item, "enabled", "1") != "0";
    m_list.ShowTitle = Text(item, "show-title", "1") != "0";
    m_pageSection.Load(Text(item, "ps", "0"));
    m_list.Class = Text(item, "class");
    // Without a flag label, "flag-include" and "flag-values" are not read and the filter keeps its
    // start state.
    const std::string flag = Text(item, "flag-label");
    if (!flag.empty()) {
        LoadChoice(item, "flag-label", m_flagLabels, m_list.FlagLabel);
        m_list.FlagInclude = Text(item, "flag-include", "1");
        m_list.FlagValues = Text(item, "flag-values");
    }
    LoadChoice(item, "sort-order", m_sortOrders, m_list.SortOrder);
    LoadChoice(item, "name-format", m_nameFormats, m_list.NameFormat);
    LoadChoice(item, "name-option", m_nameOptions, m_list.NameOption);
    // Date formats differ in letter case only by meaning: they are matched exactly.
    if (Has(item, "date-format"))
        m_list.DateFormat = Text(item, "date-format");

    // Starting from a fresh document keeps the columns of an earlier load from piling up.
    m_workingColumns = XmlDoc::WithRoot("subitems");
    if (XmlNode stored = item.FirstChildElement("subitems"))
        for (XmlNode column : XmlDoc::Children(stored))
            XmlDoc::AppendCopy(m_workingColumns.Root(), column);
    // Has to follow the copying: the root belongs to the new document, and the rows are built from
    // the columns now in it.
    m_columns.FillList(m_workingColumns.Root());
}

// The three flag names are listed even though SaveItem may skip them, so dropping the flag also
// drops its old elements.
std::vector<std::string> CLoPDialogModel::OwnElements() const {
    return {"title",       "enabled",      "show-title",  "ps",         "class",
            "flag-label",  "flag-include", "flag-values", "sort-order", "name-format",
            "name-option", "date-format",  "subitems"};
}

void CLoPDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    AddElement(item, "enabled", Frame().Enabled ? "1" : "0");
    AddElement(item, "show-title", m_list.ShowTitle ? "1" : "0");
    AddElement(item, "ps", m_pageSection.Stored());
    AddElement(item, "class", m_list.Class);
    if (FlagChosen()) {
        AddElement(item, "flag-label", m_list.FlagLabel);
        AddElement(item, "flag-include", m_list.FlagInclude);
        AddElement(item, "flag-values", m_list.FlagValues);
    }
    AddElement(item, "sort-order", m_list.SortOrder);
    AddElement(item, "name-format", m_list.NameFormat);
    AddElement(item, "name-option", m_list.NameOption);
    AddElement(item, "date-format", m_list.DateFormat);
    // The working root is itself named "subitems", so its copy becomes the element LoadItem looks
    // for.
    XmlDoc::AppendCopy(item, m_workingColumns.Root());
}

// Index 0 means no flag and -1 a label the list does not offer; both give an empty hint.
std::string CLoPDialogModel::FlagValuesHint() const {
    const int32_t index = ChoiceIndex(m_flagLabels, m_list.FlagLabel);
    return index > 0 ? m_flagValues[static_cast<std::size_t>(index)] : std::string();
}

// Only "0" and "1" have an index; any other stored text gives -1 and is still saved as it was.
int32_t CLoPDialogModel::IncludeIndex() const {
    const std::string& stored = m_list.FlagInclude;
    if (stored == "0" || stored == "1")
        return stored[0] - '0';
    return -1;
}

// Ignores any other index, so -1 for no selection keeps the stored text.
void CLoPDialogModel::SetIncludeIndex(int32_t index) {
    if (index == 0 || index == 1)
        m_list.FlagInclude = std::to_string(index);
}
