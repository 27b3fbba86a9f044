/*
 * Tests an image gallery editor model with a scripted list of input folders. Items are loaded
 * through the shared fixture, checked as the dialog would show them, and compared as XML after OK
 * or Cancel. New items take the dialog's defaults, whereas missing settings of a stored item load
 * as the page writer would treat them. A folder that cannot be matched blocks OK until another is
 * chosen.
 */
#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/exhibits/CImageGalleryDialogModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Model = CImageGalleryDialogModel;

class ImageGalleryDialogModel : public DialogModelFixture<Model> {
protected:
    ImageGalleryDialogModel() {
        // The capital in "Include" shows that this folder is filtered out without regard to case.
        // The other two keep their order and are not sorted.
        context.InputSubFolders = [] {
            return std::vector<std::string>{"Photos", "Include", "graves"};
        };
    }
};

TEST_F(ImageGalleryDialogModel, NewItemTakesTheDefaults) {
    Model& gallery = LoadNew("<item t='Image Gallery' id='ui4'><root-item>0</root-item></item>");
    // The "include" folder is never offered.
    EXPECT_EQ(gallery.FolderList(),
              (std::vector<std::string>{Model::NoFolder, "Photos", "graves"}));
    EXPECT_FALSE(gallery.CanOK());
    gallery.Frame().Title = "Graves";
    // A title is not enough; the folder is still at its placeholder entry.
    EXPECT_FALSE(gallery.CanOK());
    gallery.Gallery().Folder = "graves";
    EXPECT_TRUE(gallery.CanOK());
    gallery.OK();
    EXPECT_EQ(Saved(), "<item t=\"Image Gallery\" id=\"ui4\"><enabled>1</enabled>"
                       "<title>Graves</title><show-title>0</show-title><ps>0</ps>"
                       "<folder>graves</folder><clear>Both</clear>"
                       "<thumb-option>Thumbnail link to image</thumb-option>"
                       "<show-caption>1</show-caption><show-filename>0</show-filename>"
                       "<enable-lightbox>1</enable-lightbox><box-width>100</box-width>"
                       "<box-height>150</box-height><thumb-width>100</thumb-width>"
                       "<thumb-height>100</thumb-height></item>");
}

TEST_F(ImageGalleryDialogModel, StoredValuesLoadAndOkWithoutAChangeKeepsThem) {
    // Several values differ in case from the offered ones, and the title contains a line break, to
    // show that OK does not tidy up what was not edited.
    const std::string stored =
        "<item t=\"Image Gallery\"><keep>x</keep><enabled>0</enabled><title>A\nB</title>"
        "<show-title>yes</show-title><ps>2</ps><folder>PHOTOS</folder><clear>left</clear>"
        "<thumb-option>thumbnail only</thumb-option><show-caption>0</show-caption>"
        "<show-filename>1</show-filename><enable-lightbox>0</enable-lightbox>"
        "<box-width>120</box-width><box-height/><thumb-width>90</thumb-width>"
        "<thumb-height>80</thumb-height></item>";
    Model& gallery = Load(stored);
    const auto& loaded = gallery.Gallery();
    // "yes" counts as ticked, and it is still "yes" rather than 1 after OK.
    EXPECT_TRUE(loaded.ShowTitle);
    // Shown in the spelling of the folder list, while the file keeps PHOTOS.
    EXPECT_EQ(loaded.Folder, "Photos");
    EXPECT_EQ(loaded.Clear, "Left");
    EXPECT_EQ(loaded.ThumbOption, "Thumbnail only");
    EXPECT_FALSE(loaded.ShowCaption);
    gallery.OK();
    EXPECT_EQ(gallery.ReturnCode(), CItemDialogModel::ReturnOK);
    // Compared with the literal itself, so that text has to be in the writer's own form, with
    // double quotes and a short tag for the empty box height.
    EXPECT_EQ(Saved(), stored);
}

// The gallery writer does not show a stored gallery without "enabled" or its captions,
// links thumbnails to their page and clears nothing.
TEST_F(ImageGalleryDialogModel, SettingsAStoredGalleryLacksShowWhatTheWriterAssumes) {
    Model& gallery = Load("<item t='Image Gallery'><title>T</title><ps>5</ps>"
                          "<folder>photos</folder><clear>Top</clear></item>");
    const auto& loaded = gallery.Gallery();
    EXPECT_FALSE(gallery.Frame().Enabled);
    EXPECT_EQ(loaded.Clear, "Top"); // not offered: kept
    EXPECT_EQ(loaded.ThumbOption, "Thumbnail link to page");
    EXPECT_FALSE(loaded.ShowCaption);
    // Stays empty; the 100 in the first test is a default for new items only.
    EXPECT_EQ(loaded.Thumb.Width, "");
    EXPECT_EQ(Load("<item t='Image Gallery'><title>T</title></item>").Gallery().Clear, "None");
}

TEST_F(ImageGalleryDialogModel, FolderThatIsGoneWaitsForAChoice) {
    Model& gallery =
        Load("<item t='Image Gallery'><title>T</title><folder>Old Photos</folder></item>");
    // The old name is not kept as an extra entry, unlike the unknown "Top" above, because a
    // gallery needs a folder that exists.
    EXPECT_EQ(gallery.Gallery().Folder, Model::NoFolder);
    EXPECT_FALSE(gallery.CanOK());
    const std::string before = Saved();
    // OK is refused while no folder is chosen, so neither this call nor the Cancel after it
    // changes the item.
    gallery.OK();
    gallery.Cancel();
    EXPECT_EQ(Saved(), before);
}

TEST_F(ImageGalleryDialogModel, LightboxOnlyForLinks) {
    Model& gallery = Load("<item t='Image Gallery'/>");
    // An item without a thumbnail option counts as linking to the page, so the lightbox starts out
    // available.
    EXPECT_TRUE(gallery.LightboxEnabled());
    gallery.Gallery().ThumbOption = Model::ThumbnailOnly;
    EXPECT_FALSE(gallery.LightboxEnabled());
    gallery.Gallery().ThumbOption = "Thumbnail link to page";
    EXPECT_TRUE(gallery.LightboxEnabled());
}

} // namespace
