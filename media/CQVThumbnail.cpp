#include "media/CQVThumbnail.h"

#include "foundation/CGroupFile.h"
#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "foundation/FileFunctions.h"
#include "platform/base/WholeFile.h"
#include "platform/image/ImageFacts.h"
#include "platform/image/ImageInfoReader.h"
#include "platform/image/ImageThumbnailer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Format = ImageThumbnailer::Format;

// PNG and GIF sources stay PNG and GIF; every other source becomes a JPEG.
Format SaveFormat(int formatCode) {
    if (formatCode == ImageFacts::PngFormat || formatCode == 12)
        return Format::Png;
    if (formatCode == ImageFacts::GifFormat)
        return Format::Gif;
    return Format::Jpeg;
}

// The extension names the format written: browsers and servers go by it, so a PNG must
// not be named ".jpg" because its source was. A JPEG keeps the source's spelling ".jpeg".
std::string ExtensionFor(Format format, const std::string& sourcePath) {
    switch (format) {
    case Format::Png:
        return "png";
    case Format::Gif:
        return "gif";
    case Format::Jpeg:
        break;
    }
    return CQVThumbnail::ThumbExtension(sourcePath) == "jpeg" ? "jpeg" : "jpg";
}

std::chrono::system_clock::time_point ToTimePoint(const timespec& time) {
    using namespace std::chrono;
    return system_clock::time_point(
        duration_cast<system_clock::duration>(seconds(time.tv_sec) + nanoseconds(time.tv_nsec)));
}

// Bumped whenever thumbnails come out differently, so that older cache entries are not used.
constexpr const char* CacheVersion = "1";

uint64_t Fnv1a(std::string_view text) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// A name beside path that no other process writes to.
std::filesystem::path Temporary(const std::filesystem::path& path) {
    return path.string() + "." + std::to_string(getpid()) + ".tmp";
}

