/*
 * Moves a DNA table's settings between its XML element and GridState, with the chosen test id
 * beside them and the groups in a working list. LoadItem fills these from the element and SaveItem
 * writes them out again. The test catalogue has to be read before LoadItem, because LoadDnaTests
 * overwrites the chosen id and a new table looks up its default among the tests read.
 */
#include "ui/dialogs/dna/CDnaDialogModel.h"

#include "platform/base/QVError.h"

#include <utility>

namespace {

std::string Flag(bool value) {
    return value ? "1" : "0";
}

} // namespace

CDnaDialogModel::CDnaDialogModel(const ItemDialogContext& context,
                                 modSubItems::SubItemMaker newGroup)
    : CItemDialogModel(context), m_align(SplitChoices(AlignChoices)),
      m_dnaTypes(SplitChoices(DnaTypeChoices)), m_modal(SplitChoices(ModalChoices)),
      m_names(SplitChoices(NameChoices)), m_markerSets(SplitChoices(MarkerSetChoices)),
      m_markerDisplays(SplitChoices(MarkerDisplayChoices)),
      m_haplogroups(SplitChoices(HaplogroupChoices)), m_comments(SplitChoices(CommentChoices)),
      m_groups(std::move(newGroup)) {}

// The tests go into a local list first, so a failed or empty read leaves the previous tests and
// choice in place.
void CDnaDialogModel::LoadDnaTests(const std::filesystem::path& folder) {
    std::vector<DnaTest> tests = CDnaTestList::ReadYDna(folder);
    if (tests.empty())
        throw QVError(-1, "The DNA test catalogue holds no Y-DNA test",
                      "CDnaDialogModel.LoadDnaTests");
    m_tests = std::move(tests);
    // A catalogue without the usual test starts with its first one, so that a test is
    // always chosen.
    m_testId = CDnaTestList::DefaultId(m_tests, DefaultTestName);
}

int32_t CDnaDialogModel::TestIndex() const {
    for (std::size_t row = 0; row < m_tests.size(); ++row)
        if (m_tests[row].Id == m_testId)
            return static_cast<int32_t>(row);
    return -1;
}

// A row outside the list, such as -1 from a combo box with no choice, keeps the current test.
void CDnaDialogModel::ChooseTest(int32_t row) {
    if (row >= 0 && row < static_cast<int32_t>(m_tests.size()))
        m_testId = m_tests[static_cast<std::size_t>(row)].Id;
}

// Gives only the first reason found. With no catalogue read there is nothing to compare with, so a
// non-empty test id is enough.
std::string CDnaDialogModel::Missing() const {
    if (Frame().Title.empty())
        return "Enter a title.";
    // A test the catalogue lacks would make the table fail at every build.
    if (m_testId.empty() || (!m_tests.empty() && TestIndex() < 0))
        return "Choose a test.";
    if (m_groups.Rows().empty())
        return "Add a group.";
    return {};
}

void CDnaDialogModel::SetupMode() {
    if (m_tests.empty() && !Context().DnaTestFolder.empty())
        LoadDnaTests(Context().DnaTestFolder);
}

// A stored grid shows what the grid writer reads: a check box is ticked only by "1", and a
// setting the item lacks shows the writer's assumption.
void CDnaDialogModel::LoadItem(XmlNode item) {
    GridState& g = m_grid;
    // A stored item drops these new-table defaults first, since the reads below fall back on the
    // current values. Without "show-title", a new table gets "1" and shows its heading, while a
    // stored one gets "0" and does not.
    if (!IsNew()) {
        Frame().Enabled = g.ShowTitle = g.GroupNumber = false;
        g.Align = g.ModalValues = m_testId = "";
        g.NameOption = "Full Name";
    }
    auto check = [&item](const char* name, bool& value) {
        value = Text(item, name, value ? "1" : "0") == "1";
    };
    check("enabled", Frame().Enabled);
    Frame().Title = Text(item, "title");
    check("show-title", g.ShowTitle);
    g.Caption = CrLf(Text(item, "caption", g.Caption));
    g.Align = Text(item, "align", g.Align);
    LoadChoice(item, "clear", ClearList(), g.Clear);
    LoadChoice(item, "dna-type", m_dnaTypes, g.DnaType);
    // A stored id is taken even if the catalogue lacks it. A new table prefers DefaultTestId and
    // otherwise keeps the id LoadDnaTests picked; a stored one without the element has no test,
    // which Missing reports.
    if (Has(item, "test-id"))
        m_testId = Text(item, "test-id");
    else if (IsNew())
        for (const DnaTest& test : m_tests)
            if (test.Id == DefaultTestId)
                m_testId = test.Id;
    LoadChoice(item, "modal-values", m_modal, g.ModalValues);
    LoadCheck(item, "show-modal", g.ShowModal);
    LoadChoice(item, "name-option", m_names, g.NameOption);
    LoadChoice(item, "marker-set", m_markerSets, g.MarkerSet);
    LoadChoice(item, "marker-display", m_markerDisplays, g.MarkerDisplay);
    LoadChoice(item, "haplogroup", m_haplogroups, g.Haplogroup);
    LoadChoice(item, "comment", m_comments, g.Comment);
    check("group-number", g.GroupNumber);
    m_groupList.Load(item);
    m_groups.FillList(m_groupList.Root());
}

// Settings are written even when they equal a default, because an absent one loads differently in
// a stored table: leaving out a ticked "group-number" would bring it back unticked.
void CDnaDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "enabled", Flag(Frame().Enabled));
    AddElement(item, "title", Frame().Title);
    AddElement(item, "show-title", Flag(m_grid.ShowTitle));
    AddElement(item, "caption", m_grid.Caption);
    AddElement(item, "align", m_grid.Align);
    AddElement(item, "clear", m_grid.Clear);
    AddElement(item, "dna-type", m_grid.DnaType);
    AddElement(item, "test-id", m_testId);
    AddElement(item, "modal-values", m_grid.ModalValues);
    AddElement(item, "show-modal", Flag(m_grid.ShowModal));
    AddElement(item, "name-option", m_grid.NameOption);
    AddElement(item, "marker-set", m_grid.MarkerSet);
    AddElement(item, "marker-display", m_grid.MarkerDisplay);
    AddElement(item, "haplogroup", m_grid.Haplogroup);
    AddElement(item, "comment", m_grid.Comment);
    AddElement(item, "group-number", Flag(m_grid.GroupNumber));
    m_groupList.AppendTo(item);
}
