/*
 * Keeps the settings of one map-events entry between the item's XML and its dialog. The
 * constructor splits the fixed choice lists and asks the context once for the project's flags and
 * event tag types. LoadItem then fills m_entry from the item's child elements, the dialog changes
 * it through the setters, and SaveItem writes it back. Stored texts that a choice list does not
 * offer pass through unchanged, so opening an entry and pressing OK does not swap them for
 * something else.
 */
#include "ui/dialogs/model/CMapEventsDialogModel.h"

#include "platform/base/Ascii.h"
#include "sitedef/XmlDoc.h"
#include "ui/model/DialogControls.h"

#include <system_error>

namespace {

constexpr const char* PlaceFilterElement = "place-filter";

} // namespace

CMapEventsDialogModel::CMapEventsDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_include(SplitChoices(IncludeChoices)),
      m_eventFilters(SplitChoices(EventFilterChoices)), m_subfields(SplitChoices(SubfieldChoices)),
      m_operators(SplitChoices(OperatorChoices)) {
    // m_flagLabels and m_flagValues run in parallel and must grow together. Row 0 stands for no
    // flag and has empty values, so the project's first flag is at index 1.
    m_flagLabels.push_back(NoFlag);
    m_flagValues.emplace_back();
    // The context's callbacks may be left empty, and calling an empty std::function throws, hence
    // the test here and for the tag types below.
    if (context.Flags)
        for (const ItemDialogFlag& flag : context.Flags()) {
            m_flagLabels.push_back(flag.Label);
            m_flagValues.push_back(flag.Values);
        }
    if (context.EventTagTypes)
        m_tagTypes = context.EventTagTypes();
}

std::filesystem::path CMapEventsDialogModel::IconPicture(const std::string& name) const {
    return Context().ProgramFolder / "Scripts" / "MapEditor" / "mimages" /
           ("mapicon-" + name + ".png");
}

// Takes the icon only when its picture exists, and otherwise returns false and leaves the present
// icon alone. The name is lower-cased before the path is built, so "Church" looks for
// "mapicon-church.png".
bool CMapEventsDialogModel::ChooseIcon(const std::string& name) {
    const std::string lower = Ascii::Lower(name);
    std::error_code error;
    // With the error_code argument a path that cannot be examined counts as no file instead of
    // throwing.
    if (lower.empty() || !std::filesystem::is_regular_file(IconPicture(lower), error))
        return false;
    m_entry.Icon = lower;
    return true;
}

// An absent element leaves the value as it was, which is how starting values survive. A present
// one takes the list's own entry when ChoiceIndex finds it, and the stored text otherwise.
void CMapEventsDialogModel::LoadChoice(XmlNode item, const char* name,
                                       const std::vector<std::string>& list, std::string& value) {
    if (!Has(item, name))
        return;
    const std::string stored = Text(item, name);
    const int32_t index = ChoiceIndex(list, stored);
    value = index >= 0 ? list[static_cast<std::size_t>(index)] : stored;
}

// A new entry (no children yet) keeps the starting values and has no icon. A stored entry
// loads even with an empty title, so OK never replaces its values with the starting ones. A
// stored icon name is kept as it is; only an entry without one takes the standard icon, when
// its picture exists.
void CMapEventsDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    if (XmlDoc::Children(item).empty())
        return;
    if (Has(item, "icon"))
        m_entry.Icon = Ascii::Lower(Text(item, "icon"));
    else
        ChooseIcon(StandardIcon);
    // Anything but "0" counts as on. The fallback decides for a missing element: coordinates and
    // label are then on, comment, line and primary-only off.
    m_entry.ShowCoordinates = Text(item, "show-coordinates", "1") != "0";
    m_entry.ShowComment = Text(item, "show-comment", "0") != "0";
    m_entry.AddLine = Text(item, "add-line", "0") != "0";
    // The present value is passed as the fallback, so an entry without a colour or width keeps the
    // starting one.
    m_entry.LineColor = Text(item, "line-color", m_entry.LineColor);
    m_entry.LineWidth = Text(item, "line-width", m_entry.LineWidth);
    m_entry.SubjectIds = Text(item, "subject-ids");
    // The three flag settings belong together: without a label, the include choice and the values
    // are not read and keep their starting values. SaveItem likewise writes them as a group.
    if (!Text(item, "flag-label").empty()) {
        LoadChoice(item, "flag-label", m_flagLabels, m_entry.FlagLabel);
        m_entry.FlagInclude = Text(item, "flag-include", "1");
        m_entry.FlagValues = Text(item, "flag-values");
    }
    m_entry.PrimaryOnly = Text(item, "primary-only", "0") != "0";
    m_entry.ShowLabel = Text(item, "show-label", "1") != "0";
    LoadChoice(item, "event-filter", m_eventFilters, m_entry.EventFilter);
    // Cleared first because the loop below appends; loading replaces the ticked types.
    m_entry.EventTypes.clear();
    if (XmlNode types = item.FirstChildElement("event-types"))
        for (XmlNode type : XmlDoc::Children(types, "v"))
            m_entry.EventTypes.push_back(type.Text());
    LoadPlaceFilters(item);
}

