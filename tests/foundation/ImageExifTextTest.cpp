/*
 * Writes a small JPEG with chosen EXIF tags, reads it back with ImageInfoReader and looks the tags
 * up with Utility::ExifValue. This ties the layout the reader writes to the layout the lookup
 * expects, so a change to one without the other fails here.
 */
#include "foundation/Utility.h"
#include "platform/image/ImageInfoReader.h"
#include "tests/support/ScratchFolder.h"

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>
#include <vips/vips.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The EXIF text of the image reader must be readable by ExifValue, also when a tag's value
// tries to pass itself off as another line.
TEST(ImageExifText, ExifValueReadsTheReadersBlock) {
    ScratchFolder folder;
    const std::string path = (folder.Path() / "camera.jpg").string();
    ImageInfoReader::StartLibraries();

    // Four by three pixels with three bands of one byte each, 36 bytes in total.
    std::vector<unsigned char> pixels(4 * 3 * 3, 0x80);
    VipsImage* image =
        vips_image_new_from_memory_copy(pixels.data(), pixels.size(), 4, 3, 3, VIPS_FORMAT_UCHAR);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(vips_jpegsave(image, path.c_str(), nullptr), 0);
    g_object_unref(image);
    auto file = Exiv2::ImageFactory::open(path);
    file->readMetadata();
    Exiv2::ExifData exif = file->exifData();
    // The line break would make the second half look like a Model line of its own. CR, LF and tab
    // must each become a blank, which explains the two blanks after 1931 in the expected text.
    exif["Exif.Image.ImageDescription"] = "Harvest 1931\r\nModel:\tForged";
    exif["Exif.Image.Make"] = "Acme";
    exif["Exif.Image.Model"] = "Box Camera 3";
    file->setExifData(exif);
    file->writeMetadata();

    const auto facts = ImageInfoReader().Read(path);
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(Utility::ExifValue(facts->exifText, "Model"), "Box Camera 3") << facts->exifText;
    EXPECT_EQ(Utility::ExifValue(facts->exifText, "make"), "Acme");
    EXPECT_EQ(Utility::ExifValue(facts->exifText, "Description"), "Harvest 1931  Model: Forged");
    EXPECT_EQ(Utility::ExifValue(facts->exifText, "Lens"), "");
}

} // namespace
