#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/pages/frmUISubPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

class SubPageDialog : public ItemDialogTest<frmUISubPage> {
protected:
    SubPageDialog() {
        context.GraphicChoices = [] { return std::string("none||home||photos"); };
        context.ProposeName = [] { return std::string("ui12"); };
    }
    void TypeArea(const char* box, const QString& text) {
        auto* area = Get<QPlainTextEdit>(box);
        area->setFocus();
        area->selectAll();
        QTest::keyClick(area, Qt::Key_Delete);
        QTest::keyClicks(area, text);
    }
};

TEST_F(SubPageDialog, EditEveryFieldThenOk) {
    frmUISubPage& dialog =
        Open("<item t='SubPage' id='ui4'><title>Family</title><url>family</url>"
             "<item t='Text' id='ui5'/><footer>old footer</footer><root-item>0</root-item></item>");
    EXPECT_EQ(dialog.windowTitle(), "Edit Custom Page");
    EXPECT_TRUE(Get<QComboBox>("cmbPageSection")->isVisible());
    EXPECT_EQ(Get<QListWidget>("lstPageItems")->count(), 6);
    // The first part that holds text is shown.
    EXPECT_EQ(Get<QListWidget>("lstPageItems")->currentItem()->text(), "Footer");
    EXPECT_EQ(Get<QPlainTextEdit>("txtPageProps")->toPlainText(), "old footer");
    EXPECT_EQ(Get<QPlainTextEdit>("txtPageProps")->toolTip(), "Footer");

    Type("txtTitle", "Our family");
    Type("txtFilename", "Our Family!");
    EXPECT_EQ(Get<QLineEdit>("txtFilename")->text(), "ourfamily");
    Choose("cmbMenu", "SubMenu");
    Choose("cmbImage", "photos");
    Choose("cmbPageSet", "Custom 1");
    Choose("cmbPageSection", "SideBar");
    Get<QCheckBox>("chkEnabled")->click();
    TypeArea("txtMainContent", "first");
    QTest::keyClick(Get<QPlainTextEdit>("txtMainContent"), Qt::Key_Return);
    QTest::keyClicks(Get<QPlainTextEdit>("txtMainContent"), "second");
    TypeArea("txtPageProps", "new footer");
    Get<QListWidget>("lstPageItems")->setCurrentRow(1);
    EXPECT_EQ(Get<QPlainTextEdit>("txtPageProps")->toolTip(), "Head Tags");
    TypeArea("txtPageProps", "<meta name=\"x\">");
    SaveSettledScreenshot(dialog, "frmUISubPage.png");

    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    EXPECT_FALSE(dialog.isVisible());
    // A stored page without "enabled" is off: the click ticks it. New values go before the
    // nested items, a changed one where it was.
    EXPECT_EQ(Saved(), "<item t=\"SubPage\" id=\"ui4\"><title>Our family</title>"
                       "<url>ourfamily</url><menu>SubMenu</menu><image>photos</image>"
                       "<enabled>1</enabled><page-set>Custom 1</page-set><ps>1</ps>"
                       "<contents>first&#13;\nsecond</contents>"
                       "<head-tags>&lt;meta name=\"x\"&gt;</head-tags><item t=\"Text\" id=\"ui5\"/>"
                       "<footer>new footer</footer></item>");
}

TEST_F(SubPageDialog, NewPageNeedsATitle) {
    frmUISubPage& dialog = OpenNew("<item t='SubPage' id='ui9'><root-item>1</root-item></item>");
    EXPECT_FALSE(Get<QComboBox>("cmbPageSection")->isVisible());
    EXPECT_EQ(Get<QLineEdit>("txtFilename")->text(), "ui12");
    EXPECT_EQ(Get<QComboBox>("cmbPageSet")->currentText(), "User Pages");
    EXPECT_EQ(Get<QComboBox>("cmbMenu")->currentText(), "MenuBar");
    EXPECT_TRUE(Get<QCheckBox>("chkEnabled")->isChecked());
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Type("txtTitle", "  ");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Type("txtTitle", "News");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    Type("txtFilename", "");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Type("txtFilename", "news");
    SaveSettledScreenshot(dialog, "frmUISubPage-new.png");
    QTest::keyClick(Get<QLineEdit>("txtFilename"), Qt::Key_Return);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    EXPECT_EQ(Saved(), "<item t=\"SubPage\" id=\"ui9\"><title>News</title><url>news</url>"
                       "<menu>MenuBar</menu><image>none</image><enabled>1</enabled>"
                       "<page-set>User Pages</page-set><contents/></item>");
}

TEST_F(SubPageDialog, MainPageFileNameIsFixed) {
    Open("<item t='SubPage' st='Main Page'><title>Home</title><url>home</url>"
         "<root-item>1</root-item></item>");
    auto* fileName = Get<QLineEdit>("txtFilename");
    EXPECT_EQ(fileName->text(), "index");
    EXPECT_FALSE(fileName->isEnabled());
}

// F7 passes the macros of page HTML, except for the head tags.
TEST_F(SubPageDialog, F7MacroTypesFollowThePagePart) {
    std::vector<std::string> types;
    context.OpenEditor = [&types](const ItemDialogContext::EditorField& field) {
        types.push_back(field.MacroTypes);
        return std::optional<std::string>();
    };
    Open("<item t='SubPage'><title>T</title><url>u</url><root-item>1</root-item></item>");
    for (int row : {0, 1}) {
        Get<QListWidget>("lstPageItems")->setCurrentRow(row);
        Get<QPlainTextEdit>("txtPageProps")->setFocus();
        QTest::keyClick(Get<QPlainTextEdit>("txtPageProps"), Qt::Key_F7);
    }
    Get<QPlainTextEdit>("txtMainContent")->setFocus();
    QTest::keyClick(Get<QPlainTextEdit>("txtMainContent"), Qt::Key_F7);
    EXPECT_EQ(types, (std::vector<std::string>{"TS", "", "TS"}));
}

} // namespace
