#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/ItemDialogs.h"
#include "ui/dialogs/pages/frmUITableRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class TableRowDialog : public ItemDialogTest<frmUITableRow> {
protected:
    QPlainTextEdit* Cell(int number) {
        return Get<QPlainTextEdit>(QString("txtProps%1").arg(number - 1));
    }
    std::string EnabledCells() {
        std::string enabled;
        for (int i = 1; i <= 8; ++i)
            enabled += Cell(i)->isEnabled() ? '1' : '0';
        return enabled;
    }
};

TEST_F(TableRowDialog, NewRowEditEveryFieldThenOk) {
    frmUITableRow& dialog = OpenNew("<item t='Row' id='ui8'><root-item>0</root-item></item>");
    EXPECT_EQ(dialog.windowTitle(), "Edit Table Row");
    EXPECT_EQ(Get<QComboBox>("cmbRowType")->currentText(), "Data");
    EXPECT_EQ(Get<QComboBox>("cmbCells")->currentText(), "2");
    EXPECT_EQ(EnabledCells(), "11000000");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), Cell(1));

    QTest::keyClicks(Cell(1), "<img src=\"x.png\">");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Cell(2)->setFocus();
    QTest::keyClicks(Cell(2), "Born");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    Choose("cmbCells", "3");
    EXPECT_EQ(EnabledCells(), "11100000");
    QTest::keyClicks(Cell(3), "Paris");
    Choose("cmbRowType", "Heading");
    Choose("cmbPageSection", "Extra");
    Get<QCheckBox>("chkEnabled")->click();
    SaveSettledScreenshot(dialog, "frmUITableRow.png");

    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    EXPECT_EQ(Saved(), "<item t=\"Row\" id=\"ui8\"><title>Born</title><enabled>0</enabled>"
                       "<row-type>Heading</row-type><ps>2</ps><cells>3</cells>"
                       "<c1>&lt;img src=\"x.png\"&gt;</c1><c2>Born</c2><c3>Paris</c3></item>");
}

TEST_F(TableRowDialog, FewerCellsDisableBoxesAndOkButKeepTheirText) {
    frmUITableRow& dialog =
        Open("<item t='Row'><cells>2</cells><c1></c1><c2>b</c2><c5>e</c5></item>");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    Choose("cmbCells", "1");
    EXPECT_EQ(EnabledCells(), "10000000");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Choose("cmbCells", "5");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.ReturnCode(), 2);
    EXPECT_EQ(Saved(), "<item t=\"Row\"><cells>2</cells><c1/><c2>b</c2><c5>e</c5></item>");
}

TEST_F(TableRowDialog, IsTheDialogOfRowItems) {
    EXPECT_TRUE(ItemDialogs(nullptr, context).Has("Row", ""));
}

} // namespace
