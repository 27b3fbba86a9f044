/*
 * Writes small pictures and side files into a scratch folder, loads them through one CImageUtility
 * object and compares its public fields and the HTML it makes with exact values. A load replaces
 * the facts of the picture before it, while settings such as the alt text switch, the credit
 * switch and the input folder stay as the test set them. Tags are put together from the current
 * fields when they are asked for, so a field changed after a load shows in the next tag. Image ids
 * and map names come from counters that run on until they are reset.
 */
#include "media/CImageUtility.h"

#include "platform/base/QVError.h"
#include "tests/media/TestImages.h"
#include "tests/support/ScratchFolder.h"

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace TestImages;

namespace {

// All loads in a test go through the same object, so a value left over from an earlier picture
// would show up in a later check.
class CImageUtilityTest : public ::testing::Test {
protected:
    // Only builds the path. The folder "site-i" is the input folder, so a file placed here appears
    // in tags by its path relative to it.
    fs::path In(const std::string& name) const { return scratch.Path() / "site-i" / name; }
    void Text(const std::string& name, const std::string& text) const {
        WriteBytes(In(name), text);
    }

    // A JPEG 40 by 30 with the IPTC texts given (empty ones left out) and an EXIF description.
    void DescribedJpeg(const std::string& name, const std::string& caption,
                       const std::string& byline, const std::string& exifDescription) const {
        const std::string path = In(name).string();
        Jpeg(path, 40, 30);
        auto image = Exiv2::ImageFactory::open(path);
        image->readMetadata();
        // An empty text leaves the key out altogether, so the tests see a picture without a
        // description and not one with an empty description.
        if (!exifDescription.empty()) {
            Exiv2::ExifData exif;
            exif["Exif.Image.ImageDescription"] = exifDescription;
            image->setExifData(exif);
        }
        Exiv2::IptcData iptc;
        if (!caption.empty())
            iptc["Iptc.Application2.Caption"] = caption;
        if (!byline.empty())
            iptc["Iptc.Application2.Byline"] = byline;
        // Written into each described picture, so the tests can tell whether this text is used as
        // alt text or not.
        iptc["Iptc.Application2.SpecialInstructions"] = "Grandmother feeding hens";
        image->setIptcData(iptc);
        // The calls above change the image only in memory; this one puts the metadata into the
        // file.
        image->writeMetadata();
    }

    void SetUp() override {
        // Creating the inner folder creates "site-i" as well, which the other files need.
        fs::create_directories(In("my photos"));
        // Joining an empty name makes the folder's path end in a separator.
        images.InputFolder = (scratch.Path() / "site-i" / "").string();
    }

    ScratchFolder scratch;
    CImageUtility images;
};

TEST_F(CImageUtilityTest, ReadsTheFactsOfEachFormat) {
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> write;
        int formatCode;
        bool isDocument;
    };
    // Of the four formats only TIFF counts as a document.
    const std::vector<Case> cases = {
        {"a.jpg", [](const fs::path& p) { Jpeg(p, 40, 30); }, 4, false},
        {"a.png", [](const fs::path& p) { Png(p, 40, 30); }, 11, false},
        {"a.gif", [](const fs::path& p) { Gif(p, 40, 30); }, 66, false},
        {"a.tif", [](const fs::path& p) { Tiff(p, 40, 30); }, 18, true},
    };
    for (const Case& c : cases) {
        c.write(In(c.name));
        // Stops the test on failure, since the facts checked below would then be the cleared ones.
        ASSERT_TRUE(images.Load(In(c.name).string(), false, false)) << c.name;
        EXPECT_EQ(images.ImageFormatType, c.formatCode) << c.name;
        EXPECT_EQ(images.IsDocument, c.isDocument) << c.name;
        EXPECT_EQ(images.Width, 40) << c.name;
        EXPECT_EQ(images.Height, 30) << c.name;
        EXPECT_EQ(images.Name, "a") << c.name;
        EXPECT_EQ(images.FilePath, In(c.name).string()) << c.name;
    }
    // A failed read counts and leaves the cleared facts.
    const int32_t id = images.ID;
    // Set before the failing load to show that the title is cleared along with the facts read from
    // the file.
    images.SetTitleText("old");
    Text("broken.jpg", "not an image");
    EXPECT_FALSE(images.Load(In("broken.jpg").string(), true, true));
    EXPECT_EQ(images.ID, id + 1);
    // True is what a failed load leaves here, whereas the JPEG above gave false.
    EXPECT_TRUE(images.IsDocument);
    EXPECT_EQ(images.Width, 0);
    EXPECT_EQ(images.Name, "");
    EXPECT_EQ(images.TitleText(), "");
}