bool WriteReplacing(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path temporary = Temporary(path);
    {
        std::ofstream out(temporary, std::ios::binary);
        out << text;
        if (!out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
        std::filesystem::remove(temporary, error);
    return !error;
}

// A cache file's bytes, opened without following a link; nothing when it is not a regular
// file or is larger than any thumbnail.
std::optional<std::string> ReadCacheFile(const std::filesystem::path& path) {
    constexpr std::size_t Largest = 16 * 1024 * 1024;
    return WholeFile::ReadOwnFile(path, Largest);
}

// The names the cache gives its files: "<16 hex digits>.txt" (facts), ".img" (image), and
// either with ".<process>.tmp" added while it is written. Nothing else in the folder is the
// cache's.
enum class CacheName { None, Facts, Image, Temporary };
CacheName KindOfCacheName(const std::string& name) {
    constexpr std::size_t HashLength = 16;
    if (name.size() < HashLength + 4 ||
        !std::all_of(name.begin(), name.begin() + HashLength,
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return CacheName::None;
    const std::string rest = name.substr(HashLength);
    if (rest == ".txt")
        return CacheName::Facts;
    if (rest == ".img")
        return CacheName::Image;
    if ((rest.starts_with(".txt.") || rest.starts_with(".img.")) && rest.ends_with(".tmp") &&
        rest.size() > 9 && std::all_of(rest.begin() + 5, rest.end() - 4, [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        }))
        return CacheName::Temporary;
    return CacheName::None;
}

} // namespace

// A source in a box, as the cache knows it: the text that identifies it and its two files.
struct CQVThumbnail::CacheEntry {
    std::string Key;
    std::filesystem::path Facts; // the key, then the sizes and the format
    std::filesystem::path Image;
};

CQVThumbnail::CQVThumbnail(std::filesystem::path outputFolder)
    : m_outputFolder(std::move(outputFolder)), m_writer(m_outputFolder) {}

std::string CQVThumbnail::NewID() {
    // The keys count the thumbnails of all pages before: not for a process that writes some.
    if (Share)
        Share->Refuse();
    std::string digits = std::to_string(++m_counter);
    if (digits.size() < 5)
        digits.insert(0, 5 - digits.size(), '0');
    return "t" + digits;
}

std::string CQVThumbnail::ThumbExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    extension = CaseMap::Instance().LowerSameLength(extension);
    if (extension == "gif" || extension == "png" || extension == "jpeg")
        return extension;
    return "jpg";
}

void CQVThumbnail::EnsureFolder() {
    if (!m_folder.empty())
        return;
    const std::filesystem::path folder = m_outputFolder / FolderName;
    // A folder that cannot be made is an error of the build, not a missing thumbnail.
    std::filesystem::create_directories(folder);
    m_folder = folder;
}

void CQVThumbnail::SetSizes(int32_t width, int32_t height, int32_t sourceWidth,
                            int32_t sourceHeight, int32_t boxWidth, int32_t boxHeight) {
    ThumbWidth = LastThumbWidth = width;
    ThumbHeight = LastThumbHeight = height;
    if (sourceWidth > 0 && sourceHeight > 0)
        Ratio = std::min(static_cast<float>(boxWidth) / static_cast<float>(sourceWidth),
                         static_cast<float>(boxHeight) / static_cast<float>(sourceHeight));
}

std::string CQVThumbnail::Made::Text() const {
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%.9g", static_cast<double>(Ratio));
    return Name + "\n" + std::to_string(Width) + " " + std::to_string(Height) + " " +
           std::to_string(LastWidth) + " " + std::to_string(LastHeight) + " " + ratio;
}

std::optional<CQVThumbnail::Made> CQVThumbnail::Made::FromText(const std::string& text) {
    const std::size_t end = text.find('\n');
    if (end == std::string::npos)
        return std::nullopt;
    Made made;
    made.Name = text.substr(0, end);
    std::istringstream numbers(text.substr(end + 1));
    if (!(numbers >> made.Width >> made.Height >> made.LastWidth >> made.LastHeight >> made.Ratio))
        return std::nullopt;
    return made;
}

std::string CQVThumbnail::MakeThumbnail(const std::string& sourcePath, const std::string& key,
                                        int32_t boxWidth, int32_t boxHeight) {
    const std::string work =
        sourcePath + "|" + key + "|" + std::to_string(boxWidth) + "x" + std::to_string(boxHeight);
    if (auto done = m_made.find(work); done != m_made.end()) {
        if (Share)
            Share->Uses('T', work, done->second.Text());
        return Remember(done->second);
    }
    if (Share)
        Share->Begin('T', work);
    const int32_t before[] = {ThumbWidth, ThumbHeight, LastThumbWidth, LastThumbHeight};
    const std::string name = Make(sourcePath, key, boxWidth, boxHeight);
    if (Share) {
        // A thumbnail that could not be made leaves the sizes of the one before.
        Made made{name, ThumbWidth, ThumbHeight, LastThumbWidth, LastThumbHeight, Ratio};
        if (name.empty())
            made = Made{"", before[0], before[1], before[2], before[3], Ratio};
        Share->End(made.Text());
        m_made[work] = std::move(made);
    }
    return name;
}

std::string CQVThumbnail::Remember(const Made& made) {
    ThumbWidth = made.Width;
    ThumbHeight = made.Height;
    LastThumbWidth = made.LastWidth;
    LastThumbHeight = made.LastHeight;
    Ratio = made.Ratio;
    return made.Name;
}

bool CQVThumbnail::Agrees(const std::string& work, const std::string& result, bool& first) const {
    auto done = m_made.find(work);
    first = done == m_made.end();
    return first || done->second.Text() == result;
}

void CQVThumbnail::Adopt(const std::string& work, const std::string& result) {
    if (std::optional<Made> made = Made::FromText(result))
        m_made[work] = std::move(*made);
}

std::string CQVThumbnail::Make(const std::string& sourcePath, const std::string& key,
                               int32_t boxWidth, int32_t boxHeight) {
    Ratio = 1;
    EnsureFolder();
    std::optional<CacheEntry> entry;
    struct stat source {};
    const bool sourceKnown = ::stat(sourcePath.c_str(), &source) == 0;
    // The thumbnail keeps the source's times.
    auto setTimes = [this, sourceKnown, source](const std::string& name) {
        if (sourceKnown)
            FileFunctions::SetFileTimes((m_folder / name).string(), ToTimePoint(source.st_ctim),
                                        ToTimePoint(source.st_mtim));
    };
    if (!m_cacheFolder.empty() && sourceKnown && S_ISREG(source.st_mode)) {
        entry.emplace();
        entry->Key = std::string(CacheVersion) + "|" + sourcePath + "|" +
                     std::to_string(source.st_size) + "|" + std::to_string(source.st_mtim.tv_sec) +
                     "." + std::to_string(source.st_mtim.tv_nsec) + "|" + std::to_string(boxWidth) +
                     "x" + std::to_string(boxHeight);
        char hash[20];
        std::snprintf(hash, sizeof hash, "%016llx",
                      static_cast<unsigned long long>(Fnv1a(entry->Key)));
        entry->Facts = m_cacheFolder / (std::string(hash) + ".txt");
        entry->Image = m_cacheFolder / (std::string(hash) + ".img");
        std::string name = FromCache(sourcePath, key, *entry, boxWidth, boxHeight, setTimes);
        if (!name.empty())
            return name;
    }

    // A page worker forked after the build had made a picture cannot run the image library's
    // pipelines: the main process makes the thumbnail.
    if (Share && !ImageInfoReader::PipelinesUsableHere())
        Share->Refuse();
    std::optional<ImageThumbnailer::Thumbnail> thumbnail =
        ImageThumbnailer().Fit(sourcePath, boxWidth, boxHeight);
    if (!thumbnail)
        return {};
    SetSizes(thumbnail->Width(), thumbnail->Height(), thumbnail->SourceWidth(),
             thumbnail->SourceHeight(), boxWidth, boxHeight);
    const int formatCode = thumbnail->FormatCode();
    const Format format = SaveFormat(formatCode);
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%06d",
                  CStrings().ModularChecksum(sourcePath, 999999));
    const std::string name = key + "-" + std::to_string(LastThumbHeight) +
                             std::to_string(LastThumbWidth) + "-" + checksum + "." +
                             ExtensionFor(format, sourcePath);
    std::optional<std::string> bytes = thumbnail->Encode(format);
    if (!bytes)
        return {};
    const std::string facts =
        std::to_string(LastThumbWidth) + " " + std::to_string(LastThumbHeight) + " " +
        std::to_string(thumbnail->SourceWidth()) + " " + std::to_string(thumbnail->SourceHeight()) +
        " " + std::to_string(formatCode);
    if (entry)
        ToCache(*entry, *bytes, facts);
    if (!Put([this, name, bytes = std::move(*bytes), setTimes] {
            m_writer.FileBytes(std::string(FolderName) + "/" + name, bytes);
            setTimes(name);
        }))
        return {};
    return name;
}

std::string CQVThumbnail::FromCache(const std::string& sourcePath, const std::string& key,
                                    const CacheEntry& entry, int32_t boxWidth, int32_t boxHeight,
                                    const std::function<void(const std::string&)>& setTimes) {
    const std::optional<std::string> factsFile = ReadCacheFile(entry.Facts);
    if (!factsFile)
        return {};
    std::istringstream in(*factsFile);
    std::string storedKey;
    std::string facts;
    if (!std::getline(in, storedKey) || storedKey != entry.Key || !std::getline(in, facts))
        return {};
    std::istringstream numbers(facts);
    int32_t width = 0, height = 0, sourceWidth = 0, sourceHeight = 0;
    int formatCode = 0;
    if (!(numbers >> width >> height >> sourceWidth >> sourceHeight >> formatCode) || width < 1 ||
        height < 1)
        return {};
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%06d",
                  CStrings().ModularChecksum(sourcePath, 999999));
    const std::string name = key + "-" + std::to_string(height) + std::to_string(width) + "-" +
                             checksum + "." + ExtensionFor(SaveFormat(formatCode), sourcePath);
    // The cache folder is only a folder of the user's: an entry is used only when it is a file
    // of its own (not a link) holding an image of the size its facts record, else the
    // thumbnail is made again.
    std::optional<std::string> image = ReadCacheFile(entry.Image);
    if (!image)
        return {};
    const std::optional<ImageFacts> imageFacts = ImageInfoReader().ReadHeaderOfBytes(*image);
    if (!imageFacts || imageFacts->width != width || imageFacts->height != height)
        return {};
    if (!Put([this, bytes = std::move(*image), name, setTimes] {
            m_writer.FileBytes(std::string(FolderName) + "/" + name, bytes);
            setTimes(name);
        }))
        return {};
    SetSizes(width, height, sourceWidth, sourceHeight, boxWidth, boxHeight);
    // A used entry is kept by the next pruning.
    std::error_code error;
    std::filesystem::last_write_time(entry.Facts, std::filesystem::file_time_type::clock::now(),
                                     error);
    return name;
}

