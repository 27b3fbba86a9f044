/*
 * Runs the picture and gallery items directly, without a site build, and compares the HTML they
 * return with exact text. A test writes files under the scratch input folder and passes item XML
 * to Picture or Gallery; the item finds and measures the image, makes a thumbnail if asked, and
 * returns its block. Side effects land in shared places the tests read afterwards: scripts and
 * styles on the page, messages in the log, captions handed to image pages. Because the services
 * and the page last for the whole test, numbers in the expected text depend on the order of the
 * calls.
 */
#include "foundation/CStrings.h"
#include "items/CQVUImageGallery.h"
#include "items/CQVUPicture.h"
#include "media/CImageUtility.h"
#include "media/CQVThumbnail.h"
#include "platform/base/QVError.h"
#include "templating/CQVGraphicFileChoice.h"
#include "tests/items/ImageItemFiles.h"
#include "tests/items/ItemTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace ImageItemFiles;

namespace {

// The items over a scratch input folder with the build's real image facts, thumbnail maker and
// graphic lookup; image maps and image pages are stood in for by markers.
class ImageItems : public ::testing::Test {
protected:
    // Wires the services before any item is made. The lookup, the image facts and the thumbnail
    // maker work on real files, so tests must write their images before calling an item; the
    // lambdas capture the fixture and write into its members.
    void SetUp() override {
        fs::create_directories(In());
        services.InputFolder = (scratch.Path() / "site-i").string() + "/";
        services.Images = std::make_shared<CImageUtility>();
        services.Images->InputFolder = services.InputFolder;
        services.Thumbnails = std::make_shared<CQVThumbnail>(scratch.Path() / "site-o");
        services.GraphicPath = [this](const std::string& name) {
            return CQVGraphicFileChoice(services.InputFolder, "", "", "").GetFilePath(name);
        };
        services.ImageMap = [](const std::string&, const std::string& name) {
            return "<map name=\"" + name + "\">areas</map>";
        };
        // Notes the caption the image carries at the moment its page is asked for, and names the
        // page by the image number without padding, so image 5 gives "img5.htm".
        services.MakeImagePage = [this](CImageUtility& image) {
            pageCaptions.push_back(image.Caption);
            return "img" + std::to_string(image.ID) + ".htm";
        };
        services.ItemGetURL = [](XmlNode item, const std::string& property) {
            return XmlDoc::ChildText(item, property);
        };
        // Puts the level in front of the text, so that one string comparison covers both: "2
        // Unable to find..." is a message of level 2.
        services.ReportError = [this](int32_t level, const std::string& text) {
            log += std::to_string(level) + " " + text + "\n";
        };
    }

    fs::path In(const std::string& relative = "") const {
        return scratch.Path() / "site-i" / relative;
    }
    // Makes a new item object for every call, while the page and the services carry over. Script
    // bindings therefore pile up on the page, and image, map and thumbnail numbers run on from one
    // call to the next.
    std::string Picture(const std::string& values, const std::string& id = "ui5") {
        return CQVUPicture(services).GetSubPageContent(
            markup.Item("<item t=\"Picture\" id=\"" + id + "\">" + values + "</item>"), page, "");
    }
    std::string Gallery(const std::string& values, const std::string& id = "ui7") {
        return CQVUImageGallery(services).GetSubPageContent(
            markup.Item("<item t=\"Image Gallery\" id=\"" + id + "\">" + values + "</item>"), page,
            "");
    }

