/*
 * Writes synthetic RGB pictures to disk through libvips. Write works out a pixel buffer from the
 * picture's size and a hash of its file name, wraps it in a vips image, and lets the file
 * extension choose the saver. RelativePath stands apart and only turns backslashes into slashes.
 */
#include "tools/tmgfixture/TestPicture.h"

#include "platform/base/QVError.h"

#include <vips/vips.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace TestPicture {

namespace {

struct Colour {
    double r, g, b;
};

// Each channel takes a different part of the hash and stays within 60 to 219. A hash of 256 gives
// red 60 + 96 = 156, green 60 + 1 = 61 and blue 60.
Colour ColourFrom(std::size_t hash) {
    return {double(60 + hash % 160), double(60 + (hash >> 8) % 160),
            double(60 + (hash >> 16) % 160)};
}

// The gradient runs from top to bottom; a 100 by 100 picture has its disc at (50, 42) with radius
// 22.
std::vector<uint8_t> Pixels(int width, int height, std::size_t hash) {
    const Colour top = ColourFrom(hash), bottom = ColourFrom(hash >> 24);
    const double cx = width / 2.0, cy = height * 0.42, radius = std::min(width, height) * 0.22;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    auto at = pixels.begin();
    for (int y = 0; y < height; ++y) {
        // A picture one row high would otherwise divide by zero.
        const double t = height > 1 ? double(y) / (height - 1) : 0;
        for (int x = 0; x < width; ++x) {
            const double dx = x - cx, dy = y - cy;
            const bool face = dx * dx + dy * dy < radius * radius;
            const Colour c =
                face ? Colour{235, 205, 180}
                     : Colour{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                              top.b + (bottom.b - top.b) * t};
            *at++ = static_cast<uint8_t>(c.r);
            *at++ = static_cast<uint8_t>(c.g);
            *at++ = static_cast<uint8_t>(c.b);
        }
    }
    return pixels;
}

} // namespace

void Write(const std::filesystem::path& path, int width, int height) {
    if (VIPS_INIT("tmgfixture") != 0)
        throw QVError(-1, "the image library cannot start", "TestPicture.Write");
    std::filesystem::create_directories(path.parent_path());
    // Only the file name is hashed, so the folder has no part in the colours.
    std::vector<uint8_t> pixels = Pixels(width, height, std::hash<std::string>()(path.filename()));
    // vips does not copy this buffer, so pixels must live until the file is written.
    VipsImage* raw = vips_image_new_from_memory(pixels.data(), pixels.size(), width, height, 3,
                                                VIPS_FORMAT_UCHAR);
    VipsImage* image = nullptr;
    // Without a colour interpretation some savers take the bands for something else.
    if (raw && vips_copy(raw, &image, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr) != 0)
        image = nullptr;
    // The copy holds its own reference to raw, so ours can go before the save.
    if (raw)
        g_object_unref(raw);
    const int failed = !image || vips_image_write_to_file(image, path.c_str(), nullptr);
    if (image)
        g_object_unref(image);
    if (failed) {
        // Empties the vips error buffer, which would otherwise carry this failure's text into
        // later messages.
        vips_error_clear();
        throw QVError(-1, "cannot write the picture " + path.string(), "TestPicture.Write");
    }
}

std::filesystem::path RelativePath(const std::string& path) {
    std::string forward = path;
    std::replace(forward.begin(), forward.end(), '\\', '/');
    return forward;
}

} // namespace TestPicture
