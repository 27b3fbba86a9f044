#pragma once

#include "platform/image/IptcTexts.h"

#include <string>

// What an image file says about itself, read without decoding its pixels.
struct ImageFacts {
    // Format codes: the program's numbering of image formats (a format may own a range of
    // codes; these are the ones this reader gives).
    static constexpr int BmpFormat = 0;
    static constexpr int JpegFormat = 4;
    static constexpr int PngFormat = 11;
    static constexpr int TiffFormat = 18;
    static constexpr int GifFormat = 66;
    // A format that can be read but has no code of its own in the numbering (WebP).
    static constexpr int UnlistedFormat = -1;

    int formatCode = UnlistedFormat;
    int width = 0;
    int height = 0;
    // Colour depth: the palette's bit depth for palette images, else bits per sample times
    // the number of samples (channels) per pixel.
    int bitsPerPixel = 0;
    std::string description; // the EXIF image description, else the XMP description
    std::string comment;     // the file's comment (JPEG comment segment), else EXIF UserComment
    // The EXIF tags as text: a first line "EXIF Version <version>", then one line
    // "<tag name>:<TAB><value>" per tag, each line ended by CR LF. The image description
    // comes first under the name "Description". Empty when the file has no EXIF data.
    std::string exifText;
    IptcTexts iptc;
};
