#include "platform/image/ImageInfoReader.h"

#include "platform/image/ImageMetadataReader.h"

#include <vips/vips.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using SourcePtr = std::unique_ptr<VipsSource, GObjectUnref>;
using ImagePtr = std::unique_ptr<VipsImage, GObjectUnref>;

void IgnoreLogMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

bool StartLibraries() {
    if (vips_init("quorvel") != 0)
        return false;
    // Damaged files make the loaders warn; the result of a read already says it failed, and
    // a build must not fill the terminal with library chatter.
    const auto quiet =
        static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING |
                                    G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG);
    g_log_set_handler("VIPS", quiet, IgnoreLogMessage, nullptr);
    ImageMetadataReader::Initialise();
    return true;
}

// Started once per process; thread-safe through the function-local static.
bool LibrariesReady() {
    static const bool ready = StartLibraries();
    return ready;
}

// The libvips loaders this reader accepts, with the format code each gives. Only the common,
// well-kept loaders are used: the others (ImageMagick, PDF, SVG, FITS ...) are larger attack
// surfaces for files that come from anywhere, and they have no code of their own anyway.
struct LoaderCode {
    std::string_view loader;
    int formatCode;
};
constexpr std::array<LoaderCode, 5> AcceptedLoaders{{
    {"VipsForeignLoadJpegSource", ImageFacts::JpegFormat},
    {"VipsForeignLoadPngSource", ImageFacts::PngFormat},
    {"VipsForeignLoadNsgifSource", ImageFacts::GifFormat},
    {"VipsForeignLoadTiffSource", ImageFacts::TiffFormat},
    {"VipsForeignLoadWebpSource", ImageFacts::UnlistedFormat},
}};

std::optional<int> FormatCodeOfLoader(std::string_view loader) {
    for (const auto& accepted : AcceptedLoaders)
        if (accepted.loader == loader)
            return accepted.formatCode;
    return std::nullopt;
}

uint32_t LittleEndian(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// BMP has no libvips loader of its own (only through ImageMagick), and its header is simple
// enough to read here: file header (14 bytes), then an OS/2 core header (12 bytes) or a
// Windows info header (40 bytes or more; a negative height marks a top-down bitmap).
std::optional<ImageFacts> ReadBmpHeader(const std::string& path) {
    std::array<unsigned char, 30> header{};
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size()))
        return std::nullopt;
    const uint32_t infoSize = LittleEndian(&header[14], 4);
    int64_t width = 0, height = 0;
    uint32_t planes = 0, bits = 0;
    if (infoSize == 12) {
        width = LittleEndian(&header[18], 2);
        height = LittleEndian(&header[20], 2);
        planes = LittleEndian(&header[22], 2);
        bits = LittleEndian(&header[24], 2);
    } else if (infoSize >= 40 && infoSize <= 256) {
        width = static_cast<int32_t>(LittleEndian(&header[18], 4));
        height = std::abs(static_cast<int64_t>(static_cast<int32_t>(LittleEndian(&header[22], 4))));
        planes = LittleEndian(&header[26], 2);
        bits = LittleEndian(&header[28], 2);
    }
    const bool knownDepth =
        bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (planes != 1 || !knownDepth || width <= 0 || height <= 0 || width > INT32_MAX ||
        height > INT32_MAX)
        return std::nullopt;
    ImageFacts facts;
    facts.formatCode = ImageFacts::BmpFormat;
    facts.width = static_cast<int>(width);
    facts.height = static_cast<int>(height);
    facts.bitsPerPixel = static_cast<int>(bits);
    return facts;
}

int BitsPerPixel(VipsImage* image) {
    int paletteBits = 0;
    if (vips_image_get_typeof(image, "palette-bit-depth") != 0 &&
        vips_image_get_int(image, "palette-bit-depth", &paletteBits) == 0 && paletteBits > 0)
        return paletteBits;
    const auto bitsPerSample =
        static_cast<int>(vips_format_sizeof(vips_image_get_format(image))) * 8;
    return bitsPerSample * vips_image_get_bands(image);
}

// Reads the header through libvips; the source is opened directly (no file-name options, no
// loader chosen from the name) and libvips picks the loader from the file's first bytes.
std::optional<ImageFacts> ReadWithVips(VipsSource* source) {
    const char* loader = vips_foreign_find_load_source(source);
    if (loader == nullptr)
        return std::nullopt;
    const std::optional<int> formatCode = FormatCodeOfLoader(loader);
    if (!formatCode)
        return std::nullopt;
    ImagePtr image(
        vips_image_new_from_source(source, "", "access", VIPS_ACCESS_SEQUENTIAL, nullptr));
    if (!image)
        return std::nullopt;
    ImageFacts facts;
    facts.formatCode = *formatCode;
    facts.width = vips_image_get_width(image.get());
    facts.height = vips_image_get_height(image.get());
    facts.bitsPerPixel = BitsPerPixel(image.get());
    if (facts.width <= 0 || facts.height <= 0)
        return std::nullopt;
    return facts;
}

std::optional<ImageFacts> ReadHeaderFacts(const std::string& path) {
    // Only regular files: opening a FIFO or device would block or read forever.
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), error))
        return std::nullopt;
    SourcePtr source(vips_source_new_from_file(path.c_str()));
    if (!source)
        return std::nullopt;
    const unsigned char* magic = vips_source_sniff(source.get(), 2);
    if (magic != nullptr && magic[0] == 'B' && magic[1] == 'M')
        return ReadBmpHeader(path);
    return ReadWithVips(source.get());
}

} // namespace

ImageInfoReader::ImageInfoReader() {
    LibrariesReady();
}

std::optional<ImageFacts> ImageInfoReader::ReadHeader(const std::string& path) const {
    if (!LibrariesReady())
        return std::nullopt;
    try {
        std::optional<ImageFacts> facts = ReadHeaderFacts(path);
        // The error texts of a failed read are of no use to anyone; keep the buffer small.
        vips_error_clear();
        return facts;
    } catch (const std::exception&) {
        vips_error_clear();
        return std::nullopt;
    }
}

std::optional<ImageFacts> ImageInfoReader::Read(const std::string& path) const {
    std::optional<ImageFacts> facts = ReadHeader(path);
    if (facts && facts->formatCode != ImageFacts::BmpFormat)
        ImageMetadataReader::Read(path, *facts);
    return facts;
}
