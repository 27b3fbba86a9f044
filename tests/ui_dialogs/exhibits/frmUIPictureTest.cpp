/*
 * Tests the picture dialog against real image files in temporary folders. The fixture writes one
 * picture into the input folder and points the context at it, so that the dialog can list, find
 * and measure it. One test edits a new item and saves it, following the fields that switch each
 * other on and off. The other imports a picture from a second folder and checks that Cancel undoes
 * both the edit and the file copy.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/PlainPicture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/exhibits/frmUIPicture.h"
#include "ui/model/CPrivateTempFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PictureDialog : public ItemDialogTest<frmUIPicture> {
protected:
    PictureDialog() {
        context.GraphicChoices = [] { return std::string("none||tree"); };
        context.InputFolder = [this] { return input.Path(); };
        WritePlainPicture(Picture("tree"), 300, 200);
        // Looks at the disk on each call, so a picture imported while the dialog is open is found
        // too. A name without a file gives an empty string.
        context.GraphicPath = [this](const std::string& name) {
            return std::filesystem::exists(Picture(name)) ? Picture(name) : std::string();
        };
    }
    std::string Picture(const std::string& name) const {
        return input.File(name + ".png").string();
    }

    // The folder the dialog takes its pictures from; elsewhere is a source outside it, so a file
    // has to be imported.
    CPrivateTempFolder input;
    CPrivateTempFolder elsewhere;
};

TEST_F(PictureDialog, EditThenOk) {
    frmUIPicture& dialog = OpenNew("<item t='Picture'><root-item>0</root-item></item>");
    EXPECT_EQ(dialog.windowTitle(), "Edit Picture");
    // Before this was fixed a picture without an image could be saved.
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    EXPECT_EQ(Get<QLabel>("lblMissing")->text(), "Choose an image.");
    // The target box is of use only with a link, so it stays off until txtHref has text.
    EXPECT_FALSE(Get<QCheckBox>("chkTargetTop")->isEnabled());
    Choose("cmbImage", "tree");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    EXPECT_EQ(Get<QLabel>("lblMissing")->text(), "");
    // The size is that of the file written by the fixture, 300 by 200.
    EXPECT_EQ(Get<QLabel>("lblPreview")->text(), "Actual Size: 300x200");
    Type("txtHref", "family.htm");
    EXPECT_TRUE(Get<QCheckBox>("chkTargetTop")->isEnabled());
    Get<QCheckBox>("chkTargetTop")->click();
    // The thumbnail now links to the image, which switches txtHref off. Its text is kept all the
    // same: the saved item still has family.htm and _top.
    Choose("cmbThumbOption", "Thumbnail link to image");
    EXPECT_FALSE(Get<QLineEdit>("txtHref")->isEnabled());
    EXPECT_TRUE(Get<QCheckBox>("chkLightbox")->isEnabled());
    EXPECT_FALSE(Get<QLineEdit>("txtThumbWidth")->isEnabled());
    // The box starts ticked; clearing it opens the item's own thumbnail size.
    Get<QCheckBox>("chkUseSiteThumbnailSize")->click();
    EXPECT_TRUE(Get<QLineEdit>("txtThumbWidth")->isEnabled());
    Type("txtThumbWidth", "150");
    Get<QCheckBox>("chkLightbox")->click();
    Choose("cmbClear", "Both");
    SaveSettledScreenshot(dialog, "frmUIPicture.png");

    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    // The chosen image name is saved as the title. The thumbnail height was not typed, so its 200
    // is the default.
    EXPECT_EQ(Saved(), "<item t=\"Picture\"><title>tree</title><enabled>1</enabled><ps>0</ps>"
                       "<image-class>Left</image-class><clear>Both</clear>"
                       "<top-margin>Standard</top-margin><use-caption>0</use-caption><caption/>"
                       "<thumb-option>Thumbnail link to image</thumb-option>"
                       "<use-site-thumbnail-size>0</use-site-thumbnail-size>"
                       "<thumb-width>150</thumb-width><thumb-height>200</thumb-height>"
                       "<enable-lightbox>1</enable-lightbox><html-title/><alt-text/>"
                       "<href>family.htm</href><target>_top</target></item>");
}

TEST_F(PictureDialog, CancelRemovesAnImportedPicture) {
    WritePlainPicture(elsewhere.File("ann.png").string(), 10, 10);
    frmUIPicture& dialog = Open("<item t='Picture'><title>tree</title></item>");
    const std::string before = Saved();
    // Takes the place of the file chooser and answers at once, so no modal window opens.
    dialog.ChooseImageFile = [this] { return elsewhere.File("ann.png"); };
    QTest::mouseClick(Get<QToolButton>("cmdOpenImage"), Qt::LeftButton);
    EXPECT_EQ(Get<QComboBox>("cmbImage")->currentText(), "ann");
    EXPECT_EQ(Get<QLabel>("lblPreview")->text(), "Actual Size: 10x10 (as shown)");
    // The copy is made as soon as the file is chosen, before OK, and that is why Cancel has a file
    // to remove.
    EXPECT_TRUE(std::filesystem::exists(input.File("ann.png")));
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 2);
    EXPECT_EQ(Saved(), before);
    EXPECT_FALSE(std::filesystem::exists(input.File("ann.png")));
}

} // namespace
