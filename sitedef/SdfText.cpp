/*
 * Gives the site code its text operations: comparison without regard to case, line-break and list
 * handling, and number parsing. Several functions pass straight to shared helpers, while CrLf,
 * SplitList and ParseWhole do their own work. No state is kept between calls.
 */
#include "sitedef/SdfText.h"

#include "foundation/CStrings.h"
#include "foundation/Utility.h"
#include "platform/base/Ascii.h"
#include "platform/base/Utf8.h"

#include <charconv>

namespace SdfText {

std::string LowerCase(std::string_view text) {
    return CStrings().LowerCase(text);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // Plain ASCII, the usual case, compares in place; other text goes through the full case map.
    if (Utf8::IsAscii(a) && Utf8::IsAscii(b))
        return Ascii::EqualsNoCase(a, b);
    const CStrings strings;
    return strings.LowerCase(a) == strings.LowerCase(b);
}

// Lengths are compared in bytes, and an empty prefix matches.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string Trim(std::string_view text) {
    return std::string(Text::TrimBlanks(text));
}

// A CR without a following LF is copied unchanged, and existing pairs are not doubled.
std::string CrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue; // the LF that follows writes the pair
        }
        if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Empty text gives no items, but empty parts are kept: a||b|| gives a, b and an empty third item.
std::vector<std::string> SplitList(std::string_view list) {
    std::vector<std::string> items;
    if (list.empty()) {
        return items;
    }
    size_t start = 0;
    while (true) {
        size_t bar = list.find("||", start);
        if (bar == std::string_view::npos) {
            items.emplace_back(list.substr(start));
            break;
        }
        items.emplace_back(list.substr(start, bar - start));
        start = bar + 2;
    }
    return items;
}

int ListIndex(std::string_view list, std::string_view value, int notFound) {
    return CStrings().ListIndex(list, value, notFound);
}

bool SplitAtDot(std::string_view text, std::string& left, std::string& right) {
    return Utility::SplitAtDot(text, left, right);
}

bool ParseWhole(std::string_view text, long long& value) {
    std::string t = Trim(text);
    if (t.empty()) {
        return false;
    }
    const char* begin = t.data();
    const char* end = t.data() + t.size();
    // from_chars accepts a minus sign but not a plus.
    if (*begin == '+') {
        ++begin;
    }
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The end test refuses trailing text, and a number too large for long long sets ec. Callers
    // should use value just when the answer is true: for 12x it already holds 12 although the
    // answer is false.
    return ec == std::errc() && ptr == end;
}

} // namespace SdfText
