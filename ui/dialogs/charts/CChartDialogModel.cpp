/*
 * Holds and checks the settings of a chart item while its dialog is open, for the eight chart
 * subtypes listed in Kinds. SetupMode looks up the subtype's row and applies its presets; LoadItem
 * then reads the item into m_chart, Missing reports the first thing that stops it from being
 * accepted, and SaveItem writes the state back. The row found by SetupMode decides which options
 * are read, preset and written, so LoadItem depends on SetupMode having run. Chart members are
 * kept apart from the other settings, in an XML list of their own.
 */
#include "ui/dialogs/charts/CChartDialogModel.h"

#include "sitedef/SdfText.h"
#include "ui/model/DialogControls.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

namespace {

using Option = CChartDialogModel::Option;

constexpr bool Y = true;
constexpr bool N = false;

// Gives the column of an option in a Kind's Enabled list. SpouseOptions is not among the twelve
// columns of the table, so IsEnabled answers for it before it gets here.
std::size_t At(Option option) {
    return static_cast<std::size_t>(option);
}

// Succeeds only if the whole text, less spaces at either end, is a number. For " +16 " begin moves
// from 1 to 2 past the plus sign and end is 4, so "16" is parsed and gives 16; "16px" fails
// because parsing stops before the end. Text that is empty or all spaces fails too.
bool ParseNumber(const std::string& text, double& value) {
    std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return false;
    const std::size_t end = text.find_last_not_of(' ') + 1;
    // std::from_chars does not accept a leading plus sign, so it is skipped here.
    if (text[begin] == '+')
        ++begin;
    const auto [stop, error] = std::from_chars(text.data() + begin, text.data() + end, value);
    return error == std::errc() && stop == text.data() + end;
}

} // namespace

// The table is built on the first call and not changed afterwards, so pointers to its rows stay
// valid. The braces at the end of a row are read by position: the "DNA" row has N in the eighth
// place and Y in the twelfth, so it offers no Generations but does offer Direction. A new option
// needs a column in the same place in every row.
const std::vector<CChartDialogModel::Kind>& CChartDialogModel::Kinds() {
    // Enabled options in the order of Option: ContinueExcluded, SuppressDuplicates,
    // IncludeSpouses, NonPrimaryParents, OnChartLinks, UseChartColors, OpenCollapsed,
    // Generations, GenerationsPerPage, GenerationNumber, OptimizeSpace, Direction.
    static const std::vector<Kind> kinds{
        {"Descendant",
         "Edit Descendant Chart",
         "chartdesc.htm",
         Y,
         Y,
         N,
         "16",
         {Y, Y, Y, N, N, N, N, Y, N, Y, Y, N}},
        {"Indented Descendant",
         "Edit Indented Descendant Chart",
         "chartinddesc.htm",
         Y,
         N,
         N,
         "16",
         {Y, Y, Y, N, N, Y, Y, Y, N, Y, N, N}},
        {"Pedigree (Comp)",
         "Edit Compressed Pedigree Chart",
         "chartpedcomp.htm",
         Y,
         Y,
         N,
         "10",
         {Y, Y, N, N, Y, N, N, Y, N, Y, N, N}},
        {"Pedigree (Wide)",
         "Edit Wide Pedigree Chart",
         "chartpedwide.htm",
         Y,
         Y,
         N,
         "10",
         {Y, Y, N, N, Y, N, N, Y, N, Y, N, N}},
        {"Pedigree (Paged)",
         "Edit Paged Pedigree Chart",
         "chartpedpaged.htm",
         Y,
         Y,
         N,
         "10",
         {Y, Y, N, N, Y, N, N, Y, Y, Y, N, N}},
        {"Indented Pedigree",
         "Edit Indented Pedigree Chart",
         "chartindped.htm",
         Y,
         N,
         N,
         "10",
         {Y, Y, N, Y, N, Y, Y, Y, N, Y, N, N}},
        {"DNA",
         "Edit DNA Overlay Chart",
         "chartdna.htm",
         N,
         Y,
         Y,
         "16",
         {N, N, N, Y, Y, N, N, N, N, N, Y, Y}},
        {"MultRel",
         "Edit Multiple Relationship Chart",
         "chartmultrel.htm",
         N,
         Y,
         N,
         "16",
         {N, N, N, Y, Y, N, N, N, N, N, Y, Y}},
    };
    return kinds;
}

