#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/search/frmUIIdLookup.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using IdLookupDialog = ItemDialogTest<frmUIIdLookup>;

TEST_F(IdLookupDialog, EditThenOk) {
    frmUIIdLookup& dialog = OpenNew("<item t='ID Lookup' id='ui12'/>");
    EXPECT_EQ(dialog.windowTitle(), "Edit ID Lookup");
    EXPECT_EQ(Get<QComboBox>("cmbPageSection")->currentText(), "Content");
    EXPECT_EQ(Get<QComboBox>("cmbClear")->currentText(), "None");
    QTest::keyClicks(Get<QLineEdit>("txtTitle"), "  ");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    QTest::keyClicks(Get<QLineEdit>("txtTitle"), "ID");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    Choose("cmbPageSection", "SideBar");
    Choose("cmbClear", "Left");
    SaveSettledScreenshot(dialog, "frmUIIdLookup.png");
    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), CItemDialogModel::ReturnOK);
    EXPECT_EQ(Saved(), "<item t=\"ID Lookup\" id=\"ui12\"><title>  ID</title><enabled>1</enabled>"
                       "<ps>1</ps><clear>Left</clear></item>");
}

} // namespace
