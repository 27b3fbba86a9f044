/*
 * Tests the shared chart dialog: the fields that unlock one another, the tabs shown for a subtype,
 * the member list, and the registration of the chart kinds. The fixture answers the dialog's
 * questions (person search, proposed file name, flags, date formats) with fixed values, so the
 * results seen in widgets and in the saved XML are predictable. Tests open an item, act on widgets
 * by object name, press OK and look for fragments of the saved item.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/ItemDialogs.h"
#include "ui/dialogs/charts/frmUICharts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fills the context in its constructor, so the callbacks are in place before a test body opens the
// dialog.
class ChartDialog : public ItemDialogTest<frmUICharts> {
protected:
    ChartDialog() {
        context.GraphicChoices = [] { return std::string("none||home||photos"); };
        context.DateFormats = [] { return std::string("Aaaa d Mmm yyy||Aaa d Mmm yyy"); };
        context.Flags = [] {
            // A flag's name is paired with the letters it can take; choosing Living makes
            // lblFlagValues show "?YN".
            return std::vector<ItemDialogContext::FlagField>{{"Living", "?YN"}, {"Adopted", "NY"}};
        };
        context.ProposeName = [] { return std::string("ui07"); };
        // The person search succeeds at once with 42, the number later expected in the subject box
        // and in subjectid.
        context.SearchByName = [] { return int32_t{42}; };
        context.DnaTestFolder = std::filesystem::path(QV_SOURCE_DIR) / "data" / "Scripts" / "DNA";
    }
    // Widgets on a page that is not current are hidden, so a test brings the page forward before
    // it types there or takes a picture.
    void ShowTab(int index) { Get<QTabWidget>("tabChart")->setCurrentIndex(index); }
};

TEST_F(ChartDialog, NewDescendantChartEditedThenOk) {
    frmUICharts& dialog =
        OpenNew("<item t='Chart' st='Descendant'><root-item>1</root-item></item>");
    EXPECT_EQ(dialog.windowTitle(), "Edit Descendant Chart");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    EXPECT_EQ(Get<QLineEdit>("txtFilename")->text(), "ui07");
    // Childless couples can be included just when spouses are, so this box stays disabled until
    // chkIncludeSpouses is ticked below.
    EXPECT_FALSE(Get<QCheckBox>("chkIncludeChildless")->isEnabled());

    Type("txtTitle", "Smith family");
    EXPECT_FALSE(dialog.OKButton()->isEnabled()); // no subject yet
    QTest::mouseClick(Get<QToolButton>("picFindSubject"), Qt::LeftButton);
    EXPECT_EQ(Get<QLineEdit>("txtSubjectID")->text(), "42");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    // The file name is cleaned while typing: capitals become small, and the space and the
    // exclamation mark are dropped.
    Type("txtFilename", "Smith Tree!");
    EXPECT_EQ(Get<QLineEdit>("txtFilename")->text(), "smithtree");
    Get<QCheckBox>("chkIncludeSpouses")->click();
    EXPECT_TRUE(Get<QCheckBox>("chkIncludeChildless")->isEnabled());
    Get<QCheckBox>("chkIncludeChildless")->click();
    Choose("cmbGenerations", "3 generations");
    Choose("cmbFlagLabels", "Living");
    EXPECT_EQ(Get<QLabel>("lblFlagValues")->text(), "?YN");
    // Exclude is saved as flag-include 0, while the letters typed next are stored in capitals.
    Choose("cmbInclude", "Exclude");
    Type("txtFlagValues", "y");
    EXPECT_EQ(Get<QLineEdit>("txtFlagValues")->text(), "Y");
    ShowTab(4);
    Choose("cmbAccentFlag", "Adopted");
    // An accent label has no use without a value, so its box opens once the value is filled. The
    // typed "n y" loses its space and becomes "NY".
    EXPECT_FALSE(Get<QLineEdit>("txtAccentLabel1")->isEnabled());
    Type("txtAccentValue1", "n y");
    EXPECT_EQ(Get<QLineEdit>("txtAccentValue1")->text(), "NY");
    EXPECT_TRUE(Get<QLineEdit>("txtAccentLabel1")->isEnabled());
    Type("txtAccentLabel1", "Either");
    ShowTab(3);
    // A width of 0 blocks OK even though title, subject and file name are all filled; 200 releases
    // it.
    Type("txtBoxWidth", "0");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Type("txtBoxWidth", "200");
    SaveSettledScreenshot(dialog, "frmUICharts-descendant.png");
    ShowTab(0);
    SaveSettledScreenshot(dialog, "frmUICharts-descendant-content.png");

    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    const std::string saved = SavedInner();
    // Fragments are searched instead of the whole item, so the elements between them can change
    // without breaking this test. Inside a fragment the order of elements still counts.
    for (const char* part :
         {"<title>Smith family</title><enabled>1</enabled><item-class>Page Item</item-class>"
          "<url>smithtree</url><menu>MenuBar</menu>",
          "<subjectid>42</subjectid><box-width>200</box-width>",
          "<generations>3 generations</generations>",
          "<include-spouses>1</include-spouses><include-childless>1</include-childless>"
          "<include-marriage-date>0</include-marriage-date><spouse-link>1</spouse-link>",
          "<flag-label>Living</flag-label><flag-include>0</flag-include><flag-values>Y</"
          "flag-values>"
          "<accent-flag>Adopted</accent-flag><accent><v>NY</v><n>Either</n></accent>"})
        EXPECT_NE(saved.find(part), std::string::npos) << part << "\n" << saved;
    // The root-item element given on opening must not reach the saved chart.
    EXPECT_EQ(saved.find("root-item"), std::string::npos);
}

TEST_F(ChartDialog, TabsFollowTheSubtype) {
    // One row for a subtype: which tabs and options it shows, and a picture name, or nullptr for
    // no picture.
    const struct {
        const char* Subtype;
        bool BoxContent, Boxes, DnaOptions, Direction;
        const char* Screenshot;
    } cases[] = {
        {"Indented Pedigree", true, false, false, false, nullptr},
        {"DNA", false, true, true, true, "frmUICharts-dna.png"},
        {"MultRel", false, true, false, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Subtype);
        // Title, subject and box sizes are already valid, so OK is enabled for all three subtypes.
        // Opening again replaces the form that Get and Dialog() refer to.
        Open(std::string("<item t='Chart' st='") + c.Subtype +
             "'><root-item>1</root-item><title>T</title><subjectid>3</subjectid>"
             "<box-width>160</box-width><box-height>16</box-height><subitems><item "
             "t='dna-member'><title>Ann</title></item>"
             "<item t='dna-member'><title>Bob</title></item></subitems></item>");
        auto* tabs = Get<QTabWidget>("tabChart");
        EXPECT_EQ(tabs->isTabVisible(0), c.BoxContent);
        // Tabs 0 and 1 exclude each other: the Indented Pedigree shows the first, DNA and MultRel
        // the second.
        EXPECT_EQ(tabs->isTabVisible(1), !c.BoxContent);
        EXPECT_EQ(tabs->isTabVisible(3), c.Boxes);
        // isHidden() tells whether the widget itself was hidden, whereas isVisible() would also be
        // false because its tab page is not the current one.
        EXPECT_EQ(!Get<QWidget>("cmbDirection")->isHidden(), c.Direction);
        EXPECT_EQ(!Get<QWidget>("dnaOptions")->isHidden(), c.DnaOptions);
        EXPECT_TRUE(Dialog().OKButton()->isEnabled());
        if (c.Screenshot)
            SaveSettledScreenshot(Dialog(), c.Screenshot);
    }
    // The member list of the last (MultRel) item: move Bob up, delete Ann, then OK.
    auto* members = Get<QListWidget>("lstMembers");
    ASSERT_EQ(members->count(), 2);
    EXPECT_FALSE(Get<QPushButton>("cmdDelete")->isEnabled());
    members->setCurrentRow(1);
    EXPECT_TRUE(Get<QPushButton>("cmdDelete")->isEnabled());
    Get<QToolButton>("cmdUp")->click();
    EXPECT_EQ(members->item(0)->text(), "Bob");
    // After the move the order is Bob, Ann, so row 1 now holds Ann. The row is selected explicitly
    // so that the deletion does not depend on where the selection went.
    members->setCurrentRow(1);
    Get<QPushButton>("cmdDelete")->click();
    ASSERT_EQ(members->count(), 1);
    Dialog().OKButton()->click();
    EXPECT_NE(
        SavedInner().find("<subitems><item t=\"dna-member\"><title>Bob</title></item></subitems>"),
        std::string::npos)
        << SavedInner();
}

TEST_F(ChartDialog, RegisteredForTheEightChartKindsOnly) {
    ItemDialogs dialogs(nullptr, context);
    // Walks the model's own list of kinds, so a kind added there without a registered dialog fails
    // here.
    for (const CChartDialogModel::Kind& kind : CChartDialogModel::Kinds())
        EXPECT_TRUE(dialogs.Has("Chart", kind.Subtype)) << kind.Subtype;
    EXPECT_FALSE(dialogs.Has("Chart", "Fan"));
}

} // namespace
