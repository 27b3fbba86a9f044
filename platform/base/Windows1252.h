#pragma once

#include <string>
#include <string_view>

// Windows-1252 ("ANSI") to and from UTF-8. The five bytes that Windows-1252 leaves undefined
// (0x81 0x8D 0x8F 0x90 0x9D) map to the C1 controls of the same value, as Windows does.
namespace Windows1252 {

std::string ToUtf8(std::string_view ansi);
// Where the run of ASCII bytes starting at pos ends: ASCII is the same in both encodings, so
// the converters copy such runs at once.
inline std::size_t AsciiRunEnd(std::string_view text, std::size_t pos) {
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80)
        ++pos;
    return pos;
}
// The Windows-1252 byte of a code point, or -1 when the code point has none.
int FromCodePoint(char32_t codePoint);
// Encodes UTF-8 text; a character with no Windows-1252 form is passed to onUnmappable,
// whose result (already Windows-1252) is appended instead.
template <typename Fallback>
std::string FromUtf8(std::string_view utf8, Fallback onUnmappable);
// Encodes with "?" for a character that has no Windows-1252 form.
std::string FromUtf8Lossy(std::string_view utf8);

} // namespace Windows1252

#include "platform/base/Utf8.h"

template <typename Fallback>
std::string Windows1252::FromUtf8(std::string_view utf8, Fallback onUnmappable) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t end = AsciiRunEnd(utf8, pos);
        out.append(utf8.substr(pos, end - pos));
        pos = end;
        if (pos == utf8.size())
            break;
        char32_t cp = Utf8::Decode(utf8, pos);
        int byte = FromCodePoint(cp);
        if (byte >= 0)
            out += static_cast<char>(byte);
        else
            out += onUnmappable(cp);
    }
    return out;
}
