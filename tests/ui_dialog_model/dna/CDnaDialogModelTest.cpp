/*
 * Tests the DNA grid dialog, which needs a catalogue of lab tests on disk and a list of groups
 * edited by a dialog of their own. The fixture writes the catalogue to a scratch folder and passes
 * a factory for scripted group editors, so adding a group needs no window. Each test loads an
 * item, edits the grid, the groups or the chosen test, and compares the item's XML after OK or
 * Cancel. The catalogue must be written before Load, because loading fails without a usable one.
 */
#include "tests/support/ScratchFolder.h"
#include "tests/ui_dialog_model/LinkItemFixture.h"

#include "ui/dialogs/dna/CDnaDialogModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The single marker gives each definition some content; the tests here depend only on id, type and
// short name.
std::string TestDefinition(const char* id, const char* type, const char* shortName) {
    return std::string("<test-definition id='") + id + "' type='" + type + "'><shortname>" +
           shortName + "</shortname><mr seq='1' mkid='DYS393'/></test-definition>";
}

// A group editor that answers OK with the next title of its list, or Cancel when none is left.
struct ScriptedGroup : ISubItem {
    // Keeps a reference to the fixture's list, so every editor made by the factory takes from the
    // same titles.
    explicit ScriptedGroup(std::vector<std::string>& titles) : Titles(titles) {}
    // Returns 1 for OK and 2 for Cancel, the same codes the grid dialog reports. The title is
    // written into the element the caller supplies and then dropped from the list, so a title is
    // used once.
    int32_t ShowDialog(XmlNode element) override {
        if (Titles.empty())
            return 2;
        XmlDoc::AppendElement(element, "title", Titles.front());
        Titles.erase(Titles.begin());
        return 1;
    }
    std::vector<std::string>& Titles;
};

class DnaDialogModel : public ::testing::Test {
protected:
    // "Aardvark mt" would sort first if the dialog did not filter by type, which would shift every
    // index the tests check. The ids do not follow the names: ft03 belongs to "Zeta 37", the last
    // by name.
    DnaDialogModel() {
        WriteCatalogue(TestDefinition("a1", "Y-DNA", "Alpha 12") +
                       TestDefinition("ft25", "Y-DNA", "FamilyTreeDNA 25") +
                       TestDefinition("ft03", "Y-DNA", "Zeta 37") +
                       TestDefinition("mt1", "mtDNA", "Aardvark mt"));
        context.DnaTestFolder = folder.Path();
    }
    // Overwrites the one catalogue file; a model built by a later Load sees the new content.
    void WriteCatalogue(const std::string& tests) {
        folder.Write("dna-tests.xml", "<dna-tests>" + tests + "</dna-tests>");
    }
    // Replaces document and model on each call, so a reference from an earlier Load must not be
    // used afterwards. Tests that load more than once go through model instead.
    CDnaDialogModel& Load(const std::string& itemXml, bool isNew = false) {
        document = isNew ? NewItemDocument(itemXml) : LinkItemDocument(itemXml);
        model = std::make_unique<CDnaDialogModel>(
            context, [this](const std::string& name, const std::string&) {
                // Records the element name asked for, so a test can check which kind of editor the
                // dialog requested.
                askedFor.push_back(name);
                return std::make_unique<ScriptedGroup>(groupTitles);
            });
        model->SetItem(LinkItem(document));
        return *model;
    }
    std::string Saved() const { return XmlDoc::OuterXml(LinkItem(document)); }
    // Scripts exactly one title and runs the Add command, which opens the scripted editor; the
    // result tells whether the command succeeded.
    bool AddGroup(const std::string& title) {
        groupTitles = {title};
        return model->Groups().DoCommand(modSubItems::Add, CDnaDialogModel::GroupElement, "");
    }

    // The model comes last in this list so that it is destroyed first, while the context and the
    // titles it works with still exist.
    ScratchFolder folder;
    ItemDialogContext context;
    std::vector<std::string> groupTitles;
    std::vector<std::string> askedFor;
    XmlDoc document;
    std::unique_ptr<CDnaDialogModel> model;
};

constexpr const char* NewItem = "<item t='DNA' id='ui3'><root-item>1</root-item></item>";

