#include "platform/image/ImageMetadataReader.h"

#include "platform/base/Text.h"
#include "platform/base/Utf8.h"
#include "platform/base/Windows1252.h"

#include <exiv2/exiv2.hpp>

#include <cstdint>
#include <string_view>

namespace {

// Longest value kept in the EXIF text; longer values are binary data or padding.
constexpr std::size_t MaxExifValueBytes = 1000;
// Binary tags (maker notes, embedded packets) larger than this are left out of the EXIF text.
constexpr long MaxBinaryTagBytes = 64;

// Metadata texts are UTF-8 in newer files and Windows-1252 (or Latin-1) in older ones.
std::string DecodeText(std::string_view raw) {
    while (!raw.empty() && (raw.back() == '\0' || raw.back() == ' '))
        raw.remove_suffix(1);
    return Utf8::IsValid(raw) ? std::string(raw) : Windows1252::ToUtf8(raw);
}

// Text shown on pages keeps its line breaks and tabs but no other control characters.
std::string CleanText(std::string_view raw) {
    std::string text = DecodeText(raw);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n')
            c = ' ';
    return std::string(Text::TrimSpaceTabAndLineEnds(text));
}

// A value of the EXIF text must stay on its line and hold no "name:<TAB>" of its own, so
// every control character (tabs and line breaks included) becomes a blank.
std::string ExifLineValue(std::string_view raw) {
    std::string text = DecodeText(raw);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    if (text.size() > MaxExifValueBytes) {
        std::size_t cut = MaxExifValueBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    return std::string(Text::TrimSpaceTabAndLineEnds(text));
}

bool IsBinaryType(Exiv2::TypeId type) {
    return type == Exiv2::undefined || type == Exiv2::unsignedByte || type == Exiv2::signedByte;
}

// TIFF tags that say how the pixels are stored rather than anything about the picture.
bool IsStorageLayoutTag(uint16_t tag) {
    switch (tag) {
    case 0x0100: // ImageWidth
    case 0x0101: // ImageLength
    case 0x0102: // BitsPerSample
    case 0x0103: // Compression
    case 0x0106: // PhotometricInterpretation
    case 0x0111: // StripOffsets
    case 0x0115: // SamplesPerPixel
    case 0x0116: // RowsPerStrip
    case 0x0117: // StripByteCounts
    case 0x011C: // PlanarConfiguration
    case 0x0142: // TileWidth
    case 0x0143: // TileLength
    case 0x0144: // TileOffsets
    case 0x0145: // TileByteCounts
    case 0x0153: // SampleFormat
        return true;
    default:
        return false;
    }
}

// The tags of the main image (IFD0, Exif and GPS); the thumbnail's tags and maker notes
// describe something else or are private to a camera maker.
bool BelongsInExifText(const Exiv2::Exifdatum& datum) {
    const std::string group = datum.groupName();
    if (group != "Image" && group != "Photo" && group != "GPSInfo")
        return false;
    if (group == "Image" && IsStorageLayoutTag(datum.tag()))
        return false;
    return !(IsBinaryType(datum.typeId()) && datum.size() > MaxBinaryTagBytes);
}

std::string ExifVersion(const Exiv2::ExifData& exif) {
    const auto version = exif.findKey(Exiv2::ExifKey("Exif.Photo.ExifVersion"));
    return version == exif.end() ? std::string() : ExifLineValue(version->print(&exif));
}

void AppendExifLine(std::string& block, std::string_view name, const std::string& value) {
    if (value.empty())
        return;
    block.append(name).append(":\t").append(value).append("\r\n");
}

std::string ExifTextBlock(const Exiv2::ExifData& exif) {
    if (exif.empty())
        return {};
    std::string version = ExifVersion(exif);
    std::string block = version.empty() ? "EXIF Version\r\n" : "EXIF Version " + version + "\r\n";
    // The description comes first: a reader looking for "Description" takes the first line
    // whose name ends with it.
    const auto description = exif.findKey(Exiv2::ExifKey("Exif.Image.ImageDescription"));
    if (description != exif.end())
        AppendExifLine(block, "Description", ExifLineValue(description->toString()));
    for (const Exiv2::Exifdatum& datum : exif) {
        if (!BelongsInExifText(datum))
            continue;
        try {
            AppendExifLine(block, datum.tagName(), ExifLineValue(datum.print(&exif)));
        } catch (const std::exception&) {
            // A tag whose value cannot be shown is left out; the others still count.
        }
    }
    return block;
}

std::string ExifString(const Exiv2::ExifData& exif, const char* key) {
    const auto datum = exif.findKey(Exiv2::ExifKey(key));
    return datum == exif.end() ? std::string() : CleanText(datum->toString());
}

std::string UserComment(const Exiv2::ExifData& exif) {
    const auto datum = exif.findKey(Exiv2::ExifKey("Exif.Photo.UserComment"));
    if (datum == exif.end())
        return {};
    if (const auto* comment = dynamic_cast<const Exiv2::CommentValue*>(&datum->value()))
        return CleanText(comment->comment());
    return {};
}

// The first value of an IPTC dataset (By-line may repeat; the first one counts).
std::string IptcString(const Exiv2::IptcData& iptc, const char* key) {
    const auto datum = iptc.findKey(Exiv2::IptcKey(key));
    return datum == iptc.end() ? std::string() : CleanText(datum->toString());
}

// The default-language or first value of an XMP property.
std::string XmpString(const Exiv2::XmpData& xmp, const char* key) {
    const auto datum = xmp.findKey(Exiv2::XmpKey(key));
    if (datum == xmp.end())
        return {};
    const Exiv2::Value& value = datum->value();
    if (const auto* langAlt = dynamic_cast<const Exiv2::LangAltValue*>(&value)) {
        const auto preferred = langAlt->value_.find("x-default");
        if (preferred != langAlt->value_.end())
            return CleanText(preferred->second);
        return langAlt->value_.empty() ? std::string() : CleanText(langAlt->value_.begin()->second);
    }
    return value.count() > 0 ? CleanText(value.toString(0)) : std::string();
}

std::string FirstOf(std::string preferred, std::string fallback) {
    return preferred.empty() ? std::move(fallback) : std::move(preferred);
}

// XMP dates are ISO 8601 with an optional time; the date part is what IPTC holds.
std::string XmpDate(const Exiv2::XmpData& xmp) {
    std::string date = XmpString(xmp, "Xmp.photoshop.DateCreated");
    return date.substr(0, date.find('T'));
}

IptcTexts ReadIptcTexts(const Exiv2::IptcData& iptc, const Exiv2::XmpData& xmp) {
    IptcTexts texts;
    texts.caption = FirstOf(IptcString(iptc, "Iptc.Application2.Caption"),
                            XmpString(xmp, "Xmp.dc.description"));
    texts.writer = FirstOf(IptcString(iptc, "Iptc.Application2.Writer"),
                           XmpString(xmp, "Xmp.photoshop.CaptionWriter"));
    texts.byline =
        FirstOf(IptcString(iptc, "Iptc.Application2.Byline"), XmpString(xmp, "Xmp.dc.creator"));
    texts.copyright =
        FirstOf(IptcString(iptc, "Iptc.Application2.Copyright"), XmpString(xmp, "Xmp.dc.rights"));
    texts.dateCreated = FirstOf(IptcString(iptc, "Iptc.Application2.DateCreated"), XmpDate(xmp));
    texts.specialInstructions = FirstOf(IptcString(iptc, "Iptc.Application2.SpecialInstructions"),
                                        XmpString(xmp, "Xmp.photoshop.Instructions"));
    return texts;
}

} // namespace

void ImageMetadataReader::Initialise() {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize();
}

std::string ImageMetadataReader::Version() {
    return Exiv2::versionString();
}

void ImageMetadataReader::Read(const std::string& path, ImageFacts& facts) noexcept {
    try {
        // A FileIo of our own: the library would otherwise treat names such as "-" or
        // "http://..." as standard input or a download.
        Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo(path));
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
        if (image.get() == nullptr)
            return;
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        const Exiv2::XmpData& xmp = image->xmpData();
        ImageFacts read = facts;
        read.description = FirstOf(ExifString(exif, "Exif.Image.ImageDescription"),
                                   XmpString(xmp, "Xmp.dc.description"));
        read.comment = FirstOf(CleanText(image->comment()), UserComment(exif));
        read.exifText = ExifTextBlock(exif);
        read.iptc = ReadIptcTexts(image->iptcData(), xmp);
        facts = std::move(read);
    } catch (...) {
        // Damaged or unsupported metadata: the image keeps its header facts without texts.
    }
}
