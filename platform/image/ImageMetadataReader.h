#pragma once

#include "platform/image/ImageFacts.h"

#include <string>

// Fills the embedded texts of ImageFacts (description, comment, EXIF text, IPTC texts) from a
// file's EXIF, IPTC, XMP and comment metadata.
class ImageMetadataReader {
public:
    // Prepares the metadata library for use from several threads and silences its logging;
    // call once before the first Read.
    static void Initialise();
    // Leaves the texts as they are when the file's metadata cannot be read: an image whose
    // metadata is damaged still has its format and size. Never throws.
    static void Read(const std::string& path, ImageFacts& facts) noexcept;
    // The version of the metadata library in use, e.g. "0.27.6".
    static std::string Version();
};
