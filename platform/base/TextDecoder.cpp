/*
 * Chooses an encoding for the bytes by testing the marks first, then UTF-8 validity, and falls
 * back to Windows-1252 last. The UTF-16 path joins code units into code points and leaves the
 * encoding to Utf8.
 */
#include "platform/base/TextDecoder.h"

#include "platform/base/Utf8.h"
#include "platform/base/Windows1252.h"

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LittleMark = "\xFF\xFE";
constexpr std::string_view Utf16BigMark = "\xFE\xFF";

} // namespace

namespace TextDecoder {

bool HasUtf8Mark(std::string_view bytes) {
    return bytes.starts_with(Utf8Mark);
}

bool HasUtf16Mark(std::string_view bytes) {
    return bytes.starts_with(Utf16LittleMark) || bytes.starts_with(Utf16BigMark);
}

std::string Decode(std::string_view bytes) {
    if (HasUtf8Mark(bytes))
        return Utf8::Sanitize(bytes.substr(Utf8Mark.size()));
    if (HasUtf16Mark(bytes))
        return FromUtf16(bytes.substr(2), bytes.starts_with(Utf16BigMark));
    if (Utf8::IsValid(bytes))
        return std::string(bytes);
    return Windows1252::ToUtf8(bytes);
}

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::u32string text;
    text.reserve(bytes.size() / 2);
    // Reads bytes i and i + 1, so the caller must make sure that both exist.
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto high = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const auto low = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        return static_cast<char32_t>(high << 8 | low);
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char32_t u = unit(i);
        // A high surrogate needs two more bytes for its partner; without a valid one it is
        // replaced below, and the next unit is read on its own.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                text += 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
                continue;
            }
        }
        text += (u >= 0xD800 && u <= 0xDFFF) ? Utf8::ReplacementChar : u;
    }
    return Utf8::FromUtf32(text);
}

} // namespace TextDecoder
