#pragma once

#include <memory>
#include <optional>
#include <string>

// Makes small copies of image files: the image is read (turned upright by its EXIF
// orientation), shrunk to fit a box keeping its aspect ratio and never enlarged, and written
// as PNG, GIF or JPEG. An image whose colour depth was 8 bits or less keeps a palette of as
// many colours at that depth (a 256-colour GIF stays a 256-colour GIF). Only the formats
// ImageInfoReader accepts are read, and of those only the ones libvips can decode (not BMP).
// Safe to use from several threads, each with its own Thumbnail.
class ImageThumbnailer {
public:
    enum class Format { Png, Gif, Jpeg };

    // A source fitted into a box, ready to be written: its size is known, its pixels are
    // decoded only by Save (at the reduced size, where the format allows).
    class Thumbnail {
    public:
        ~Thumbnail();
        Thumbnail(Thumbnail&&) noexcept;
        Thumbnail& operator=(Thumbnail&&) noexcept;

        // The source's format code (numbered as in ImageFacts).
        int FormatCode() const { return m_formatCode; }
        int Width() const { return m_width; }
        int Height() const { return m_height; }
        // The source's upright size.
        int SourceWidth() const { return m_sourceWidth; }
        int SourceHeight() const { return m_sourceHeight; }
        // The image in the format, as the bytes of its file; nothing when it cannot be
        // encoded. Call at most once: the source is read as it is encoded.
        std::optional<std::string> Encode(Format format);

    private:
        friend class ImageThumbnailer;
        struct Image;
        Thumbnail(std::unique_ptr<Image> image, int formatCode, int sourceBits);

        std::unique_ptr<Image> m_image;
        int m_formatCode = 0;
        int m_sourceBits = 0;
        int m_width = 0;
        int m_height = 0;
        int m_sourceWidth = 0;
        int m_sourceHeight = 0;
    };

    ImageThumbnailer();

    // The source at path fitted into the box: unchanged when it is smaller than the box in
    // both directions or already fits, else scaled down until it just fits. Nothing when the
    // file cannot be read.
    std::optional<Thumbnail> Fit(const std::string& path, int boxWidth, int boxHeight) const;
};
