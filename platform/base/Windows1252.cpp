/*
 * Converts text between Windows-1252 bytes and UTF-8. Runs of ASCII are copied whole; what lies
 * between them goes through one table for bytes 0x80-0x9F or, above that, keeps its value as its
 * code point.
 */
#include "platform/base/Windows1252.h"

#include <array>

namespace Windows1252 {

namespace {

// Code points of bytes 0x80-0x9F.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return HighControls[byte - 0x80];
    return byte;
}

} // namespace

std::string ToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size() + ansi.size() / 4);
    for (std::size_t pos = 0; pos < ansi.size(); ++pos) {
        const std::size_t end = AsciiRunEnd(ansi, pos);
        out.append(ansi.substr(pos, end - pos));
        if (end == ansi.size())
            break;
        Utf8::Append(out, ToCodePoint(static_cast<unsigned char>(ansi[end])));
        // The loop's ++pos then steps over the byte just converted.
        pos = end;
    }
    return out;
}

int FromCodePoint(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    // The table read backwards: U+20AC sits at index 0, so it gives 0x80. An undefined byte such
    // as 0x81 holds its own value there and comes back unchanged.
    for (std::size_t i = 0; i < HighControls.size(); ++i)
        if (HighControls[i] == cp)
            return static_cast<int>(0x80 + i);
    return -1;
}

std::string FromUtf8Lossy(std::string_view utf8) {
    return FromUtf8(utf8, [](char32_t) { return std::string("?"); });
}

} // namespace Windows1252