TEST_F(DnaDialogModel, NewItemSavedAtOnceHoldsTheStartValues) {
    CDnaDialogModel& grid = Load(NewItem, true);
    EXPECT_EQ(grid.Caption(), "Edit DNA Grid");
    EXPECT_EQ(grid.HelpPage(), "userdnagrid.htm");
    EXPECT_FALSE(grid.CanOK());
    grid.Frame().Title = "Smiths";
    EXPECT_FALSE(grid.CanOK()); // no group yet
    EXPECT_TRUE(AddGroup("Line A"));
    EXPECT_EQ(askedFor, std::vector<std::string>{"dna-group"});
    EXPECT_TRUE(grid.CanOK());
    grid.OK();
    EXPECT_EQ(grid.ReturnCode(), 1);
    // OK writes every start value, also the empty caption, so the saved grid does not depend on
    // defaults applied later. The chosen test ft03 is a start value, not the first of the list.
    EXPECT_EQ(Saved(), "<item t=\"DNA\" id=\"ui3\"><enabled>1</enabled><title>Smiths</title>"
                       "<show-title>1</show-title><caption/><align>Center</align>"
                       "<clear>Both</clear><dna-type>Y-DNA</dna-type><test-id>ft03</test-id>"
                       "<modal-values>From all groups</modal-values><show-modal>0</show-modal>"
                       "<name-option>Name (Middle Initials)</name-option>"
                       "<marker-set>Full Signature</marker-set>"
                       "<marker-display>Numeric</marker-display><haplogroup>None</haplogroup>"
                       "<comment>None</comment><group-number>1</group-number><subitems>"
                       "<dna-group><title>Line A</title></dna-group></subitems></item>");
}

// Loads values in odd forms, changes a few of them and checks that OK writes only those changes.
// The unknown element ps, the alignment "wide" and the type "y-dna" must come back exactly as
// stored.
TEST_F(DnaDialogModel, StoredItemLoadsEditsAndKeepsWhatItDoesNotShow) {
    CDnaDialogModel& grid =
        Load("<item t='DNA'><root-item>1</root-item><ps>2</ps><enabled>0</enabled><title>T</title>"
             "<show-title>0</show-title><caption>a\nb</caption><align>wide</align>"
             "<clear>None</clear><dna-type>y-dna</dna-type><test-id>a1</test-id>"
             "<modal-values>None</modal-values><show-modal>1</show-modal>"
             "<name-option>Surname Only</name-option><marker-set>Abbreviated Signature</marker-set>"
             "<marker-display>Alphabetic</marker-display><haplogroup>Median</haplogroup>"
             "<comment>Left</comment><group-number>0</group-number>"
             "<subitems><dna-group><title>G1</title></dna-group><dna-group><title>G2</title>"
             "</dna-group></subitems></item>");
    const CDnaDialogModel::GridState& loaded = grid.Grid();
    EXPECT_FALSE(grid.Frame().Enabled);
    EXPECT_FALSE(loaded.ShowTitle);
    // Line breaks are turned into CR LF for the edit box; the saved caption has the plain line
    // feed again.
    EXPECT_EQ(loaded.Caption, "a\r\nb");
    EXPECT_EQ(loaded.Align, "wide");
    EXPECT_EQ(loaded.Clear, "None");
    EXPECT_EQ(loaded.DnaType, "Y-DNA"); // matched in any letter case
    EXPECT_EQ(grid.TestIndex(), 0);
    EXPECT_EQ(loaded.Haplogroup, "Median"); // not offered, kept
    // With modal values "None" the check box is disabled, but its value is kept and saved.
    // Choosing another source for the modal values enables it again.
    EXPECT_FALSE(grid.ShowModalEnabled());
    EXPECT_TRUE(loaded.ShowModal);
    EXPECT_FALSE(loaded.GroupNumber);
    EXPECT_EQ(grid.Groups().Rows(), (std::vector<std::string>{"G1", "G2"}));

    grid.Frame().Enabled = true;
    grid.Frame().Title = "   "; // blanks only still allow OK
    EXPECT_TRUE(grid.CanOK());
    grid.Grid().ModalValues = "Use 1st person in 1st group";
    EXPECT_TRUE(grid.ShowModalEnabled());
    grid.Grid().Comment = "Right";
    grid.ChooseTest(1); // FamilyTreeDNA 25
    grid.Groups().Select(0);
    // Moves G1 below G2; the new order shows up in the saved subitems.
    EXPECT_TRUE(grid.Groups().DoCommand(modSubItems::MoveDown, "dna-group", ""));
    grid.OK();
    // What the user changed; the rest as stored.
    EXPECT_EQ(Saved(), "<item t=\"DNA\"><ps>2</ps><enabled>1</enabled><title>   </title>"
                       "<show-title>0</show-title><caption>a\nb</caption><align>wide</align>"
                       "<clear>None</clear><dna-type>y-dna</dna-type><test-id>ft25</test-id>"
                       "<modal-values>Use 1st person in 1st group</modal-values>"
                       "<show-modal>1</show-modal><name-option>Surname Only</name-option>"
                       "<marker-set>Abbreviated Signature</marker-set>"
                       "<marker-display>Alphabetic</marker-display><haplogroup>Median</haplogroup>"
                       "<comment>Right</comment><group-number>0</group-number><subitems>"
                       "<dna-group><title>G2</title></dna-group><dna-group><title>G1</title>"
                       "</dna-group></subitems></item>");
}

