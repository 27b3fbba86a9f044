/*
 * Writes a fixture project with one JPEG and one PNG picture to a scratch folder and reads the
 * image headers back to check format and size.
 */
#include "tests/support/ScratchFolder.h"

#include "platform/image/ImageInfoReader.h"
#include "tools/tmgfixture/TMGFixture.h"

#include <gtest/gtest.h>

// A description's pictures are written beside its tables, in the format their names ask for.
TEST(TestPictureTest, DescriptionPicturesAreWrittenAsRealImages) {
    ScratchFolder folder;
    // One path uses a backslash and the other a slash; both files must land in the same Pictures
    // folder.
    TMGFixture::Project project = TMGFixture::ParseDescription(
        "project pics\npicture Pictures\\a.jpg 30 20\npicture Pictures/b.png 8 9\n", "test");
    TMGFixture::WriteProject(project, folder.Path());
    ImageInfoReader reader;
    auto jpeg = reader.ReadHeader(folder.Path() / "Pictures/a.jpg");
    auto png = reader.ReadHeader(folder.Path() / "Pictures/b.png");
    // Both headers must have been read before either is dereferenced below.
    ASSERT_TRUE(jpeg && png);
    EXPECT_EQ(jpeg->formatCode, ImageFacts::JpegFormat);
    EXPECT_EQ(jpeg->width, 30);
    EXPECT_EQ(jpeg->height, 20);
    EXPECT_EQ(png->formatCode, ImageFacts::PngFormat);
    EXPECT_EQ(png->width, 8);
}
