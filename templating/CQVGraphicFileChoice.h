#pragma once

#include "foundation/IGraphicSource.h"

#include <array>
#include <string>

// Finds a site graphic (a button image, a background, a picture) by its name: the base name of
// an image file, optionally after a sub-folder. The site's input folder overrides the theme's
// folder, which overrides the user's and then the program's themes folders.
class CQVGraphicFileChoice : public IGraphicSource {
public:
    CQVGraphicFileChoice() = default;
    // Folders in the order they are searched; an empty or missing folder is skipped.
    CQVGraphicFileChoice(const std::string& inputFolder, const std::string& themeFolder,
                         const std::string& userThemesFolder,
                         const std::string& programThemesFolder);

    // Each folder reads back with a trailing "/", or "" when no such folder exists.
    const std::string& ThemeFolder() const { return m_folders[ThemeSlot]; }
    const std::string& InputFolder() const { return m_folders[InputSlot]; }
    void SetProgramThemesFolder(const std::string& folder) { SetFolder(ProgramThemesSlot, folder); }
    void SetUserThemesFolder(const std::string& folder) { SetFolder(UserThemesSlot, folder); }
    void SetThemeFolder(const std::string& folder) { SetFolder(ThemeSlot, folder); }
    void SetInputFolder(const std::string& folder) { SetFolder(InputSlot, folder); }

    // The path of the first gif, jpg, png or jpeg file of that base name (any case); "" when
    // no folder holds one or the name would leave the folders. A folder that cannot be read
    // raises its error.
    std::string GetFilePath(std::string_view graphicName) const override;
    // The file name part of GetFilePath.
    std::string GetFileName(std::string_view graphicName) const;
    // Every graphic name a user can choose: "none", then the built-in names and the base names
    // of the graphic files of all folders (not their sub-folders), lower-cased, without
    // duplicates and without "sys-" names, sorted, each after "||".
    std::string GetChoices() const;
    bool GetImageSize(const std::string& path, int32_t& width, int32_t& height) const override;

private:
    // Slots by rank: a higher slot overrides a lower one.
    enum Slot { ProgramThemesSlot = 0, UserThemesSlot = 1, ThemeSlot = 2, InputSlot = 3 };
    void SetFolder(Slot slot, const std::string& folder);

    std::array<std::string, 4> m_folders;
};
