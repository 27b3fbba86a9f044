#pragma once

#include "foundation/IGraphicSource.h"

#include <array>
#include <string>

// Finds a site graphic (a button image, a background, a picture) by its name: the base name of
// an image file, optionally after a sub-folder. The site's input folder overrides the theme's
// folder, which overrides the user's and then the program's themes folders.
class CQVGraphicFileChoice : public IGraphicSource {
public:
    // Folders in the order they are searched; an empty or missing folder is skipped.
    CQVGraphicFileChoice(std::string inputFolder, std::string themeFolder,
                         std::string userThemesFolder, std::string programThemesFolder);

    // The path of the first gif, jpg, png or jpeg file of that base name (any case); "" when
    // no folder holds one or the name would leave the folders.
    std::string GetFilePath(std::string_view graphicName) const override;
    // The file name part of GetFilePath.
    std::string GetFileName(std::string_view graphicName) const;
    bool GetImageSize(const std::string& path, int32_t& width, int32_t& height) const override;

private:
    std::array<std::string, 4> m_folders;
};