// Compares with case and gives null for a subtype that is not in the table; callers must allow for
// that.
const CChartDialogModel::Kind* CChartDialogModel::FindKind(const std::string& subtype) {
    for (const Kind& kind : Kinds())
        if (subtype == kind.Subtype)
            return &kind;
    return nullptr;
}

// Splits each choice string once and keeps the result. The key is the address of the string, not
// its text, so callers must pass constants that live as long as the program. References handed out
// earlier stay valid when lists are added, because std::map does not move its elements.
const std::vector<std::string>& CChartDialogModel::List(const char* choices) {
    static std::map<const char*, std::vector<std::string>> lists;
    auto found = lists.find(choices);
    if (found == lists.end())
        found = lists.emplace(choices, SplitChoices(choices)).first;
    return found->second;
}

// The position in the list equals the number of generations: 0 is "Unlimited", 1 is "1 generation"
// and 25 is "25 generations".
const std::vector<std::string>& CChartDialogModel::GenerationChoices() {
    static const std::vector<std::string> choices = [] {
        std::vector<std::string> entries{"Unlimited"};
        for (int count = 1; count <= 25; ++count)
            entries.push_back(std::to_string(count) +
                              (count == 1 ? " generation" : " generations"));
        return entries;
    }();
    return choices;
}

// The callbacks of the context are optional, so each is tested before it is called. Date formats
// and flags are fetched once, here, and the lists kept in the model serve from then on.
CChartDialogModel::CChartDialogModel(const ItemDialogContext& context)
    : CChartItemDialogModel(context) {
    if (context.DateFormats)
        m_dateFormats = SplitChoices(context.DateFormats());
    // An empty format stands in when none are offered, so that front() below has an element to
    // return.
    if (m_dateFormats.empty())
        m_dateFormats.emplace_back();
    m_chart.DateFormat = m_dateFormats.front();
    m_chart.TipDateFormat = m_dateFormats.front();
    if (context.Flags)
        m_flags = context.Flags();
}

// The test chosen here holds for a new item. When LoadItem reads a stored one it starts from
// AssumedState, which replaces the whole chart state including this id.
void CChartDialogModel::LoadDnaTests(const std::filesystem::path& folder) {
    m_tests = CDnaTestList::ReadYDna(folder);
    // A catalogue without the usual test starts with its first one.
    m_chart.TestId = CDnaTestList::DefaultId(m_tests, DefaultTest);
}

std::string CChartDialogModel::Caption() const {
    return m_kind ? m_kind->Caption : "Edit Chart";
}

std::string CChartDialogModel::HelpPage() const {
    return m_kind ? m_kind->HelpPage : "";
}

// Gives the message for the first problem found, or an empty text if there is none. The order
// matters: the base class's check comes first, and the descent check comes last because it
// converts the subject ID that has been tested by then.
std::string CChartDialogModel::Missing() const {
    if (std::string missing = CItemDialogModel::Missing(); !missing.empty())
        return missing;
    if (!IsPositiveNumber(m_chart.SubjectId))
        return ShowsBoxContent() ? "Enter the TMG ID of the chart's subject (a number above 0)."
                                 : "Enter the TMG ID of the most recent common ancestor (a "
                                   "number above 0).";
    if (ShowsBoxesTab() &&
        !(IsPositiveNumber(m_chart.BoxWidth) && IsPositiveNumber(m_chart.BoxHeight)))
        return "Enter a box width and height above 0 (Boxes tab).";
    return NotDescendant();
}

