/*
 * Holds the state behind the tag group dialog and moves it between the item's XML and one
 * TagGroupState. The constructor builds the choice lists and starting values, LoadItem lays the
 * stored values over them, and SaveItem writes them out. Type() turns the group type text into an
 * enumerator, and that decides which page is shown, which elements are read and which are written.
 * The load and save methods come in pairs that share element names and fallbacks, so a change to
 * one side needs the same change on the other.
 */
#include "ui/dialogs/settings/CTagGroupDialogModel.h"

#include "foundation/TextToolkit.h"
#include "narrative/CQVTagGroup.h"
#include "ui/dialogs/frame/CTagTypeChoices.h"
#include "ui/model/DialogControls.h"

#include <algorithm>
#include <cctype>

namespace {

// The list panel offers both entries, the third table column only the first, so their order
// matters.
constexpr const char* ListExtraContents[] = {"Use sentence", "Date, Place and Memo"};

const char* Flag(bool on) {
    return on ? "1" : "0";
}

} // namespace

CTagGroupDialogModel::CTagGroupDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_flag(context),
      m_cellContents(SplitChoices(CQVTagGroup::CellContentChoices())) {
    // Without this callback the list of names stays empty and the dialog has no tag types to tick.
    if (context.UserTagTypes)
        m_tagTypeNames = context.UserTagTypes();
    // Plain string comparison: capitals sort before small letters.
    std::sort(m_tagTypeNames.begin(), m_tagTypeNames.end());
    m_thirdColumn = m_cellContents;
    m_thirdColumn.push_back(ListExtraContents[0]);
    m_listContents = m_cellContents;
    // Entries that the cell contents already offer are skipped, so the list shows no entry twice.
    for (const char* extra : ListExtraContents)
        if (ChoiceIndex(m_listContents, extra) < 0)
            m_listContents.push_back(extra);
    // The loop above leaves at least the extra entries in the list, so front() has something to
    // return.
    m_group.ListContent = m_listContents.front();
    if (context.ChoiceList)
        m_placeFormats = SplitChoices(context.ChoiceList("Places.Place Format"));
    // A lone blank entry stands for no formats at all; left in, it would become the starting value
    // below.
    if (m_placeFormats.size() == 1 && m_placeFormats.front().empty())
        m_placeFormats.clear();
    // Added last, so it is the starting value only when there are no other formats. With formats A
    // and B the list is A, B, Inherit and the group starts with A.
    m_placeFormats.push_back("Inherit");
    m_group.PlaceFormat = m_placeFormats.front();
}

void CTagGroupDialogModel::SetFlagValues(const std::string& typed) {
    // Only typed text passes through here; LoadFilters takes stored values as they are.
    m_group.FlagValues = Ascii::Upper(typed);
}

bool CTagGroupDialogModel::TagTypeSelected(const std::string& name) const {
    return ChoiceIndex(m_group.SelectedTagTypes, name) >= 0;
}

void CTagGroupDialogModel::SetTagTypeSelected(const std::string& name, bool selected) {
    std::vector<std::string>& chosen = m_group.SelectedTagTypes;
    // Looking the name up first means that ticking a name twice adds it once, and unticking an
    // absent name does nothing.
    const int32_t at = ChoiceIndex(chosen, name);
    if (selected && at < 0)
        chosen.push_back(name);
    else if (!selected && at >= 0)
        chosen.erase(chosen.begin() + at);
}

void CTagGroupDialogModel::SelectAllTagTypes(bool selected) {
    // Walks the offered names only, so after clearing all of them SelectedTagTypes can still hold
    // stored names that the list lacks.
    for (const std::string& name : m_tagTypeNames)
        SetTagTypeSelected(name, selected);
}

std::string CTagGroupDialogModel::SelectedTagTypesText() const {
    return DialogControls::SelectedItemsText(m_group.SelectedTagTypes);
}

CTagGroupDialogModel::GroupType CTagGroupDialogModel::Type() const {
    // The position in GroupTypeChoices is used as the enumerator, so both must keep the same
    // order: "Table Panel" is at 3, which is TablePanel. Text that is not in the list is treated
    // as Body.
    const int32_t index = ChoiceIndex(SplitChoices(GroupTypeChoices), m_group.GroupType);
    return index < 0 ? Body : static_cast<GroupType>(index);
}

