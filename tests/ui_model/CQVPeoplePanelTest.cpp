/*
 * Exercises the people section's model against the sample site, along with the heading labels and
 * the tag list buttons, which need no site. The fixture's callback plays the window's part: a
 * store is logged, written to the document and marks it changed. Fill reads the document into the
 * two flag frames, the boxes and the headings, then writes the group switches those headings call
 * for. The click tests therefore show the section first, clear the log where Fill's own writes
 * would blur the result, and then compare log, document and controls.
 */
#include "ui/model/CQVPeoplePanel.h"
#include "ui/model/CQVTagListMarks.h"

#include "sitedef/CQVDFile.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVProperty.h"
#include "sitedef/CQVSiteDocuments.h"
#include "tmg/CTMGTagTypes.h"
#include "ui/model/CQVPropertyPanel.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The sample site with the program's definitions; stores go into the document and mark it
// changed, as the window's property change does.
class PeoplePanelTest : public testing::Test {
protected:
    // Members are built in declaration order, each on the ones before it: documents, site, panel,
    // people. The log is declared after m_people, so the callback may run from the constructor
    // body onwards but not while m_people itself is being built.
    PeoplePanelTest()
        : m_site(m_docs), m_panel(m_site),
          m_people(m_site, m_panel, [this](const auto& k, const auto& v) {
              stored.push_back(k + "=" + v);
              m_site.SetValue(k, v);
              m_site.SetChanged(true);
          }) {
        CQVNoChoiceLists lists;
        // The definitions go in before the values document is created, and the sample is loaded
        // after both.
        m_docs.Properties_Load(fs::path(QV_SOURCE_DIR) / "data" / "pd.xml", lists);
        m_docs.Values_Create();
        m_site.Load(fs::path(QV_SOURCE_DIR) / "examples" / "sample.sdf");
        m_people.SetFlags({{"Private", "YN?"}, {"Emigrant", "NY"}});
    }
    // Fills the frames the way the panel does: while the section is being shown.
    void ShowPeople() {
        m_panel.ShowSection(
            "People", [] {}, [this](const PanelSection&) { m_people.Fill(); });
    }
    // Columns run IS, IL, ES, EL, the same order as the endings of the box tags and group
    // switches.
    std::array<std::string, 4> Headings() const {
        return {m_people.Heading(0), m_people.Heading(1), m_people.Heading(2), m_people.Heading(3)};
    }

    CQVSiteDocuments m_docs;
    CQVDFile m_site;
    CQVPropertyPanel m_panel;
    CQVPeoplePanel m_people;
    // Holds key=value texts in call order, so a test can check the sequence of stores too. Values
    // a test sets directly on m_site bypass the callback and do not appear here.
    std::vector<std::string> stored;
};

} // namespace

