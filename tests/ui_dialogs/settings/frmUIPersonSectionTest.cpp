#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/settings/frmUIPersonSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using PersonSectionDialog = ItemDialogTest<frmUIPersonSection>;

TEST_F(PersonSectionDialog, FamilySectionsEditThenOk) {
    frmUIPersonSection& dialog =
        Open("<item t='Person Section' st='fs'><title>Family Sections</title></item>");
    EXPECT_EQ(dialog.windowTitle(), "Edit Family Sections");
    EXPECT_EQ(Get<QLineEdit>("txtCode")->text(), "Code: fs");
    EXPECT_TRUE(Get<QLineEdit>("txtTitle")->isReadOnly());
    EXPECT_EQ(Get<QComboBox>("cmbRepeatMarriageTags")->currentText(), "Never");
    auto* sentence = Get<QLineEdit>("txtHeadingSentence");
    EXPECT_TRUE(sentence->isReadOnly());
    QTest::mouseClick(Get<QCheckBox>("chkUseHeadingSentence"), Qt::LeftButton);
    EXPECT_FALSE(sentence->isReadOnly());
    QTest::keyClicks(sentence, "[M]");
    Choose("cmbSpouses", "Spouses with Children");
    SaveSettledScreenshot(dialog, "frmUIPersonSection-fs.png");
    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), CItemDialogModel::ReturnOK);
    EXPECT_EQ(Saved(), "<item t=\"Person Section\" st=\"fs\"><title>Family Sections</title>"
                       "<spouses>Spouses with Children</spouses>"
                       "<use-heading-sentence>1</use-heading-sentence><sentence>[M]</sentence>"
                       "</item>");
}

TEST_F(PersonSectionDialog, RelationshipsFindPerson) {
    context.SearchByName = [] { return 12; };
    frmUIPersonSection& dialog = Open("<item t='Person Section' st='rl'><title>Relationships"
                                      "</title><subject-ids>5</subject-ids></item>");
    QTest::mouseClick(Get<QToolButton>("picFindPerson"), Qt::LeftButton);
    EXPECT_EQ(Get<QLineEdit>("txtSubjectIds")->text(), "5; 12");
    SaveSettledScreenshot(dialog, "frmUIPersonSection-rl.png");
    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_NE(Saved().find("<subject-ids>5; 12</subject-ids>"), std::string::npos);
}

TEST_F(PersonSectionDialog, ClearingTheTitleOfALiteralDisablesOk) {
    const std::string item =
        "<item t=\"Person Section\" st=\"lit\"><title>Top</title><text>x</text></item>";
    frmUIPersonSection& dialog = Open(item);
    auto* title = Get<QLineEdit>("txtTitle");
    EXPECT_FALSE(title->isReadOnly());
    title->selectAll();
    QTest::keyClick(title, Qt::Key_Delete);
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), CItemDialogModel::ReturnCancel);
    EXPECT_EQ(Saved(), item);
}

} // namespace