// A multiple relationship chart shows how its people descend from the common ancestor through
// the father and mother each person record names; "Include Non-Primary Parents" changes
// nothing there, so a member who does not descend that way would be left out of the chart.
std::string CChartDialogModel::NotDescendant() const {
    // Other subtypes, and a context that cannot answer questions of descent, pass without a check.
    if (!m_kind || std::string(m_kind->Subtype) != "MultRel" || !Context().DescendsFrom)
        return {};
    const int32_t ancestor = std::atoi(m_chart.SubjectId.c_str());
    for (XmlNode member : XmlDoc::Children(m_members.Root())) {
        const std::string id = XmlDoc::ChildText(member, "subjectid");
        const int32_t person = std::atoi(id.c_str());
        // std::atoi gives 0 for text that does not start with a number, so such a member is
        // skipped, as is the common ancestor itself.
        if (person <= 0 || person == ancestor)
            continue;
        // Only an answer equal to false rejects a member. The first one rejected ends the loop, so
        // the message names a single person.
        if (Context().DescendsFrom(ancestor, person) == false)
            return "The person with ID " + id +
                   " is not a descendant of the most recent common "
                   "ancestor (ID " +
                   std::to_string(ancestor) + ").";
    }
    return {};
}

// Without a known subtype every option is off. SpouseOptions follows the current "Include Spouses"
// tick and so can change while the dialog is open; the other options are fixed by the table.
bool CChartDialogModel::IsEnabled(Option option) const {
    if (!m_kind)
        return false;
    if (option == Option::SpouseOptions)
        return m_chart.IncludeSpouses;
    return m_kind->Enabled[At(option)];
}

// A label can be typed only in a row that already has values, and only with an accent flag chosen.
// Any row number may be passed, since one outside the list gives false.
bool CChartDialogModel::AccentLabelEnabled(int32_t row) const {
    return AccentChosen() && row >= 0 && row < static_cast<int32_t>(m_chart.Accents.size()) &&
           !IsBlank(m_chart.Accents[static_cast<std::size_t>(row)].Values);
}

// Index counts from 1, with 0 for no flag and -1 for a stored flag that is not in the list. With
// three flags, 3 reads m_flags[2], while 0, -1 and 4 give an empty hint.
std::string CChartDialogModel::FlagValuesHint(const FlagChoice& choice) const {
    if (choice.Index <= 0 || choice.Index > static_cast<int32_t>(m_flags.size()))
        return {};
    return m_flags[static_cast<std::size_t>(choice.Index - 1)].Values;
}

// The text for "no flag" takes position 0, which makes each list position equal to the Index of a
// FlagChoice.
std::vector<std::string> CChartDialogModel::FlagList(const char* none) const {
    std::vector<std::string> labels{none};
    for (const ItemDialogContext::FlagField& flag : m_flags)
        labels.push_back(flag.Label);
    return labels;
}

// Gives -1 if the chosen id is not in the catalogue, which can happen with a stored id. ChooseTest
// ignores -1, so passing that result back leaves the id as it is.
int32_t CChartDialogModel::TestIndex() const {
    for (std::size_t row = 0; row < m_tests.size(); ++row)
        if (m_tests[row].Id == m_chart.TestId)
            return static_cast<int32_t>(row);
    return -1;
}

void CChartDialogModel::ChooseTest(int32_t row) {
    if (row >= 0 && row < static_cast<int32_t>(m_tests.size()))
        m_chart.TestId = m_tests[static_cast<std::size_t>(row)].Id;
}

void CChartDialogModel::ChooseFlag(FlagChoice& choice, int32_t index) const {
    // The upper bound itself is allowed because index counts from 1: with three flags, 3 picks
    // m_flags[2]. A negative index changes nothing, so the label of an unknown stored flag
    // survives.
    if (index < 0 || index > static_cast<int32_t>(m_flags.size()))
        return;
    choice.Index = index;
    // Position 0 is "no flag": its text is never a label.
    choice.Label = index == 0 ? std::string() : m_flags[static_cast<std::size_t>(index - 1)].Label;
}

