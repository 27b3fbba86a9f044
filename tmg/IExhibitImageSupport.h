#pragma once

#include "platform/image/ImageFacts.h"

#include <optional>
#include <string>

// What the exhibit loader needs of the program's image facts object: an image's facts, the
// file extension of a format code, and the side-car files beside an image (a text file and an
// image map). Map names must be unique within a build, so the build hands every loader the one
// object whose counter it resets; tests hand in fakes.
class IExhibitImageSupport {
public:
    virtual ~IExhibitImageSupport() = default;

    // The facts of the image at path (a path of this machine); nothing when it cannot be read.
    virtual std::optional<ImageFacts> ReadImageFacts(const std::string& path) = 0;
    // The lower-case file extension of a format code of ImageFacts.
    virtual std::string FormatToExtension(int formatCode) = 0;
    // The text of the first side-car beside the image (same base name, extension txt, htm or
    // html, in this order); "" when there is none.
    virtual std::string GetTextFile(const std::string& imagePath) = 0;
    // The image map of the ".map" side-car beside the image and a new name for it; both ""
    // when there is no side-car or it holds no map.
    virtual void LoadImageMap(const std::string& imagePath, std::string& mapHTML,
                              std::string& mapName) = 0;
    // "map" followed by the next value of the build's map counter in six digits.
    virtual std::string NewMapName() = 0;
};
