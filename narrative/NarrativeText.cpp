/*
 * Folds case, reads whole numbers, escapes HTML and measures text by character rather than by
 * byte. The functions keep no state of their own and leave Unicode work to CaseMap and Utf8.
 * Number reading checks the whole text first and converts only what passed.
 */
#include "narrative/NarrativeText.h"

#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "platform/base/Utf8.h"

#include <cctype>
#include <limits>

namespace NarrativeText {

std::string Upper(std::string_view text) {
    // A single byte of 0x80 or more sends the whole text through CaseMap; plain ASCII needs no
    // table.
    bool ascii = true;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
    if (ascii)
        return Ascii::Upper(text);
    return CaseMap::Instance().Upper(text);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return CaseMap::Instance().EqualsIgnoreCase(a, b);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    // Goes byte by byte and folds ASCII letters only, so an accented letter in the prefix must
    // match in its exact case.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Ascii::Upper(text[i]) != Ascii::Upper(prefix[i]))
            return false;
    return true;
}

bool IsWholeNumber(std::string_view text) {
    text = Text::TrimBlanks(text);
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

int32_t ToWholeNumber(std::string_view text) {
    if (!IsWholeNumber(text))
        return 0;
    text = Text::TrimBlanks(text);
    bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+')
        text.remove_prefix(1);
    // The limit is tested after each digit, so the 64-bit value cannot overflow however many
    // digits follow: "2147483648" gives 0.
    int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int32_t>::max())
            return 0;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

std::string EscapeText(std::string_view text) {
    return CStrings().HTMLText(text);
}

std::string UpperFirst(std::string_view text) {
    if (text.empty())
        return {};
    std::size_t pos = 0;
    // Decode moves pos past the first character, so the rest is copied unchanged even when the
    // upper-case form takes a different number of bytes.
    char32_t cp = Utf8::Decode(text, pos);
    std::string out;
    Utf8::Append(out, CaseMap::Instance().ToUpper(cp));
    out.append(text.substr(pos));
    return out;
}

std::size_t CharCount(std::string_view text) {
    return Utf8::Length(text);
}

std::string FixedWidth(std::string_view text, std::size_t width) {
    // Counts characters, not bytes: "abc" at width 5 gets two blanks, and a cut never splits a
    // multi-byte character.
    std::size_t length = Utf8::Length(text);
    if (length >= width)
        return std::string(Utf8::Substr(text, 0, width));
    return std::string(text) + std::string(width - length, ' ');
}

} // namespace NarrativeText