// The four numbers go to Label in the order l, f, d, g. The set {1, 0, 0, 0} gives the headings
// that the panel shows with Exclude Living checked and the detail limit off. An empty heading
// means the column is not in use, as with column 1 of {1, 1, 1, 0}, where no living person can be
// included.
TEST(PeopleLabelsTest, HeadingsFollowTheFilterSwitches) {
    struct Case {
        int l, f, d, g;
        std::array<const char*, 4> headings;
    };
    const Case cases[] = {
        {0, 0, 0, 0, {"For\r\nAll", "", "", ""}},
        {1, 0, 0, 0, {"For\r\nIncluded\r\nDeceased", "", "For\r\nExcluded", ""}},
        {0, 1, 0, 0, {"For\r\nIncluded", "", "For\r\nExcluded", ""}},
        {0, 0, 1, 0, {"For\r\nDeceased", "For\r\nLiving", "", ""}},
        {1, 0, 1, 0, {"For\r\nIncluded\r\nDeceased", "", "", "For\r\nExcluded\r\nLiving"}},
        {0,
         1,
         1,
         0,
         {"For\r\nIncluded\r\nDeceased", "For\r\nIncluded\r\nLiving", "For\r\nExcluded\r\nDeceased",
          "For\r\nExcluded\r\nLiving"}},
        {1,
         1,
         1,
         0,
         {"For\r\nIncluded\r\nDeceased", "", "For\r\nExcluded\r\nDeceased",
          "For\r\nExcluded\r\nLiving"}},
        // A limit flag makes "limit details" irrelevant.
        {0, 0, 0, 1, {"For\r\nStandard", "For\r\nLimited", "", ""}},
        {0, 0, 1, 1, {"For\r\nStandard", "For\r\nLimited", "", ""}},
        {1,
         0,
         0,
         1,
         {"For\r\nIncluded\r\nStandard", "For\r\nIncluded\r\nLimited",
          "For\r\nExcluded\r\nStandard", "For\r\nExcluded\r\nLimited"}},
    };
    const CQVPeopleLabels labels;
    for (const Case& c : cases)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(labels.Label(c.l, c.f, c.d, c.g, column), c.headings[column])
                << c.l << c.f << c.d << c.g << " column " << column;
    // Column 4 is one past the last and yields an empty text.
    EXPECT_EQ(labels.Label(0, 0, 0, 0, 4), "");
    // A switch counts as on for values other than 1 as well: 5 gives the same heading as 1.
    EXPECT_EQ(labels.Label(5, 0, 0, 0, 0), labels.Label(1, 0, 0, 0, 0));
}

// Person detail boxes run in fours, one per column. Box 13 is 3 x 4 + 1, so its tag ends in IL,
// and box 33 is 8 x 4 + 1, again IL. From 34 on the tags are single switches, and an index outside
// the range gives an empty tag.
TEST_F(PeoplePanelTest, EveryBoxEditsADefinedProperty) {
    EXPECT_EQ(CQVPeoplePanel::BoxTag(0), "People.PrincipalBdbIS");
    EXPECT_EQ(CQVPeoplePanel::BoxTag(13), "People.WitnessIL");
    EXPECT_EQ(CQVPeoplePanel::BoxTag(33), "People.PersonImageIL");
    EXPECT_EQ(CQVPeoplePanel::BoxTag(34), "People.Exclude Living");
    EXPECT_EQ(CQVPeoplePanel::BoxTag(36), "");
    EXPECT_EQ(CQVPeoplePanel::BoxTag(-1), "");
    CQVProperty property(m_docs);
    // A tag missing from the definitions would leave a box editing nothing, so each index is
    // looked up by name.
    for (int box = 0; box < CQVPeoplePanel::Boxes; ++box)
        EXPECT_TRUE(property.LoadByName(CQVPeoplePanel::BoxTag(box))) << box;
    // IS is not looked up: the first column has a heading in each case of the label table, so it
    // needs no switch to turn it off.
    for (const char* code : {"IL", "ES", "EL"})
        EXPECT_TRUE(property.LoadByName(std::string("People.Group") + code)) << code;
}

