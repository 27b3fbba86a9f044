#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/PlainPicture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/pages/frmUIIconDescription.h"
#include "ui/model/CPrivateTempFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

// The program's one offscreen application is set up in frmUILinkTest.cpp.
namespace {

class IconDescriptionDialog : public ItemDialogTest<frmUIIconDescription> {
protected:
    IconDescriptionDialog() {
        context.GraphicChoices = [] { return std::string("none||big||home"); };
        context.ProgramFolder = program.Path();
        std::ofstream(program.File("button-preview.htm")) << "<p><%=ButtonHtml%></p>";
        WritePlainPicture(Graphic("home"), 16, 16);
        WritePlainPicture(Graphic("big"), 200, 100);
        context.GraphicPath = [this](const std::string& name) {
            return name == "none" ? std::string() : Graphic(name);
        };
    }
    std::string Graphic(const std::string& name) const {
        return program.File(name + ".png").string();
    }

    CPrivateTempFolder program;
};

TEST_F(IconDescriptionDialog, EditEveryFieldThenOk) {
    frmUIIconDescription& dialog =
        Open("<item t='Icon Description' id='ui4'><title>home</title><extra>x</extra>"
             "<root-item>0</root-item></item>");
    EXPECT_EQ(dialog.windowTitle(), "Edit Icon Description");
    EXPECT_TRUE(Get<QComboBox>("cmbImage")->isVisible());
    EXPECT_FALSE(Get<QComboBox>("cmbButtonIcon")->isVisible());
    EXPECT_EQ(Get<QLabel>("lblPreview")->text(), "Actual Size: 16x16 (as shown)");
    Choose("cmbImage", "big");
    EXPECT_EQ(Get<QLabel>("lblPreview")->text(), "Actual Size: 200x100");
    SaveSettledScreenshot(dialog, "frmUIIconDescription-image.png");

    Choose("cmbType", "Button Image");
    EXPECT_FALSE(Get<QComboBox>("cmbImage")->isVisible());
    EXPECT_TRUE(Get<QComboBox>("cmbButtonIcon")->isVisible());
    EXPECT_TRUE(Get<QTextBrowser>("WebBrowser1")->isVisible());
    Choose("cmbButtonIcon", "Fast Forward");
    // The preview page lives in a private folder, not under a fixed shared name.
    const QUrl page = Get<QTextBrowser>("WebBrowser1")->source();
    EXPECT_TRUE(page.toLocalFile().endsWith("/qv-button-preview.htm"));
    EXPECT_NE(page.toLocalFile().toStdString(),
              (std::filesystem::temp_directory_path() / "qv-button-preview.htm").string());
    Choose("cmbPageSection", "SideBar");
    Get<QCheckBox>("chkEnabled")->click();
    auto* description = Get<QPlainTextEdit>("txtDescription");
    description->setFocus();
    QTest::keyClicks(description, "Next page");
    SaveSettledScreenshot(dialog, "frmUIIconDescription-button.png");

    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    EXPECT_FALSE(dialog.isVisible());
    // A stored item without "enabled" is off: the click ticks it.
    EXPECT_EQ(Saved(), "<item t=\"Icon Description\" id=\"ui4\"><type>Button Image</type>"
                       "<title>Fast Forward</title><enabled>1</enabled><ps>1</ps>"
                       "<description>Next page</description><extra>x</extra></item>");
}

TEST_F(IconDescriptionDialog, CancelChangesNothing) {
    frmUIIconDescription& dialog =
        Open("<item t='Icon Description'><title>home</title><root-item>1</root-item></item>");
    const std::string before = Saved();
    Choose("cmbType", "Button Image");
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 2);
    EXPECT_EQ(Saved(), before);
}

TEST_F(IconDescriptionDialog, OkNeedsAGraphicForTheImageType) {
    frmUIIconDescription& dialog = Open("<item t='Icon Description'><title> </title></item>");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Choose("cmbType", "Button Image");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    Choose("cmbType", "Image");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Choose("cmbImage", "home");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
}

} // namespace