bool CQVThumbnail::Put(std::function<void()> write) {
    if (Share) {
        Share->Hold(std::move(write));
        return true;
    }
    try {
        write();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void CQVThumbnail::ToCache(const CacheEntry& entry, const std::string& image,
                           const std::string& facts) {
    std::error_code error;
    std::filesystem::create_directories(m_cacheFolder, error);
    // The image goes first: an entry whose facts are there has its image.
    if (!error && WriteReplacing(entry.Image, image))
        WriteReplacing(entry.Facts, entry.Key + "\n" + facts + "\n");
}

void CQVThumbnail::PruneCache(const std::filesystem::path& folder,
                              std::filesystem::file_time_type since) {
    namespace fs = std::filesystem;
    // A cache folder that is a link, or lies in one, may be any folder of the user's.
    std::error_code error;
    if (fs::is_symlink(folder, error) || fs::is_symlink(folder.parent_path(), error))
        return;
    for (const fs::directory_entry& file : fs::directory_iterator(folder, error)) {
        const fs::path path = file.path();
        const CacheName kind = KindOfCacheName(path.filename().string());
        std::error_code fileError;
        if (kind == CacheName::None || file.is_symlink(fileError) ||
            !file.is_regular_file(fileError) || file.last_write_time(fileError) >= since ||
            fileError)
            continue;
        if (kind == CacheName::Facts) {
            fs::path image = path;
            image.replace_extension(".img");
            fs::remove(path, fileError);
            fs::remove(image, fileError);
        } else if (kind == CacheName::Temporary) {
            fs::remove(path, fileError);
        } else if (kind == CacheName::Image) {
            // An image whose facts never got written is of no use.
            fs::path facts = path;
            facts.replace_extension(".txt");
            if (!fs::exists(fs::symlink_status(facts, fileError)))
                fs::remove(path, fileError);
        }
    }
}