TEST_F(DnaDialogModel, TestListIsSortedByNameAndStoresTheCatalogueId) {
    // The item has no dna-type and the list still holds the Y-DNA tests, so that type is assumed.
    CDnaDialogModel& grid =
        Load("<item t='DNA'><title>T</title><test-id>lab-9</test-id><subitems><dna-group>"
             "<title>G</title></dna-group></subitems></item>");
    ASSERT_EQ(grid.Tests().size(), 3U); // Y-DNA only
    EXPECT_EQ(grid.Tests()[0].ShortName, "Alpha 12");
    EXPECT_EQ(grid.Tests()[2].Id, "ft03");
    // A stored id the catalogue lacks is shown but never saved again: a test must be chosen.
    EXPECT_EQ(grid.TestIndex(), -1);
    EXPECT_EQ(grid.TestId(), "lab-9");
    EXPECT_EQ(grid.Missing(), "Choose a test.");
    // The argument is a position in the sorted list, and what is saved is the id found there:
    // position 1 is "FamilyTreeDNA 25", so ft25.
    grid.ChooseTest(1);
    grid.OK();
    EXPECT_NE(Saved().find("<test-id>ft25</test-id>"), std::string::npos) << Saved();

    // A new item starts with "ft03"; without "ft03" and the usual test with the first
    // test; a stored one without a test has none.
    EXPECT_EQ(Load(NewItem, true).TestId(), "ft03");
    EXPECT_EQ(Load("<item t='DNA'><title>T</title></item>").TestId(), "");
    // This item has no group either, but the missing test is reported first.
    EXPECT_EQ(model->Missing(), "Choose a test.");
    // "Zulu" is written before "Bravo", so b2 at index 0 proves that the list is sorted by name
    // and not kept in file order.
    WriteCatalogue(TestDefinition("z9", "Y-DNA", "Zulu") + TestDefinition("b2", "Y-DNA", "Bravo"));
    EXPECT_EQ(Load(NewItem, true).TestId(), "b2");
    EXPECT_EQ(model->TestIndex(), 0);
}

// Three ways to have no usable catalogue: tests of another type only, XML that is not well formed,
// and a folder that does not exist. Load must throw for each, since a grid cannot be completed
// without a test to choose.
TEST_F(DnaDialogModel, AnUnusableCatalogueStopsTheDialog) {
    WriteCatalogue(TestDefinition("mt1", "mtDNA", "Only mt"));
    EXPECT_ANY_THROW(Load(NewItem, true));
    folder.Write("dna-tests.xml", "<dna-tests><broken></dna-tests>");
    EXPECT_ANY_THROW(Load(NewItem, true));
    context.DnaTestFolder = folder.Path() / "missing";
    EXPECT_ANY_THROW(Load(NewItem, true));
}

// Adds H, deletes G and clears the title, all on the dialog's working copy. An empty title
// disables OK, unlike the blanks-only title that the stored item test accepts. The call to OK must
// then write nothing and leave the dialog open for Cancel, which sets the return code 2.
TEST_F(DnaDialogModel, CancelAfterEditingGroupsLeavesTheItemAlone) {
    const std::string stored =
        "<item t='DNA'><root-item>1</root-item><title>T</title>"
        "<subitems><dna-group><title>G</title></dna-group></subitems></item>";
    CDnaDialogModel& grid = Load(stored);
    const std::string before = Saved();
    EXPECT_TRUE(AddGroup("H"));
    grid.Groups().Select(0);
    EXPECT_TRUE(grid.Groups().DoCommand(modSubItems::Delete, "dna-group", ""));
    grid.Frame().Title = "";
    EXPECT_FALSE(grid.CanOK());
    grid.OK(); // refused while OK is disabled
    grid.Cancel();
    EXPECT_EQ(grid.ReturnCode(), 2);
    EXPECT_EQ(Saved(), before);
}

} // namespace