bool CTagGroupDialogModel::PageVisible(Page page) const {
    switch (page) {
    case PersonFilterPage:
    case TagFilterPage:
        return true;
    case PanelOptionsPage:
        return Type() != Body && Type() != NoOutput;
    // A count of the pages and not a page itself.
    case PageCount:
        return false;
    default:
        // The type pages follow BodyPage in the order of GroupType: BlockPanel is 4 and BodyPage
        // is 2, which gives 6, BlockPage. Inserting a page or a type in between breaks this sum.
        return Type() != NoOutput && page == static_cast<Page>(BodyPage + static_cast<int>(Type()));
    }
}

CTagGroupDialogModel::Page CTagGroupDialogModel::TypePage() const {
    // No Output has no page of its own. Without this test the sum would be 2 + 5 = 7, which is
    // PanelOptionsPage.
    return Type() == NoOutput ? TagFilterPage
                              : static_cast<Page>(BodyPage + static_cast<int>(Type()));
}

// Panels always select their tags before the body groups do.
std::string CTagGroupDialogModel::ExcludeBodyCaption() const {
    return Type() == Body ? "Exclude from Subsequent Body Groups" : "Exclude from Body Groups";
}

// Every stored value loads, also for an item without a title; a missing element leaves the
// starting value.
void CTagGroupDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    LoadFilters(item);
    LoadGeneral(item);
    // Has to come after LoadGeneral, which sets the group type that selects the page to read.
    LoadTypePage(item);
}

void CTagGroupDialogModel::LoadFilters(XmlNode item) {
    TagGroupState& g = m_group;
    g.FlagLabel = Text(item, "flag-label");
    // The build excludes the flag's values of a stored group that names a flag and does not
    // say.
    const std::string include = Text(item, "flag-include", g.FlagLabel.empty() ? "1" : "0");
    // The number is the position in IncludeChoices, 0 for Exclude and 1 for Include; any text but
    // "0" means Include.
    g.FlagInclude = include == "0" ? 0 : 1;
    g.FlagValues = Text(item, "flag-values");
    g.MinTags = Text(item, "min-tags", g.MinTags);
    g.MaxTags = Text(item, "max-tags", g.MaxTags);
    g.Primary = Text(item, "primary", g.Primary);
    g.Witnessed = Text(item, "witnessed", g.Witnessed);
    g.VWitnessed = Text(item, "vwitnessed", g.VWitnessed);
    g.EventFilter = Text(item, "event-filter", g.EventFilter);
    // Emptied first so that the stored names replace the selection instead of adding to it. They
    // are taken in stored order, whether or not the list offers them.
    g.SelectedTagTypes.clear();
    if (const XmlNode types = item.FirstChildElement("event-types"))
        for (XmlNode v = types.FirstChildElement("v"); v; v = v.NextSiblingElement("v"))
            g.SelectedTagTypes.push_back(v.Text());
}

void CTagGroupDialogModel::LoadGeneral(XmlNode item) {
    TagGroupState& g = m_group;
    // The person pages take a tag group whose "enabled" is "1".
    Frame().Enabled = StoredCheck(item, "enabled", true);
    // Saved only when ticked, so a missing element is unticked, as the build reads it.
    g.ShowTitle = Text(item, "show-title", "0") == "1";
    // Any text other than the exact second choice falls back to "By Date", so Sort always holds
    // one of the two after loading.
    g.Sort = Text(item, "sort") == "By Tag Group and Date" ? "By Tag Group and Date" : "By Date";
    // An unknown type stays here as text: Type() treats it as Body, yet SaveItem writes the stored
    // text back unchanged.
    g.GroupType = Text(item, "group-type", "Body");
    // For these two any value but "0" means ticked, unlike show-title above, which needs exactly
    // "1".
    g.ExcludeBody = Text(item, "exclude-body", "0") != "0";
    g.ExcludePanel = Text(item, "exclude-panel", "0") != "0";
    // A body group stores no panel options. The fields keep their starting values, which then
    // apply if the user switches the group to a panel.
    if (Type() == Body)
        return;
    // A stored group that lacks these two elements gets "Inherit", not the starting values, which
    // are the first place format and "Use Place Style".
    g.PlaceFormat = Text(item, "place-format", "Inherit");
    g.PlaceStyle = Text(item, "place-style", "Inherit");
    g.Alignment = Text(item, "alignment", g.Alignment);
    g.Clear = Text(item, "clear", g.Clear);
    g.Width = Text(item, "width", g.Width);
    g.Height = Text(item, "height", g.Height);
    g.Class = Text(item, "class", g.Class);
}

