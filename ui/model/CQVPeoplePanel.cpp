/*
 * Mirrors the document's people settings in m_filters and m_checked and writes user changes back
 * through the store callback. Fill loads both from the document; the click and change handlers
 * update them and store unless the panel is being built. UpdateLabels then derives the headings
 * and group switches, taking L and D from the document but F and G from the filters. SetFlags has
 * to come before Fill, which looks the stored labels up among the flags.
 */
#include "ui/model/CQVPeoplePanel.h"

#include "sitedef/CQVDFile.h"
#include "sitedef/SdfText.h"
#include "ui/model/CQVPropertyPanel.h"

#include <cctype>

namespace {

constexpr std::array<const char*, CQVPeoplePanel::GridRows> RowLabels = {
    "Show when Principal to BDB Event",
    "Show when Principal to Marriage Event",
    "Show when Principal to Other Event",
    "Show when Witness to Event",
    "Show Name when Parent",
    "Show Lifespan when Parent",
    "Show Name when Child",
    "Show Lifespan when Child",
    "Show Primary Image",
};
// In the same row order as RowLabels; BoxTag and RowLabel index the two separately.
constexpr std::array<const char*, CQVPeoplePanel::GridRows> RowStems = {
    "PrincipalBdb", "PrincipalMarr", "PrincipalOther", "Witness",     "ParentName",
    "ParentLife",   "ChildName",     "ChildLife",      "PersonImage",
};
// The order must match the columns of CQVPeopleLabels, because UpdateLabels uses one index for
// both.
constexpr std::array<const char*, CQVPeoplePanel::GridColumns> ColumnCodes = {"IS", "IL", "ES",
                                                                              "EL"};
constexpr const char* ExcludeLivingTag = "People.Exclude Living";
constexpr const char* LimitDetailsTag = "People.Limit Details for Living People";

// Text that does not parse as a whole number counts as not set; any number but 0 counts as set.
bool IsSet(const std::string& value) {
    long long number = 0;
    return SdfText::ParseWhole(SdfText::Trim(value), number) && number != 0;
}

} // namespace

CQVPeoplePanel::CQVPeoplePanel(CQVDFile& site, const CQVPropertyPanel& panel, Store store)
    : m_site(site), m_panel(panel), m_store(std::move(store)) {}

std::string CQVPeoplePanel::BoxTag(int box) {
    // The two switches are tested first because their indexes follow directly on the grid's.
    if (box == ExcludeLivingBox)
        return ExcludeLivingTag;
    if (box == LimitDetailsBox)
        return LimitDetailsTag;
    if (box < 0 || box >= GridBoxes)
        return "";
    // Box 13 is row 3, column 1: "People.WitnessIL". The last grid box, 33, is
    // "People.PersonImageIL", so the image row has boxes only for IS and IL.
    return std::string("People.") + RowStems[static_cast<std::size_t>(box / GridColumns)] +
           ColumnCodes[static_cast<std::size_t>(box % GridColumns)];
}

const char* CQVPeoplePanel::RowLabel(int row) {
    return row >= 0 && row < GridRows ? RowLabels[static_cast<std::size_t>(row)] : "";
}

const char* CQVPeoplePanel::ColumnCode(int column) {
    return column >= 0 && column < GridColumns ? ColumnCodes[static_cast<std::size_t>(column)] : "";
}

const char* CQVPeoplePanel::FlagLabelTag(int filter) {
    // In these three tag functions any filter other than 0 means the limit filter.
    return filter == 0 ? "People.Flag Label" : "People.Limit Label";
}

const char* CQVPeoplePanel::OperatorTag(int filter) {
    return filter == 0 ? "People.Flag Operator" : "People.Limit Operator";
}

const char* CQVPeoplePanel::ValuesTag(int filter) {
    return filter == 0 ? "People.Flag Values" : "People.Limit Values";
}

std::vector<std::string> CQVPeoplePanel::FlagChoices() const {
    std::vector<std::string> choices{NoFlag};
    for (const ProjectFlag& flag : m_flags)
        choices.push_back(flag.Label);
    return choices;
}

bool CQVPeoplePanel::Building() const {
    return m_panel.ShowingSection();
}

