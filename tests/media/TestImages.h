/*
 * Writes small JPEG, PNG, GIF and TIFF files of a requested size to a path the test chooses. The
 * image writers take their picture from Pixels, which also starts the libraries, and save it with
 * libvips. Their ASSERT checks return only from the helper itself, so a calling test runs on after
 * a failed save.
 */
#pragma once

#include "platform/image/ImageFacts.h"
#include "platform/image/ImageInfoReader.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>
#include <vips/vips.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// Image files made with libvips for the tests, so every fixture is generated, never stored.
namespace TestImages {

// libvips images are reference-counted GObjects, so an ImagePtr gives up its one reference instead
// of deleting the image.
struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using ImagePtr = std::unique_ptr<VipsImage, GObjectUnref>;

// An image with a little variety in its pixels: a palette writer finds many colours in it.
inline ImagePtr Pixels(int width, int height, int bands = 3) {
    // Has to come before the first libvips call.
    ImageInfoReader::StartLibraries();
    std::vector<unsigned char> data(static_cast<std::size_t>(width) * height * bands);
    // For example, byte 1 is 37 and byte 100 is 3700 ^ 1 = 3701, cut to 117.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>((i * 37) ^ (i / 97));
    // The pixels are copied, so the image may outlive the local vector.
    return ImagePtr(vips_image_new_from_memory_copy(data.data(), data.size(), width, height, bands,
                                                    VIPS_FORMAT_UCHAR));
}

inline void Jpeg(const std::filesystem::path& path, int width, int height, int orientation = 0) {
    ImagePtr image = Pixels(width, height);
    if (orientation != 0) {
        ImagePtr copy;
        VipsImage* out = nullptr;
        // The orientation goes into the header of a copy. The null pointer ends the list of
        // options, as in the save calls.
        ASSERT_EQ(vips_copy(image.get(), &out, nullptr), 0);
        copy.reset(out);
        vips_image_set_int(copy.get(), VIPS_META_ORIENTATION, orientation);
        image = std::move(copy);
    }
    ASSERT_EQ(vips_jpegsave(image.get(), path.c_str(), nullptr), 0);
}

inline void Png(const std::filesystem::path& path, int width, int height, int paletteBits = 0) {
    if (paletteBits == 0)
        ASSERT_EQ(vips_pngsave(Pixels(width, height).get(), path.c_str(), nullptr), 0);
    else
        ASSERT_EQ(vips_pngsave(Pixels(width, height).get(), path.c_str(), "palette", TRUE,
                               "bitdepth", paletteBits, nullptr),
                  0);
}

inline void Gif(const std::filesystem::path& path, int width, int height, int bits = 8) {
    ASSERT_EQ(vips_gifsave(Pixels(width, height).get(), path.c_str(), "bitdepth", bits, nullptr),
              0);
}

inline void Tiff(const std::filesystem::path& path, int width, int height) {
    ASSERT_EQ(vips_tiffsave(Pixels(width, height).get(), path.c_str(), nullptr), 0);
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A JPEG whose header is whole but whose picture data stops half way.
inline void TruncatedJpeg(const std::filesystem::path& path, int width, int height) {
    Jpeg(path, width, height);
    const std::string bytes = ReadText(path);
    // The header stands at the front, so it survives only if it takes up less than half of the
    // file; very small pictures will not do.
    WriteBytes(path, bytes.substr(0, bytes.size() / 2));
}

} // namespace TestImages
