#include "ui/dialogs/model/CDnaDialogModel.h"

#include "media/CDNATests.h"
#include "platform/base/QVError.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* SubItems = "subitems";

std::string Flag(bool value) {
    return value ? "1" : "0";
}

} // namespace

CDnaDialogModel::CDnaDialogModel(const ItemDialogContext& context,
                                 modSubItems::SubItemMaker newGroup)
    : CItemDialogModel(context), m_align(SplitChoices(AlignChoices)),
      m_clear(SplitChoices(ClearChoices)), m_dnaTypes(SplitChoices(DnaTypeChoices)),
      m_modal(SplitChoices(ModalChoices)), m_names(SplitChoices(NameChoices)),
      m_markerSets(SplitChoices(MarkerSetChoices)),
      m_markerDisplays(SplitChoices(MarkerDisplayChoices)),
      m_haplogroups(SplitChoices(HaplogroupChoices)), m_comments(SplitChoices(CommentChoices)),
      m_groupList(XmlDoc::WithRoot(SubItems)), m_groups(std::move(newGroup)) {}

void CDnaDialogModel::LoadDnaTests(const std::filesystem::path& folder) {
    CDNATests catalogue;
    const XmlDocument& document = catalogue.Load(folder / "dna-tests.xml");
    std::vector<DnaTest> tests;
    for (XmlNode test : document.Root().SelectNodes("//test-definition[@type='Y-DNA']")) {
        const XmlNode name = test.FirstChildElement("shortname");
        tests.push_back({name ? name.Text() : std::string(), {}});
    }
    if (tests.empty())
        throw QVError(-1, "The DNA test catalogue holds no Y-DNA test",
                      "CDnaDialogModel.LoadDnaTests");
    std::stable_sort(tests.begin(), tests.end(),
                     [](const DnaTest& a, const DnaTest& b) { return a.ShortName < b.ShortName; });
    for (DnaTest& test : tests)
        test.Id = catalogue.GetIdByShortName(test.ShortName);
    m_tests = std::move(tests);
    // A catalogue without the usual test starts with its first one, so that a test is
    // always chosen.
    m_testId = m_tests.front().Id;
    for (const DnaTest& test : m_tests)
        if (test.ShortName == DefaultTestName) {
            m_testId = test.Id;
            break;
        }
}

int32_t CDnaDialogModel::TestIndex() const {
    for (std::size_t row = 0; row < m_tests.size(); ++row)
        if (m_tests[row].Id == m_testId)
            return static_cast<int32_t>(row);
    return -1;
}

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
    for (const DnaTest& test : m_tests)
        if (test.Id == id) {
            m_testId = id;
            return;
        }
}

bool CDnaDialogModel::CanOK() const {
    return !Frame().Title.empty() && !m_groups.Rows().empty() && !m_testId.empty();
}

void CDnaDialogModel::SetupMode() {
    if (m_tests.empty() && !Context().DnaTestFolder.empty())
        LoadDnaTests(Context().DnaTestFolder);
}

void CDnaDialogModel::LoadItem(XmlNode item) {
    auto loadCheck = [item](const char* name, bool& value) {
        if (Has(item, name))
            value = Text(item, name) != "0";
    };
    // A value a list does not offer is kept as stored.
    auto loadChoice = [item](const char* name, const std::vector<std::string>& list,
                             std::string& value) {
        if (!Has(item, name))
            return;
        const std::string stored = Text(item, name);
        const int32_t index = ChoiceIndex(list, stored);
        value = index >= 0 ? list[static_cast<std::size_t>(index)] : stored;
    };
    loadCheck("enabled", Frame().Enabled);
    Frame().Title = Text(item, "title");
    loadCheck("show-title", m_grid.ShowTitle);
    m_grid.Caption = CrLf(Text(item, "caption", m_grid.Caption));
    m_grid.Align = Text(item, "align", m_grid.Align);
    loadChoice("clear", m_clear, m_grid.Clear);
    loadChoice("dna-type", m_dnaTypes, m_grid.DnaType);
    SelectTest(Text(item, "test-id", DefaultTestId));
    loadChoice("modal-values", m_modal, m_grid.ModalValues);
    loadCheck("show-modal", m_grid.ShowModal);
    loadChoice("name-option", m_names, m_grid.NameOption);
    loadChoice("marker-set", m_markerSets, m_grid.MarkerSet);
    loadChoice("marker-display", m_markerDisplays, m_grid.MarkerDisplay);
    loadChoice("haplogroup", m_haplogroups, m_grid.Haplogroup);
    loadChoice("comment", m_comments, m_grid.Comment);
    loadCheck("group-number", m_grid.GroupNumber);
    m_groupList = XmlDoc::WithRoot(SubItems);
    if (XmlNode groups = item.FirstChildElement(SubItems))
        for (XmlNode group : XmlDoc::Children(groups))
            XmlDoc::AppendCopy(m_groupList.Root(), group);
    m_groups.FillList(m_groupList.Root());
}

std::vector<std::string> CDnaDialogModel::OwnElements() const {
    return {"enabled",      "title",      "show-title",     "caption",      "align",
            "clear",        "dna-type",   "test-id",        "modal-values", "show-modal",
            "name-option",  "marker-set", "marker-display", "haplogroup",   "comment",
            "group-number", SubItems};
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
    XmlDoc::AppendCopy(item, m_groupList.Root());
}
