/*
 * Builds whole sites with picture and gallery items on the Home page and checks the HTML, the
 * image pages and the build log that come out. SetUp has to put the photos into the input folder
 * first; BuildHome then places the items and runs the build, and the tests read the outcome, the
 * log and the output folder it leaves. Apostrophes, ampersands and angle brackets run through the
 * captions and the tooltip, since they need different escaping in HTML and in script.
 */
#include "tests/items/ImageItemFiles.h"
#include "tests/sitebuild/BuildFixture.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace ImageItemFiles;

namespace {

// The values go in as raw XML, so a caller that wants markup inside a caption has to escape it
// first, as the farm picture's caption does.
std::string Picture(const std::string& id, const std::string& values) {
    return "<item t=\"Picture\" id=\"" + id + "\"><enabled>1</enabled><ps>0</ps>" + values +
           "</item>";
}

// The Home page with pictures and galleries over photos of the input folder; the porch photo
// carries its caption and credit in IPTC texts, the farm map a side-car map with a hot spot
// on Johan.
class ImageItemsSite : public BuiltSiteTest {
protected:
    void SetUp() override {
        IptcJpeg(site.Input() / "photos/porch view.jpg", 300, 200, "Grandma's porch & <garden>",
                 "Ann O'Neil");
        IptcJpeg(site.Input() / "photos/farm.jpg", 80, 60, "");
        SideCarMap(site.Input() / "photos/farm.jpg");
        TestImages::Png(site.Input() / "photos/barn.png", 120, 90);
        // Neither this text file nor the side-car map is a picture, which leaves three for the
        // gallery over the folder: porch view, farm and barn.
        TestImages::WriteBytes(site.Input() / "photos/notes.txt", "not a picture");
    }
    void BuildHome(const std::string& items) {
        // The second pair gives the lightbox tooltip an apostrophe, which must be escaped with a
        // backslash inside the script's quoted string. The plain "Open image" text could not show
        // that.
        Build({{HomeEnd, "<page-set>Main Page</page-set>" + items + "</item>"},
               {"<n>Open Image Tooltip</n><v>Open image</v>",
                "<n>Open Image Tooltip</n><v>Open the image's file</v>"}});
    }
    std::string Home() const { return ReadText(site.Output() / "index.htm"); }
};

TEST_F(ImageItemsSite, PicturesInEachFormWithTheirIptcCaptions) {
    BuildHome(Picture("ui91", "<title>photos/porch view</title><use-caption>1</use-caption>"
                              "<image-class>Right</image-class><clear>Both</clear>"
                              "<href>surname_index</href>") +
              Picture("ui92", "<title>photos/porch view</title><use-caption>1</use-caption>"
                              "<thumb-option>Thumbnail only</thumb-option>"
                              "<use-site-thumbnail-size>1</use-site-thumbnail-size>") +
              Picture("ui93", "<title>photos/farm</title><thumb-option>Thumbnail link to "
                              "image</thumb-option><thumb-width>40</thumb-width>"
                              "<thumb-height>40</thumb-height><enable-lightbox>1</enable-lightbox>"
                              "<caption>The farm &lt;i&gt;map&lt;/i&gt;</caption>") +
              Picture("ui94", "<title>photos/porch view</title><use-caption>1</use-caption>"
                              "<thumb-option>Thumbnail link to page</thumb-option>"
                              "<enable-lightbox>1</enable-lightbox><alt-text>Porch</alt-text>") +
              Picture("ui95", "<title>None</title>"));
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_TRUE(Contains(log, "Unable to find image file for Picture User Item 'None'")) << log;
    ExpectGolden(StableThumbnailNames(Content(site.Output() / "index.htm")), "picture-items.htm");
    // One script for the page, one binding per lightbox picture, the tooltips as script text.
    const std::string home = Home();
    EXPECT_EQ(Occurrences(home, "imagebox.js"), 1) << home;
    // The site file numbers the items afresh: the lightbox pictures are ui22 and ui23.
    EXPECT_TRUE(Contains(home, "qv.addLightBoxes('ui22','spi','Open the image\\'s file',"
                               "'Go to page');qv.addLightBoxes('ui23',"))
        << home;
    // The image page is titled with the photo's own caption, as text.
    const std::string pageLink = "qvlbPage\" href=\"";
    const std::size_t at = home.find(pageLink);
    ASSERT_NE(at, std::string::npos) << home;
    // The name is cut by length: it must be as long as "img00000.htm", 12 characters, to end just
    // before the link's closing quote. The digits themselves do not matter.
    const std::string page = ReadText(
        site.Output() / home.substr(at + pageLink.size(), std::string("img00000.htm").size()));
    EXPECT_TRUE(Contains(page, "<title>Grandma's porch &amp; &lt;garden&gt; - ")) << page;
    // The layout's scripts show the caption as text too.
    EXPECT_TRUE(Contains(page, "<figcaption>Grandma's porch &amp; &lt;garden&gt;</figcaption>"))
        << page;
    EXPECT_FALSE(Contains(page, "<garden>")) << page;
    // The one error counted is the picture titled "None"; it does not keep the build from
    // completing.
    EXPECT_TRUE(Contains(log, "Error Summary:</strong> 1  errors.")) << log;
}

TEST_F(ImageItemsSite, ImageGalleryOverAFolderOfPhotos) {
    const std::string gallery =
        "<item t=\"Image Gallery\" id=\"ui96\"><enabled>1</enabled><title>Our photos</title>"
        "<show-title>1</show-title><ps>0</ps><folder>photos</folder><clear>Both</clear>"
        "<thumb-option>Thumbnail link to page</thumb-option><show-caption>1</show-caption>"
        "<show-filename>1</show-filename><enable-lightbox>1</enable-lightbox>"
        "<box-width>110</box-width><box-height>150</box-height><thumb-width>100</thumb-width>"
        "<thumb-height>100</thumb-height></item>";
    // The folder climbs out of the input folder to a neighbour, so the gallery is refused with a
    // log message, while the rest of the page is still built.
    const std::string outside =
        "<item t=\"Image Gallery\" id=\"ui97\"><enabled>1</enabled><ps>0</ps>"
        "<folder>../proj</folder><box-width>1</box-width><box-height>1</box-height></item>";
    BuildHome(gallery + outside);
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    ExpectGolden(StableThumbnailNames(Content(site.Output() / "index.htm")),
                 "image-gallery-item.htm");
    const std::string home = Home();
    // The first item on the page becomes ui20 when the site file is numbered afresh, so the style
    // rule and the script must carry that id and not the ui96 given above.
    EXPECT_TRUE(Contains(home, "<style>#ui20 div.egib { width: 110px; height: 150px; }</style>"))
        << home;
    EXPECT_TRUE(Contains(home, "qv.addLightBoxes('ui20','egib',")) << home;
    EXPECT_TRUE(Contains(log, "Image Gallery folder outside the input folder refused: ../proj"))
        << log;
    // One image page is expected for each of the three photos in the folder.
    for (const char* page : {"img00001.htm", "img00002.htm", "img00003.htm"})
        EXPECT_TRUE(fs::exists(site.Output() / page)) << page;
}

} // namespace
