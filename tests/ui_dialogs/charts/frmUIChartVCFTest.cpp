/*
 * Opens the VCF chart dialog on a small item, works its widgets by object name and compares the
 * XML from Saved() with what OK or Cancel should leave. The context callbacks are set before Open.
 * One test follows a change of item class through to the saved text; the other reloads the chart
 * and then abandons a typed title. ReturnCode is 1 after OK and 2 after Cancel.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/charts/frmUIChartVCF.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class VcfChartDialog : public ItemDialogTest<frmUIChartVCF> {
protected:
    VcfChartDialog() {
        context.GraphicChoices = [] { return std::string("none||home"); };
    }
};

const char* const Item = "<item t='Chart' st='VCF'><title>Smiths</title><url>smiths</url>"
                         "<chart-image>smiths.jpg</chart-image><member><id>3</id></member>"
                         "<root-item>1</root-item></item>";

TEST_F(VcfChartDialog, ContentItemWithTypedAlignment) {
    frmUIChartVCF& dialog = Open(Item);
    EXPECT_EQ(dialog.windowTitle(), "Edit VCF Chart");
    EXPECT_EQ(Get<QLineEdit>("txtChartImage")->text(), "smiths.jpg");
    EXPECT_TRUE(Get<QLineEdit>("txtFilename")->isVisible());
    EXPECT_FALSE(Get<QComboBox>("cmbClear")->isVisible());
    SaveSettledScreenshot(dialog, "frmUIChartVCF-page.png");
    Get<QLineEdit>("txtFilename")->clear();
    // clear() changes the text without emitting textEdited, which Qt keeps for edits by the user,
    // so the signal is sent by hand.
    emit Get<QLineEdit>("txtFilename")->textEdited("");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Choose("cmbItemClass", "Content Item");
    // A content item needs no file name: the box is still empty here, yet OK comes back.
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    EXPECT_TRUE(Get<QComboBox>("cmbClear")->isVisible());
    Get<QComboBox>("cmcAlignment")->setEditText("Justify");
    Choose("cmbClear", "None");
    Get<QCheckBox>("chkShowTitle")->click();
    SaveSettledScreenshot(dialog, "frmUIChartVCF-content.png");
    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    // The choice None writes no clear element, the emptied file name becomes an empty url, and
    // root-item is gone.
    EXPECT_EQ(Saved(), "<item t=\"Chart\" st=\"VCF\"><title>Smiths</title>"
                       "<item-class>Content Item</item-class><url/><show-title>0</show-title>"
                       "<align>Justify</align>"
                       "<chart-image>smiths.jpg</chart-image><member><id>3</id></member></item>");
}

TEST_F(VcfChartDialog, ReloadAndCancel) {
    // Stands in for the import by changing the item itself; after it returns true, the dialog must
    // show the new image name.
    context.ImportVcfChart = [](XmlNode item) {
        item.FirstChildElement("chart-image").SetText("new.jpg");
        return true;
    };
    frmUIChartVCF& dialog = Open(Item);
    QTest::mouseClick(Get<QPushButton>("cmdRefresh"), Qt::LeftButton);
    EXPECT_EQ(Get<QLineEdit>("txtChartImage")->text(), "new.jpg");
    // Taken after the reload, so the comparison covers the title typed next and not what the
    // import changed.
    const std::string before = Saved();
    QTest::keyClicks(Get<QLineEdit>("txtTitle"), "x");
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 2);
    EXPECT_EQ(Saved(), before);
}

} // namespace
