/*
 * Supplies what an exhibit image needs besides its pixels: the facts read from the file, the
 * extension for a format code, and the text or image map kept beside it. Side-car files are found
 * by swapping the image's extension; a map file is cut down to its map element, which then gets a
 * numbered name from the counter that NewMapName advances.
 */
#include "tmg/CExhibitImageSupport.h"

#include "foundation/CaseMap.h"
#include "foundation/FileFunctions.h"

#include <cstdio>
#include <filesystem>

namespace {

// The path of a side-car: the image's folder and base name with another extension.
std::string SideCar(const std::string& imagePath, const char* extension) {
    // "pics/a.b.jpg" with "txt" gives "pics/a.b.txt": stem drops just the last extension.
    std::filesystem::path path(imagePath);
    return (path.parent_path() / path.stem()).string() + "." + extension;
}

} // namespace

std::optional<ImageFacts> CExhibitImageSupport::ReadImageFacts(const std::string& path) {
    return m_reader.Read(path);
}

std::string CExhibitImageSupport::FormatToExtension(int formatCode) {
    struct Range {
        int First, Last;
        const char* Extension;
    };
    static constexpr Range ranges[] = {
        {0, 2, "bmp"},   {3, 3, "dcx"},   {4, 5, "jpg"},    {6, 6, "pcd"},   {7, 7, "pbm"},
        {8, 8, "pcx"},   {9, 9, "pgm"},   {10, 10, "pmp"},  {11, 12, "png"}, {13, 13, "ppm"},
        {14, 14, "sfw"}, {15, 15, "rgb"}, {16, 17, "tga"},  {18, 28, "tif"}, {29, 29, "emf"},
        {31, 31, "psd"}, {32, 32, "ras"}, {33, 33, "pict"}, {34, 34, "fpx"}, {36, 36, "cals"},
        {37, 37, "brt"}, {38, 38, "lv"},  {39, 39, "fxd"},  {40, 40, "psp"}, {41, 41, "wbmp"},
        {42, 42, "ico"}, {43, 43, "xbm"}, {44, 44, "xpm"},  {45, 45, "xwd"}, {46, 46, "cam"},
        {47, 47, "nef"}, {48, 48, "dcs"}, {49, 49, "awd"},  {50, 51, "mbm"}, {53, 53, "dcr"},
        {54, 54, "tif"}, {66, 67, "gif"}};
    // Both ends of a range count, and codes in the gaps fall through: 17 gives "tga", 30 gives
    // "unknown30".
    for (const Range& range : ranges)
        if (formatCode >= range.First && formatCode <= range.Last)
            return range.Extension;
    return "unknown" + std::to_string(formatCode);
}

std::string CExhibitImageSupport::GetTextFile(const std::string& imagePath) {
    // The first file that exists is returned, even if it is empty, so a txt file hides an htm one.
    for (const char* extension : {"txt", "htm", "html"}) {
        const std::string path = SideCar(imagePath, extension);
        if (FileFunctions::FileExists(path))
            return FileFunctions::ReadTextFileBom(path, FileFunctions::TextFormat::Ansi);
    }
    return {};
}

void CExhibitImageSupport::LoadImageMap(const std::string& imagePath, std::string& mapHTML,
                                        std::string& mapName) {
    mapHTML.clear();
    mapName.clear();
    const std::string path = SideCar(imagePath, "map");
    if (!FileFunctions::FileExists(path))
        return;
    mapHTML = ExtractMap(FileFunctions::ReadTextFileBom(path, FileFunctions::TextFormat::Ansi));
    // The counter moves on just for a map that was found; without one, both strings stay empty.
    if (!mapHTML.empty())
        mapName = NewMapName();
}

std::string CExhibitImageSupport::NewMapName() {
    char name[24];
    std::snprintf(name, sizeof name, "map%06d", ++m_mapCounter);
    return name;
}

std::string CExhibitImageSupport::ExtractMap(const std::string& text) {
    // Positions found in the lowered copy are used to cut the original, so lowering must not
    // change the length.
    const std::string lower = CaseMap::Instance().LowerSameLength(text);
    const size_t start = lower.find("<map");
    if (start == std::string::npos)
        return {};
    const size_t end = lower.find("</map>", start);
    if (end == std::string::npos)
        return {};
    // 6 is the length of the closing tag, which stays in the result.
    return text.substr(start, end + 6 - start);
}
