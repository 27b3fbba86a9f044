#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The site graphics and their pixel sizes, as the image layer knows them.
class IGraphicSource {
public:
    virtual ~IGraphicSource() = default;
    // The path of the named site graphic, or "" when no folder holds it.
    virtual std::string GetFilePath(std::string_view graphicName) const = 0;
    // The pixel size of an image file; false when it cannot be read.
    virtual bool GetImageSize(const std::string& path, int32_t& width, int32_t& height) const = 0;
};
