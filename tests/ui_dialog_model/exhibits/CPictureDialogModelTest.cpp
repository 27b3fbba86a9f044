/*
 * Checks the model behind the picture item dialog: which images it offers, which fields it
 * enables, and what it writes into the item's XML on OK or leaves alone on Cancel. A test loads an
 * item, works on the model as the dialog would, and compares the item element in the fixture's
 * document with the expected text. The model gets its graphics, captions and input folder through
 * callbacks in the context, so the fixture decides what exists. Two private temporary folders
 * serve as the input folder and as a place outside it.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"

#include "ui/dialogs/exhibits/CPictureDialogModel.h"
#include "ui/model/CPrivateTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

using Model = CPictureDialogModel;

class PictureDialogModel : public ::testing::Test {
protected:
    // Three names are offered but only tree has a path, which makes home a listed graphic without
    // a file. ImageCaption answers Grandma for every path, even an empty one. InputFolder captures
    // this and looks the folder up when the model asks for it.
    PictureDialogModel() {
        context.GraphicChoices = [] { return std::string("none||home||tree"); };
        context.InputFolder = [this] { return input.Path(); };
        context.ImageCaption = [](const std::filesystem::path&) { return std::string("Grandma"); };
        context.GraphicPath = [](const std::string& name) {
            return name == "tree" ? std::string("/photos/tree.jpg") : std::string();
        };
    }
    // Each call replaces both document and model, so a reference returned by an earlier call
    // dangles afterwards. isNew decides whether the model starts from its own defaults or from
    // what a stored item holds.
    Model& Load(const std::string& itemXml, bool isNew = false) {
        document = isNew ? NewItemDocument(itemXml) : LinkItemDocument(itemXml);
        model = std::make_unique<Model>(context);
        model->SetItem(LinkItem(document));
        return *model;
    }
    std::string Saved() const { return XmlDoc::OuterXml(LinkItem(document)); }

    CPrivateTempFolder input;
    CPrivateTempFolder elsewhere;
    ItemDialogContext context;
    XmlDoc document;
    // Declared last so that it is destroyed first, while the context, the document and the folders
    // it works with still exist.
    std::unique_ptr<Model> model;
};

// Before this was fixed a picture without an image was accepted: its page showed nothing.
TEST_F(PictureDialogModel, NewPictureNeedsAnImageAndSavesTheDefaults) {
    Model& picture = Load("<item t='Picture'><root-item>0</root-item></item>", true);
    EXPECT_TRUE(picture.Picture().Image.empty());
    EXPECT_FALSE(picture.Picture().Lightbox);
    EXPECT_FALSE(picture.LightboxEnabled());
    EXPECT_TRUE(picture.HrefEnabled());
    EXPECT_FALSE(picture.TargetEnabled());
    EXPECT_FALSE(picture.SiteSizeEnabled());
    EXPECT_EQ(picture.Missing(), "Choose an image.");
    // OK is refused while something is missing: the return code stays ReturnCancel, and the same
    // model can be completed and confirmed afterwards.
    picture.OK();
    EXPECT_EQ(picture.ReturnCode(), CItemDialogModel::ReturnCancel);
    picture.SelectImage("tree");
    picture.OK();
    // The graphic's name is stored as the title. The root-item marker is gone, and there is no
    // lightbox or target element for a picture whose lightbox is off and whose target is disabled.
    EXPECT_EQ(Saved(), "<item t=\"Picture\"><title>tree</title><enabled>1</enabled><ps>0</ps>"
                       "<image-class>Left</image-class><clear>None</clear>"
                       "<top-margin>Standard</top-margin><use-caption>0</use-caption><caption/>"
                       "<thumb-option>None</thumb-option>"
                       "<use-site-thumbnail-size>1</use-site-thumbnail-size>"
                       "<thumb-width>200</thumb-width><thumb-height>200</thumb-height>"
                       "<html-title/><alt-text/><href/></item>");
}

TEST_F(PictureDialogModel, LoadsEveryValueAndOkWithoutAChangeKeepsThem) {
    const std::string stored =
        "<item t=\"Picture\"><keep>x</keep><title>TREE</title><enabled>0</enabled><ps>1</ps>"
        "<image-class>float-box</image-class><clear>both</clear><top-margin>Tiny</top-margin>"
        "<use-caption>1</use-caption><caption>a\nb</caption>"
        "<thumb-option>thumbnail link to page</thumb-option>"
        "<use-site-thumbnail-size>0</use-site-thumbnail-size><thumb-width>50</thumb-width>"
        "<thumb-height>60</thumb-height><enable-lightbox>1</enable-lightbox>"
        "<html-title>T</html-title><alt-text>A</alt-text><href>x.htm</href>"
        "<target>_TOP</target></item>";
    Model& picture = Load(stored);
    // The stored TREE matches the offered tree regardless of letter case and shows in the list's
    // spelling, yet the unchanged item still saves as TREE.
    EXPECT_EQ(picture.Picture().Image, "tree");
    EXPECT_TRUE(picture.SizeEnabled());
    // With use-caption at 1 the caption comes from the image, so it cannot be typed.
    EXPECT_FALSE(picture.CaptionEnabled());
    EXPECT_FALSE(picture.HrefEnabled());
    EXPECT_TRUE(picture.Picture().Lightbox);
    picture.OK();
    EXPECT_EQ(Saved(), stored);

    // The picture writer takes a stored picture without these settings as off, without an
    // alignment class and at the site's thumbnail size.
    const Model::PictureState& bare =
        Load("<item t='Picture'><title>tree</title></item>").Picture();
    // Read through model because the second Load destroyed the object that picture refers to.
    EXPECT_FALSE(model->Frame().Enabled);
    EXPECT_FALSE(bare.UseSiteThumbnailSize);
    EXPECT_EQ(bare.Alignment, "");
    EXPECT_EQ(bare.Thumb.Width, "");
}

// Before this was fixed the list offered the site's button names ("home"), which have no
// file: the build then could not find the picture's image.
TEST_F(PictureDialogModel, OffersOnlyGraphicsWithAFile) {
    // home drops out because GraphicPath returns an empty string for it. none stays in the list
    // although it has no path either.
    EXPECT_EQ(Load("<item t='Picture'/>", true).ImageList(),
              (std::vector<std::string>{"none", "tree"}));
}

// A graphic the folders do not hold now keeps its name.
TEST_F(PictureDialogModel, MissingGraphicIsKept) {
    Model& picture = Load("<item t='Picture'><title>Old\\photo</title></item>");
    EXPECT_EQ(picture.Picture().Image, "Old\\photo");
    // The stored name is added at the end of the list, so the dialog can show it as the current
    // choice.
    EXPECT_EQ(picture.ImageList().back(), "Old\\photo");
}

TEST_F(PictureDialogModel, EmbeddedCaption) {
    Model& picture = Load("<item t='Picture'><title>tree</title><caption>mine</caption></item>");
    // UseCaption is off here, so the typed caption must survive the call. Once it is on, the
    // image's caption replaces the typed one.
    picture.TakeEmbeddedCaption(picture.ImagePath());
    EXPECT_EQ(picture.Picture().Caption, "mine");
    picture.Picture().UseCaption = true;
    picture.TakeEmbeddedCaption(picture.ImagePath());
    EXPECT_EQ(picture.Picture().Caption, "Grandma");
    // The fixture's callback would answer Grandma even for an empty path, so the cleared caption
    // shows that the model does not take its answer when there is no image.
    picture.TakeEmbeddedCaption("");
    EXPECT_EQ(picture.Picture().Caption, "");
}

TEST_F(PictureDialogModel, ImportsAndDiscardsOnCancel) {
    std::filesystem::create_directories(input.Path() / "Family");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the model looks at it.
    std::ofstream(input.Path() / "Family" / "Ann.JPG") << "jpg";
    std::ofstream(input.File("taken.png")) << "png";
    // The same name in both folders sets up the clash that the import below must refuse.
    std::ofstream(elsewhere.File("taken.png")) << "png";
    std::ofstream(elsewhere.File("new.gif")) << "gif";
    Model& picture = Load("<item t='Picture'><title>home</title></item>");

    // Below the input folder: chosen by its path there.
    EXPECT_EQ(picture.ImportImageFile(input.Path() / "Family" / "Ann.JPG").Graphic, "Family\\Ann");
    EXPECT_EQ(picture.Picture().Image, "Family\\Ann");
    // A name the input folder has already is refused.
    const auto refused = picture.ImportImageFile(elsewhere.File("taken.png"));
    EXPECT_EQ(refused.Message,
              "A file with the name taken.png already exists in the input folder.");
    // A refused import leaves the earlier selection in place.
    EXPECT_EQ(picture.Picture().Image, "Family\\Ann");
    // From elsewhere: copied in, and removed again on Cancel.
    EXPECT_EQ(picture.ImportImageFile(elsewhere.File("new.gif")).Graphic, "new");
    EXPECT_TRUE(std::filesystem::exists(input.File("new.gif")));
    // Taken after the imports and before Cancel, so the comparison below shows that cancelling
    // writes nothing into the item.
    const std::string before = Saved();
    picture.Cancel();
    picture.DiscardImports();
    EXPECT_FALSE(std::filesystem::exists(input.File("new.gif")));
    // This file was in the input folder before the dialog opened, so discarding must not touch it.
    EXPECT_TRUE(std::filesystem::exists(input.File("taken.png")));
    EXPECT_EQ(Saved(), before);

    // OK keeps the copy.
    Model& kept = Load("<item t='Picture'><title>home</title></item>");
    // This import depends on the removal above: a new.gif left in the input folder would be
    // refused as a name clash.
    kept.ImportImageFile(elsewhere.File("new.gif"));
    kept.OK();
    // Destroying the model must not remove the copy either. kept dangles from here on, but Saved
    // reads the document and still works.
    model.reset();
    EXPECT_TRUE(std::filesystem::exists(input.File("new.gif")));
    EXPECT_NE(Saved().find("<title>new</title>"), std::string::npos);
}

} // namespace
