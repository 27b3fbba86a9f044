#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Makes the thumbnail images of a site: an image shrunk to fit a box (never enlarged), palette
// images kept paletted, written into the "gthumbs" folder of the output folder under a name
// made of the caller's key, the thumbnail's size and a checksum of the source path. One per
// build: the key counter and the folder check start afresh with every build.
class CQVThumbnail {
public:
    static constexpr const char* FolderName = "gthumbs";

    explicit CQVThumbnail(std::filesystem::path outputFolder);

    // The next key of this build: "t00001", "t00002", ...
    std::string NewID();
    // Makes the thumbnail of sourcePath fitted into the box; its file name without folder, or
    // "" when the source cannot be read or the thumbnail cannot be written (no file is left).
    std::string MakeThumbnail(const std::string& sourcePath, const std::string& key,
                              int32_t boxWidth, int32_t boxHeight);
    // The extension a thumbnail of path gets from the path alone: "gif", "png" or "jpeg" when
    // the path has that extension (any letter case), else "jpg".
    static std::string ThumbExtension(const std::string& path);

    // Size of the image after the last fit, and of the last thumbnail made.
    int32_t ThumbWidth = 0;
    int32_t ThumbHeight = 0;
    int32_t LastThumbWidth = 0;
    int32_t LastThumbHeight = 0;
    float Ratio = 1;
    // The site's standard box.
    int32_t StdThumbWidth = 100;
    int32_t StdThumbHeight = 100;

private:
    void EnsureFolder();

    std::filesystem::path m_outputFolder;
    std::filesystem::path m_folder; // set once the folder has been made sure of
    int32_t m_counter = 0;
};