// The n-th stored row fills the n-th row of the dialog.
void CMapEventsDialogModel::LoadPlaceFilters(XmlNode item) {
    std::size_t row = 0;
    for (XmlNode stored : XmlDoc::Children(item, PlaceFilterElement)) {
        // PlaceFilters has a fixed number of rows, so reading stops before the index could pass
        // its end.
        if (row == PlaceFilterRows)
            break;
        PlaceFilterRow& filter = m_entry.PlaceFilters[row++];
        LoadChoice(stored, "f", m_subfields, filter.Subfield);
        LoadChoice(stored, "o", m_operators, filter.Operator);
        filter.Value = Text(stored, "v");
    }
}

// Names each element SaveItem can write, including those it leaves out at times, such as
// "subject-ids", the flag elements and the place filters. An element added to SaveItem needs its
// name here too.
std::vector<std::string> CMapEventsDialogModel::OwnElements() const {
    return {"title",      "icon",         "show-coordinates", "show-comment",
            "add-line",   "line-color",   "line-width",       "subject-ids",
            "flag-label", "flag-include", "flag-values",      "primary-only",
            "show-label", "event-filter", "event-types",      PlaceFilterElement};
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
    if (FlagChosen()) {
        AddElement(item, "flag-label", m_entry.FlagLabel);
        AddElement(item, "flag-include", m_entry.FlagInclude);
        AddElement(item, "flag-values", m_entry.FlagValues);
    }
    AddElement(item, "primary-only", m_entry.PrimaryOnly ? "1" : "0");
    AddElement(item, "show-label", m_entry.ShowLabel ? "1" : "0");
    // The filter mode and the ticked types are handed over together, so the combo box is described
    // by hand as the control value SaveSelectionList expects.
    DialogControls::ControlValue mode;
    mode.Kind = DialogControls::ControlKind::ComboBox;
    mode.Tag = "event-filter";
    mode.Text = m_entry.EventFilter;
    DialogControls::SaveSelectionList(item, mode, "event-types", TypesInListOrder());
    // Rows without a subfield are skipped, so the stored rows close up: when the first and third
    // rows are filled, the next load shows them as the first and second.
    for (const PlaceFilterRow& filter : m_entry.PlaceFilters) {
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
    // With project types Birth, Death, Burial and ticked types Census, Burial, Birth the result is
    // Birth, Burial, Census.
    std::vector<std::string> ordered;
    for (const std::string& type : m_tagTypes)
        if (IsChecked(type))
            ordered.push_back(type);
    for (const std::string& type : m_entry.EventTypes)
        if (DialogControls::FindExact(m_tagTypes, type) < 0)
            ordered.push_back(type);
    return ordered;
}

std::string CMapEventsDialogModel::FlagValuesHint() const {
    const int32_t index = ChoiceIndex(m_flagLabels, m_entry.FlagLabel);
    // Index 0 means no flag and -1 a label the project does not have; both give an empty hint.
    return index > 0 ? m_flagValues[static_cast<std::size_t>(index)] : std::string();
}

// Gives the list index 0 or 1 for the stored digit, and -1 for another stored text, which has no
// place in the list.
int32_t CMapEventsDialogModel::IncludeIndex() const {
    const std::string& stored = m_entry.FlagInclude;
    if (stored == "0" || stored == "1")
        return stored[0] - '0';
    return -1;
}

void CMapEventsDialogModel::SetIncludeIndex(int32_t index) {
    // Other indexes, such as the -1 of a list without a selection, are ignored, so an unusual
    // stored text is not overwritten.
    if (index == 0 || index == 1)
        m_entry.FlagInclude = std::to_string(index);
}

bool CMapEventsDialogModel::OperatorEnabled(std::size_t row) const {
    // The range test must come first: it keeps the array from being read past its end.
    return row < PlaceFilterRows && m_entry.PlaceFilters[row].Subfield != NoSubfield;
}

bool CMapEventsDialogModel::ValueEnabled(std::size_t row) const {
    // Also covers the range of the row, so the index below is valid.
    if (!OperatorEnabled(row))
        return false;
    const std::string& op = m_entry.PlaceFilters[row].Operator;
    // These two operators compare with nothing. The value typed earlier stays in the entry and is
    // still saved.
    return op != "Is Empty" && op != "Is Not Empty";
}

bool CMapEventsDialogModel::IsChecked(const std::string& tagType) const {
    return DialogControls::FindExact(m_entry.EventTypes, tagType) >= 0;
}

// Ticking a type that is already ticked adds no second copy. New types go to the end; the order of
// ticking does not reach the file, because TypesInListOrder sorts them on saving.
void CMapEventsDialogModel::SetChecked(const std::string& tagType, bool checked) {
    std::vector<std::string>& types = m_entry.EventTypes;
    const int32_t at = DialogControls::FindExact(types, tagType);
    if (checked && at < 0)
        types.push_back(tagType);
    else if (!checked && at >= 0)
        types.erase(types.begin() + at);
}

void CMapEventsDialogModel::CheckAll(bool checked) {
    // Walks the project's types only, so stored types the project no longer has stay ticked even
    // after clearing.
    for (const std::string& type : m_tagTypes)
        SetChecked(type, checked);
}

std::string CMapEventsDialogModel::CheckedText() const {
    // Lists the types in the order they are held, not in the order SaveItem writes them.
    return DialogControls::SelectedItemsText(m_entry.EventTypes);
}
