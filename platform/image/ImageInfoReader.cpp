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

#include <unistd.h>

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
    // One worker per image: the build makes its thumbnails one after another, and only then
    // does a decoder's error on a damaged file always reach the caller.
    vips_concurrency_set(1);
    // Damaged files make the loaders warn; the result of a read already says it failed, and
    // a build must not fill the terminal with library chatter.
    const auto quiet =
        static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING |
                                    G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG);
    g_log_set_handler("VIPS", quiet, IgnoreLogMessage, nullptr);
    ImageMetadataReader::Initialise();
    return true;
}

struct Started {
    bool Ready = false;
    pid_t Process = 0;
};

// Started once per process image; thread-safe through the function-local static. A child
// made by fork() inherits the record of its parent's start.
const Started& LibrariesStarted() {
    static const Started started{StartLibraries(), ::getpid()};
    return started;
}

bool LibrariesReady() {
    return LibrariesStarted().Ready;
}

// The formats this reader accepts, told apart by their first bytes, each with its libvips
// loader and format code. Only common formats with well-kept loaders are read: the others
// (ImageMagick, PDF, SVG, FITS ...) are larger attack surfaces for files that come from
// anywhere. Choosing the loader here also spares asking every libvips loader to sniff.
constexpr std::size_t SniffBytes = 12;
using Loader = int (*)(VipsSource* source, VipsImage** image);

struct AcceptedFormat {
    bool (*matches)(std::string_view head);
    Loader load;
    int formatCode;
};

bool IsJpeg(std::string_view head) {
    return head.starts_with("\xFF\xD8\xFF");
}
bool IsPng(std::string_view head) {
    return head.starts_with("\x89PNG\r\n\x1A\n");
}
bool IsGif(std::string_view head) {
    return head.starts_with("GIF87a") || head.starts_with("GIF89a");
}
bool IsTiff(std::string_view head) {
    using namespace std::string_view_literals;
    return head.starts_with("II*\0"sv) || head.starts_with("MM\0*"sv) ||
           head.starts_with("II+\0"sv) || head.starts_with("MM\0+"sv);
}
bool IsWebp(std::string_view head) {
    return head.starts_with("RIFF") && head.substr(8, 4) == "WEBP";
}

// Header only: sequential access makes libvips read the header now and pixels on demand.
template <int (*LoadFunction)(VipsSource*, VipsImage**, ...)>
int LoadHeader(VipsSource* source, VipsImage** image) {
    return LoadFunction(source, image, "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
}

constexpr std::array<AcceptedFormat, 5> AcceptedFormats{{
    {IsJpeg, LoadHeader<vips_jpegload_source>, ImageFacts::JpegFormat},
    {IsPng, LoadHeader<vips_pngload_source>, ImageFacts::PngFormat},
    {IsGif, LoadHeader<vips_gifload_source>, ImageFacts::GifFormat},
    {IsTiff, LoadHeader<vips_tiffload_source>, ImageFacts::TiffFormat},
    {IsWebp, LoadHeader<vips_webpload_source>, ImageFacts::UnlistedFormat},
}};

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

std::optional<ImageFacts> ReadWithVips(VipsSource* source, const AcceptedFormat& format) {
    VipsImage* loaded = nullptr;
    if (format.load(source, &loaded) != 0)
        return std::nullopt;
    const ImagePtr image(loaded);
    ImageFacts facts;
    facts.formatCode = format.formatCode;
    facts.width = vips_image_get_width(image.get());
    facts.height = vips_image_get_height(image.get());
    facts.bitsPerPixel = BitsPerPixel(image.get());
    if (facts.width <= 0 || facts.height <= 0)
        return std::nullopt;
    return facts;
}

std::optional<ImageFacts> ReadFromSource(VipsSource* source) {
    const unsigned char* sniffed = vips_source_sniff(source, SniffBytes);
    if (sniffed == nullptr)
        return std::nullopt;
    const std::string_view head(reinterpret_cast<const char*>(sniffed), SniffBytes);
    for (const AcceptedFormat& format : AcceptedFormats)
        if (format.matches(head))
            return ReadWithVips(source, format);
    return std::nullopt;
}

std::optional<ImageFacts> ReadHeaderFacts(const std::string& path) {
    // Only regular files: opening a FIFO or device would block or read forever.
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), error))
        return std::nullopt;
    // The file is opened as a source, never by name: libvips would take "[...]" at the end
    // of a file name as load options.
    SourcePtr source(vips_source_new_from_file(path.c_str()));
    if (!source)
        return std::nullopt;
    const unsigned char* sniffed = vips_source_sniff(source.get(), SniffBytes);
    if (sniffed == nullptr)
        return std::nullopt;
    const std::string_view head(reinterpret_cast<const char*>(sniffed), SniffBytes);
    if (head.starts_with("BM"))
        return ReadBmpHeader(path);
    return ReadFromSource(source.get());
}

} // namespace

std::optional<ImageFacts> ImageInfoReader::ReadHeaderOfBytes(std::string_view bytes) const {
    if (!LibrariesReady() || bytes.empty())
        return std::nullopt;
    SourcePtr source(vips_source_new_from_memory(bytes.data(), bytes.size()));
    std::optional<ImageFacts> facts = source ? ReadFromSource(source.get()) : std::nullopt;
    vips_error_clear();
    return facts;
}

std::string ImageInfoReader::Version() {
    return vips_version_string();
}

bool ImageInfoReader::StartLibraries() {
    return LibrariesReady();
}

bool ImageInfoReader::PipelinesUsableHere() {
    const Started& started = LibrariesStarted();
    return started.Ready && started.Process == ::getpid();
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

bool ImageInfoReader::ReadSize(const std::string& path, int32_t& width, int32_t& height) const {
    std::optional<ImageFacts> facts = ReadHeader(path);
    if (!facts)
        return false;
    width = facts->width;
    height = facts->height;
    return true;
}
