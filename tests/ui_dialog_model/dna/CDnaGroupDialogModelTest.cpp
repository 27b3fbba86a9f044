/*
 * Drives a DNA group editor model over small in-memory XML documents and compares what it saves
 * with exact strings. Load builds the documents, gives the model the list element as its parent
 * and the group element as its item, and the tests then change the model's state before OK or
 * Cancel. The result is read back from the same group node that was handed in. Members come from a
 * scripted editor that takes its IDs from a list in the fixture, so a test fills that list before
 * it asks for an Add.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"

#include "ui/dialogs/dna/CDnaGroupDialogModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A member editor that answers OK with the next ID of its list, or Cancel when none is left.
struct ScriptedMember : ISubItem {
    // A reference, not a copy: the factory makes a new editor on request, and they must all draw
    // from one shared list that outlives them.
    explicit ScriptedMember(std::vector<std::string>& ids) : Ids(ids) {}
    int32_t ShowDialog(XmlNode element) override {
        // Tested before anything is written, so a cancelled dialog leaves the element without a
        // title.
        if (Ids.empty())
            return 2;
        // The ID is used before the erase, which moves the next one to the front: {"1", "2"}
        // writes title 1 and leaves {"2"}.
        XmlDoc::AppendElement(element, "title", Ids.front());
        Ids.erase(Ids.begin());
        return 1;
    }
    std::vector<std::string>& Ids;
};

// The item's working list of groups and one group under edit.
class DnaGroupDialogModel : public ::testing::Test {
protected:
    // A stored group beside the list; a new one (isNew) is the root of a document of its own.
    CDnaGroupDialogModel& Load(const std::string& groupsXml, const std::string& groupXml,
                               bool isNew = false) {
        // A stored group is placed after the list, not in it, so the number of groups in the list
        // is what groupsXml says in both cases.
        document = XmlDoc::FromString("<doc><subitems>" + groupsXml + "</subitems>" +
                                          (isNew ? "" : groupXml) + "</doc>",
                                      "test");
        // Assigned on both paths, because Group() takes an empty document as the sign of a stored
        // group and an earlier Load may have filled it.
        newGroup = isNew ? XmlDoc::FromString(groupXml, "test") : XmlDoc();
        model = std::make_unique<CDnaGroupDialogModel>(
            context, [this](const std::string& name, const std::string&) {
                askedFor.push_back(name);
                return std::make_unique<ScriptedMember>(memberIds);
            });
        // The parent goes in before the item, as the class of a new group depends on how many
        // groups the list holds.
        model->SetParent(document.Root().FirstChildElement("subitems"));
        model->SetItem(Group());
        return *model;
    }
    // Looks the node up again at each call, so it follows the documents of the latest Load.
    XmlNode Group() const {
        return newGroup.IsEmpty() ? document.Root().FirstChildElement("dna-group")
                                  : newGroup.Root();
    }
    std::string Saved() const { return XmlDoc::OuterXml(Group()); }

    ItemDialogContext context;
    std::vector<std::string> memberIds;
    // Element names the model passed to the editor factory, in order of the requests.
    std::vector<std::string> askedFor;
    XmlDoc document;
    XmlDoc newGroup;
    // Declared last and so destroyed first, while the documents and lists it works with still
    // exist.
    std::unique_ptr<CDnaGroupDialogModel> model;
};

std::string Groups(int count) {
    std::string groups;
    for (int n = 0; n < count; ++n)
        groups += "<dna-group><title>G</title></dna-group>";
    return groups;
}

TEST_F(DnaGroupDialogModel, NewGroupTakesTheStartValuesAndTheNextClass) {
    // The class number is the group count plus one up to 36. Beyond that it does not wrap round:
    // 40 groups give class 1, where a remainder would give 5.
    const struct {
        int Groups;
        const char* Class;
    } cases[] = {{0, "Group Class 1"},
                 {1, "Group Class 2"},
                 {35, "Group Class 36"},
                 {36, "Group Class 1"},
                 {40, "Group Class 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Groups);
        CDnaGroupDialogModel& group = Load(Groups(c.Groups), "<dna-group/>", true);
        EXPECT_EQ(group.Group().GroupClass, c.Class);
    }
    // One group in the list makes this the second, hence Group Class 2 and row class dnagc2 below.
    CDnaGroupDialogModel& group = Load(Groups(1), "<dna-group/>", true);
    EXPECT_EQ(group.Caption(), "Edit DNA Group");
    EXPECT_EQ(group.HelpPage(), "userdnagroup.htm");
    EXPECT_EQ(group.RowClass(), "dnagc2");
    EXPECT_EQ(group.GroupClassList().size(), 36U);
    // The reason names the box as its label does ("Group Name").
    EXPECT_EQ(group.Missing(), "Enter a group name.");
    group.Frame().Title = "   ";
    EXPECT_FALSE(group.CanOK()); // a name of blanks only
    group.Frame().Title = "Line A";
    EXPECT_TRUE(group.CanOK());
    group.OK();
    // Values never touched by the test are written too, and a group without members still gets an
    // empty subitems element.
    EXPECT_EQ(Saved(), "<dna-group><title>Line A</title><show-title>0</show-title>"
                       "<repeat-header>0</repeat-header><description/>"
                       "<group-class>Group Class 2</group-class>"
                       "<modal-values>From this group</modal-values><show-modal>0</show-modal>"
                       "<subitems/></dna-group>");
}

TEST_F(DnaGroupDialogModel, StoredGroupLoadsEditsAndKeepsWhatItDoesNotShow) {
    CDnaGroupDialogModel& group =
        Load(Groups(2), "<dna-group><title>Old</title><note>keep</note><show-title>1</show-title>"
                        "<repeat-header>1</repeat-header><description>a\nb</description>"
                        "<group-class>Group Class 7</group-class><modal-values>None</modal-values>"
                        "<show-modal>1</show-modal><subitems><dna-member><title>5</title>"
                        "</dna-member></subitems></dna-group>");
    const CDnaGroupDialogModel::GroupState& loaded = group.Group();
    EXPECT_TRUE(loaded.ShowTitle);
    EXPECT_TRUE(loaded.RepeatHeader);
    // The stored line feed becomes a CR LF pair for editing, and OK turns it back: the saved text
    // below has the plain line feed again.
    EXPECT_EQ(loaded.Description, "a\r\nb");
    EXPECT_EQ(loaded.GroupClass, "Group Class 7");
    EXPECT_EQ(group.RowClass(), "dnagc7");
    EXPECT_FALSE(group.ShowModalEnabled()); // Modal Values is None
    EXPECT_TRUE(group.DescriptionEnabled());
    EXPECT_EQ(group.Members().Rows(), std::vector<std::string>{"5"});

    // A disabled box keeps its value: the tick and the description are saved.
    group.Group().ShowTitle = false;
    // RepeatHeader is still true at this point, so it does not keep the description enabled once
    // ShowTitle is off.
    EXPECT_FALSE(group.DescriptionEnabled());
    group.Group().RepeatHeader = false;
    group.Group().GroupClass = "Group Class 12";
    group.Frame().Title = "New";
    // One ID scripts exactly one successful Add.
    memberIds = {"8"};
    EXPECT_TRUE(
        group.Members().DoCommand(modSubItems::Add, CDnaGroupDialogModel::MemberElement, ""));
    group.OK();
    EXPECT_EQ(askedFor, std::vector<std::string>{"dna-member"});
    // Changed values stay at their old positions, the unknown note survives between them, and the
    // new member follows the stored one.
    EXPECT_EQ(Saved(), "<dna-group><title>New</title><note>keep</note><show-title>0</show-title>"
                       "<repeat-header>0</repeat-header><description>a\nb</description>"
                       "<group-class>Group Class 12</group-class><modal-values>None</modal-values>"
                       "<show-modal>1</show-modal><subitems><dna-member><title>5</title>"
                       "</dna-member><dna-member><title>8</title></dna-member></subitems>"
                       "</dna-group>");
}

TEST_F(DnaGroupDialogModel, ValuesTheListsDoNotOfferAreKept) {
    // The grid writer gives a stored group without a class the first one, and one with an
    // empty class none.
    EXPECT_EQ(Load(Groups(2), "<dna-group><title>G</title></dna-group>").Group().GroupClass,
              "Group Class 1");
    // Unlike the class, missing modal values get no default on loading a stored group.
    EXPECT_EQ(model->Group().ModalValues, "");
    CDnaGroupDialogModel& group =
        Load(Groups(2), "<dna-group><title>G</title><group-class/>"
                        "<modal-values>Median</modal-values></dna-group>");
    EXPECT_EQ(group.Group().GroupClass, "");
    EXPECT_EQ(group.Group().ModalValues, "Median");
    // A value outside the offered list still counts as a choice, unlike None in the test above.
    EXPECT_TRUE(group.ShowModalEnabled());
    Load("", "<dna-group><title>G</title><group-class>wide</group-class></dna-group>");
    EXPECT_EQ(model->Group().GroupClass, "wide");
    // Text that is not of the form "Group Class 7" has no number to turn into dnagc7, so it is
    // passed on unchanged.
    EXPECT_EQ(model->RowClass(), "wide");
}

TEST_F(DnaGroupDialogModel, CancelAfterAddingMembersLeavesTheGroupAsItWas) {
    const std::string stored = "<dna-group><title>G</title><subitems/></dna-group>";
    CDnaGroupDialogModel& group = Load("", stored);
    memberIds = {"1", "2", "3"};
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(group.Members().DoCommand(modSubItems::Add, "dna-member", ""));
    // The three IDs are used up, so the editor returns 2 and no fourth row appears.
    EXPECT_FALSE(group.Members().DoCommand(modSubItems::Add, "dna-member", "")); // cancelled
    // The list already shows the additions before OK, which is why the stored XML has to be
    // checked again after Cancel.
    EXPECT_EQ(group.Members().Rows().size(), 3U);
    group.Cancel();
    EXPECT_EQ(group.ReturnCode(), 2);
    EXPECT_EQ(Saved(), "<dna-group><title>G</title><subitems/></dna-group>");
}

} // namespace
