/*
 * Loads, checks and saves the settings of an exhibit gallery, and prepares the choice lists its
 * dialog offers. The record type decides through Filter() which group of filter settings counts:
 * person, event or neither. Loading, saving and the check for missing entries all follow that same
 * decision. Settings that hang on an unchosen field or flag stay in memory, and WritesDependent
 * decides whether they are written.
 */
#include "ui/dialogs/exhibits/CExhibitGalleryDialogModel.h"

#include "foundation/TextToolkit.h"

#include <algorithm>
#include <cctype>

namespace {

// A whole number above 0 (the box keeps at most seven digits).
bool IsPageCount(const std::string& text) {
    // The tests run in this order so that std::stol sees only one to nine digits, which fit a
    // 32-bit long and cannot make it throw. "25" and "025" pass, while "0", "-5" and an empty text
    // do not.
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; }) &&
           std::stol(text) > 0;
}

} // namespace

// The event names and numbers are parallel lists. Both start with one entry for "no filter", so
// index 0 never stands for a tag type.
CExhibitGalleryDialogModel::CExhibitGalleryDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_fields(SplitChoices(FieldChoices)),
      m_operators(SplitChoices(OperatorChoices)), m_recordTypes(SplitChoices(RecordTypeChoices)),
      m_sorts(SplitChoices(SortChoices)), m_primaries(SplitChoices(PrimaryChoices)),
      m_flags(context), m_eventTypes{NoEventType}, m_eventNumbers{0} {
    // Without a tag type callback the list offers only the "no filter" entry.
    if (context.TagTypes) {
        auto types = context.TagTypes();
        // Sorts without regard to case, byte by byte; names that differ only in case keep the
        // order they came in. The bytes are taken as unsigned because std::tolower is undefined
        // for negative values.
        std::stable_sort(types.begin(), types.end(), [](const auto& a, const auto& b) {
            return std::lexicographical_compare(
                a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
                [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
        });
        for (auto& [name, number] : types) {
            // Name and number are added together after sorting, which keeps the same index valid
            // in both lists.
            m_eventTypes.push_back(name);
            m_eventNumbers.push_back(number);
        }
    }
}

// Every stored value loads, also for an item without a title, so OK cannot lose them; a
// value a stored item lacks shows what the gallery writer assumes.
void CExhibitGalleryDialogModel::LoadItem(XmlNode item) {
    auto& gallery = m_gallery;
    Frame().Title = Text(item, "title");
    Frame().Enabled = StoredCheck(item, "enabled", true);
    Frame().Url = Text(item, "url");
    LoadMenu(item);
    LoadImage(item);
    // A missing value becomes "0", which is no page count, so the box is empty; "25" is kept as
    // "25".
    const std::string perPage = Text(item, "per-page", "0");
    gallery.PerPage = IsPageCount(perPage) ? perPage : "";
    // The defaults are put back before loading, so sizes of an item loaded earlier cannot remain.
    gallery.Box = {"100", "200"};
    gallery.Box.Load(item, "box");
    gallery.Thumb = {"100", "100"};
    gallery.Thumb.Load(item, "thumb");
    // Any stored text but "0" counts as on. Only the defaults differ: a missing show-filename is
    // off, a missing enable-lightbox is on.
    gallery.ShowFilename = Text(item, "show-filename", "0") != "0";
    gallery.Lightbox = Text(item, "enable-lightbox", "1") != "0";
    gallery.TextField = ChoiceValue(m_fields, Text(item, "text-field", "None"));
    gallery.TextOperator = ChoiceValue(m_operators, Text(item, "text-operator", "Contains"));
    gallery.TextContains = CrLf(Text(item, "text-contains"));
    gallery.RecordType = ChoiceValue(m_recordTypes, Text(item, "record-type", "All"));
    gallery.Primary = ChoiceValue(m_primaries, Text(item, "primary", "Both"));
    // Filter() reads the record type, which must therefore be loaded already. Only the matching
    // group of filter settings is read; the others keep the values they have.
    switch (Filter()) {
    case FilterFrame::Person:
        LoadPersonFilter(item);
        break;
    case FilterFrame::Event:
        LoadEventFilter(item);
        break;
    case FilterFrame::Other:
        gallery.SortOther = ChoiceValue(m_sorts, Text(item, "sort-order", "None"));
        break;
    }
}

void CExhibitGalleryDialogModel::LoadPersonFilter(XmlNode item) {
    auto& gallery = m_gallery;
    gallery.SortPerson = ChoiceValue(m_sorts, Text(item, "sort-order", "None"));
    const std::string label = Text(item, "flag-label");
    // A missing or empty label means no flag filter and is not looked up in the list.
    gallery.FlagLabel = label.empty() ? NoFlag : ChoiceValue(m_flags.Labels(), label);
    gallery.FlagInclude = CFlagFilterLists::StoredInclude(item, gallery.FlagInclude);
    gallery.FlagValues = Text(item, "flag-values");
}

void CExhibitGalleryDialogModel::LoadEventFilter(XmlNode item) {
    auto& gallery = m_gallery;
    gallery.SortEvent = ChoiceValue(m_sorts, Text(item, "sort-order", "None"));
    const std::string type = Text(item, "event-type");
    // Without a stored type the event filter stays as it was, which is "no filter" in a fresh
    // state.
    if (type.empty())
        return;
    const int32_t index = ChoiceIndex(m_eventTypes, type);
    // Index 0 is the "no filter" entry, so only a higher one is a tag type. Its number is then
    // taken from the project's list, not from the stored event-no.
    if (index > 0) {
        SetEventType(m_eventTypes[static_cast<std::size_t>(index)]);
    } else {
        // A tag type the project does not have now is kept with its number.
        gallery.EventType = type;
        gallery.EventNumber = Text(item, "event-no");
    }
}

void CExhibitGalleryDialogModel::SaveItem(XmlNode item) const {
    const auto& gallery = m_gallery;
    AddElement(item, "title", Frame().Title);
    AddElement(item, "enabled", Frame().Enabled ? "1" : "0");
    AddElement(item, "url", Frame().Url);
    AddElement(item, "menu", Frame().Menu);
    AddElement(item, "image", Frame().Image);
    // A blank count is left out altogether, and LoadItem turns the missing element into an empty
    // box again.
    if (!std::string(Text::TrimWhitespace(gallery.PerPage)).empty())
        AddElement(item, "per-page", gallery.PerPage);
    gallery.Box.Save(item, "box");
    gallery.Thumb.Save(item, "thumb");
    PageProperties().Save(item);
    AddElement(item, "show-filename", gallery.ShowFilename ? "1" : "0");
    AddElement(item, "enable-lightbox", gallery.Lightbox ? "1" : "0");
    // No element is written for "None"; loading falls back to that choice when text-field is
    // missing.
    if (FieldChosen())
        AddElement(item, "text-field", gallery.TextField);
    // The operator and the text are greyed without a field and keep their values.
    if (WritesDependent(FieldChosen(), "text-operator"))
        AddElement(item, "text-operator", gallery.TextOperator);
    if (WritesDependent(FieldChosen(), "text-contains"))
        AddElement(item, "text-contains", gallery.TextContains);
    AddElement(item, "record-type", gallery.RecordType);
    SaveFilter(item);
}

// The three sort orders are separate in memory but share the element "sort-order". Since one
// branch runs, exactly one is written, and changing the record type in the dialog does not mix
// them up.
void CExhibitGalleryDialogModel::SaveFilter(XmlNode item) const {
    const auto& gallery = m_gallery;
    switch (Filter()) {
    case FilterFrame::Person:
        AddElement(item, "sort-order", gallery.SortPerson);
        AddElement(item, "primary", gallery.Primary);
        if (FlagChosen())
            AddElement(item, "flag-label", gallery.FlagLabel);
        if (WritesDependent(FlagChosen(), "flag-include"))
            AddElement(item, "flag-include", gallery.FlagInclude);
        // Outer spaces are dropped here only, so the state keeps the text as typed.
        if (WritesDependent(FlagChosen(), "flag-values"))
            AddElement(item, "flag-values", std::string(Text::TrimWhitespace(gallery.FlagValues)));
        break;
    case FilterFrame::Event:
        AddElement(item, "sort-order", gallery.SortEvent);
        // Type and number are written as a pair or not at all.
        if (EventTypeChosen()) {
            AddElement(item, "event-type", gallery.EventType);
            AddElement(item, "event-no", gallery.EventNumber);
        }
        break;
    case FilterFrame::Other:
        // Source, citation and place galleries keep the sort order their list shows: the
        // gallery builder sorts every record type by it.
        AddElement(item, "sort-order", gallery.SortOther);
        break;
    }
}

// Reports the first gap only, in this order; an empty result means that nothing is missing.
std::string CExhibitGalleryDialogModel::Missing() const {
    if (IsBlank(Frame().Title))
        return "Enter a title.";
    if (IsBlank(Frame().Url))
        return "Enter a file name for the gallery page.";
    if (FieldChosen() && IsBlank(m_gallery.TextContains))
        return "Enter the text the field must contain.";
    // The record type is tested too, so a flag left chosen from a person gallery does not block OK
    // once the type is "Event".
    if (Filter() == FilterFrame::Person && FlagChosen() && IsBlank(m_gallery.FlagValues))
        return "Enter the flag values.";
    return {};
}

// "All", "Source", "Citation" and "Place" share the last case, as does an unknown stored type.
CExhibitGalleryDialogModel::FilterFrame CExhibitGalleryDialogModel::Filter() const {
    if (m_gallery.RecordType == "Person")
        return FilterFrame::Person;
    if (m_gallery.RecordType == "Event")
        return FilterFrame::Event;
    return FilterFrame::Other;
}

// The first entry of the field list is "None", so both it and an empty text mean that no field is
// chosen.
bool CExhibitGalleryDialogModel::FieldChosen() const {
    return !m_gallery.TextField.empty() && m_gallery.TextField != m_fields.front();
}

bool CExhibitGalleryDialogModel::EventTypeChosen() const {
    return !m_gallery.EventType.empty() && m_gallery.EventType != NoEventType;
}

// Keeps name and number in step. If "Birth" stands at index 1 with number 2, the state becomes
// "Birth" and "2"; the "no filter" entry clears the number, and a name not in the list changes
// nothing.
void CExhibitGalleryDialogModel::SetEventType(const std::string& name) {
    const auto found = std::find(m_eventTypes.begin(), m_eventTypes.end(), name);
    if (found == m_eventTypes.end())
        return;
    const auto index = static_cast<std::size_t>(found - m_eventTypes.begin());
    m_gallery.EventType = name;
    m_gallery.EventNumber = index > 0 ? std::to_string(m_eventNumbers[index]) : "";
}
