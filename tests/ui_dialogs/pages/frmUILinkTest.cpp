/*
 * Exercises the link dialog in its plain, person, locked and pedigree forms, where the item's type
 * and state decide which boxes show and what the address box accepts. Tests open item XML, type or
 * choose values, confirm, and compare the saved XML or the enabled state of OK. The fixture
 * provides the graphic names and a help hook that records requested pages. The person search hook
 * is added by the one test that uses it.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/pages/frmUILink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Replaces the help viewer with a recorder, so a test can check which page F1 asks for without
// opening anything.
class LinkDialog : public ItemDialogTest<frmUILink> {
protected:
    LinkDialog() {
        context.GraphicChoices = [] { return std::string("none||home||photos"); };
        // The dialog joins this folder with a page name that depends on the item, as in
        // "/help/personlinks.htm" for a person link.
        context.HelpFolder = "/help";
        context.OpenHelp = [this](const std::filesystem::path& page) {
            opened.push_back(page.string());
        };
    }

    std::vector<std::string> opened;
};

TEST_F(LinkDialog, EditEveryFieldThenOk) {
    // The nested text item must survive the edit: it is expected unchanged after the link's own
    // fields, while root-item is dropped.
    frmUILink& dialog = Open("<item t='Link' id='ui4'><title>Home</title><url>index.htm</url>"
                             "<item t='Text' id='ui5'/><root-item>0</root-item></item>");
    EXPECT_EQ(dialog.windowTitle(), "Edit Link");
    EXPECT_TRUE(Get<QComboBox>("cboPageSection")->isVisible());
    // The person search belongs to person links, so a plain link hides its button.
    EXPECT_FALSE(Get<QToolButton>("picFindPerson")->isVisible());
    EXPECT_TRUE(dialog.OKButton()->isEnabled());

    Type("txtTitle", "Family home");
    Type("txtUrl", "https://example.org/");
    Choose("cboMenu", "SubMenu");
    Choose("cboImage", "photos");
    Choose("cboPageSection", "Extra");
    Get<QCheckBox>("chkEnabled")->click();
    // Ticking this box is saved as a target element with the value "_top".
    Get<QCheckBox>("chkTarget")->click();
    auto* description = Get<QPlainTextEdit>("txtDescription");
    description->setFocus();
    QTest::keyClicks(description, "first");
    QTest::keyClick(description, Qt::Key_Return);
    QTest::keyClicks(description, "second");
    SaveSettledScreenshot(dialog, "frmUILink-link.png");

    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    EXPECT_FALSE(dialog.isVisible());
    // A stored link without "enabled" is off: the click ticks it.
    EXPECT_EQ(Saved(), "<item t=\"Link\" id=\"ui4\"><title>Family home</title>"
                       "<url>https://example.org/</url><menu>SubMenu</menu><ps>2</ps>"
                       "<image>photos</image><enabled>1</enabled>"
                       "<description>first&#13;\nsecond</description><target>_top</target>"
                       "<item t=\"Text\" id=\"ui5\"/></item>");
}

TEST_F(LinkDialog, OkFollowsTitleAndAddress) {
    frmUILink& dialog = OpenNew("<item t='Person Link'><root-item>1</root-item></item>");
    QPushButton* ok = dialog.OKButton();
    EXPECT_FALSE(ok->isEnabled());
    // Spaces alone do not count as a title. With a real title OK still waits for the ID.
    Type("txtTitle", "   ");
    EXPECT_FALSE(ok->isEnabled());
    Type("txtTitle", "Ann Smith");
    EXPECT_FALSE(ok->isEnabled());
    // The TMG ID box takes digits only.
    Type("txtUrl", "1a2");
    EXPECT_EQ(Get<QLineEdit>("txtUrl")->text(), "12");
    EXPECT_TRUE(ok->isEnabled());
    // Enter does nothing while OK is disabled, and confirms once it is enabled.
    Type("txtUrl", "");
    // The box was just emptied, so OK is off and the window has to stay open.
    QTest::keyClick(Get<QLineEdit>("txtUrl"), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());

    // The find-person button fills the ID.
    context.SearchByName = [] { return 77; };
    // The hook was set after the dialog opened, so this also relies on the dialog looking it up in
    // the context at the moment of the click.
    QTest::mouseClick(Get<QToolButton>("picFindPerson"), Qt::LeftButton);
    EXPECT_EQ(Get<QLineEdit>("txtUrl")->text(), "77");
    EXPECT_TRUE(ok->isEnabled());
    QTest::keyClick(Get<QLineEdit>("txtUrl"), Qt::Key_Return);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    // The empty description and the unticked target leave no element behind, whereas the defaults
    // for menu, section and image are written.
    EXPECT_EQ(Saved(), "<item t=\"Person Link\"><title>Ann Smith</title><url>77</url>"
                       "<menu>MenuBar</menu><ps>0</ps><image>none</image>"
                       "<enabled>1</enabled></item>");
}

TEST_F(LinkDialog, LockedAndPedigreeModes) {
    // The locked state fixes the address but not the title: the address box is read-only and still
    // shows its value.
    frmUILink& locked = Open("<item t='Link' st='Locked'><url>master_index</url>"
                             "<root-item>1</root-item></item>");
    EXPECT_TRUE(Get<QLineEdit>("txtUrl")->isReadOnly());
    EXPECT_TRUE(Get<QLabel>("lblLocked")->isVisible());
    EXPECT_FALSE(Get<QCheckBox>("chkTarget")->isVisible());
    EXPECT_EQ(Get<QLineEdit>("txtUrl")->text(), "master_index");
    // The item came without a title and its address is already filled, so typing a title is enough
    // to enable OK.
    Type("txtTitle", "Index");
    EXPECT_TRUE(locked.OKButton()->isEnabled());
    SaveSettledScreenshot(locked, "frmUILink-locked.png");

    // This opens a second window; from here on the box lookups refer to the pedigree dialog.
    frmUILink& pedigree = Open("<item t='Pedigree Link'><title>P</title><url>3</url>"
                               "<generations>4</generations><root-item>1</root-item></item>");
    EXPECT_EQ(pedigree.windowTitle(), "Edit Pedigree Link");
    EXPECT_TRUE(Get<QComboBox>("cboGenerations")->isVisible());
    EXPECT_FALSE(Get<QComboBox>("cboPageSection")->isVisible());
    EXPECT_EQ(Get<QComboBox>("cboGenerations")->currentText(), "4");
    // The trailing space is part of the choice's text and is saved as it stands, so both the
    // choice and the expected element carry it.
    Choose("cboGenerations", "5 ");
    SaveSettledScreenshot(pedigree, "frmUILink-pedigree.png");
    QTest::mouseClick(pedigree.OKButton(), Qt::LeftButton);
    EXPECT_NE(Saved().find("<generations>5 </generations>"), std::string::npos);
}

TEST_F(LinkDialog, FirstFocusAndHelpKey) {
    frmUILink& dialog = Open("<item t='Person Link'><title>A</title><url>1</url></item>");
    dialog.activateWindow();
    // QApplication::focusWidget() returns null while no window of the application has the focus,
    // so the test waits for activation before asking.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), Get<QLineEdit>("txtTitle"));
    QTest::keyClick(Get<QLineEdit>("txtTitle"), Qt::Key_F1);
    EXPECT_EQ(opened, (std::vector<std::string>{"/help/personlinks.htm"}));
}

} // namespace