void CQVPeoplePanel::Fill() {
    // UpdateLabels may store group switches, so the mark is saved here and put back at the end.
    const bool changed = m_site.Changed();
    const std::vector<std::string> choices = FlagChoices();
    for (int filter = 0; filter < 2; ++filter) {
        FlagFilter& state = m_filters[static_cast<std::size_t>(filter)];
        const std::string stored = m_site.GetValue(FlagLabelTag(filter));
        // Stays 0 when no choice matches; the label in the document is not rewritten by that.
        int selected = 0;
        for (std::size_t index = 0; index < choices.size(); ++index)
            if (SdfText::EqualsNoCase(choices[index], stored)) {
                selected = static_cast<int>(index);
                break;
            }
        // A label the project does not have leaves the values box as it was.
        if (selected > 0)
            state.Values = m_site.GetValue(ValuesTag(filter));
        SelectFlag(filter, selected);
        // Anything but the exact text "Include", an empty value too, shows as "Exclude".
        state.Operator = m_site.GetValue(OperatorTag(filter)) == "Include" ? 0 : 1;
    }
    for (int box = 0; box < Boxes; ++box)
        m_checked[static_cast<std::size_t>(box)] = IsSet(m_site.GetValue(BoxTag(box)));
    // Has to follow the filter loop, since F and G come from the selections made there.
    UpdateLabels();
    m_site.SetChanged(changed);
}

void CQVPeoplePanel::SelectFlag(int filter, int selected) {
    FlagFilter& state = m_filters[static_cast<std::size_t>(filter)];
    if (selected < 0 || selected > static_cast<int>(m_flags.size()))
        selected = 0;
    state.Selected = selected;
    state.Enabled = selected > 0;
    state.ValueList = selected > 0 ? m_flags[static_cast<std::size_t>(selected - 1)].Values : "";
}

void CQVPeoplePanel::UpdateLabels() {
    // Read from the document, not from m_checked, so a changed box must be stored before this
    // runs.
    const int l = IsSet(m_site.GetValue(ExcludeLivingTag)) ? 1 : 0;
    const int d = IsSet(m_site.GetValue(LimitDetailsTag)) ? 1 : 0;
    const int f = m_filters[0].Selected > 0 ? 1 : 0;
    const int g = m_filters[1].Selected > 0 ? 1 : 0;
    m_limitCaption = g ? "Standard / Limited" : "Deceased / Living";
    for (int column = 0; column < GridColumns; ++column) {
        m_headings[static_cast<std::size_t>(column)] = m_labels.Label(l, f, d, g, column);
        // Column 0 has a heading under every setting of the switches, so it needs no group switch.
        if (column > 0)
            SetGroup(ColumnCode(column), !m_headings[static_cast<std::size_t>(column)].empty());
    }
}

void CQVPeoplePanel::SetGroup(const char* code, bool nonEmpty) {
    // Stored also while the panel is built: the build reads the switches, not the headings.
    const std::string key = std::string("People.Group") + code;
    const std::string value = nonEmpty ? "1" : "0";
    // Comparing first keeps a refresh that alters nothing from calling the store callback.
    if (m_site.GetValue(key) != value)
        m_store(key, value);
}

void CQVPeoplePanel::Check_Click(int box, bool checked) {
    if (box < 0 || box >= Boxes)
        return;
    m_checked[static_cast<std::size_t>(box)] = checked;
    // While the panel is built only the mirror follows the box; the document already holds the
    // value.
    if (!Building())
        m_store(BoxTag(box), checked ? "1" : "0");
    // Comes after the store because the headings depend on the stored L and D.
    UpdateLabels();
}

void CQVPeoplePanel::FlagLabel_Click(int filter, int selected) {
    // Needed for the building case only: UpdateLabels may store group switches even then, and that
    // must not mark the document as changed.
    const bool changed = m_site.Changed();
    SelectFlag(filter, selected);
    if (!Building())
        m_store(FlagLabelTag(filter),
                FlagChoices()[static_cast<std::size_t>(Filter(filter).Selected)]);
    UpdateLabels();
    if (Building())
        m_site.SetChanged(changed);
}

void CQVPeoplePanel::FlagOperator_Click(int filter, int selected) {
    // at() throws for a filter other than 0 or 1.
    FlagFilter& state = m_filters.at(static_cast<std::size_t>(filter));
    // Any choice but the first counts as "Exclude", which keeps the index into Operators() at 0 or
    // 1.
    state.Operator = selected == 0 ? 0 : 1;
    if (m_site.IsLoaded() && !Building())
        m_store(OperatorTag(filter), Operators()[static_cast<std::size_t>(state.Operator)]);
}

std::string CQVPeoplePanel::FlagValues_Change(int filter, const std::string& text) {
    std::string upper = text;
    // The cast is needed because toupper is undefined for negative char values, which bytes above
    // 127 can be. Each byte is converted by itself.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    FlagFilter& state = m_filters.at(static_cast<std::size_t>(filter));
    // The mirror is updated even while building, so Filter() agrees with the text returned to the
    // box.
    state.Values = upper;
    if (!Building())
        m_store(ValuesTag(filter), upper);
    return upper;
}
