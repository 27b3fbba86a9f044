#pragma once

#include "tests/media/TestImages.h"

#include <exiv2/exiv2.hpp>

#include <filesystem>
#include <regex>
#include <string>

// Pictures for the picture and image gallery tests: JPEG files with the IPTC texts a photo
// program writes, and side-car image maps.
namespace ImageItemFiles {

// A JPEG with an IPTC caption and credit (empty ones left out).
inline void IptcJpeg(const std::filesystem::path& path, int width, int height,
                     const std::string& caption, const std::string& byline = "") {
    std::filesystem::create_directories(path.parent_path());
    TestImages::Jpeg(path, width, height);
    auto image = Exiv2::ImageFactory::open(path.string());
    image->readMetadata();
    Exiv2::IptcData iptc;
    if (!caption.empty())
        iptc["Iptc.Application2.Caption"] = caption;
    if (!byline.empty())
        iptc["Iptc.Application2.Byline"] = byline;
    image->setIptcData(iptc);
    image->writeMetadata();
}

// The image map beside an image: one hot spot on the person of reference 1.
inline void SideCarMap(const std::filesystem::path& image) {
    std::filesystem::path map = image;
    map.replace_extension(".map");
    TestImages::WriteBytes(map, "<map name=\"x\"><area shape=\"rect\" coords=\"0,0,10,10\" "
                                "href=\"p#1\" alt=\"Johan\"></map>");
}

// Thumbnail names end in a checksum of the source's full path, which differs from one scratch
// folder to the next.
inline std::string StableThumbnailNames(const std::string& html) {
    static const std::regex checksum("(gthumbs/t[0-9]+-[0-9]+-)[0-9]{6}");
    return std::regex_replace(html, checksum, "$1######");
}

} // namespace ImageItemFiles
