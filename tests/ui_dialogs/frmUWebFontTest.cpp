#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/settings/frmUWebFont.h"
#include "ui/model/CPrivateTempFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

// The program's one offscreen application is set up in frmUILinkTest.cpp.
namespace {

class WebFontDialog : public ItemDialogTest<frmUWebFont> {
protected:
    WebFontDialog() {
        std::ofstream(program.File("webfonts.xml"))
            << "<document><family source='Google' name='Open Sans' code='Open+Sans'>"
               "<subset name='latin'><variant name='Regular' code='400'/>"
               "<variant name='Bold' code='700'/></subset></family></document>";
        std::ofstream(program.File("font-preview.htm")) << "<p><%=FontName%></p>";
        context.ProgramFolder = program.Path();
    }

    CPrivateTempFolder program;
};

TEST_F(WebFontDialog, ChooseAFamilyThenOk) {
    frmUWebFont& dialog = OpenNew("<item t='Web Font'><root-item>1</root-item></item>");
    EXPECT_EQ(dialog.windowTitle(), "Edit Web Font");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    EXPECT_FALSE(Get<QCheckBox>("chkVariants0")->isVisible());
    Choose("cmbFonts", "Open Sans");
    EXPECT_TRUE(Get<QCheckBox>("chkVariants0")->isChecked());
    EXPECT_TRUE(Get<QCheckBox>("chkVariants1")->isVisible());
    EXPECT_FALSE(Get<QCheckBox>("chkVariants2")->isVisible());
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    Get<QCheckBox>("chkVariants1")->click();
    Get<QComboBox>("cmcAlternate")->setCurrentText("sans-serif");
    Choose("cmbPageSets", "Chart Pages");
    // The preview page lives in a private folder.
    const QString page = Get<QTextBrowser>("WebBrowser1")->source().toLocalFile();
    EXPECT_TRUE(page.endsWith("/qv-font-preview.htm"));
    EXPECT_NE(page.toStdString(),
              (std::filesystem::temp_directory_path() / "qv-font-preview.htm").string());
    SaveSettledScreenshot(dialog, "frmUWebFont.png");

    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    EXPECT_EQ(Saved(), "<item t=\"Web Font\"><title>Open Sans</title><enabled>1</enabled>"
                       "<code>Open+Sans</code><source>Google</source><alt>sans-serif</alt>"
                       "<page-set>Chart Pages</page-set><variant code=\"400\"/>"
                       "<variant code=\"700\"/></item>");
}

TEST_F(WebFontDialog, CancelChangesNothing) {
    frmUWebFont& dialog = Open("<item t='Web Font'><title>Open Sans</title>"
                               "<variant code='700'/></item>");
    EXPECT_TRUE(Get<QCheckBox>("chkVariants1")->isChecked());
    EXPECT_FALSE(Get<QCheckBox>("chkVariants0")->isChecked());
    const std::string before = Saved();
    Get<QCheckBox>("chkVariants0")->click();
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 2);
    EXPECT_EQ(Saved(), before);
}

} // namespace
