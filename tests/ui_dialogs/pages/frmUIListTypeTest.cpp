/*
 * Checks the list type dialog on a new item, from its defaults through an edit of each box to the
 * saved XML, and checks that the dialog registry knows this item type. The fixture alias opens the
 * dialog, finds its boxes by name and returns the stored result.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/ItemDialogs.h"
#include "ui/dialogs/pages/frmUIListType.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using ListTypeDialog = ItemDialogTest<frmUIListType>;

TEST_F(ListTypeDialog, NewItemEditEveryFieldThenOk) {
    // The new item gets usable defaults for its choices, so OK is available before anything is
    // edited.
    frmUIListType& dialog = OpenNew("<item t='List Type' id='ui9'><root-item>0</root-item></item>");
    EXPECT_EQ(dialog.windowTitle(), "Edit List Type");
    EXPECT_EQ(Get<QComboBox>("cmbListType")->currentText(), "Unordered List");
    EXPECT_EQ(Get<QComboBox>("cmbListSpacing")->currentText(), "Regular Spacing");
    EXPECT_EQ(Get<QComboBox>("cmbPageSection")->currentText(), "Content");
    EXPECT_TRUE(Get<QCheckBox>("chkEnabled")->isChecked());
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    // The style box has the focus when the window first shows.
    EXPECT_EQ(QApplication::focusWidget(), Get<QPlainTextEdit>("txtProps0"));

    // The chosen list type is saved as the item's title; there is no separate element for it.
    Choose("cmbListType", "Ordered List");
    Choose("cmbPageSection", "SideBar");
    Choose("cmbListSpacing", "Extra Spacing");
    // A new item starts enabled, so this click turns it off and 0 is saved.
    Get<QCheckBox>("chkEnabled")->click();
    auto* style = Get<QPlainTextEdit>("txtProps0");
    // The keys go straight to the style box, which already has the focus from opening.
    QTest::keyClicks(style, "margin-left:2em;");
    SaveSettledScreenshot(dialog, "frmUIListType.png");

    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    EXPECT_EQ(Saved(), "<item t=\"List Type\" id=\"ui9\"><title>Ordered List</title>"
                       "<enabled>0</enabled><ps>1</ps><spacing>Extra Spacing</spacing>"
                       "<style>margin-left:2em;</style></item>");
}

TEST_F(ListTypeDialog, IsTheDialogOfListTypeItems) {
    // The registry is asked by item type with an empty second argument.
    EXPECT_TRUE(ItemDialogs(nullptr, context).Has("List Type", ""));
}

} // namespace