    ScratchFolder scratch;
    UserItemServices services;
    ItemMarkup markup;
    CScriptPage page = NewPage();
    std::vector<std::string> pageCaptions;
    std::string log;
};

TEST_F(ImageItems, APictureWithoutAnImageIsLoggedAndStillBindsItsLightbox) {
    // The log is cleared for each title but the page is not, which is why four bindings for the
    // same id are expected after the loop. The binding is written even though the picture itself
    // returns nothing.
    for (const char* title : {"None", "none", "", "nosuch"}) {
        log.clear();
        EXPECT_EQ(Picture(std::string("<title>") + title +
                          "</title><thumb-option>Thumbnail link to image</thumb-option>"
                          "<enable-lightbox>1</enable-lightbox>"),
                  "")
            << title;
        EXPECT_EQ(log, std::string("2 Unable to find image file for Picture User Item '") + title +
                           "'\n");
    }
    // One script reference for the page, one binding per call.
    EXPECT_EQ(Occurrences(page.ScriptTags(), "imagebox.js"), 1) << page.ScriptTags();
    EXPECT_EQ(Occurrences(page.ScriptTags(), "qv.addLightBoxes('ui5','spi','','');"), 4)
        << page.ScriptTags();
}

// The dialog keeps "Enable Lightbox" of a picture whose thumbnail option it greys it under;
// such a picture opens nothing, so the page gets no lightbox for it.
TEST_F(ImageItems, OnlyThumbnailsThatLinkBindTheLightbox) {
    // The page keeps whatever an earlier option wrote, so the empty script text also vouches for
    // the options before it. The last one differs from a linking option just in its small "t": the
    // option text is matched with regard to case.
    for (const char* option :
         {"", "<thumb-option>None</thumb-option>", "<thumb-option>Thumbnail only</thumb-option>",
          "<thumb-option>thumbnail link to image</thumb-option>"}) {
        Picture(std::string("<title>None</title><enable-lightbox>1</enable-lightbox>") + option);
        EXPECT_EQ(page.ScriptTags(), "") << option;
    }
    Picture("<title>None</title><enable-lightbox>1</enable-lightbox>"
            "<thumb-option>Thumbnail link to page</thumb-option>");
    EXPECT_EQ(Occurrences(page.ScriptTags(), "qv.addLightBoxes('ui5','spi','','');"), 1)
        << page.ScriptTags();
}

TEST_F(ImageItems, APictureThatCannotBeReadIsLeftOutSilently) {
    // The file exists, so the lookup succeeds and there is no "Unable to find" message. It is the
    // reading that fails, and that yields an empty block with no log entry.
    TestImages::WriteBytes(In("broken.jpg"), "not an image");
    EXPECT_EQ(Picture("<title>broken</title>"), "");
    EXPECT_EQ(log, "");
}

TEST_F(ImageItems, PictureFormsWriteTheirBlocks) {
    IptcJpeg(In("pics/porch view.jpg"), 200, 150, "Porch & <garden>");
    IptcJpeg(In("pics/plain.jpg"), 60, 40, "");
    SideCarMap(In("pics/plain.jpg"));
    struct Case {
        const char* name;
        std::string values, expected;
    };
    // The cases must stay in this order because their numbers run on. The image plain.jpg has a
    // map and uses up a map number at each use: 1 in the second case, 2 in the thumbnail-only case
    // that writes no map, 3 in the fourth. Thumbnails count separately, and their names give
    // height before width: 60 by 40 in a box of 30 by 30 becomes 30 by 20, hence "t00001-2030". An
    // image smaller than the box is not enlarged, hence "4060", and 200 by 150 shrinks to 100 by
    // 75, hence "75100".
    const std::vector<Case> cases = {
        {"own size with link, alignment, clear, margin and the file's caption escaped",
         "<title>pics/porch view</title><image-class>Left</image-class><clear>Both</clear>"
         "<top-margin>None</top-margin><use-caption>1</use-caption><href>a.htm</href>"
         "<alt-text>Porch</alt-text><html-title>The \"old\" porch</html-title>",
         "<div id=\"ui5\" class=\"spi spi-scale spileft\" style=\"margin-top:0;clear:both;"
         "width:200px;\"><a href=\"a.htm\"><img alt=\"Porch\" src=\"pics/porch%20view.jpg\" "
         "width=\"200\" title=\"The 'old' porch\"></a><div class=\"spic\">Porch &amp; "
         "&lt;garden&gt;</div></div>"},
        {"own size with a map: unscaled, the map after the block start, usemap",
         "<title>pics/plain</title><caption>Mine &lt;b&gt;bold&lt;/b&gt;</caption>",
         "<div id=\"ui5\" class=\"spi spi\" style=\"width:60px;\"><map name=\"map000001\">"
         "areas</map><img alt=\"\" src=\"pics/plain.jpg\" width=\"60\" usemap=\"#map000001\">"
         "<div class=\"spic\">Mine <b>bold</b></div></div>"},
        {"thumbnail only of the same image: no map, scaled, a target only on framed sites, named "
         "by its file as all its link shows",
         "<title>pics/plain</title><thumb-option>Thumbnail only</thumb-option>"
         "<thumb-width>30</thumb-width><thumb-height>30</thumb-height><href>b.htm</href>"
         "<target>_top</target>",
         "<div id=\"ui5\" class=\"spi spi-scale spi\" style=\"width:30px;\"><a href=\"b.htm\">"
         "<img alt=\"plain\" src=\"gthumbs/t00001-2030-######.jpg\" width=\"30\"></a></div>"},
        {"link to the image with a map: map before the block, link id of the map's digits",
         "<title>pics/plain</title><thumb-option>Thumbnail link to image</thumb-option>"
         "<use-site-thumbnail-size>1</use-site-thumbnail-size><href>ignored.htm</href>",
         "<map name=\"map000003\">areas</map><div id=\"ui5\" class=\"spi spi-scale spi\" "
         "style=\"width:60px;\"><a id=\"img000003\" class=\"qvlb qvlbImage\" "
         "href=\"pics/plain.jpg\"><img alt=\"plain\" src=\"gthumbs/t00002-4060-######.jpg\" "
         "width=\"60\"></a></div>"},
        {"link to the page: the page gets the file's caption, the block the item's",
         "<title>pics/porch view</title><thumb-option>Thumbnail link to page</thumb-option>"
         "<caption>Ours</caption>",
         "<div id=\"ui5\" class=\"spi spi-scale spi\" style=\"width:100px;\"><a "
         "class=\"qvlb qvlbPage\" href=\"img5.htm\" rel=\"pics/porch%20view.jpg\"><img "
         "alt=\"Ours\" "
         "src=\"gthumbs/t00003-75100-######.jpg\" width=\"100\"></a><div "
         "class=\"spic\">Ours</div></div>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StableThumbnailNames(Picture(c.values)), c.expected) << c.name;
    // Just the last case asks for an image page. It gets the photo's own caption, unescaped,
    // although the block shows the item's "Ours".
    EXPECT_EQ(pageCaptions, std::vector<std::string>{"Porch & <garden>"});
    // The framed site takes the target; XHTML closes the tag with "/>".
    services.SiteIsFramed = true;
    services.TagClose = "/>";
    // This is the fourth use of plain.jpg, so its map is number 4; the porch picture in between
    // has no map and takes no map number.
    EXPECT_TRUE(Contains(Picture("<title>pics/plain</title><href>b.htm</href>"
                                 "<target>_top</target><alt-text>A</alt-text>"),
                         "<a target=\"_top\" href=\"b.htm\"><img alt=\"A\" src=\"pics/plain.jpg\" "
                         "width=\"60\" usemap=\"#map000004\"/></a>"));
}

TEST_F(ImageItems, PictureCaptionAndAltFallBackAsTheItemSays) {
    IptcJpeg(In("bare.jpg"), 20, 20, "");
    // Asking for the file's caption where the file has none shows none, whatever the item holds.
    EXPECT_FALSE(Contains(Picture("<title>bare</title><use-caption>1</use-caption>"
                                  "<caption>Unused</caption>"),
                          "spic"));
    // With this switch on, the alternative text would come from another text of the file. The bare
    // photo has none, so the attribute stays empty but is still written.
    services.Images->UseSpecialInstructionsAsAlt = true;
    const std::string html = Picture("<title>bare</title>");
    EXPECT_TRUE(Contains(html, "<img alt=\"\" src=\"bare.jpg\"")) << html;
}

TEST_F(ImageItems, AThumbnailBoxThatIsNoNumberIsAnError) {
    IptcJpeg(In("bare.jpg"), 20, 20, "");
    // The bad width raises an error to the caller, unlike a missing or unreadable image, which
    // just gives an empty block.
    EXPECT_THROW(Picture("<title>bare</title><thumb-option>Thumbnail only</thumb-option>"
                         "<thumb-width>wide</thumb-width>"),
                 QVError);
}

TEST_F(ImageItems, AFailedThumbnailWritesNoImageOfAnEarlierOne) {
    // The picture of b.jpg is made first and takes thumbnail number 1. If a later failure left the
    // earlier result in place, its image would show up in the block for a.jpg.
    IptcJpeg(In("g/a.jpg"), 50, 50, "A");
    IptcJpeg(In("g/b.jpg"), 50, 50, "B");
    ASSERT_TRUE(Contains(Picture("<title>g/b</title><thumb-option>Thumbnail only</thumb-option>"),
                         "gthumbs/t00001-"));
    // Folders stand where the next thumbnails of a.jpg would be put: they cannot be written.
    char checksum[16];
    // Rebuilds the checksum part of the thumbnail name, six digits padded with zeros and taken
    // from the full source path, so that the blocking folders get exactly the names the maker will
    // try.
    std::snprintf(checksum, sizeof checksum, "%06d",
                  CStrings().ModularChecksum(In("g/a.jpg").string(), 999999));
    // Numbers 2 to 5 cover the four attempts on a.jpg that follow: three pictures and one gallery.
    // The name part "5050" is the image's unchanged size of 50 by 50. The inner folder keeps the
    // blocking folder from being empty.
    for (int key = 2; key <= 5; ++key)
        fs::create_directories(scratch.Path() / "site-o/gthumbs" /
                               ("t0000" + std::to_string(key) + "-5050-" + checksum + ".jpg") /
                               "inside");
    // A failed attempt still uses up its number, so these three options try 2, 3 and 4 in turn.
    for (const char* option :
         {"Thumbnail only", "Thumbnail link to image", "Thumbnail link to page"}) {
        log.clear();
        EXPECT_EQ(
            Picture(std::string("<title>g/a</title><thumb-option>") + option + "</thumb-option>"),
            "")
            << option;
        EXPECT_TRUE(Contains(log, "1 Unable to make a thumbnail of the image")) << log;
    }
    // The gallery meets a.jpg first, fails on number 5 and leaves it out, then makes number 6 for
    // b.jpg. One box remains, and the loop goes on after a failure. No thumbnail option is given,
    // and the "rel" attribute shows that the gallery then links to image pages.
    const std::string gallery = Gallery("<folder>g</folder><box-width>1</box-width>"
                                        "<box-height>1</box-height>");
    EXPECT_EQ(Occurrences(gallery, "<div class=\"egib\">"), 1) << gallery;
    EXPECT_TRUE(Contains(gallery, "rel=\"g/b.jpg\"")) << gallery;
    EXPECT_TRUE(Contains(gallery, "src=\"gthumbs/t00006-")) << gallery;
}

TEST_F(ImageItems, GalleryFolderStaysInsideTheInputFolder) {
    fs::create_directories(scratch.Path() / "private");
    IptcJpeg(scratch.Path() / "private/secret.jpg", 20, 20, "");
    // A link in the input folder to a folder outside once passed as inside.
    fs::create_directory_symlink(scratch.Path() / "private", In("linked"));
    // Covers climbing out at the start and in the middle of a path, an absolute path, a drive
    // letter, a leading backslash and a link. The folder "g" does not exist yet, so the second
    // path must be refused without it. The Windows forms must be refused on other platforms too,
    // where they are ordinary file names.
    for (const std::string& folder : std::vector<std::string>{
             "../private", "g/../../private", (scratch.Path() / "private").string(), "C:\\private",
             "\\private", "linked"}) {
        log.clear();
        EXPECT_EQ(Gallery("<folder>" + folder +
                          "</folder><box-width>1</box-width>"
                          "<box-height>1</box-height>"),
                  "")
            << folder;
        EXPECT_TRUE(Contains(log, "2 Image Gallery folder outside the input folder refused: "))
            << folder << log;
    }
    log.clear();
    // No box size is given here, yet nothing is thrown: the folder is checked before the box width
    // and height are read.
    EXPECT_EQ(Gallery("<folder>missing</folder>"), "");
    EXPECT_TRUE(Contains(log, "2 Image Gallery folder not found: ")) << log;
    EXPECT_TRUE(Contains(log, "site-i/missing")) << log;

    // A picture that is a link out of the input folder is left out of a gallery inside it.
    fs::create_directories(In("g"));
    IptcJpeg(In("g/own.jpg"), 20, 20, "");
    // The link's own path lies inside the gallery folder and its target is a readable JPEG, so it
    // can be left out only by looking at where the link leads.
    fs::create_symlink(scratch.Path() / "private/secret.jpg", In("g/leak.jpg"));
    const std::string shown =
        Gallery("<folder>g</folder><box-width>1</box-width><box-height>1</box-height>");
    EXPECT_TRUE(Contains(shown, "g/own.jpg")) << shown;
    EXPECT_FALSE(Contains(shown, "leak")) << shown;
}

TEST_F(ImageItems, GalleryShowsTheImagesOfItsFolderOnly) {
    // The capital extension must still count as an image. Of the other entries, the text and
    // database files have no image extension, c.gif has one but cannot be read, and the photo in
    // "sub" lies a level too deep, which leaves a.JPG and b.png.
    IptcJpeg(In("g/a.JPG"), 40, 40, "A <1>");
    TestImages::Png(In("g/b.png"), 20, 10);
    TestImages::WriteBytes(In("g/notes.txt"), "text");
    TestImages::WriteBytes(In("g/thumbs.db"), "db");
    TestImages::WriteBytes(In("g/c.gif"), "not an image");
    fs::create_directories(In("g/sub"));
    IptcJpeg(In("g/sub/d.jpg"), 40, 40, "");
    const std::string values = "<folder>g</folder><box-width>120</box-width>"
                               "<box-height>150</box-height><show-caption>0</show-caption>"
                               "<show-filename>1</show-filename><show-title>1</show-title>";
    const std::string html = Gallery(values + "<thumb-option>Thumbnail only</thumb-option>");
    EXPECT_EQ(Occurrences(html, "<div class=\"egib\">"), 2) << html;
    // The title is asked for but the item has none, so the heading is written empty instead of
    // being dropped.
    EXPECT_TRUE(Contains(html, "<h2></h2><div id=\"ui7\" style=\"\">")) << html;
    // Captions off: empty titles, the file name alone in the caption block.
    EXPECT_TRUE(
        Contains(html, "title=\"\"></div><div class=\"egic\"><div class=\"filename\">a</div>"))
        << html;
    // The rule starts with the item's id, so that galleries with different box sizes can stand on
    // one page. This check has to come before the next call, which uses the same page.
    EXPECT_EQ(page.StyleTags, "<style>#ui7 div.egib { width: 120px; height: 150px; }</style>\r\n");
    // A thumbnail alone opens nothing: no script, even with the lightbox asked for.
    EXPECT_EQ(page.ScriptTags(), "");
    Gallery(values + "<thumb-option>Thumbnail only</thumb-option>"
                     "<enable-lightbox>1</enable-lightbox>");
    EXPECT_EQ(page.ScriptTags(), "");
}

TEST_F(ImageItems, GalleryLinksAndTheirLightboxes) {
    // The space and percent sign in the name must be encoded in the addresses, as "a%20b%25.jpg".
    // The caption's "<" tests the attributes and the visible text separately.
    IptcJpeg(In("g/a b%.jpg"), 40, 40, "Tom & Jerry < 3");
    SideCarMap(In("g/a b%.jpg"));
    const std::string values = "<folder>g</folder><box-width>100</box-width>"
                               "<box-height>150</box-height><show-caption>1</show-caption>";
    const std::string toImage = StableThumbnailNames(
        Gallery(values + "<thumb-option>Thumbnail link to image</thumb-option>"));
    // The attributes take the caption without markup, so everything from the "<" on is gone and
    // "Tom & Jerry" remains; the caption block shows the whole text, escaped.
    EXPECT_EQ(toImage,
              "<div id=\"ui7\" style=\"\"><map name=\"map000001\">areas</map><div "
              "class=\"egib\"><div><a id=\"img000001\" class=\"qvlb qvlbImage\" "
              "href=\"g/a%20b%25.jpg\" title=\"Tom & Jerry\"><img alt=\"Tom & Jerry\" "
              "src=\"gthumbs/t00001-4040-######.jpg\" width=\"40\" height=\"40\"></a></div><div "
              "class=\"egic\">Tom &amp; Jerry &lt; 3</div></div><div class=\"stretch\"></div>"
              "</div>");
    // The same photo is opened a second time for this gallery and gets image number 2, hence
    // "img2.htm".
    const std::string toPage =
        Gallery(values + "<thumb-option>Thumbnail link to page</thumb-option>", "ui8");
    EXPECT_TRUE(Contains(toPage, "class=\"qvlb qvlbPage\" href=\"img2.htm\" "
                                 "rel=\"g/a%20b%25.jpg\""))
        << toPage;
    // Two lightbox galleries on one page: one script, one binding each.
    EXPECT_EQ(Occurrences(page.ScriptTags(), "imagebox.js"), 1) << page.ScriptTags();
    // The values never mention "enable-lightbox", yet both galleries are bound: for a gallery that
    // links, leaving the element out does not switch the lightbox off.
    EXPECT_TRUE(Contains(page.ScriptTags(), "qv.addLightBoxes('ui7','egib','','');"
                                            "qv.addLightBoxes('ui8','egib','','');"))
        << page.ScriptTags();
    // Without "box-width" the gallery cannot size its boxes.
    EXPECT_THROW(Gallery("<folder>g</folder><box-height>1</box-height>"), QVError);
}

} // namespace