void CTagGroupDialogModel::LoadTypePage(XmlNode item) {
    TagGroupState& g = m_group;
    // The current value is passed as the fallback, so a missing element leaves the box as it was;
    // otherwise only a result of 1 ticks it.
    auto check = [item](const char* name, bool& value) {
        value = DialogControls::CheckBoxValue(Text(item, name, Flag(value))) == 1;
    };
    switch (Type()) {
    case Body:
        // Body and narrative groups share this element name but have separate fields, so changing
        // the type does not carry one setting over to the other.
        check("new-para", g.BodyNewParagraph);
        break;
    case NarrativePanel:
        check("new-para", g.NarrativeNewParagraph);
        break;
    case ListPanel:
        // The element "content1" means something different for each type: the list content here,
        // the first column of a table, the cell contents of a block panel. Reading only the
        // current type's page keeps them apart.
        g.ListContent = Text(item, "content1", g.ListContent);
        g.ListOutputType = Text(item, "list-output-type", g.ListOutputType);
        check("remove-white-space", g.ListRemoveWhiteSpace);
        break;
    case TablePanel:
        for (int column = 0; column < ColumnCount; ++column) {
            // Element names count from 1 and the array from 0, so column 0 reads "content1",
            // "class1" and "heading1".
            const std::string n = std::to_string(column + 1);
            Column& c = g.Columns[static_cast<std::size_t>(column)];
            c.Content = Text(item, "content" + n, c.Content);
            c.Class = Text(item, "class" + n, c.Class);
            c.Heading = Text(item, "heading" + n, c.Heading);
        }
        break;
    case BlockPanel:
        g.SpreadBy = Text(item, "spread-by", g.SpreadBy);
        g.CellHeading = Text(item, "cell-heading", g.CellHeading);
        g.EmptyCellHeading = Text(item, "empty-cell-heading", g.EmptyCellHeading);
        g.CellContents = Text(item, "content1", g.CellContents);
        g.MinCellWidth = Text(item, "min-cell-width", g.MinCellWidth);
        g.MaxCellWidth = Text(item, "max-cell-width", g.MaxCellWidth);
        g.MinCellHeight = Text(item, "min-cell-height", g.MinCellHeight);
        g.MaxCellHeight = Text(item, "max-cell-height", g.MaxCellHeight);
        check("add-birth-death", g.AddBirthDeath);
        check("show-citations", g.ShowCitations);
        check("show-exhibits", g.ShowExhibits);
        check("remove-white-space", g.BlockRemoveWhiteSpace);
        break;
    case NoOutput:
        break;
    }
}

void CTagGroupDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    AddElement(item, "group-type", m_group.GroupType);
    // Left out when no flag is chosen; LoadFilters reads the missing element as an empty label,
    // which means no flag filter.
    if (FlagChosen())
        AddElement(item, "flag-label", m_group.FlagLabel);
    if (WritesDependent(FlagChosen(), "flag-include"))
        AddElement(item, "flag-include", std::to_string(m_group.FlagInclude));
    if (WritesDependent(FlagChosen(), "flag-values"))
        AddElement(item, "flag-values", m_group.FlagValues);
    SaveGeneral(item);
    SaveTypePage(item);
    SaveTagFilter(item);
}

