/*
 * Turns text into fixed-width binary sort keys and back. Both encoders lay out the bytes, pad them
 * and return them as UTF-8 text by way of Windows-1252. Decode works on the raw field bytes
 * instead, two to a unit, so it can't take an encoder's result directly: there a byte from 0x80 up
 * fills more than one byte.
 */
#include "tmg/TMGWideKey.h"

#include "platform/base/Utf8.h"
#include "platform/base/Windows1252.h"

namespace {

void AppendUnit(std::string& bytes, char16_t unit) {
    bytes += static_cast<char>(unit >> 8);
    bytes += static_cast<char>(unit & 0xFF);
}

} // namespace

std::string TMGWideKey::Encode(std::string_view key, std::size_t units) {
    std::string bytes;
    bytes.reserve(units * 2);
    for (std::size_t pos = 0; pos < key.size();) {
        char32_t c = Utf8::Decode(key, pos);
        if (c > 0xFFFF) {
            // Both halves must fit. Stopping, rather than skipping the character, keeps the key a
            // true beginning of the text.
            if (bytes.size() + 4 > units * 2)
                break;
            // For example U+1F600 leaves 0xF600, which gives the pair D83D DE00.
            c -= 0x10000;
            AppendUnit(bytes, static_cast<char16_t>(0xD800 + (c >> 10)));
            AppendUnit(bytes, static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            if (bytes.size() + 2 > units * 2)
                break;
            AppendUnit(bytes, static_cast<char16_t>(c));
        }
    }
    bytes.resize(units * 2, '\0');
    return Windows1252::ToUtf8(bytes);
}

std::string TMGWideKey::Encode(std::u16string_view key, std::size_t units) {
    std::string bytes;
    bytes.reserve(units * 2);
    for (std::size_t i = 0; i < key.size() && i < units; ++i)
        AppendUnit(bytes, key[i]);
    bytes.resize(units * 2, '\0');
    return Windows1252::ToUtf8(bytes);
}

std::string TMGWideKey::Decode(std::string_view fieldBytes) {
    std::u32string text;
    for (std::size_t i = 0; i + 1 < fieldBytes.size(); i += 2) {
        char32_t unit = (static_cast<unsigned char>(fieldBytes[i]) << 8) |
                        static_cast<unsigned char>(fieldBytes[i + 1]);
        if (unit == 0)
            break;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < fieldBytes.size()) {
            char32_t low = (static_cast<unsigned char>(fieldBytes[i + 2]) << 8) |
                           static_cast<unsigned char>(fieldBytes[i + 3]);
            if (low >= 0xDC00 && low < 0xE000) {
                text += 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                // Steps over the low half; the loop's own step covers the high one.
                i += 2;
                continue;
            }
        }
        // A surrogate without its partner has no UTF-8 form.
        text += unit >= 0xD800 && unit < 0xE000 ? Utf8::ReplacementChar : unit;
    }
    return Utf8::FromUtf32(text);
}
