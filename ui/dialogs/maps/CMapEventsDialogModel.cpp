/*
 * Moves the settings of one events entry between its XML element and m_entry, and answers which
 * filter controls can be used. LoadItem fills m_entry, the setters change it, and SaveItem writes
 * it out. The flag lists and tag type choices handle their own elements but keep the chosen values
 * in m_entry. Place filters are a fixed set of rows in the dialog and a variable number of
 * elements in the XML.
 */
#include "ui/dialogs/maps/CMapEventsDialogModel.h"

#include "platform/base/Ascii.h"
#include "sitedef/XmlDoc.h"
#include "ui/model/DialogControls.h"

#include <system_error>

namespace {

constexpr const char* PlaceFilterElement = "place-filter";

} // namespace

CMapEventsDialogModel::CMapEventsDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_flags(context), m_eventFilters(SplitChoices(EventFilterChoices)),
      m_tagTypes(context), m_subfields(SplitChoices(SubfieldChoices)),
      m_operators(SplitChoices(OperatorChoices)) {}

// Builds the path without looking at the disk; ChooseIcon is where the file's existence is tested.
std::filesystem::path CMapEventsDialogModel::IconPicture(const std::string& name) const {
    return Context().ProgramFolder / "Scripts" / "MapEditor" / "mimages" /
           ("mapicon-" + name + ".png");
}

bool CMapEventsDialogModel::ChooseIcon(const std::string& name) {
    const std::string lower = Ascii::Lower(name);
    std::error_code error;
    // The empty name is refused first, as it would otherwise look for "mapicon-.png". Passing an
    // error code keeps the test from throwing, so a path that cannot be examined counts as having
    // no picture.
    if (lower.empty() || !std::filesystem::is_regular_file(IconPicture(lower), error))
        return false;
    m_entry.Icon = lower;
    return true;
}

// A new entry keeps the starting values and has no icon. A stored entry loads even with an
// empty title, so OK never replaces its values with the starting ones; a stored icon name is
// kept as it is.
void CMapEventsDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    if (IsNew())
        return;
    // A stored entry shows what the map writer reads: "1" ticks a box; an entry without an
    // icon or a line's colour and width has none.
    m_entry.Icon = Ascii::Lower(Text(item, "icon"));
    // The last argument is what a missing element means: coordinates and labels are on, the other
    // boxes off. Stored text other than "1", such as "true", leaves a box unticked.
    m_entry.ShowCoordinates = Text(item, "show-coordinates", "1") == "1";
    m_entry.ShowComment = Text(item, "show-comment", "0") == "1";
    m_entry.AddLine = Text(item, "add-line", "0") == "1";
    m_entry.LineColor = Text(item, "line-color");
    m_entry.LineWidth = Text(item, "line-width");
    m_entry.SubjectIds = Text(item, "subject-ids");
    m_flags.Load(item, m_entry.FlagLabel, m_entry.FlagInclude, m_entry.FlagValues);
    m_entry.PrimaryOnly = Text(item, "primary-only", "0") == "1";
    m_entry.ShowLabel = Text(item, "show-label", "1") == "1";
    CTagTypeChoices::LoadFilter(item, m_eventFilters, m_entry.EventFilter);
    m_entry.EventTypes = CTagTypeChoices::Load(item);
    LoadPlaceFilters(item);
}

// The n-th stored row fills the n-th row of the dialog.
void CMapEventsDialogModel::LoadPlaceFilters(XmlNode item) {
    std::size_t row = 0;
    for (XmlNode stored : XmlDoc::Children(item, PlaceFilterElement)) {
        // Stops once all eight rows are filled, which keeps the index below within the fixed
        // array.
        if (row == PlaceFilterRows)
            break;
        PlaceFilterRow& filter = m_entry.PlaceFilters[row++];
        LoadChoice(stored, "f", m_subfields, filter.Subfield);
        LoadChoice(stored, "o", m_operators, filter.Operator);
        filter.Value = Text(stored, "v");
    }
}

void CMapEventsDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    AddElement(item, "icon", m_entry.Icon);
    AddElement(item, "show-coordinates", m_entry.ShowCoordinates ? "1" : "0");
    AddElement(item, "show-comment", m_entry.ShowComment ? "1" : "0");
    AddElement(item, "add-line", m_entry.AddLine ? "1" : "0");
    AddElement(item, "line-color", m_entry.LineColor);
    AddElement(item, "line-width", m_entry.LineWidth);
    if (!m_entry.SubjectIds.empty())
        AddElement(item, "subject-ids", m_entry.SubjectIds);
    CFlagFilterLists::Save(item, Item(), m_entry.FlagLabel, m_entry.FlagInclude,
                           m_entry.FlagValues);
    AddElement(item, "primary-only", m_entry.PrimaryOnly ? "1" : "0");
    AddElement(item, "show-label", m_entry.ShowLabel ? "1" : "0");
    CTagTypeChoices::Save(item, Item(), m_entry.EventFilter, TypesInListOrder());
    for (const PlaceFilterRow& filter : m_entry.PlaceFilters) {
        // A row without a subfield is not written, whatever its operator and value. The gaps close
        // as a result: if the first and third rows are in use, they load next time as the first
        // and second.
        if (filter.Subfield == NoSubfield)
            continue;
        XmlNode row = XmlDoc::AppendElement(item, PlaceFilterElement);
        AddElement(row, "f", filter.Subfield);
        AddElement(row, "o", filter.Operator);
        AddElement(row, "v", filter.Value);
    }
}

// The ticked rows in the list's order, then the stored types the project no longer has.
std::vector<std::string> CMapEventsDialogModel::TypesInListOrder() const {
    return m_tagTypes.InListOrder(m_entry.EventTypes);
}

bool CMapEventsDialogModel::OperatorEnabled(std::size_t row) const {
    // The range test comes first, so a row number of 8 or more gives false without touching the
    // array.
    return row < PlaceFilterRows && m_entry.PlaceFilters[row].Subfield != NoSubfield;
}

bool CMapEventsDialogModel::ValueEnabled(std::size_t row) const {
    // This return also guards the array access below, since OperatorEnabled is false for a row out
    // of range.
    if (!OperatorEnabled(row))
        return false;
    const std::string& op = m_entry.PlaceFilters[row].Operator;
    // These two operators compare with nothing: "L3 - City" with "Equals" enables the value box,
    // with "Is Empty" it does not. The texts must stay identical to those in OperatorChoices.
    return op != "Is Empty" && op != "Is Not Empty";
}

bool CMapEventsDialogModel::IsChecked(const std::string& tagType) const {
    return CTagTypeChoices::IsChecked(m_entry.EventTypes, tagType);
}

void CMapEventsDialogModel::SetChecked(const std::string& tagType, bool checked) {
    CTagTypeChoices::SetChecked(m_entry.EventTypes, tagType, checked);
}

void CMapEventsDialogModel::CheckAll(bool checked) {
    // This goes through the m_tagTypes object because it needs the list's types; ticking a single
    // type works on the ticked names alone.
    m_tagTypes.CheckAll(m_entry.EventTypes, checked);
}

std::string CMapEventsDialogModel::CheckedText() const {
    // The types appear in the order m_entry holds them, not in the list order that SaveItem
    // writes, and include ticked types the project no longer has.
    return DialogControls::SelectedItemsText(m_entry.EventTypes);
}
