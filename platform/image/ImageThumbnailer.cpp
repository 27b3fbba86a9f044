#include "platform/image/ImageThumbnailer.h"

#include "platform/image/ImageInfoReader.h"

#include <vips/vips.h>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using SourcePtr = std::unique_ptr<VipsSource, GObjectUnref>;

int DepthOf(VipsImage* image) {
    return static_cast<int>(vips_format_sizeof(vips_image_get_format(image))) * 8 *
           vips_image_get_bands(image);
}

} // namespace

struct ImageThumbnailer::Thumbnail::Image {
    std::unique_ptr<VipsImage, GObjectUnref> image;
};

ImageThumbnailer::Thumbnail::Thumbnail(std::unique_ptr<Image> image, int formatCode, int sourceBits)
    : m_image(std::move(image)), m_formatCode(formatCode), m_sourceBits(sourceBits),
      m_width(vips_image_get_width(m_image->image.get())),
      m_height(vips_image_get_height(m_image->image.get())) {}

ImageThumbnailer::Thumbnail::~Thumbnail() = default;
ImageThumbnailer::Thumbnail::Thumbnail(Thumbnail&&) noexcept = default;
ImageThumbnailer::Thumbnail& ImageThumbnailer::Thumbnail::operator=(Thumbnail&&) noexcept = default;

std::optional<std::string> ImageThumbnailer::Thumbnail::Encode(Format format) {
    if (!m_image)
        return std::nullopt;
    VipsImage* image = m_image->image.get();
    // Decoding to full colour and scaling loses a palette; an image that had one gets one of
    // as many colours again, at its old depth.
    const bool repalette = m_sourceBits > 0 && m_sourceBits <= 8 && DepthOf(image) != m_sourceBits;
    void* buffer = nullptr;
    std::size_t length = 0;
    int result = -1;
    switch (format) {
    case Format::Png:
        result = repalette ? vips_pngsave_buffer(image, &buffer, &length, "palette", TRUE,
                                                 "bitdepth", m_sourceBits, "strip", TRUE, nullptr)
                           : vips_pngsave_buffer(image, &buffer, &length, "strip", TRUE, nullptr);
        break;
    case Format::Gif:
        result = vips_gifsave_buffer(image, &buffer, &length, "bitdepth",
                                     repalette ? m_sourceBits : 8, "strip", TRUE, nullptr);
        break;
    case Format::Jpeg:
        result = vips_jpegsave_buffer(image, &buffer, &length, "strip", TRUE, nullptr);
        break;
    }
    std::optional<std::string> bytes;
    if (result == 0 && buffer)
        bytes.emplace(static_cast<const char*>(buffer), length);
    g_free(buffer);
    // The source is read as it is encoded; it cannot be written again.
    m_image.reset();
    vips_error_clear();
    return bytes;
}

ImageThumbnailer::ImageThumbnailer() = default;

std::optional<ImageThumbnailer::Thumbnail>
ImageThumbnailer::Fit(const std::string& path, int boxWidth, int boxHeight) const {
    if (boxWidth <= 0 || boxHeight <= 0 || !ImageInfoReader::PipelinesUsableHere())
        return std::nullopt;
    // The reader decides which files are images at all: it accepts only formats with
    // well-kept loaders, and libvips then picks the loader of that same format.
    const std::optional<ImageFacts> facts = ImageInfoReader().ReadHeader(path);
    if (!facts || facts->formatCode == ImageFacts::BmpFormat)
        return std::nullopt;
    // A source, never a file name: libvips would take "[...]" at the end of a name as options.
    SourcePtr source(vips_source_new_from_file(path.c_str()));
    if (!source)
        return std::nullopt;
    VipsImage* out = nullptr;
    // Shrinking to the box and never enlarging is exactly the thumbnail's fit, and lets the
    // JPEG and WebP loaders decode at a fraction of the size. A damaged file fails rather than
    // giving a half-grey thumbnail.
    const int status =
        vips_thumbnail_source(source.get(), &out, boxWidth, "height", boxHeight, "size",
                              VIPS_SIZE_DOWN, "option_string", "fail_on=error", nullptr);
    vips_error_clear();
    if (status != 0 || out == nullptr)
        return std::nullopt;
    auto image = std::make_unique<Thumbnail::Image>();
    image->image.reset(out);
    Thumbnail thumbnail(std::move(image), facts->formatCode, facts->bitsPerPixel);
    // Scaling keeps the aspect ratio, so a source turned upright by a quarter turn shows as
    // a change from landscape to portrait (a square one looks the same either way).
    const bool turned =
        (facts->width > facts->height) != (thumbnail.m_width > thumbnail.m_height) &&
        facts->width != facts->height && thumbnail.m_width != thumbnail.m_height;
    thumbnail.m_sourceWidth = turned ? facts->height : facts->width;
    thumbnail.m_sourceHeight = turned ? facts->width : facts->height;
    return thumbnail;
}