TEST_F(PeoplePanelTest, FillShowsTheDocumentAndStoresNothing) {
    // The lower-case label must still find the flag "Private", which shows that flag names are
    // matched without regard to case.
    m_site.SetValue("People.Flag Label", "private");
    m_site.SetValue("People.Flag Values", "Y");
    m_site.SetValue("People.Flag Operator", "include"); // not exactly "Include"
    m_site.SetValue("People.Limit Label", "Missing Flag");
    m_site.SetValue("People.Limit Values", "N");
    m_site.SetValue("People.WitnessIS", "0");
    // Neither 0 nor 1, yet box 31 (7 x 4 + 3, so EL) must come out checked.
    m_site.SetValue("People.ChildLifeEL", "7");
    ShowPeople();

    EXPECT_EQ(m_people.FlagChoices(), (std::vector<std::string>{"<none>", "Private", "Emigrant"}));
    const auto& include = m_people.Filter(0);
    EXPECT_EQ(include.Selected, 1);
    EXPECT_EQ(include.Values, "Y");
    // Operator 0 is Include and 1 is Exclude. The comparison is exact, unlike the one for labels,
    // so "include" lands on 1.
    EXPECT_EQ(include.Operator, 1);
    EXPECT_EQ(include.ValueList, "YN?");
    EXPECT_TRUE(include.Enabled);
    // A label the project lacks leaves "<none>" and does not load the values.
    const auto& limit = m_people.Filter(1);
    EXPECT_EQ(limit.Selected, 0);
    EXPECT_EQ(limit.Values, "");
    EXPECT_FALSE(limit.Enabled);
    EXPECT_EQ(limit.ValueList, "");
    EXPECT_EQ(limit.Operator, 0);

    EXPECT_TRUE(m_people.Checked(0));
    EXPECT_FALSE(m_people.Checked(12));
    EXPECT_TRUE(m_people.Checked(31));
    EXPECT_TRUE(m_people.Checked(CQVPeoplePanel::LimitDetailsBox));
    EXPECT_FALSE(m_people.Checked(CQVPeoplePanel::ExcludeLivingBox));
    // Without a limit flag the limit goes by living or deceased. The caption changes once a flag
    // is chosen.
    EXPECT_EQ(m_people.LimitCaption(), "Deceased / Living");
    // Only the group switches the new headings need were written.
    EXPECT_EQ(stored, (std::vector<std::string>{"People.GroupES=1", "People.GroupEL=1"}));
    // Showing the operator as choice 1 must not rewrite the text in the document.
    EXPECT_EQ(m_site.GetValue("People.Flag Operator"), "include");
}

TEST_F(PeoplePanelTest, FillingAnUnchangedDocumentLeavesItUnchanged) {
    m_site.SetValue("People.Exclude Living", "1");
    // Cleared after the setup, so a mark found later can come only from showing the section. Fill
    // does store group switches here, and the callback marks the document, so the old state has to
    // be restored afterwards.
    m_site.SetChanged(false);
    ShowPeople();
    // Limiting the living (the default) with living excluded leaves only the excluded living.
    EXPECT_EQ(m_site.GetValue("People.GroupIL"), "0");
    EXPECT_EQ(m_site.GetValue("People.GroupES"), "0");
    EXPECT_EQ(m_site.GetValue("People.GroupEL"), "1");
    EXPECT_FALSE(m_site.Changed());

    // Without a project both combos offer only "<none>".
    m_people.SetFlags({});
    // The label names a flag that is no longer offered, so the selection must fall back to index
    // 0.
    m_site.SetValue("People.Flag Label", "Private");
    ShowPeople();
    EXPECT_EQ(m_people.FlagChoices(), std::vector<std::string>{"<none>"});
    EXPECT_EQ(m_people.Filter(0).Selected, 0);
}

TEST_F(PeoplePanelTest, ExcludeLivingChangesHeadingsAndGroupSwitches) {
    m_site.SetValue("People.Limit Details for Living People", "0");
    ShowPeople();
    EXPECT_EQ(Headings(), (std::array<std::string, 4>{"For\r\nAll", "", "", ""}));
    EXPECT_EQ(m_site.GetValue("People.GroupIL"), "0");
    // Drops what Fill wrote, leaving the log to the click alone.
    stored.clear();

    m_people.Check_Click(CQVPeoplePanel::ExcludeLivingBox, true);
    EXPECT_EQ(Headings(), (std::array<std::string, 4>{"For\r\nIncluded\r\nDeceased", "",
                                                      "For\r\nExcluded", ""}));
    // The switch is stored first, then the groups that differ. Column 2 gains a heading, so
    // GroupES turns to 1, while GroupIL is already 0 and is not written again.
    EXPECT_EQ(stored, (std::vector<std::string>{"People.Exclude Living=1", "People.GroupES=1"}));

    // Box 5 is 1 x 4 + 1, the IL box of the second row.
    m_people.Check_Click(5, false);
    EXPECT_EQ(m_site.GetValue("People.PrincipalMarrIL"), "0");
    EXPECT_EQ(stored.back(), "People.PrincipalMarrIL=0");
}

