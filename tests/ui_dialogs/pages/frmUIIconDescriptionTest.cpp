/*
 * Tests the icon description dialog, whose item is either a graphic or a legend button, by
 * switching between the two kinds and checking visible boxes, preview and saved XML. The fixture
 * writes two small pictures to a temporary folder and points the context's graphic hooks at them,
 * so the preview has real files to measure. Further tests look at the pixels of the drawn button,
 * compare its colour constants with the site's theme file, and check when OK is available.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/PlainPicture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/pages/CLegendButtonPreview.h"
#include "ui/dialogs/pages/frmUIIconDescription.h"
#include "ui/model/CPrivateTempFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

// Supplies the dialog with a private program folder and a list of three graphics. The hooks
// capture this, so they resolve names against the folder of the running test.
class IconDescriptionDialog : public ItemDialogTest<frmUIIconDescription> {
protected:
    IconDescriptionDialog() {
        // The names are handed over as one string with "||" between them.
        context.GraphicChoices = [] { return std::string("none||big||home"); };
        context.ProgramFolder = program.Path();
        // The two sizes lead to different labels: 16x16 is reported "(as shown)", 200x100 by its
        // actual size alone.
        WritePlainPicture(Graphic("home"), 16, 16);
        WritePlainPicture(Graphic("big"), 200, 100);
        // "none" has no file behind it, so it maps to an empty path.
        context.GraphicPath = [this](const std::string& name) {
            return name == "none" ? std::string() : Graphic(name);
        };
    }
    std::string Graphic(const std::string& name) const {
        return program.File(name + ".png").string();
    }

    // As a member it exists before the constructor body runs, which already needs its path to
    // write the pictures.
    CPrivateTempFolder program;
};

TEST_F(IconDescriptionDialog, EditEveryFieldThenOk) {
    // Without a type element the item opens as an image, and its title is the name of the graphic.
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
    EXPECT_TRUE(Get<CLegendButtonPreview>("picButtonPreview")->isVisible());
    // For a button the chosen name is saved as the title, so "Fast Forward" replaces the stored
    // "home". The preview turns that name into the character U+23E9.
    Choose("cmbButtonIcon", "Fast Forward");
    EXPECT_EQ(Get<CLegendButtonPreview>("picButtonPreview")->Glyph(), QString(u'\u23E9'));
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

// The preview shows the button as the site does: the legend's fill and border, and the
// button's character on it in the legend's text colour.
TEST_F(IconDescriptionDialog, ButtonPreviewDrawsTheChosenButton) {
    Open("<item t='Icon Description'><type>Button Image</type><title>Next</title></item>");
    auto* preview = Get<CLegendButtonPreview>("picButtonPreview");
    ASSERT_TRUE(preview->isVisible());
    // The button's rectangle is read after the layout has settled, since it is used for every
    // picture grabbed below.
    WaitUntilLaidOut(*preview->window());
    const QRect button = preview->ButtonRect();
    // The loops read pixels across this rectangle, so it has to lie inside the widget or the
    // coordinates would leave the image.
    ASSERT_TRUE(preview->rect().contains(button));
    for (const char* name : {"Next", "Pause", "Plus"}) {
        SCOPED_TRACE(name);
        Choose("cmbButtonIcon", name);
        const QImage picture = preview->grab().toImage();
        SaveScreenshot(*preview, std::string("frmUIIconDescription-preview-") + name + ".png");
        int fill = 0;
        int ink = 0;
        for (int y = button.top(); y <= button.bottom(); ++y)
            for (int x = button.left(); x <= button.right(); ++x) {
                // A grabbed image can have more pixels than the widget has units on a scaled
                // display. With a widget 100 wide and an image 200 wide, x = 10 reads column 20.
                const QColor pixel = picture.pixelColor(x * picture.width() / preview->width(),
                                                        y * picture.height() / preview->height());
                // Fill is counted by exact colour, whereas the character is counted by darkness,
                // because smoothed glyph edges blend colours and would miss an exact match.
                fill += pixel.rgb() == QColor(CLegendButtonPreview::Fill).rgb();
                ink += pixel.lightness() < 110;
            }
        // The fill must cover more than a third of the button: for 30 by 24 units that is more
        // than 240 of 720 samples.
        EXPECT_GT(fill, button.width() * button.height() / 3) << "no button fill";
        EXPECT_GT(ink, 3) << "no character on the button";
    }
}

// The preview's colours are those of the site's style sheet.
TEST(IconLegendStyle, PreviewColoursAreTheSiteStyleSheets) {
    // If the file cannot be opened the loop ends at once, rule stays empty and the assertion after
    // it stops the test. The whole rule is expected on one line, and the last matching line
    // counts.
    std::ifstream in(std::filesystem::path(QV_SOURCE_DIR) / "data" / "Themes" / "System.qvs");
    std::string line;
    std::string rule;
    while (std::getline(in, line))
        if (line.find("span.iconlegend{") != std::string::npos)
            rule = line;
    ASSERT_FALSE(rule.empty());
    auto hex = [](QRgb colour) { return QColor(colour).name().toStdString(); };
    // The sheet writes them in short form (#999).
    auto shortHex = [&hex](QRgb colour) {
        // Takes the first digit of each pair, so "#999999" becomes "#999". This is exact just for
        // colours whose pairs are doubled digits.
        const std::string full = hex(colour);
        return std::string("#") + full[1] + full[3] + full[5];
    };
    EXPECT_NE(rule.find("border:1px solid " + shortHex(CLegendButtonPreview::Border)),
              std::string::npos)
        << rule;
    EXPECT_NE(rule.find("background:" + hex(CLegendButtonPreview::Fill)), std::string::npos)
        << rule;
    EXPECT_NE(rule.find("color:" + shortHex(CLegendButtonPreview::TextColour)), std::string::npos)
        << rule;
}

TEST_F(IconDescriptionDialog, OkNeedsAGraphicForTheImageType) {
    // A title of a single space does not count as a chosen graphic.
    frmUIIconDescription& dialog = Open("<item t='Icon Description'><title> </title></item>");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Choose("cmbType", "Button Image");
    // A button type needs no further choice to be valid; going back to "Image" makes the missing
    // graphic count again.
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    Choose("cmbType", "Image");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Choose("cmbImage", "home");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    // "none" shows no icon: refused, and the dialog says why.
    Choose("cmbImage", "none");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    EXPECT_EQ(Get<QLabel>("lblMissing")->text(), "Choose a graphic: \"none\" shows no icon.");
}

} // namespace
