#pragma once

#include "platform/image/ImageFacts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reads the facts of image files: format, pixel size and colour depth from the file's header
// (pixels are never decoded), embedded descriptions and EXIF/IPTC/XMP texts from its metadata.
// A file that is missing, truncated, not an image or of a format this reader does not accept
// simply "cannot be read": no exception leaves the reader and nothing is printed.
// Safe to use from several threads.
//
// The image libraries start when the first image is read, not when a reader is made: a run
// that reads no picture never loads them.
class ImageInfoReader {
public:
    // Starts the image libraries now (false when they cannot start); for callers that use
    // libvips directly.
    static bool StartLibraries();
    // Whether this process may run a libvips pipeline (resize, encode). libvips runs its
    // pipelines on worker threads it keeps, and threads do not survive fork(): in a process
    // forked after the libraries started, a pipeline would wait for them for ever. Starts the
    // libraries when they have not started yet.
    static bool PipelinesUsableHere();

    // Every fact of the image at path (UTF-8); nothing when it cannot be read.
    std::optional<ImageFacts> Read(const std::string& path) const;
    // The version of the image library in use, e.g. "8.14.1".
    static std::string Version();
    // Format, size and colour depth only (the embedded texts stay empty): the cheaper read
    // for callers that need no more.
    std::optional<ImageFacts> ReadHeader(const std::string& path) const;
    // Format, size and colour depth of an image held in memory (a file's bytes); BMP is not
    // read from memory.
    std::optional<ImageFacts> ReadHeaderOfBytes(std::string_view bytes) const;
    // The pixel size alone; false (width and height untouched) when the file cannot be read.
    bool ReadSize(const std::string& path, int32_t& width, int32_t& height) const;
};
