/*
 * Takes a new RSS feed item through its dialog: defaults, the conditions for OK, input limits and
 * the saved XML. The fixture alias opens the dialog and reads back the stored item after OK is
 * clicked.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/pages/frmUIRssFeed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using RssFeedDialog = ItemDialogTest<frmUIRssFeed>;

TEST_F(RssFeedDialog, NewItemThenEveryField) {
    frmUIRssFeed& dialog = OpenNew("<item t='RSS Feed' id='ui3'><root-item>0</root-item></item>");
    EXPECT_EQ(dialog.windowTitle(), "Edit RSS Feed");
    // A new feed starts with five entries in "Summary" format, but has no title or address. OK
    // needs both, so it is still off after the title alone.
    EXPECT_EQ(Get<QLineEdit>("txtMaxEntries")->text(), "5");
    EXPECT_EQ(Get<QComboBox>("cmbFormat")->currentText(), "Summary");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Type("txtTitle", "Family news");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Type("txtUrl", "https://example.org/feed");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    // The two boxes start in opposite states: this click turns the title display on (1), the next
    // turns the item off (0).
    Get<QCheckBox>("chkShowTitle")->click();
    Get<QCheckBox>("chkEnabled")->click();
    Choose("cmbPageSection", "SideBar");
    // Digits only, at most four.
    Type("txtMaxEntries", "1x23456");
    // From "1x23456" the x is refused, 1234 fills the four places, and 5 and 6 are dropped.
    EXPECT_EQ(Get<QLineEdit>("txtMaxEntries")->text(), "1234");
    Choose("cmbFormat", "Links");
    Type("txtUserClass", "wide");
    SaveSettledScreenshot(dialog, "frmUIRssFeed.png");

    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    // The section "SideBar" is stored as 1, and root-item does not appear in the result.
    EXPECT_EQ(Saved(), "<item t=\"RSS Feed\" id=\"ui3\"><enabled>0</enabled>"
                       "<title>Family news</title><show-title>1</show-title><ps>1</ps>"
                       "<url>https://example.org/feed</url><max-entries>1234</max-entries>"
                       "<format>Links</format><user-class>wide</user-class></item>");
}

} // namespace