// A member typed in by ID has that ID alone for a title: the list shows the person's name
// beside it, as for a member found by name.
std::vector<std::string> CChartDialogModel::MemberTitles() const {
    std::vector<std::string> titles;
    for (XmlNode member : XmlDoc::Children(m_members.Root())) {
        std::string title = XmlDoc::ChildText(member, "title");
        const std::string id = XmlDoc::ChildText(member, "subjectid");
        // An ID of 12 whose title is also "12" becomes "12 - " and the name. If the name comes
        // back empty, the title stays as the bare ID.
        if (title == id && IsPositiveNumber(id) && Context().PersonName)
            if (const std::string name = Context().PersonName(std::atoi(id.c_str())); !name.empty())
                title += " - " + name;
        titles.push_back(std::move(title));
    }
    return titles;
}

void CChartDialogModel::DeleteMember(int32_t row) {
    const std::vector<XmlNode> members = XmlDoc::Children(m_members.Root());
    if (row >= 0 && row < static_cast<int32_t>(members.size()))
        XmlDoc::Remove(members[static_cast<std::size_t>(row)]);
}

// Takes only Add and Edit; any other command gives false, and deleting and moving have methods of
// their own here. The helper is made for a single command: it is filled from the member list, told
// which row is selected, and its result is passed on.
bool CChartDialogModel::AddOrEditMember(int32_t command, int32_t row,
                                        const modSubItems::SubItemMaker& newMember) {
    if (command != modSubItems::Add && command != modSubItems::Edit)
        return false;
    modSubItems members(newMember);
    members.FillList(m_members.Root());
    members.Select(row);
    return members.DoCommand(command, MemberElement, "");
}

// Both the row and its target must lie in the list. With three members, row 2 can move by -1 but
// not by 1, because 3 is past the end.
bool CChartDialogModel::CanMoveMember(int32_t row, int32_t step) const {
    const auto count = static_cast<int32_t>(XmlDoc::Children(m_members.Root()).size());
    return row >= 0 && row < count && row + step >= 0 && row + step < count;
}

void CChartDialogModel::MoveMember(int32_t row, int32_t step) {
    if (!CanMoveMember(row, step))
        return;
    // The original handles are kept in members so that exactly the old nodes are removed after the
    // copies are in. Moving row 0 of A, B, C by 1 gives A, B, C, B, A, C and then B, A, C. Every
    // member is a new node afterwards, so a handle taken before the move no longer refers to one
    // in the list.
    const std::vector<XmlNode> members = XmlDoc::Children(m_members.Root());
    // Rebuild the list in the new order: a copy of each member, then the old ones go.
    std::vector<XmlNode> order = members;
    std::swap(order[static_cast<std::size_t>(row)], order[static_cast<std::size_t>(row + step)]);
    for (XmlNode member : order)
        XmlDoc::AppendCopy(m_members.Root(), member);
    for (XmlNode member : members)
        XmlDoc::Remove(member);
}

