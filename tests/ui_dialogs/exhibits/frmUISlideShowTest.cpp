/*
 * Fills in a new slide show, saves it with OK and compares the XML. The fixture writes a small
 * effects file into a temporary program folder, from which the dialog takes the effects and their
 * default parameters. The test then follows the dependent fields: the effect sets the parameters,
 * and the positions and the caption box switch other fields on or off. A field that is switched
 * off still has its value saved.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/exhibits/frmUISlideShow.h"
#include "ui/model/CPrivateTempFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

class SlideShowDialog : public ItemDialogTest<frmUISlideShow> {
protected:
    SlideShowDialog() {
        // The stream is a temporary, so the file is closed and complete when this statement ends,
        // before a dialog can read it.
        std::ofstream(program.File("effects.xml"))
            << "<effects><fx name='none'>speed:0</fx><fx name='fade'>speed:500</fx></effects>";
        context.ProgramFolder = program.Path();
        context.InputSubFolders = [] { return std::vector<std::string>{"slides"}; };
    }

    CPrivateTempFolder program;
};

TEST_F(SlideShowDialog, NewShowThenOk) {
    frmUISlideShow& dialog = OpenNew("<item t='SlideShow'><root-item>0</root-item></item>");
    EXPECT_EQ(dialog.windowTitle(), "Edit SlideShow");
    // A new show starts with the effect "none", so its parameters are shown.
    EXPECT_EQ(Get<QLineEdit>("txtParameters")->text(), "speed:0");
    EXPECT_FALSE(Get<QLineEdit>("txtListWidth")->isEnabled());
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Type("txtTitle", "Holidays");
    Choose("cmbFolder", "slides");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    // Choosing an effect overwrites the parameters, so the user's own text has to be typed after
    // it, as the next step does with speed:700.
    Choose("cmbTransitionEffect", "fade");
    EXPECT_EQ(Get<QLineEdit>("txtParameters")->text(), "speed:500");
    Type("txtParameters", "speed:700");
    // With the controls at the top the pause box is off, yet pause is saved as 1.
    Choose("cmbControlsPosition", "Top");
    EXPECT_FALSE(Get<QCheckBox>("chkPause")->isEnabled());
    Choose("cmbThumbsPosition", "Right");
    EXPECT_TRUE(Get<QLineEdit>("txtListWidth")->isEnabled());
    // Clearing the caption box switches its height off; the default of 40 is saved nevertheless.
    Get<QCheckBox>("chkShowImageCaption")->click();
    EXPECT_FALSE(Get<QLineEdit>("txtCaptionHeight")->isEnabled());
    Choose("cmbTimeout", "5000");
    SaveSettledScreenshot(dialog, "frmUISlideShow.png");

    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    EXPECT_EQ(Saved(), "<item t=\"SlideShow\"><title>Holidays</title><enabled>1</enabled>"
                       "<show-title>1</show-title><ps>0</ps><folder>slides</folder>"
                       "<width>300</width><height>300</height>"
                       "<slideshow-class>Left</slideshow-class><clear>Both</clear>"
                       "<show-caption>0</show-caption><caption-height>40</caption-height>"
                       "<auto-start>1</auto-start><pause>1</pause><effect>fade</effect>"
                       "<parameters>speed:700</parameters><controls-position>Top"
                       "</controls-position><timeout>5000</timeout>"
                       "<thumbs-position>Right</thumbs-position><list-width>160</list-width>"
                       "<thumb-width>50</thumb-width><thumb-height>50</thumb-height></item>");
}

} // namespace
