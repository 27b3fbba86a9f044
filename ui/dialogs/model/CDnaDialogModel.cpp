/*
 * Edits a DNA results item: its display options, the chosen test and its list of groups. When
 * SetItem runs, SetupMode reads the test catalogue before LoadItem, so the stored test id can be
 * checked against it. The groups are held in m_groupList while the dialog is open, and m_groups
 * builds its rows from that list's root. SaveItem writes the options and then appends the group
 * list, after OK in the base has removed the old elements.
 */
#include "ui/dialogs/model/CDnaDialogModel.h"

#include "platform/base/QVError.h"

#include <utility>

namespace {

std::string Flag(bool value) {
    return value ? "1" : "0";
}

} // namespace

// The choice lists are split once here; LoadItem looks up stored values in them.
CDnaDialogModel::CDnaDialogModel(const ItemDialogContext& context,
                                 modSubItems::SubItemMaker newGroup)
    : CItemDialogModel(context), m_align(SplitChoices(AlignChoices)),
      m_clear(SplitChoices(ClearChoices)), m_dnaTypes(SplitChoices(DnaTypeChoices)),
      m_modal(SplitChoices(ModalChoices)), m_names(SplitChoices(NameChoices)),
      m_markerSets(SplitChoices(MarkerSetChoices)),
      m_markerDisplays(SplitChoices(MarkerDisplayChoices)),
      m_haplogroups(SplitChoices(HaplogroupChoices)), m_comments(SplitChoices(CommentChoices)),
      m_groups(std::move(newGroup)) {}

// Replaces the catalogue and resets the choice to the default test. An empty catalogue throws
// before m_tests or m_testId is touched, so the earlier state stays.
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

// Row of the chosen test in the catalogue, or -1 when its id is not there, as happens when an id
// was kept without a catalogue.
int32_t CDnaDialogModel::TestIndex() const {
    for (std::size_t row = 0; row < m_tests.size(); ++row)
        if (m_tests[row].Id == m_testId)
            return static_cast<int32_t>(row);
    return -1;
}

// A row outside the catalogue, such as -1 for no selection, leaves the current test chosen.
void CDnaDialogModel::ChooseTest(int32_t row) {
    if (row >= 0 && row < static_cast<int32_t>(m_tests.size()))
        m_testId = m_tests[static_cast<std::size_t>(row)].Id;
}

void CDnaDialogModel::SelectTest(const std::string& id) {
    // Without a catalogue the stored id is kept as it is.
    if (m_tests.empty()) {
        m_testId = id;
        return;
    }
    // An id the catalogue does not hold falls through the loop, and the test chosen before stays.
    for (const DnaTest& test : m_tests)
        if (test.Id == id) {
            m_testId = id;
            return;
        }
}

// The groups are counted through the rows of m_groups, so an item without a group cannot be
// confirmed.
bool CDnaDialogModel::CanOK() const {
    return !Frame().Title.empty() && !m_groups.Rows().empty() && !m_testId.empty();
}

// Reads the catalogue only while none is loaded. With an empty folder name there is no catalogue,
// and SelectTest then takes the stored id unchecked.
void CDnaDialogModel::SetupMode() {
    if (m_tests.empty() && !Context().DnaTestFolder.empty())
        LoadDnaTests(Context().DnaTestFolder);
}

void CDnaDialogModel::LoadItem(XmlNode item) {
    LoadCheck(item, "enabled", Frame().Enabled);
    Frame().Title = Text(item, "title");
    LoadCheck(item, "show-title", m_grid.ShowTitle);
    // Line ends are brought to CR LF here; the caption is later saved in that form.
    m_grid.Caption = CrLf(Text(item, "caption", m_grid.Caption));
    m_grid.Align = Text(item, "align", m_grid.Align);
    LoadChoice(item, "clear", m_clear, m_grid.Clear);
    LoadChoice(item, "dna-type", m_dnaTypes, m_grid.DnaType);
    // An item without "test-id" asks for DefaultTestId; if the catalogue lacks that id, the test
    // picked by LoadDnaTests remains.
    SelectTest(Text(item, "test-id", DefaultTestId));
    LoadChoice(item, "modal-values", m_modal, m_grid.ModalValues);
    LoadCheck(item, "show-modal", m_grid.ShowModal);
    LoadChoice(item, "name-option", m_names, m_grid.NameOption);
    LoadChoice(item, "marker-set", m_markerSets, m_grid.MarkerSet);
    LoadChoice(item, "marker-display", m_markerDisplays, m_grid.MarkerDisplay);
    LoadChoice(item, "haplogroup", m_haplogroups, m_grid.Haplogroup);
    LoadChoice(item, "comment", m_comments, m_grid.Comment);
    LoadCheck(item, "group-number", m_grid.GroupNumber);
    // The list has to be loaded first, because the rows are filled from its root.
    m_groupList.Load(item);
    m_groups.FillList(m_groupList.Root());
}

// Includes the sub-item element, so the old groups are gone before SaveItem appends the edited
// list.
std::vector<std::string> CDnaDialogModel::OwnElements() const {
    return {"enabled",
            "title",
            "show-title",
            "caption",
            "align",
            "clear",
            "dna-type",
            "test-id",
            "modal-values",
            "show-modal",
            "name-option",
            "marker-set",
            "marker-display",
            "haplogroup",
            "comment",
            "group-number",
            CWorkingSubItems::Element};
}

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
