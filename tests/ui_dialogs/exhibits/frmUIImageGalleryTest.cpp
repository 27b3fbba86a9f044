/*
 * Fills in a new image gallery through its widgets, saves it with OK and compares the resulting
 * XML. The fixture offers two input folders, which become the entries of cmbFolder. On the way the
 * test checks what OK waits for, how the thumbnail option governs the lightbox box, and how the
 * number fields filter what is typed.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/exhibits/frmUIImageGallery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ImageGalleryDialog : public ItemDialogTest<frmUIImageGallery> {
protected:
    ImageGalleryDialog() {
        context.InputSubFolders = [] { return std::vector<std::string>{"photos", "include"}; };
    }
};

TEST_F(ImageGalleryDialog, NewGalleryThenOk) {
    frmUIImageGallery& dialog = OpenNew("<item t='Image Gallery'><root-item>0</root-item></item>");
    EXPECT_EQ(dialog.windowTitle(), "Edit Image Gallery");
    EXPECT_EQ(Get<QComboBox>("cmbFolder")->count(), 2);
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Type("txtTitle", "Family photos");
    // A title is not enough; OK waits for the folder as well.
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Choose("cmbFolder", "photos");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    Get<QCheckBox>("chkShowTitle")->click();
    // The section is saved by number: "Extra" becomes ps 2.
    Choose("cmbPageSection", "Extra");
    Choose("cmbClear", "None");
    // The lightbox box is off for a bare thumbnail and on again once the thumbnail links to a
    // page.
    Choose("cmbThumbOption", "Thumbnail only");
    EXPECT_FALSE(Get<QCheckBox>("chkLightbox")->isEnabled());
    Choose("cmbThumbOption", "Thumbnail link to page");
    EXPECT_TRUE(Get<QCheckBox>("chkLightbox")->isEnabled());
    // A click toggles, so the saved values show the starting state: the caption was ticked and
    // ends as 0, the file name was clear and ends as 1.
    Get<QCheckBox>("chkShowCaption")->click();
    Get<QCheckBox>("chkShowFilename")->click();
    // The letter is refused and the field stops at four digits, so the 5 is lost too.
    Type("txtBoxWidth", "12a345");
    EXPECT_EQ(Get<QLineEdit>("txtBoxWidth")->text(), "1234");
    // An emptied size is saved as an empty element; the default does not come back.
    Type("txtThumbHeight", "");
    SaveSettledScreenshot(dialog, "frmUIImageGallery.png");

    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    EXPECT_EQ(Saved(), "<item t=\"Image Gallery\"><enabled>1</enabled>"
                       "<title>Family photos</title><show-title>1</show-title><ps>2</ps>"
                       "<folder>photos</folder><clear>None</clear>"
                       "<thumb-option>Thumbnail link to page</thumb-option>"
                       "<show-caption>0</show-caption><show-filename>1</show-filename>"
                       "<enable-lightbox>1</enable-lightbox><box-width>1234</box-width>"
                       "<box-height>150</box-height><thumb-width>100</thumb-width>"
                       "<thumb-height/></item>");
}

} // namespace