std::string CChartDialogModel::FlagValuesOf(const std::string& typed) {
    std::string text = typed;
    // The character goes through unsigned char because std::toupper is undefined for negative
    // values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Upper-cases the text like FlagValuesOf and also drops every space, inner ones included: "a, b"
// becomes "A,B".
std::string CChartDialogModel::AccentValuesOf(const std::string& typed) {
    std::string text = FlagValuesOf(typed);
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

bool CChartDialogModel::IsPositiveNumber(const std::string& text) {
    double value = 0;
    // Rounded half to even, as the values are compared: 0.5 is 0.
    return ParseNumber(text, value) && std::nearbyint(value) > 0;
}

// With an unknown subtype m_kind stays null and no presets are applied; LoadItem then reads only
// the title and the members.
void CChartDialogModel::SetupMode() {
    m_kind = FindKind(ItemSubType());
    if (!m_kind)
        return;
    // The catalogue is needed only by charts without box content. It is not read again once it
    // holds tests.
    if (!ShowsBoxContent() && m_tests.empty() && !Context().DnaTestFolder.empty())
        LoadDnaTests(Context().DnaTestFolder);
    SetPresets();
}

// Needs m_kind to be set. The steps build on each other: presets of the subtype first, then
// options the subtype does not use are cleared, and last the spouse options, which depend on what
// became of "Include Spouses".
void CChartDialogModel::SetPresets() {
    ChartState& c = m_chart;
    c.ConnectorWidth = c.ConnectorOffset = m_kind->ConnectorPreset;
    const std::string subtype = m_kind->Subtype;
    auto chooseDate = [this](const char* format) {
        // Compared with case: "Aaa" and "aaa" are different formats.
        if (std::find(m_dateFormats.begin(), m_dateFormats.end(), format) != m_dateFormats.end())
            m_chart.DateFormat = format;
    };
    if (subtype == "Indented Descendant" || subtype == "Indented Pedigree") {
        c.LifespanOption = "Lifespan on subject line";
        if (subtype == "Indented Descendant")
            c.IncludeSpouses = c.IncludeChildless = c.IncludeMarriageDate = c.UseSpouseStyle = true;
        c.UseChartColors = false;
        c.OpenCollapsed = true;
        // If the list does not offer this format, the first one, chosen in the constructor, stays.
        chooseDate("Aaa d Mmm yyy");
        c.LegendPosition = "None";
        c.GenerationPosition = "After given";
    }
    // Both subtypes have OptimizeSpace enabled in the table, so the general rule below would not
    // reset it for them.
    if (subtype == "DNA" || subtype == "MultRel") {
        c.LegendPosition = "None";
        c.OptimizeSpace = "No optimization";
    }
    if (!IsEnabled(Option::OptimizeSpace))
        c.OptimizeSpace = "No optimization";
    // Options the subtype does not use start unchecked; so do the spouse options without
    // "Include Spouses".
    for (auto [option, value] : {std::pair{Option::UseChartColors, &c.UseChartColors},
                                 {Option::OpenCollapsed, &c.OpenCollapsed},
                                 {Option::IncludeSpouses, &c.IncludeSpouses},
                                 {Option::NonPrimaryParents, &c.NonPrimaryParents},
                                 {Option::OnChartLinks, &c.OnChartLinks},
                                 {Option::SuppressDuplicates, &c.SuppressDuplicates}})
        if (!IsEnabled(option))
            *value = false;
    // Has to follow the loop, which may just have cleared IncludeSpouses. For the pedigree
    // subtypes it always does, so these three end up false there.
    if (!c.IncludeSpouses)
        c.IncludeChildless = c.IncludeMarriageDate = c.UseSpouseStyle = false;
}

// A new item keeps the presets of its subtype. A stored one shows what the build reads: its
// values, and for a value it lacks what the chart makers assume (AssumedState). A list value
// the list does not offer is kept as stored.
void CChartDialogModel::LoadItem(XmlNode item) {
    ChartState& c = m_chart;
    FrameState& frame = Frame();
    if (!IsNew()) {
        // Drops the presets from SetupMode, so that a setting missing from a stored item is not
        // shown with a value the item never had.
        c = AssumedState();
        frame.Enabled = false;
    }
    frame.Title = Text(item, "title");
    if (m_kind) {
        if (Has(item, "enabled"))
            frame.Enabled = Text(item, "enabled") == "1";
        frame.ItemClass =
            ListValue(SplitChoices(ItemClassChoices), Text(item, "item-class", frame.ItemClass));
        frame.Url = Text(item, "url", frame.Url);
        LoadMenu(item);
        LoadImage(item);
        // These helpers pass the present value as the fallback, which is why the assumed state has
        // to be in place before the first of them runs.
        auto text = [&item](const char* name, std::string& value) {
            value = Text(item, name, value);
        };
        auto list = [&item](const char* name, const std::vector<std::string>& choices,
                            std::string& value) {
            value = ListValue(choices, Text(item, name, value));
        };
        // The chart makers read a check box as ticked only for "1".
        auto check = [&item](const char* name, bool& value) {
            value = Text(item, name, value ? "1" : "0") == "1";
        };
        check("show-title", c.ShowTitle);
        text("align", c.Align);
        list("clear", List(ClearChoices), c.Clear);
        check("pecl", c.ShowInChartList);
        text("subjectid", c.SubjectId);
        if (!ShowsBoxContent())
            LoadDna(item);
        text("box-width", c.BoxWidth);
        text("box-height", c.BoxHeight);
        text("row-leading", c.RowLeading);
        text("connector-width", c.ConnectorWidth);
        text("connector-offset", c.ConnectorOffset);
        list("optimize-space", List(OptimizeChoices), c.OptimizeSpace);
        // A stored value for an option the subtype does not use is ignored, and the field keeps
        // the value it had.
        if (IsEnabled(Option::Generations))
            list("generations", GenerationChoices(), c.Generations);
        if (IsEnabled(Option::GenerationsPerPage))
            list("generations-per-page", List(GenerationsPerPageChoices), c.GenerationsPerPage);
        if (IsEnabled(Option::Direction))
            list("direction", List(DirectionChoices), c.Direction);
        list("name-option", List(NameChoices), c.NameOption);
        list("generation-position", List(GenerationNumberChoices), c.GenerationPosition);
        text("generation-offset", c.GenerationOffset);
        list("box-lifespan-option", List(LifespanOptionChoices), c.LifespanOption);
        list("box-lifespan-format", List(LifespanFormatChoices), c.LifespanFormat);
        text("box-date-format", c.DateFormat);
        text("tip-date-format", c.TipDateFormat);
        list("legend-position", List(LegendChoices), c.LegendPosition);
        list("accent-position", List(LegendChoices), c.AccentPosition);
        // The ticks are read whatever the subtype. One that the subtype does not use is dropped on
        // saving, where IsEnabled is asked.
        check("continue-excluded", c.ContinueExcluded);
        check("suppress-duplicates", c.SuppressDuplicates);
        check("use-chart-colors", c.UseChartColors);
        // This setting is stored as the word "Collapsed", not as 1 or 0. The test for the element
        // lets a new item keep its preset; a stored item without it stays at the assumed false.
        if (Has(item, "open-collapsed"))
            c.OpenCollapsed = Text(item, "open-collapsed") == "Collapsed";
        check("include-spouses", c.IncludeSpouses);
        check("include-childless", c.IncludeChildless);
        check("include-marriage-date", c.IncludeMarriageDate);
        check("spouse-link", c.SpouseLink);
        check("use-spouse-style", c.UseSpouseStyle);
        check("non-primary-parents", c.NonPrimaryParents);
        check("on-chart-links", c.OnChartLinks);
        LoadFlags(item);
    }
    // The member list is copied for new items too; OK writes the copy back.
    m_members.Load(item);
}

// What the chart makers assume for a setting a stored item lacks: nothing ticked but the
// chart list, title and spouse links, no limits, legends or optimization, zero sizes but the
// row leading.
CChartDialogModel::ChartState CChartDialogModel::AssumedState() const {
    // Starts from the defaults of ChartState, and fields not assigned here keep them. A new
    // setting needs a line here if the chart makers assume something other than that default. The
    // box sizes of "0" mean that a stored item without them is stopped by Missing until sizes are
    // entered, if its subtype shows the Boxes tab.
    ChartState c;
    c.Align = "";
    c.Clear = "None";
    c.Generations = "Unlimited";
    c.NameOption = "Full Name";
    c.LegendPosition = "None";
    c.AccentPosition = "None";
    c.BoxWidth = c.BoxHeight = c.ConnectorWidth = c.ConnectorOffset = "0";
    c.RowLeading = "15";
    c.OptimizeSpace = "No optimization";
    c.Direction = "Left to Right";
    c.ContinueExcluded = c.SuppressDuplicates = false;
    c.NonPrimaryParents = c.OnChartLinks = c.OpenCollapsed = false;
    c.FlagInclude = "0";
    c.MarkerDisplay = "Numeric";
    c.IncludeEvents = c.IncludeResults = c.DeriveSignature = false;
    return c;
}

void CChartDialogModel::LoadDna(XmlNode item) {
    ChartState& c = m_chart;
    c.DnaType = ListValue(List(DnaTypeChoices), Text(item, "dna-type", c.DnaType));
    // A stored id the catalogue lacks is kept.
    c.TestId = Text(item, "test-id", c.TestId);
    c.MarkerDisplay = ListValue(List(MarkerChoices), Text(item, "marker-display", c.MarkerDisplay));
    for (auto [name, value] : {std::pair{"include-events", &c.IncludeEvents},
                               {"include-results", &c.IncludeResults},
                               {"derive-signature", &c.DeriveSignature}})
        *value = Text(item, name, *value ? "1" : "0") == "1";
}

// Has three outcomes: no stored label gives the default choice, a known label gives its place in
// the list plus 1, and an unknown label gives -1 together with the stored text, so that the text
// is not lost.
CChartDialogModel::FlagChoice CChartDialogModel::StoredFlag(XmlNode item,
                                                            const char* element) const {
    const std::string label = Text(item, element);
    if (label.empty())
        return {};
    std::vector<std::string> labels;
    for (const ItemDialogContext::FlagField& flag : m_flags)
        labels.push_back(flag.Label);
    const int32_t index = DialogControls::FindExact(labels, label);
    if (index < 0)
        return {-1, label};
    return {index + 1, labels[static_cast<std::size_t>(index)]};
}

// The filter is read only for charts with box content, the accents for all.
void CChartDialogModel::LoadFlags(XmlNode item) {
    ChartState& c = m_chart;
    if (ShowsBoxContent()) {
        c.Filter = StoredFlag(item, "flag-label");
        c.FlagInclude = Text(item, "flag-include", c.FlagInclude);
        c.FlagValues = Text(item, "flag-values");
    }
    c.AccentFlag = StoredFlag(item, "accent-flag");
    std::size_t row = 0;
    for (XmlNode accent : XmlDoc::Children(item, "accent")) {
        // Stored accents overwrite the existing rows from the top, and a row is added only when
        // they outnumber them.
        if (row == c.Accents.size())
            c.Accents.emplace_back();
        c.Accents[row++] = {XmlDoc::ChildText(accent, "v"), XmlDoc::ChildText(accent, "n")};
    }
}

void CChartDialogModel::SaveItem(XmlNode item) const {
    const ChartState& c = m_chart;
    auto check = [](bool value) { return std::string(value ? "1" : "0"); };
    SaveFrame(item, c);
    PageProperties().Save(item);
    AddElement(item, "subjectid", c.SubjectId);
    if (ShowsDnaOptions()) {
        AddElement(item, "dna-type", c.DnaType);
        AddElement(item, "test-id", c.TestId);
        AddElement(item, "marker-display", c.MarkerDisplay);
        AddElement(item, "include-events", check(c.IncludeEvents));
        AddElement(item, "include-results", check(c.IncludeResults));
        AddElement(item, "derive-signature", check(c.DeriveSignature));
    }
    SaveChartOptions(item);
    SaveFlags(item);
    // An empty member list leaves no element in the item.
    if (!ShowsBoxContent() && !XmlDoc::Children(m_members.Root()).empty())
        m_members.AppendTo(item);
}

void CChartDialogModel::SaveChartOptions(XmlNode item) const {
    const ChartState& c = m_chart;
    auto check = [](bool value) { return std::string(value ? "1" : "0"); };
    // Writes nothing for an option the subtype does not use, so the item carries only settings
    // that apply to its kind of chart.
    auto when = [this, &item](Option option, const char* name, const std::string& text) {
        if (IsEnabled(option))
            AddElement(item, name, text);
    };
    if (ShowsBoxesTab()) {
        AddElement(item, "box-width", c.BoxWidth);
        AddElement(item, "box-height", c.BoxHeight);
        AddElement(item, "row-leading", c.RowLeading);
        AddElement(item, "connector-width", c.ConnectorWidth);
        AddElement(item, "connector-offset", c.ConnectorOffset);
        when(Option::OptimizeSpace, "optimize-space", c.OptimizeSpace);
    }
    when(Option::Generations, "generations", c.Generations);
    when(Option::GenerationsPerPage, "generations-per-page", c.GenerationsPerPage);
    when(Option::Direction, "direction", c.Direction);
    AddElement(item, "name-option", c.NameOption);
    when(Option::GenerationNumber, "generation-position", c.GenerationPosition);
    AddElement(item, "generation-offset", c.GenerationOffset);
    AddElement(item, "box-lifespan-option", c.LifespanOption);
    AddElement(item, "box-lifespan-format", c.LifespanFormat);
    AddElement(item, "box-date-format", c.DateFormat);
    AddElement(item, "tip-date-format", c.TipDateFormat);
    AddElement(item, "legend-position", c.LegendPosition);
    AddElement(item, "accent-position", c.AccentPosition);
    when(Option::ContinueExcluded, "continue-excluded", check(c.ContinueExcluded));
    when(Option::SuppressDuplicates, "suppress-duplicates", check(c.SuppressDuplicates));
    when(Option::UseChartColors, "use-chart-colors", check(c.UseChartColors));
    // Written only when ticked. A missing element reads back as not collapsed, because
    // AssumedState sets the field to false.
    if (IsEnabled(Option::OpenCollapsed) && c.OpenCollapsed)
        AddElement(item, "open-collapsed", "Collapsed");
    when(Option::IncludeSpouses, "include-spouses", check(c.IncludeSpouses));
    // The spouse options are greyed without "Include Spouses" and keep their values.
    if (IsEnabled(Option::IncludeSpouses))
        for (auto [name, value] : {std::pair{"include-childless", c.IncludeChildless},
                                   {"include-marriage-date", c.IncludeMarriageDate},
                                   {"spouse-link", c.SpouseLink},
                                   {"use-spouse-style", c.UseSpouseStyle}})
            if (WritesDependent(c.IncludeSpouses, name))
                AddElement(item, name, check(value));
    when(Option::NonPrimaryParents, "non-primary-parents", check(c.NonPrimaryParents));
    when(Option::OnChartLinks, "on-chart-links", check(c.OnChartLinks));
}

void CChartDialogModel::SaveFlags(XmlNode item) const {
    const ChartState& c = m_chart;
    if (ShowsBoxContent()) {
        // The include choice and the values are greyed without a flag and keep their values.
        if (FilterChosen())
            AddElement(item, "flag-label", c.Filter.Label);
        if (WritesDependent(FilterChosen(), "flag-include"))
            AddElement(item, "flag-include", c.FlagInclude);
        if (WritesDependent(FilterChosen(), "flag-values"))
            AddElement(item, "flag-values", SdfText::Trim(c.FlagValues));
    }
    // The accent rows are greyed without an accent flag and keep their values.
    if (AccentChosen())
        AddElement(item, "accent-flag", c.AccentFlag.Label);
    if (!WritesDependent(AccentChosen(), "accent"))
        return;
    // Finds the end of the last row with any text. Blank rows after it are dropped, but blank rows
    // before it are written, because LoadFlags restores rows by position: for A, blank, C, blank,
    // last is 3 and three accents are saved.
    std::size_t last = 0;
    for (std::size_t row = 0; row < c.Accents.size(); ++row)
        if (!IsBlank(c.Accents[row].Values) || !IsBlank(c.Accents[row].Label))
            last = row + 1;
    for (std::size_t row = 0; row < last; ++row) {
        XmlNode accent = item.AddElement("accent");
        AddElement(accent, "v", SdfText::Trim(c.Accents[row].Values));
        AddElement(accent, "n", SdfText::Trim(c.Accents[row].Label));
    }
}
