#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/settings/frmUWebFont.h"
#include "ui/model/CPrivateTempFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

class WebFontDialog : public ItemDialogTest<frmUWebFont> {
protected:
    WebFontDialog() {
        std::ofstream(program.File("webfonts.xml"))
            << "<document><family source='Google' name='Open Sans' code='Open+Sans'>"
               "<subset name='latin'><variant name='Regular' code='400'/>"
               "<variant name='Bold' code='700'/></subset></family>"
               "<family source='Google' name='DejaVu Sans' code='DejaVu+Sans'>"
               "<subset name='latin'><variant name='Regular' code='400'/></subset></family>"
               "</document>";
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

// The dialog's own preview cannot fetch the web-font service's style sheet: for a family this
// computer lacks it says so and offers the preview in the user's browser, where the font loads.
TEST_F(WebFontDialog, PreviewInTheBrowserForAFontThePreviewCannotShow) {
    CPrivateTempFolder windowFolder;
    std::vector<std::filesystem::path> opened;
    bool browserStarts = true;
    context.PageFolder = [&windowFolder] { return windowFolder.Path(); };
    context.OpenPage = [&](const std::filesystem::path& page) {
        opened.push_back(page);
        return browserStarts;
    };
    frmUWebFont& dialog = OpenNew("<item t='Web Font'><root-item>1</root-item></item>");
    auto* note = Get<QLabel>("lblPreviewNote");
    auto* browser = Get<QPushButton>("cmdBrowserPreview");
    EXPECT_TRUE(note->text().isEmpty());
    EXPECT_FALSE(browser->isEnabled());

    Choose("cmbFonts", "Open Sans");
    EXPECT_TRUE(note->text().contains("\"Open Sans\" in a local font"))
        << note->text().toStdString();
    ASSERT_TRUE(browser->isEnabled());
    SaveSettledScreenshot(dialog, "frmUWebFont-local-font.png");
    QTest::mouseClick(browser, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    // The page goes where the window keeps such pages, so the browser can still read it once
    // the dialog has closed.
    EXPECT_EQ(opened[0], windowFolder.File("qv-font-preview.htm"));
    std::ifstream page(opened[0]);
    std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "<p>Open Sans</p>");

    browserStarts = false;
    QTest::mouseClick(browser, Qt::LeftButton);
    EXPECT_EQ(note->text(), "The browser could not be started.");

    // A family installed here is what the preview shows: nothing to say.
    Choose("cmbFonts", "DejaVu Sans");
    EXPECT_TRUE(note->text().isEmpty()) << note->text().toStdString();
}

TEST_F(WebFontDialog, NoBrowserPreviewWithoutAnOpener) {
    OpenNew("<item t='Web Font'><root-item>1</root-item></item>");
    Choose("cmbFonts", "Open Sans");
    EXPECT_FALSE(Get<QPushButton>("cmdBrowserPreview")->isEnabled());
}

} // namespace
