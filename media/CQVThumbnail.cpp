#include "media/CQVThumbnail.h"

#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "foundation/FileFunctions.h"
#include "platform/image/ImageFacts.h"
#include "platform/image/ImageThumbnailer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/stat.h>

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

} // namespace

CQVThumbnail::CQVThumbnail(std::filesystem::path outputFolder)
    : m_outputFolder(std::move(outputFolder)) {}

std::string CQVThumbnail::NewID() {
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

std::string CQVThumbnail::MakeThumbnail(const std::string& sourcePath, const std::string& key,
                                        int32_t boxWidth, int32_t boxHeight) {
    Ratio = 1;
    EnsureFolder();
    std::optional<ImageThumbnailer::Thumbnail> thumbnail =
        ImageThumbnailer().Fit(sourcePath, boxWidth, boxHeight);
    if (!thumbnail)
        return {};
    ThumbWidth = LastThumbWidth = thumbnail->Width();
    ThumbHeight = LastThumbHeight = thumbnail->Height();
    if (thumbnail->SourceWidth() > 0 && thumbnail->SourceHeight() > 0)
        Ratio = std::min(static_cast<float>(boxWidth) / thumbnail->SourceWidth(),
                         static_cast<float>(boxHeight) / thumbnail->SourceHeight());

    const Format format = SaveFormat(thumbnail->FormatCode());
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%06d",
                  CStrings().ModularChecksum(sourcePath, 999999));
    const std::string name = key + "-" + std::to_string(LastThumbHeight) +
                             std::to_string(LastThumbWidth) + "-" + checksum + "." +
                             ExtensionFor(format, sourcePath);
    const std::string target = (m_folder / name).string();
    if (!thumbnail->Save(target, format))
        return {};

    struct stat source {};
    if (::stat(sourcePath.c_str(), &source) == 0)
        FileFunctions::SetFileTimes(target, ToTimePoint(source.st_ctim),
                                    ToTimePoint(source.st_mtim));
    return name;
}
