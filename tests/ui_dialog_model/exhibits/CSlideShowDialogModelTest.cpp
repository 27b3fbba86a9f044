/*
 * Checks the model behind the slide show dialog: its folder and effect lists, the rules that
 * enable fields and OK, and the XML it leaves after OK or Cancel. The fixture writes a small
 * effects.xml into a temporary program folder and supplies the input subfolders through the
 * context before a test loads an item. New items show the model's defaults, while stored ones show
 * what they hold or a separate set of fallbacks.
 */
#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/exhibits/CSlideShowDialogModel.h"
#include "ui/model/CPrivateTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

using Model = CSlideShowDialogModel;

class SlideShowDialogModel : public DialogModelFixture<Model> {
protected:
    // One effect sits inside a group and one directly under the root, so the effect list has to
    // gather both levels. INCLUDE is supplied as a subfolder but must not be offered.
    SlideShowDialogModel() {
        std::ofstream(program.File("effects.xml"))
            << "<effects><group><fx name='none'>speed:0</fx></group>"
               "<fx name='fade'>speed:500</fx></effects>";
        context.ProgramFolder = program.Path();
        context.InputSubFolders = [] { return std::vector<std::string>{"INCLUDE", "slides"}; };
    }

    CPrivateTempFolder program;
};

TEST_F(SlideShowDialogModel, NewShowTakesTheDefaults) {
    Model& show = LoadNew("<item t='SlideShow'><root-item>0</root-item></item>");
    EXPECT_EQ(show.FolderList(), (std::vector<std::string>{Model::NoFolder, "slides"}));
    EXPECT_EQ(show.EffectList(), (std::vector<std::string>{"none", "fade"}));
    EXPECT_FALSE(show.CanOK());
    EXPECT_FALSE(show.ThumbSizesEnabled());
    EXPECT_TRUE(show.PauseEnabled());
    show.Frame().Title = "Slides";
    show.Show().Folder = "slides";
    EXPECT_TRUE(show.CanOK());
    // Choosing an effect also takes over its parameters from effects.xml, which is where speed:500
    // in the saved item comes from.
    show.ChooseEffect("fade");
    show.Show().ControlsPosition = "Top";
    // Controls at the top disable the pause setting, but its value of 1 is still saved.
    EXPECT_FALSE(show.PauseEnabled());
    show.OK();
    EXPECT_EQ(Saved(), "<item t=\"SlideShow\"><title>Slides</title><enabled>1</enabled>"
                       "<show-title>1</show-title><ps>0</ps><folder>slides</folder>"
                       "<width>300</width><height>300</height>"
                       "<slideshow-class>Left</slideshow-class><clear>Both</clear>"
                       "<show-caption>1</show-caption><caption-height>40</caption-height>"
                       "<auto-start>1</auto-start><pause>1</pause><effect>fade</effect>"
                       "<parameters>speed:500</parameters><controls-position>Top"
                       "</controls-position><timeout>3000</timeout>"
                       "<thumbs-position>None</thumbs-position><list-width>160</list-width>"
                       "<thumb-width>50</thumb-width><thumb-height>50</thumb-height></item>");
}

TEST_F(SlideShowDialogModel, StoredValuesWinAndAreKept) {
    const std::string stored =
        "<item t=\"SlideShow\"><keep>x</keep><title>S</title><folder>SLIDES</folder>"
        "<pause>0</pause><effect>fade</effect><parameters>speed:9</parameters>"
        "<timeout>600</timeout><thumbs-position>left</thumbs-position><clear>top</clear></item>";
    Model& show = Load(stored);
    // SLIDES matches the folder slides regardless of letter case. The list's spelling is shown,
    // and the stored one stays in the item.
    EXPECT_EQ(show.Show().Folder, "slides");
    // Loading must not reset the parameters to the effect's own speed:500.
    EXPECT_EQ(show.Show().Parameters, "speed:9");
    EXPECT_TRUE(show.ThumbSizesEnabled());
    // What the show writer assumes for values the item lacks: off, no size.
    EXPECT_FALSE(show.Frame().Enabled || show.Show().ShowTitle || show.Show().AutoStart);
    EXPECT_EQ(show.Show().Width, "0");
    // The fallback for a stored show is 50, whereas a new show starts at 40.
    EXPECT_EQ(show.Show().CaptionHeight, "50");
    show.OK();
    EXPECT_EQ(Saved(), stored);
}

TEST_F(SlideShowDialogModel, MissingFolderWaitsAndCancelKeeps) {
    Model& show = Load("<item t='SlideShow'><title>S</title><folder>gone</folder></item>");
    EXPECT_FALSE(show.CanOK());
    const std::string before = Saved();
    // The folder is not among the offered ones, so OK is unavailable and calling it must write
    // nothing.
    show.OK();
    show.Cancel();
    EXPECT_EQ(Saved(), before);
}

} // namespace
