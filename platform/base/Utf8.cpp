/*
 * Validates, decodes, encodes and slices UTF-8. ValidSequenceLength is the one judge of what is
 * well formed: IsValid, Sanitize and Decode all rely on it and step one byte past anything it
 * refuses or stop there. Append is the encoding counterpart, used by Encode, FromUtf32 and
 * Sanitize. Length, ByteOffset and Substr do not validate; they only tell continuation bytes from
 * others, so their counts are code points only for valid text.
 */
#include "platform/base/Utf8.h"

namespace Utf8 {

namespace {

// Continuation bytes have the form 10xxxxxx, which no first byte of a valid sequence has.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of a valid sequence starting at pos, or 0 when the bytes there are not valid UTF-8.
std::size_t ValidSequenceLength(std::string_view text, std::size_t pos) {
    auto c0 = static_cast<unsigned char>(text[pos]);
    if (c0 < 0x80)
        return 1;
    std::size_t need;
    // The smallest code point that needs this length; a lower result is an overlong form, as C0 80
    // is for U+0000.
    char32_t minimum;
    if ((c0 & 0xE0) == 0xC0) {
        need = 2;
        minimum = 0x80;
    } else if ((c0 & 0xF0) == 0xE0) {
        need = 3;
        minimum = 0x800;
    } else if ((c0 & 0xF8) == 0xF0) {
        need = 4;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (pos + need > text.size())
        return 0;
    // The shift leaves the payload bits of the first byte: 5, 4 or 3 for lengths 2, 3 and 4. E2 82
    // AC gives 2, then 0x82, then 0x20AC.
    char32_t cp = c0 & (0x7F >> need);
    for (std::size_t i = 1; i < need; ++i) {
        auto c = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(c))
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // The upper limit is needed because first bytes F4 to F7 can encode values beyond U+10FFFF.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return need;
}

} // namespace

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool IsValid(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t n = ValidSequenceLength(text, pos);
        if (n == 0)
            return false;
        pos += n;
    }
    return true;
}

std::string Sanitize(std::string_view text) {
    if (IsValid(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t n = ValidSequenceLength(text, pos);
        // Each refused byte gets its own replacement: a text ending in a cut-off E2 82 gains two
        // U+FFFD.
        if (n == 0) {
            Append(out, ReplacementChar);
            ++pos;
        } else {
            out.append(text.substr(pos, n));
            pos += n;
        }
    }
    return out;
}

char32_t Decode(std::string_view text, std::size_t& pos) {
    auto c0 = static_cast<unsigned char>(text[pos]);
    if (c0 < 0x80) {
        ++pos;
        return c0;
    }
    std::size_t n = ValidSequenceLength(text, pos);
    if (n == 0) {
        ++pos;
        return ReplacementChar;
    }
    // The sequence was checked above, so its bytes are combined without further tests.
    char32_t cp = c0 & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
    pos += n;
    return cp;
}

// Surrogates and values beyond U+10FFFF are written as U+FFFD, so what is appended is always valid
// UTF-8. U+20AC takes the third branch and becomes E2 82 AC.
void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = ReplacementChar;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Encode(char32_t cp) {
    std::string out;
    Append(out, cp);
    return out;
}

std::size_t Length(std::string_view text) {
    std::size_t count = 0;
    for (char c : text)
        if (!IsContinuation(static_cast<unsigned char>(c)))
            ++count;
    return count;
}

std::size_t ByteOffset(std::string_view text, std::size_t charIndex) {
    std::size_t pos = 0;
    while (charIndex > 0 && pos < text.size()) {
        // Steps over one first byte, then over its continuation bytes, so pos stops at the start
        // of a character or at the end.
        ++pos;
        while (pos < text.size() && IsContinuation(static_cast<unsigned char>(text[pos])))
            ++pos;
        --charIndex;
    }
    return pos;
}

std::string_view Substr(std::string_view text, std::size_t charStart, std::size_t charCount) {
    std::size_t begin = ByteOffset(text, charStart);
    std::string_view rest = text.substr(begin);
    if (charCount == std::string_view::npos)
        return rest;
    // The second offset is counted within rest, not within text. Both offsets are clamped, so
    // neither substr can throw.
    return rest.substr(0, ByteOffset(rest, charCount));
}

std::u32string ToUtf32(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so this is enough for any text.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        out += Decode(text, pos);
    return out;
}

std::string FromUtf32(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text)
        Append(out, cp);
    return out;
}

namespace {

// The length of the control character at text[pos] (1 for C0, 2 for C1), or 0 for none.
std::size_t ControlLength(std::string_view text, std::size_t pos) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x20)
        return byte == '\t' || byte == '\n' || byte == '\r' ? 0 : 1;
    // U+0080 to U+009F are encoded as C2 80 to C2 9F; C2 A0, the no-break space, is kept.
    if (byte == 0xC2 && pos + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[pos + 1]);
        return next >= 0x80 && next <= 0x9F ? 2 : 0;
    }
    return 0;
}

} // namespace

// Compacts the string in place. Text without controls is returned before anything is moved.
std::string WithoutControls(std::string text) {
    std::size_t pos = 0;
    while (pos < text.size() && ControlLength(text, pos) == 0)
        ++pos;
    if (pos == text.size())
        return text;
    std::size_t kept = pos;
    while (pos < text.size()) {
        const std::size_t length = ControlLength(text, pos);
        if (length > 0) {
            pos += length;
            continue;
        }
        // kept never passes pos, so bytes still to be read are not overwritten. Copying single
        // bytes is enough, because ControlLength gives 0 for a continuation byte.
        text[kept++] = text[pos++];
    }
    text.resize(kept);
    return text;
}

} // namespace Utf8