void CTagGroupDialogModel::SaveGeneral(XmlNode item) const {
    const TagGroupState& g = m_group;
    // True for No Output as well, so such a group also writes the panel options below, although
    // PageVisible hides their page. LoadGeneral makes the same split.
    const bool panel = Type() != Body;
    AddElement(item, "enabled", Flag(Frame().Enabled));
    if (g.ShowTitle)
        AddElement(item, "show-title", "1");
    AddElement(item, "sort", g.Sort);
    if (panel) {
        AddElement(item, "place-format", g.PlaceFormat);
        AddElement(item, "place-style", g.PlaceStyle);
    }
    // Written only when ticked, because LoadGeneral reads a missing element as "0".
    if (g.ExcludeBody)
        AddElement(item, "exclude-body", "1");
    if (g.ExcludePanel)
        AddElement(item, "exclude-panel", "1");
    if (!panel)
        return;
    // "Inline" and "None" are the starting values, so leaving them out loads back the same. If a
    // starting value in TagGroupState changes, the test here must change with it.
    if (g.Alignment != "Inline")
        AddElement(item, "alignment", g.Alignment);
    if (g.Clear != "None")
        AddElement(item, "clear", g.Clear);
    AddElement(item, "width", g.Width);
    AddElement(item, "height", g.Height);
    // The trimmed copy serves only the test: a class of nothing but blanks is left out, any other
    // is written with its blanks.
    if (!std::string(Text::TrimSpaceTabAndLineEnds(g.Class)).empty())
        AddElement(item, "class", g.Class);
}

void CTagGroupDialogModel::SaveTypePage(XmlNode item) const {
    const TagGroupState& g = m_group;
    // Values of the other types are dropped: table columns edited before a switch to List Panel do
    // not reach the item.
    switch (Type()) {
    case Body:
        AddElement(item, "new-para", Flag(g.BodyNewParagraph));
        break;
    case NarrativePanel:
        AddElement(item, "new-para", Flag(g.NarrativeNewParagraph));
        break;
    case ListPanel:
        AddElement(item, "content1", g.ListContent);
        AddElement(item, "list-output-type", g.ListOutputType);
        AddElement(item, "remove-white-space", Flag(g.ListRemoveWhiteSpace));
        break;
    case TablePanel:
        for (int column = 0; column < ColumnCount; ++column) {
            const std::string n = std::to_string(column + 1);
            const Column& c = g.Columns[static_cast<std::size_t>(column)];
            AddElement(item, "content" + n, c.Content);
            AddElement(item, "class" + n, c.Class);
            // An empty heading needs no element, since the columns start with empty headings.
            if (!c.Heading.empty())
                AddElement(item, "heading" + n, c.Heading);
        }
        break;
    case BlockPanel:
        AddElement(item, "spread-by", g.SpreadBy);
        AddElement(item, "cell-heading", g.CellHeading);
        AddElement(item, "empty-cell-heading", g.EmptyCellHeading);
        AddElement(item, "content1", g.CellContents);
        AddElement(item, "min-cell-width", g.MinCellWidth);
        AddElement(item, "max-cell-width", g.MaxCellWidth);
        AddElement(item, "min-cell-height", g.MinCellHeight);
        AddElement(item, "max-cell-height", g.MaxCellHeight);
        AddElement(item, "add-birth-death", Flag(g.AddBirthDeath));
        AddElement(item, "show-citations", Flag(g.ShowCitations));
        AddElement(item, "show-exhibits", Flag(g.ShowExhibits));
        AddElement(item, "remove-white-space", Flag(g.BlockRemoveWhiteSpace));
        break;
    case NoOutput:
        break;
    }
}

void CTagGroupDialogModel::SaveTagFilter(XmlNode item) const {
    const TagGroupState& g = m_group;
    // The witness values are written even when WitnessEnabled() or VirtualWitnessEnabled() is
    // false, so a choice in a disabled list survives saving.
    AddElement(item, "primary", g.Primary);
    AddElement(item, "witnessed", g.Witnessed);
    AddElement(item, "vwitnessed", g.VWitnessed);
    AddElement(item, "min-tags", g.MinTags);
    AddElement(item, "max-tags", g.MaxTags);
    CTagTypeChoices::Save(item, Item(), g.EventFilter, g.SelectedTagTypes);
}
