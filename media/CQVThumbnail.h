#pragma once

#include "foundation/CGroupFile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Makes the thumbnail images of a site: an image shrunk to fit a box (never enlarged), palette
// images kept paletted, written into the "gthumbs" folder of the output folder under a name
// made of the caller's key, the thumbnail's size and a checksum of the source path. One per
// build: the key counter and the folder check start afresh with every build.
//
// With a cache folder, every thumbnail made is kept there as well, under a name made from its
// source's path, size and modification time and the box; the next build copies an unchanged
// picture's thumbnail from there instead of reading and shrinking the picture again. Entries
// a build did not use can be pruned when it has ended.
class CQVThumbnail {
public:
    static constexpr const char* FolderName = "gthumbs";

    // Called before this object changes what the whole build shares (in a process that writes
    // pages for the build's main process, where such a change must not happen: it throws).
    std::function<void()> BeforeSharedChange;
    explicit CQVThumbnail(std::filesystem::path outputFolder);

    // Keeps thumbnails in folder (made when first needed); none: no cache.
    void SetCacheFolder(std::filesystem::path folder) { m_cacheFolder = std::move(folder); }
    const std::filesystem::path& CacheFolder() const { return m_cacheFolder; }
    // Deletes the cache entries that no build has used since `since` (a completed build's
    // start): their pictures are gone, changed or no longer shown.
    static void PruneCache(const std::filesystem::path& folder,
                           std::filesystem::file_time_type since);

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
    struct CacheEntry;

    void EnsureFolder();
    // The source's thumbnail in the box from the cache, copied to the output folder; its file
    // name, or "" when the cache has none (or it cannot be used).
    std::string FromCache(const std::string& sourcePath, const std::string& key,
                          const CacheEntry& entry, int32_t boxWidth, int32_t boxHeight);
    // Writes a thumbnail's file into the thumbnail folder; false when it cannot be written.
    bool Write(const std::string& name, std::string_view bytes);
    void ToCache(const CacheEntry& entry, const std::string& image, const std::string& facts);
    void SetSizes(int32_t width, int32_t height, int32_t sourceWidth, int32_t sourceHeight,
                  int32_t boxWidth, int32_t boxHeight);

    std::filesystem::path m_outputFolder;
    CGroupFile m_writer;            // bound to the output folder
    std::filesystem::path m_folder; // set once the folder has been made sure of
    std::filesystem::path m_cacheFolder;
    int32_t m_counter = 0;
};