TEST_F(CImageUtilityTest, CaptionFromIptcElseExifDescription) {
    DescribedJpeg("both.jpg", "The IPTC caption", "", "The EXIF description");
    DescribedJpeg("exif.jpg", "", "", "The EXIF description");
    DescribedJpeg("none.jpg", "", "", "");
    // The order matters: "none.jpg" comes after two pictures with captions, so its empty caption
    // also shows that nothing is carried over from them.
    for (const auto& [name, caption] :
         std::vector<std::pair<std::string, std::string>>{{"both.jpg", "The IPTC caption"},
                                                          {"exif.jpg", "The EXIF description"},
                                                          {"none.jpg", ""}}) {
        ASSERT_TRUE(images.Load(In(name).string(), false, false)) << name;
        EXPECT_EQ(images.Caption, caption) << name;
        EXPECT_EQ(images.SpecialInstructions, "Grandmother feeding hens");
        EXPECT_EQ(images.AltText, "") << "alt text only when asked for";
    }
    // The switch is set before the load because the load is what fills AltText.
    images.UseSpecialInstructionsAsAlt = true;
    ASSERT_TRUE(images.Load(In("none.jpg").string(), false, false));
    EXPECT_EQ(images.AltText, "Grandmother feeding hens");
}

TEST_F(CImageUtilityTest, ImageTags) {
    Jpeg(In("my photos/100% me.jpg"), 40, 30);
    ASSERT_TRUE(images.Load(In("my photos/100% me.jpg").string(), true, false));
    // Set after the load, because a load replaces the alt text: the next picture below has an
    // empty one again.
    images.AltText = "Me";
    // A blank becomes %20 and the percent sign %25, while the slash between folder and file stays.
    EXPECT_EQ(images.ImageTag(),
              "<img alt=\"Me\" src=\"my%20photos/100%25%20me.jpg\" width=\"40\" height=\"30\">");
    // The scaled form gives only the width, so the browser works out the height, and it links to
    // the full picture.
    EXPECT_EQ(images.ScaledImageTag(), "<a href=\"my%20photos/100%25%20me.jpg\"><img alt=\"Me\" "
                                       "src=\"my%20photos/100%25%20me.jpg\" width=\"40\"></a>");

    // A file outside the input folder goes by its bare name; XHTML closes the tag.
    Png(scratch.Path() / "elsewhere.png", 40, 30);
    ASSERT_TRUE(images.Load((scratch.Path() / "elsewhere.png").string(), false, false));
    images.TagClose = " />";
    images.SetTitleText("Say \"cheese\" <now>");
    // Double quotes become single ones when the title is stored. The angle brackets stay as they
    // are until the tag is written, where they are escaped.
    EXPECT_EQ(images.TitleText(), "Say 'cheese' <now>");
    EXPECT_EQ(images.ImageTag(), "<img alt=\"\" src=\"elsewhere.png\" width=\"40\" height=\"30\" "
                                 "title=\"Say 'cheese' &lt;now&gt;\" />");
}

