#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/ItemDialogs.h"
#include "ui/dialogs/lists/frmUICustomIndex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CustomIndexDialog : public ItemDialogTest<frmUICustomIndex> {
protected:
    CustomIndexDialog() {
        context.GraphicChoices = [] { return std::string("none||home"); };
        context.ProposeName = [] { return std::string("ui9"); };
        context.Flags = [] {
            return std::vector<ItemDialogFlag>{{"Living", "?YN"}, {"Adopted", "NY"}};
        };
    }
    bool Shown(const char* group) {
        for (QGroupBox* box : Dialog().findChildren<QGroupBox*>())
            if (box->title() == group)
                return box->isVisible();
        ADD_FAILURE() << group;
        return false;
    }
};

TEST_F(CustomIndexDialog, NewFlagIndex) {
    frmUICustomIndex& dialog =
        OpenNew("<item t='Custom Index' id='ui9'><item t='Text'/><root-item>1</root-item></item>");
    EXPECT_EQ(dialog.windowTitle(), "Edit Custom Index");
    EXPECT_EQ(Get<QComboBox>("cmbType")->currentText(), "List based on flag value(s)");
    EXPECT_EQ(Get<QComboBox>("cmbFlagLabels")->currentText(), "<No Flag Filter>");
    EXPECT_EQ(Get<QComboBox>("cmbInclude")->currentText(), "Include");
    EXPECT_EQ(Get<QLineEdit>("txtFilename")->text(), "ui9");
    EXPECT_TRUE(Shown("Flag Values"));
    EXPECT_FALSE(Shown("Last Edited"));
    EXPECT_FALSE(dialog.OKButton()->isEnabled());

    Type("txtTitle", "Living people");
    Type("txtValues", "yn");
    EXPECT_EQ(Get<QLineEdit>("txtValues")->text(), "YN");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    // Before this was fixed OK stayed disabled here without a word.
    EXPECT_EQ(Get<QLabel>("lblMissing")->text(), "Choose the flag whose values the index lists.");
    Choose("cmbFlagLabels", "Living");
    EXPECT_EQ(Get<QLabel>("lblFlagValues")->text(), "?YN");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    EXPECT_FALSE(Get<QLineEdit>("txtLinkUrl")->isEnabled());
    Type("txtGroup", "L");
    EXPECT_TRUE(Get<QLineEdit>("txtLinkUrl")->isEnabled());
    Type("txtLinkText", "living");
    Choose("cmbInclude", "Exclude");
    Get<QCheckBox>("chkTargetTop")->click();
    Get<QListWidget>("lstPageItems")->setCurrentRow(0);
    QTest::keyClicks(Get<QPlainTextEdit>("txtPageProps"), "About");
    SaveSettledScreenshot(dialog, "frmUICustomIndex-flag.png");

    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    // A new item gets every value, before its sub items.
    EXPECT_EQ(Saved(), "<item t=\"Custom Index\" id=\"ui9\" st=\"0\">"
                       "<enabled>1</enabled><title>Living people</title>"
                       "<item-class>Page Item</item-class><url>ui9</url><menu>MenuBar</menu>"
                       "<image>none</image><description>About</description>"
                       "<surnames>1</surnames><icons>1</icons><flag-label>Living</flag-label>"
                       "<flag-include>0</flag-include><flag-values>YN</flag-values>"
                       "<group>L</group><link-url/><link-text>living</link-text>"
                       "<non-primary>0</non-primary><target>_top</target><item t=\"Text\"/>"
                       "</item>");
}

TEST_F(CustomIndexDialog, LastEditedAndPersonsEvents) {
    frmUICustomIndex& dialog =
        Open("<item t='Custom Index' st='1'><title>Recent</title><url>recent</url>"
             "<since-type>Fixed Date</since-type><since>01/31/2024</since><max>20</max>"
             "<root-item>1</root-item></item>");
    EXPECT_TRUE(Shown("Last Edited"));
    EXPECT_FALSE(Get<QCheckBox>("chkBreakOnSurname")->isEnabled());
    EXPECT_EQ(Get<QComboBox>("cmbDay")->currentText(), "31");
    EXPECT_EQ(Get<QComboBox>("cmbMonth")->currentText(), "January");
    Choose("cmbMonth", "February");
    EXPECT_EQ(Get<QComboBox>("cmbDay")->currentText(), "29");
    SaveSettledScreenshot(dialog, "frmUICustomIndex-last-edited.png");
    Choose("cmbSinceType", "Number of Months");
    EXPECT_TRUE(Get<QLineEdit>("txtPeriods")->isVisible());
    EXPECT_FALSE(Get<QComboBox>("cmbDay")->isVisible());
    Type("txtPeriods", "3x");
    EXPECT_EQ(Get<QLineEdit>("txtPeriods")->text(), "3");

    Choose("cmbType", "List based on person's events");
    EXPECT_TRUE(Shown("Person's Events"));
    EXPECT_FALSE(Get<QCheckBox>("chkIndexIcon")->isEnabled());
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    context.SearchByName = [] { return 5; };
    QTest::mouseClick(Get<QToolButton>("picFindPerson"), Qt::LeftButton);
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    SaveSettledScreenshot(dialog, "frmUICustomIndex-events.png");
    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(Saved(), "<item t=\"Custom Index\" st=\"2\"><title>Recent</title><url>recent</url>"
                       "<subjectid>5</subjectid><namelinks>1</namelinks><exhibits>0</exhibits>"
                       "</item>");
}

// The month list speaks the user's language; the date is stored in digits all the same.
TEST_F(CustomIndexDialog, MonthNamesInTheUsersLanguage) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    frmUICustomIndex& dialog =
        Open("<item t='Custom Index' st='1'><title>Recent</title><url>recent</url>"
             "<since-type>Fixed Date</since-type><since>03/05/2024</since><max>20</max>"
             "<root-item>1</root-item></item>");
    auto* months = Get<QComboBox>("cmbMonth");
    QLocale::setDefault(before);
    ASSERT_EQ(months->count(), 12);
    EXPECT_EQ(months->itemText(0), "Januar");
    EXPECT_EQ(months->currentText(), QString::fromUtf8("M\u00e4rz"));
    Choose("cmbMonth", "Dezember");
    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_NE(Saved().find("<since>12/05/2024</since>"), std::string::npos) << Saved();
}

// The window reaches these dialogs through the item tree and the Add menu.
TEST(ItemDialogsRegistry, OffersTheIndexAndChartDialogs) {
    ItemDialogs dialogs(nullptr, ItemDialogContext{});
    EXPECT_TRUE(dialogs.Has("Custom Index", ""));
    EXPECT_TRUE(dialogs.Has("Custom Index", "2"));
    EXPECT_TRUE(dialogs.Has("Chart", "Timeline"));
    EXPECT_TRUE(dialogs.Has("Chart", "VCF"));
    EXPECT_FALSE(dialogs.Has("Chart", "Box"));
}

} // namespace
