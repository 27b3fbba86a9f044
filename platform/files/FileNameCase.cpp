#include "platform/files/FileNameCase.h"

#include "platform/base/Utf8.h"

namespace FileNameCase {

namespace {

char32_t FoldCodePoint(char32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    // Latin Extended-A: capitals on even code points, except the run U+0139-U+0148 and
    // U+0179-U+017E where they sit on odd ones; U+0130 and U+0131 (dotted/dotless i) stay.
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c;
        if (c == 0x178)
            return 0xFF;
        bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddCapitals)
            return (c % 2 == 1) ? c + 1 : c;
        return (c % 2 == 0) ? c + 1 : c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return c + 32;
    if (c >= 0x410 && c <= 0x42F)
        return c + 32;
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    return c;
}

} // namespace

std::string Fold(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t pos = 0; pos < name.size();) {
        auto byte = static_cast<unsigned char>(name[pos]);
        if (byte < 0x80) {
            out += static_cast<char>(FoldCodePoint(byte));
            ++pos;
            continue;
        }
        std::size_t start = pos;
        char32_t cp = Utf8::Decode(name, pos);
        if (cp == Utf8::ReplacementChar && pos - start == 1)
            out += name[start]; // not UTF-8: compare the byte as it is
        else
            Utf8::Append(out, FoldCodePoint(cp));
    }
    return out;
}

bool Equal(std::string_view a, std::string_view b) {
    return Fold(a) == Fold(b);
}

} // namespace FileNameCase