TEST_F(CImageUtilityTest, AnImageWithAMapIsNeverScaled) {
    Jpeg(In("mapped.jpg"), 40, 30);
    // The map is found whatever the case of its letters, and the words before and after it are
    // dropped.
    Text("mapped.map", "before <MAP name=\"x\"><area href=\"a.htm\"></Map> after");
    // Sets the counter back, so that the name expected below can be written out in full.
    images.ResetCounters();
    ASSERT_TRUE(images.Load(In("mapped.jpg").string(), true, false));
    EXPECT_EQ(images.MapName, "map000001");
    // Even the scaled form has the full width and height and no link, and the map's markup goes in
    // front of the picture.
    EXPECT_EQ(images.ScaledImageTag(), "<MAP name=\"x\"><area href=\"a.htm\"></Map>"
                                       "<img alt=\"\" src=\"mapped.jpg\" width=\"40\" "
                                       "height=\"30\" usemap=\"#map000001\">");
    // Without the map's end there is no map, and no name is used up.
    Text("mapped.map", "<map name=\"x\"><area href=\"a.htm\">");
    ASSERT_TRUE(images.Load(In("mapped.jpg").string(), true, false));
    EXPECT_EQ(images.MapHTML, "");
    EXPECT_EQ(images.MapName, "");
    // Asking for a name uses one up. The answer is number 2, so the load with the broken map took
    // none.
    EXPECT_EQ(images.NewMapName(), "map000002");
}

TEST_F(CImageUtilityTest, CreditLineIsWrittenAsText) {
    DescribedJpeg("credited.jpg", "", "Jo <b>Photographer</b>", "");
    images.IncludeCreator = true;
    ASSERT_TRUE(images.Load(In("credited.jpg").string(), false, false));
    // The field keeps the name exactly as it is in the file; escaping happens only when the credit
    // line is written.
    EXPECT_EQ(images.Creator, "Jo <b>Photographer</b>");
    const std::string img = "<img alt=\"\" src=\"credited.jpg\" width=\"40\" height=\"30\">";
    EXPECT_EQ(images.ImageTag(),
              img + "<div class=\"image-credit\">Jo &lt;b&gt;Photographer&lt;/b&gt;</div>");
    images.CreatorPrefix = "Photo & <i>by</i>";
    // The prefix is escaped like the name, and a blank is put between the two.
    EXPECT_EQ(images.ImageTag(), img + "<div class=\"image-credit\">Photo &amp; &lt;i&gt;by&lt;/"
                                       "i&gt; Jo &lt;b&gt;Photographer&lt;/b&gt;</div>");
    // No new load is needed, because the switch is looked at when the tag is made.
    images.IncludeCreator = false;
    EXPECT_EQ(images.ImageTag(), img);
}

TEST_F(CImageUtilityTest, TextSideCars) {
    Jpeg(In("notes.jpg"), 10, 10);
    Text("notes.htm", "<p>From the htm file</p>");
    ASSERT_TRUE(images.Load(In("notes.jpg").string(), false, true));
    EXPECT_EQ(images.Text, "<p>From the htm file</p>");
    EXPECT_TRUE(images.IsHTML);
    // The htm file is still there, so this shows that a txt file is preferred when both exist.
    Text("notes.txt", "Plain words");
    ASSERT_TRUE(images.Load(In("notes.jpg").string(), false, true));
    EXPECT_EQ(images.Text, "Plain words");
    EXPECT_FALSE(images.IsHTML);
    // With the last argument false the side files are not read, although both exist, and the text
    // of the load before is cleared.
    ASSERT_TRUE(images.Load(In("notes.jpg").string(), false, false));
    EXPECT_EQ(images.Text, "");
}

TEST_F(CImageUtilityTest, CountersAndSizeReads) {
    Jpeg(In("a.jpg"), 40, 30);
    Png(In("b.png"), 7, 5);
    // This load and the map name below move both counters on, so the values of 1 after the reset
    // prove something.
    images.Load(In("a.jpg").string(), false, false);
    images.NewMapName();
    images.ResetCounters();
    ASSERT_TRUE(images.Load(In("a.jpg").string(), false, false));
    EXPECT_EQ(images.ID, 1);
    EXPECT_EQ(images.NewMapName(), "map000001");

    int32_t width = 0, height = 0;
    // Reading a size works beside the loaded picture: the name, the width and the id checked below
    // still belong to "a.jpg", and the counter does not move.
    ASSERT_TRUE(images.GetImageSize(In("b.png").string(), width, height));
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 5);
    EXPECT_EQ(images.Width, 40);
    EXPECT_EQ(images.Name, "a");
    EXPECT_EQ(images.ID, 1);
    EXPECT_FALSE(images.GetImageSize(In("missing.png").string(), width, height));
}

