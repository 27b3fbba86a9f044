/*
 * Tests the three nested DNA dialogs: the grid, its groups, and the members of a group or of a DNA
 * chart. A test opens the outer dialog through the fixture and, for an inner one, registers with
 * OnNextDialog what is to be done in it before clicking the button that opens it. Results pass
 * inwards to outwards: the inner OK adds to or changes a list in the outer dialog, and the outer
 * OK writes the item. Cancel tests check that work done in the outer dialog's lists leaves the
 * item alone.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/ItemDialogs.h"
#include "ui/dialogs/charts/frmUICharts.h"
#include "ui/dialogs/dna/frmUIDna.h"
#include "ui/dialogs/dna/frmUIDnaGroup.h"
#include "ui/dialogs/dna/frmUIDnaMember.h"
#include "ui/dialogs/frame/CSubItemListBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Unlike the chart fixtures, this one is not tied to one form class; a test names the dialog type
// in its Open or OpenNew call.
class DnaDialog : public ItemDialogFixture {
protected:
    DnaDialog() {
        // Reads pickedId at the time of the search, so a test can change the outcome while the
        // dialog is open.
        context.SearchByName = [this] { return pickedId; };
        context.PickListName = [] { return std::string("Smith, John"); };
        context.DnaTestFolder = std::filesystem::path(QV_SOURCE_DIR) / "data" / "Scripts" / "DNA";
    }

    // Zero acts as a cancelled search; another value is the person found.
    int32_t pickedId = 0;
};

TEST_F(DnaDialog, MemberTakesTypedDigitsOrTheSearchedPerson) {
    frmUIDnaMember& member = OpenNew<frmUIDnaMember>("<dna-member/>");
    EXPECT_EQ(member.windowTitle(), "Edit Member");
    EXPECT_FALSE(member.OKButton()->isEnabled());
    EXPECT_TRUE(Get<QLineEdit>("txtProps1")->isReadOnly());
    EXPECT_TRUE(Get<QCheckBox>("chkIsDescendant")->isChecked());
    // Non-digits are dropped while typing, so "1a2" leaves 12, which is enough to enable OK.
    Type(Get<QLineEdit>("txtProps0"), "1a2");
    EXPECT_EQ(Get<QLineEdit>("txtProps0")->text(), "12");
    EXPECT_TRUE(member.OKButton()->isEnabled());
    Get<QToolButton>("picFindPerson0")->click(); // the search is cancelled
    EXPECT_EQ(Get<QLineEdit>("txtProps0")->text(), "12");
    pickedId = 77;
    Get<QToolButton>("picFindPerson0")->click();
    EXPECT_EQ(Get<QLineEdit>("txtProps0")->text(), "77");
    // The name box is read-only and filled by the search, so number and name change together.
    EXPECT_EQ(Get<QLineEdit>("txtProps1")->text(), "Smith, John");
    Get<QCheckBox>("chkIsDescendant")->click();
    SaveSettledScreenshot(member, "frmUIDnaMember.png");
    QTest::mouseClick(member.OKButton(), Qt::LeftButton);
    EXPECT_EQ(member.ReturnCode(), 1);
    // The title is built from number and name as "77 - Smith, John". Unticking the descendant box,
    // which starts ticked, gives desc 0.
    EXPECT_EQ(Saved(), "<dna-member><title>77 - Smith, John</title><subjectid desc=\"0\">77"
                       "</subjectid><name>Smith, John</name></dna-member>");
}

TEST_F(DnaDialog, ChartMemberListAddsAndEditsInTheMemberDialog) {
    // Opens a whole DNA chart because its member list uses the same member dialog. The one member
    // given has no name element, which matters for the comparison at the end.
    Open<frmUICharts>("<item t='Chart' st='DNA'><root-item>1</root-item><title>T</title>"
                      "<url>p</url><subjectid>3</subjectid><box-width>160</box-width>"
                      "<box-height>16</box-height><subitems><dna-member>"
                      "<title>5</title><subjectid desc='1'>5</subjectid></dna-member>"
                      "</subitems></item>");
    auto* members = Get<QListWidget>("lstMembers");
    EXPECT_TRUE(Get<QPushButton>("cmdAdd")->isEnabled());
    EXPECT_FALSE(Get<QPushButton>("cmdEdit")->isEnabled());
    // Must be registered before the click on Add, since that click does not return until the
    // member dialog has been closed.
    OnNextDialog<frmUIDnaMember>([](frmUIDnaMember& member) {
        FocusAndType(Child<QLineEdit>(member, "txtProps0"), "8");
        member.OKButton()->click();
    });
    Get<QPushButton>("cmdAdd")->click();
    ASSERT_EQ(members->count(), 2);
    // Without a name the title is the bare number. The new member goes to the end and becomes
    // current, which in turn enables Edit.
    EXPECT_EQ(members->item(1)->text(), "8");
    EXPECT_EQ(members->currentRow(), 1);
    EXPECT_TRUE(Get<QPushButton>("cmdEdit")->isEnabled());

    members->setCurrentRow(0);
    OnNextDialog<frmUIDnaMember>([](frmUIDnaMember& member) {
        // Checks that the selected member was loaded before its number is overwritten.
        EXPECT_EQ(Child<QLineEdit>(member, "txtProps0")->text(), "5");
        FocusAndType(Child<QLineEdit>(member, "txtProps0"), "6");
        member.OKButton()->click();
    });
    Get<QPushButton>("cmdEdit")->click();
    EXPECT_EQ(members->item(0)->text(), "6");
    // Accepts the chart dialog directly, without going through its OK button.
    dialog->accept();
    // The edited member keeps what did not change; the added one has every value.
    EXPECT_NE(Saved().find("<subitems><dna-member><title>6</title><subjectid desc=\"1\">6"
                           "</subjectid></dna-member><dna-member><title>8</title>"
                           "<subjectid desc=\"1\">8</subjectid><name/></dna-member>"),
              std::string::npos)
        << Saved();
}

TEST_F(DnaDialog, GroupEditsItsPropertiesAndMembers) {
    // A new group follows the item's list of groups (here one other group).
    const XmlDoc groups =
        XmlDoc::FromString("<subitems><dna-group><title>A</title></dna-group></subitems>", "test");
    // The new group is not in the list yet, so the dialog needs the parent to propose a class: one
    // existing group makes this the second and gives Group Class 2.
    frmUIDnaGroup& group = OpenNew<frmUIDnaGroup>(
        "<dna-group/>", [&groups](frmUIDnaGroup& form) { form.SetParent(groups.Root()); });
    EXPECT_EQ(group.windowTitle(), "Edit DNA Group");
    EXPECT_FALSE(group.OKButton()->isEnabled());
    EXPECT_EQ(Get<QComboBox>("cmbGroupClass")->currentText(), "Group Class 2");
    // The tooltip carries the short form of the chosen class, so it has to follow the selection;
    // after Group Class 5 is chosen below it reads dnagc5.
    EXPECT_EQ(Get<QComboBox>("cmbGroupClass")->toolTip(), "dnagc2");
    EXPECT_EQ(Get<QComboBox>("cmbModalValues")->currentText(), "From this group");
    EXPECT_TRUE(Get<QCheckBox>("chkShowModal")->isEnabled());
    // The description is tied to the title being shown: it cannot be edited until chkShowTitle is
    // ticked.
    EXPECT_FALSE(Get<QPlainTextEdit>("txtProps1")->isEnabled());

    // A title made of blanks counts as empty and keeps OK disabled.
    Type(Get<QLineEdit>("txtProps0"), " ");
    EXPECT_FALSE(group.OKButton()->isEnabled());
    Type(Get<QLineEdit>("txtProps0"), "Line B");
    EXPECT_TRUE(group.OKButton()->isEnabled());
    Get<QCheckBox>("chkShowTitle")->click();
    EXPECT_TRUE(Get<QPlainTextEdit>("txtProps1")->isEnabled());
    Get<QPlainTextEdit>("txtProps1")->setPlainText("two\nlines");
    Get<QCheckBox>("chkRepeatHeader")->click();
    Get<QCheckBox>("chkShowModal")->click();
    Choose("cmbModalValues", "None");
    // With no modal values there is nothing to show, so the box is disabled. Its tick is kept all
    // the same, and show-modal is saved as 1.
    EXPECT_FALSE(Get<QCheckBox>("chkShowModal")->isEnabled());
    Choose("cmbGroupClass", "Group Class 5");
    EXPECT_EQ(Get<QComboBox>("cmbGroupClass")->toolTip(), "dnagc5");
    OnNextDialog<frmUIDnaMember>([](frmUIDnaMember& member) {
        FocusAndType(Child<QLineEdit>(member, "txtProps0"), "31");
        member.OKButton()->click();
    });
    Get<QPushButton>("cmdAdd")->click();
    EXPECT_EQ(Get<QListWidget>("lstEntries")->count(), 1);
    SaveSettledScreenshot(group, "frmUIDnaGroup.png");
    QTest::mouseClick(group.OKButton(), Qt::LeftButton);
    EXPECT_EQ(group.ReturnCode(), 1);
    // The line break typed as a single newline is saved as carriage return plus newline, the first
    // written as a character reference. The nested member is stored with its empty name element.
    EXPECT_EQ(Saved(), "<dna-group><title>Line B</title><show-title>1</show-title>"
                       "<repeat-header>1</repeat-header><description>two&#13;\nlines</description>"
                       "<group-class>Group Class 5</group-class><modal-values>None</modal-values>"
                       "<show-modal>1</show-modal><subitems><dna-member><title>31</title>"
                       "<subjectid desc=\"1\">31</subjectid><name/></dna-member></subitems>"
                       "</dna-group>");
}

TEST_F(DnaDialog, GroupCancelAfterAddingAMemberChangesNothing) {
    frmUIDnaGroup& group = Open<frmUIDnaGroup>(
        "<dna-group><title>G</title><show-title>1</show-title><subitems/></dna-group>");
    // Taken before the member is added, so it is the reference for the item as first given.
    const std::string before = Saved();
    OnNextDialog<frmUIDnaMember>([](frmUIDnaMember& member) {
        FocusAndType(Child<QLineEdit>(member, "txtProps0"), "4");
        member.OKButton()->click();
    });
    Get<QPushButton>("cmdAdd")->click();
    // The list already shows the new member; the item must still be untouched once Escape has
    // closed the group.
    EXPECT_EQ(Get<QListWidget>("lstEntries")->count(), 1);
    QTest::keyClick(&group, Qt::Key_Escape);
    EXPECT_EQ(group.ReturnCode(), 2);
    EXPECT_EQ(Saved(), before);
}

// Adds a group named so in the group dialog; checks the class it proposes.
void AddGroup(CSubItemListBox& groups, const QString& name, const QString& proposedClass) {
    // The proposed class is checked inside the open group dialog, before OK, because it depends on
    // the groups present at that moment.
    OnNextDialog<frmUIDnaGroup>([name, proposedClass](frmUIDnaGroup& group) {
        EXPECT_EQ(Child<QComboBox>(group, "cmbGroupClass")->currentText(), proposedClass);
        FocusAndType(Child<QLineEdit>(group, "txtProps0"), name);
        group.OKButton()->click();
    });
    Child<QPushButton>(groups, "cmdAdd")->click();
}

TEST_F(DnaDialog, GridEditsEveryFieldAndItsGroups) {
    // The item has just an id and a root-item, so the values checked next are the dialog's
    // defaults and not loaded ones.
    frmUIDna& grid = OpenNew<frmUIDna>("<item t='DNA' id='ui4'><root-item>1</root-item></item>");
    EXPECT_EQ(grid.windowTitle(), "Edit DNA Grid");
    EXPECT_FALSE(grid.OKButton()->isEnabled());
    EXPECT_TRUE(Get<QCheckBox>("chkEnabled")->isChecked());
    EXPECT_EQ(Get<QComboBox>("cmcAlignment")->currentText(), "Center");
    EXPECT_EQ(Get<QComboBox>("cmbModalValues")->currentText(), "From all groups");
    EXPECT_EQ(Get<QComboBox>("cmbTestType")->count(), 4);
    EXPECT_EQ(Get<QComboBox>("cmbTestType")->currentText(), "FTDNA Y-DNA 12 markers");

    Type(Get<QLineEdit>("txtProps0"), "Smith Y-DNA");
    // The grid needs a title and at least one group; the title alone leaves OK disabled.
    EXPECT_FALSE(grid.OKButton()->isEnabled()); // no group yet
    auto* groups = dialog->findChild<CSubItemListBox*>();
    ASSERT_TRUE(groups);
    // The proposal follows the number of groups: none present gives class 1, one present gives
    // class 2.
    AddGroup(*groups, "Line A", "Group Class 1");
    AddGroup(*groups, "Line B", "Group Class 2");
    EXPECT_EQ(groups->List()->count(), 2);
    EXPECT_TRUE(grid.OKButton()->isEnabled());
    // Deletes Line A, so one group is left and Line C is offered class 2 again, although Line B
    // already has it. The proposal counts groups and does not look for an unused class, so both
    // are saved with Group Class 2.
    groups->List()->setCurrentRow(0);
    Child<QPushButton>(*groups, "cmdDelete")->click();
    AddGroup(*groups, "Line C", "Group Class 2");

    Get<QCheckBox>("chkShowTitle")->click();
    // The caption stays editable and is saved even though the title was just switched off, unlike
    // the group's description, which depends on its title box.
    Get<QPlainTextEdit>("txtProps1")->setPlainText("Results");
    // The alignment box accepts free text, and the typed word is saved as it stands.
    Get<QComboBox>("cmcAlignment")->setEditText("floatright");
    Choose("cmbClear", "Left");
    // One choice fills two elements: dna-type gets Y-DNA and test-id gets FT-Y37.
    Choose("cmbTestType", "FTDNA Y-DNA 37 markers");
    Choose("cmbModalValues", "None");
    EXPECT_FALSE(Get<QCheckBox>("chkShowModal")->isEnabled());
    Choose("cmbNameOptions", "Full Name");
    Choose("cmbMarkerSet", "Abbreviated Signature");
    Choose("cmbMarkerDisplay", "Alphabetic");
    Choose("cmbHaplogroup", "Both");
    Choose("cmbComment", "Right");
    // This box and chkEnabled start ticked, so a click switches them off and both are saved as 0.
    Get<QCheckBox>("chkShowGroupNumber")->click();
    Get<QCheckBox>("chkEnabled")->click();
    SaveSettledScreenshot(grid, "frmUIDna.png");
    QTest::mouseClick(grid.OKButton(), Qt::LeftButton);
    EXPECT_EQ(grid.ReturnCode(), 1);
    // The full text also fixes the order of elements and what an untouched group contains: all its
    // defaults and an empty subitems. Line A is gone, and so is root-item.
    EXPECT_EQ(Saved(),
              "<item t=\"DNA\" id=\"ui4\"><enabled>0</enabled><title>Smith Y-DNA</title>"
              "<show-title>0</show-title><caption>Results</caption><align>floatright</align>"
              "<clear>Left</clear><dna-type>Y-DNA</dna-type><test-id>FT-Y37</test-id>"
              "<modal-values>None</modal-values><show-modal>0</show-modal>"
              "<name-option>Full Name</name-option><marker-set>Abbreviated Signature</marker-set>"
              "<marker-display>Alphabetic</marker-display><haplogroup>Both</haplogroup>"
              "<comment>Right</comment><group-number>0</group-number><subitems><dna-group>"
              "<title>Line B</title><show-title>0</show-title><repeat-header>0</repeat-header>"
              "<description/><group-class>Group Class 2</group-class>"
              "<modal-values>From this group</modal-values><show-modal>0</show-modal><subitems/>"
              "</dna-group><dna-group><title>Line C</title><show-title>0</show-title>"
              "<repeat-header>0</repeat-header><description/><group-class>Group Class 2"
              "</group-class><modal-values>From this group</modal-values><show-modal>0"
              "</show-modal><subitems/></dna-group></subitems></item>");
}

TEST_F(DnaDialog, GridCancelAfterEditingGroupsChangesNothing) {
    // Starts from a grid that is already valid, so OK is enabled until the test removes its one
    // group.
    frmUIDna& grid =
        Open<frmUIDna>("<item t='DNA'><root-item>0</root-item><title>T</title>"
                       "<test-id>FT-Y37</test-id><subitems><dna-group><title>G</title></dna-group>"
                       "</subitems></item>");
    const std::string before = Saved();
    EXPECT_TRUE(grid.OKButton()->isEnabled());
    auto* groups = dialog->findChild<CSubItemListBox*>();
    ASSERT_TRUE(groups);
    groups->List()->setCurrentRow(0);
    Child<QPushButton>(*groups, "cmdDelete")->click();
    // Without a group the grid cannot be confirmed, but it can still be left by Escape with the
    // group intact in the item.
    EXPECT_FALSE(grid.OKButton()->isEnabled());
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_EQ(grid.ReturnCode(), 2);
    EXPECT_EQ(Saved(), before);
}

TEST_F(DnaDialog, GridIsTheDialogOfDnaItems) {
    // Asks the registry alone; no dialog is opened.
    EXPECT_TRUE(ItemDialogs(nullptr, context).Has("DNA", ""));
}

} // namespace
