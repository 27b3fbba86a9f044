#pragma once

#include "foundation/CGroupFile.h"
#include "foundation/ISharedWork.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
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

    // Set in a process that writes pages for the build's main process: each thumbnail this
    // process makes is announced there (kind 'T', the source, key and box; result its name
    // and sizes) and its file held. Keys from NewID cannot be handed over.
    ISharedWork* Share = nullptr;
    explicit CQVThumbnail(std::filesystem::path outputFolder);

    // Keeps thumbnails in folder (made when first needed); none: no cache.
    void SetCacheFolder(std::filesystem::path folder) { m_cacheFolder = std::move(folder); }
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

    // In the main process: whether an announced thumbnail agrees with the one this build made
    // of the same work; first tells whether no page before made it.
    bool Agrees(const std::string& work, const std::string& result, bool& first) const;
    // In the main process: takes an announced thumbnail made elsewhere, which is not made here
    // again.
    void Adopt(const std::string& work, const std::string& result);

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
    // A thumbnail made once for the build, as its pages show it.
    struct Made {
        std::string Name;
        int32_t Width = 0, Height = 0, LastWidth = 0, LastHeight = 0;
        float Ratio = 1;

        std::string Text() const;
        static std::optional<Made> FromText(const std::string& text);
    };

    std::string Make(const std::string& sourcePath, const std::string& key, int32_t boxWidth,
                     int32_t boxHeight);
    // Sets the sizes of a thumbnail made before; its name.
    std::string Remember(const Made& made);
    void EnsureFolder();
    // The source's thumbnail in the box from the cache, copied to the output folder; its file
    // name, or "" when the cache has none (or it cannot be used).
    std::string FromCache(const std::string& sourcePath, const std::string& key,
                          const CacheEntry& entry, int32_t boxWidth, int32_t boxHeight,
                          const std::function<void(const std::string&)>& setTimes);
    // Writes a thumbnail's file (held when shared); false when it cannot be written.
    bool Put(std::function<void()> write);
    void ToCache(const CacheEntry& entry, const std::string& image, const std::string& facts);
    void SetSizes(int32_t width, int32_t height, int32_t sourceWidth, int32_t sourceHeight,
                  int32_t boxWidth, int32_t boxHeight);

    std::filesystem::path m_outputFolder;
    CGroupFile m_writer;            // bound to the output folder
    std::filesystem::path m_folder; // set once the folder has been made sure of
    std::filesystem::path m_cacheFolder;
    int32_t m_counter = 0;
    // The thumbnails announced by this process, or made elsewhere and adopted, by their work.
    std::map<std::string, Made> m_made;
};