// Regression: an empty PNG, a PDF named .jpg and an SVG were given the facts of the picture
// read before them (its format, its 360 x 480). Their facts are cleared and each such file
// is reported once per build as one that cannot be read.
TEST_F(CImageUtilityTest, AnUnreadableFileHasNoFactsAndIsReportedOnce) {
    Jpeg(In("good.jpg"), 360, 480);
    Text("empty.png", "");
    Text("will.jpg", "%PDF-1.4");
    Text("drawing.jpg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\"/>");
    std::vector<std::string> reported;
    // The callback holds a reference to the local list, so it may be called only while this test
    // is running.
    images.ReportUnreadable = [&](const std::string& path) { reported.push_back(path); };
    for (const char* name : {"empty.png", "will.jpg", "drawing.jpg"}) {
        // The good picture is loaded again in each round, so that 360 by 480 is there to be
        // cleared each time.
        ASSERT_TRUE(images.Load(In("good.jpg").string(), false, false));
        EXPECT_FALSE(images.Load(In(name).string(), false, false)) << name;
        EXPECT_EQ(images.Width, 0) << name;
        EXPECT_EQ(images.Height, 0) << name;
        EXPECT_EQ(images.ImageFormatType, 0) << name;
        // A second failure on the same path. The list checked after the loop has three entries for
        // six failed reads.
        EXPECT_FALSE(images.ReadImageFacts(In(name).string())) << name;
    }
    EXPECT_EQ(reported,
              (std::vector<std::string>{In("empty.png"), In("will.jpg"), In("drawing.jpg")}));
    images.ResetCounters(); // a new build reports them again
    images.Load(In("will.jpg").string(), false, false);
    // Three reports from before the reset and one after it.
    EXPECT_EQ(reported.size(), 4u);
}

TEST_F(CImageUtilityTest, FormatExtensions) {
    // The codes with an extension do not form one unbroken range: 28 and 54 give "tif", but 30 and
    // 52 between them are unknown. An unknown code, even a negative one, is written into the
    // result and raises no error.
    for (const auto& [code, extension] :
         std::vector<std::pair<int, std::string>>{{0, "bmp"},
                                                  {5, "jpg"},
                                                  {12, "png"},
                                                  {28, "tif"},
                                                  {54, "tif"},
                                                  {67, "gif"},
                                                  {30, "unknown30"},
                                                  {52, "unknown52"},
                                                  {-1, "unknown-1"},
                                                  {68, "unknown68"}})
        EXPECT_EQ(images.FormatToExtension(code), extension) << code;
}

TEST_F(CImageUtilityTest, PageScriptsReadAndWriteTheVariables) {
    Jpeg(In("a.jpg"), 40, 30);
    ASSERT_TRUE(images.Load(In("a.jpg").string(), false, false));
    // Scripts use names in lower case, and the values go straight into the fields that the C++
    // code reads.
    images.SetMember("alttext", {}, ScriptVariant("Set by a script"));
    images.SetMember("width", {}, ScriptVariant(int32_t{20}));
    images.SetMember("includecreator", {}, ScriptVariant(true));
    EXPECT_EQ(images.AltText, "Set by a script");
    EXPECT_TRUE(images.IncludeCreator);
    EXPECT_EQ(images.GetMember("height", {}).ToLong(), 30);
    EXPECT_EQ(images.GetMember("isdocument", {}).ToBool(), false);
    // The tag is read like a variable but made at that moment, so it has the script's width of 20
    // beside the height of 30 from the file.
    EXPECT_EQ(images.GetMember("imagetag", {}).ToString(),
              "<img alt=\"Set by a script\" src=\"a.jpg\" width=\"20\" height=\"30\">");
    EXPECT_EQ(images.GetMember("getbacklinks", {}).ToString(), "");
    EXPECT_TRUE(images.HasMember("scaledimagetag"));
    EXPECT_TRUE(images.HasMember("titletext"));
    // The title's text can be read by a script, but its C++ setter is not offered under its own
    // name.
    EXPECT_FALSE(images.HasMember("settitletext"));
    EXPECT_THROW(images.GetMember("nosuchthing", {}), QVError);
}

} // namespace