TEST_F(PeoplePanelTest, FlagChoicesStoreTheirTextAndSwitchTheControls) {
    ShowPeople();
    // Frame 1 is the limit frame and choice 2 is Emigrant. The document receives the flag's name,
    // not its index.
    m_people.FlagLabel_Click(1, 2);
    EXPECT_EQ(m_site.GetValue("People.Limit Label"), "Emigrant");
    EXPECT_TRUE(m_people.Filter(1).Enabled);
    EXPECT_EQ(m_people.Filter(1).ValueList, "NY");
    EXPECT_EQ(m_people.LimitCaption(), "Standard / Limited");
    EXPECT_EQ(m_people.Heading(0), "For\r\nStandard");

    m_people.FlagLabel_Click(1, 0);
    EXPECT_EQ(m_site.GetValue("People.Limit Label"), "<none>");
    EXPECT_FALSE(m_people.Filter(1).Enabled);
    EXPECT_EQ(m_people.Filter(1).ValueList, "");
    EXPECT_EQ(m_people.LimitCaption(), "Deceased / Living");

    m_people.FlagOperator_Click(0, 1);
    EXPECT_EQ(m_site.GetValue("People.Flag Operator"), "Exclude");
    // The handler returns the upper-case text so the edit field can show what was stored.
    EXPECT_EQ(m_people.FlagValues_Change(0, "yn?"), "YN?");
    EXPECT_EQ(m_site.GetValue("People.Flag Values"), "YN?");
}

TEST_F(PeoplePanelTest, NothingIsStoredWhileThePanelIsBuilt) {
    m_site.SetChanged(false);
    m_panel.ShowSection(
        "People", [] {},
        [this](const PanelSection&) {
            m_people.Fill();
            // Fill has already written its switches, so the log is emptied to hold just what the
            // four handlers below cause.
            stored.clear();
            m_people.Check_Click(0, false);
            m_people.FlagOperator_Click(1, 1);
            m_people.FlagValues_Change(1, "y");
            m_people.FlagLabel_Click(0, 1);
        });
    // The flag choice moves the headings, so only the switches were written, and the mark
    // was put back.
    EXPECT_EQ(stored, (std::vector<std::string>{"People.GroupES=1", "People.GroupEL=1"}));
    EXPECT_FALSE(m_site.Changed());
    // Box 0 was unchecked during the build, but the document keeps its value.
    EXPECT_EQ(m_site.GetValue("People.PrincipalBdbIS"), "1");
    // The frame follows the flag choice even though the label itself was not stored.
    EXPECT_TRUE(m_people.Filter(0).Enabled);
}

TEST(TagListMarksTest, ButtonsMarkAllNoneOrTheVitalGroups) {
    // There are five tags but four groups, so the last tag has no group entry.
    std::vector<CQVListEntry> tags{{"Birth", false},
                                   {"Census", true},
                                   {"Burial", false},
                                   {"Marriage", false},
                                   {"Unknown", true}};
    const std::vector<int32_t> groups{CTMGTagTypes::GroupBirth, CTMGTagTypes::GroupOther,
                                      CTMGTagTypes::GroupBurial, CTMGTagTypes::GroupMarriage};
    auto marks = [&tags] {
        std::string text;
        for (const CQVListEntry& tag : tags)
            text += tag.Selected ? '1' : '0';
        return text;
    };
    // Mark replaces the selection instead of adding to it: Census was selected and loses its mark.
    EXPECT_TRUE(CQVTagListMarks::Mark(CQVTagListMarks::BirthMarriageDeathBurial, tags, groups));
    // The last entry has no known group: it is not a vital one.
    EXPECT_EQ(marks(), "10110");
    EXPECT_TRUE(CQVTagListMarks::Mark(CQVTagListMarks::All, tags, groups));
    EXPECT_EQ(marks(), "11111");
    // The result tells whether a mark changed, so a second All on a full list returns false.
    EXPECT_FALSE(CQVTagListMarks::Mark(CQVTagListMarks::All, tags, groups));
    EXPECT_TRUE(CQVTagListMarks::Mark(CQVTagListMarks::None, tags, groups));
    EXPECT_EQ(marks(), "00000");
}
