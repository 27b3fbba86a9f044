/*
 * Replaces, searches, trims and pads text. The replace-all functions share one loop, ReplaceEvery,
 * which takes the search as a parameter, so the exact and the case-blind versions differ only in
 * the finder they pass. The trims return views into the caller's text, which must outlive them,
 * while the replacing and padding functions build new strings.
 */
#include "platform/base/Text.h"

#include "platform/base/Ascii.h"
#include "platform/base/TextNoCase.h"

#include <algorithm>
#include <charconv>

namespace {

// copied marks both the end of the input already handled and the place where the next search
// starts, so matches never overlap: replacing "aa" by "b" in "aaa" gives "ba". An empty find skips
// the loop, which would otherwise never advance.
template <typename Char, typename Find>
std::basic_string<Char> ReplaceEvery(std::basic_string_view<Char> text,
                                     std::basic_string_view<Char> find,
                                     std::basic_string_view<Char> with, Find findFrom) {
    std::basic_string<Char> out;
    std::size_t copied = 0;
    if (!find.empty()) {
        for (std::size_t at = findFrom(text, find, 0); at != text.npos;
             at = findFrom(text, find, copied)) {
            out.append(text.substr(copied, at - copied)).append(with);
            copied = at + find.size();
        }
    }
    out.append(text.substr(copied));
    return out;
}

// Gives the member function find the same call shape as FindNoCase, so either can be passed to
// ReplaceEvery.
template <typename Char>
std::size_t FindExact(std::basic_string_view<Char> text, std::basic_string_view<Char> find,
                      std::size_t from) {
    return text.find(find, from);
}

bool InSet(std::string_view set, char c) {
    for (char member : set)
        if (member == c)
            return true;
    return false;
}

} // namespace

namespace Text {

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view with) {
    return ReplaceEvery(text, find, with, FindExact<char>);
}

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view find,
                          std::u16string_view with) {
    return ReplaceEvery(text, find, with, FindExact<char16_t>);
}

// The emptiness test comes first because an empty find would match at 0 and cause a useless copy.
void ReplaceAllIn(std::string& text, std::string_view find, std::string_view with) {
    if (!find.empty() && text.find(find) != std::string::npos)
        text = ReplaceAll(text, find, with);
}

std::size_t FindNoCase(std::string_view text, std::string_view find, std::size_t from) {
    if (from > text.size())
        return std::string_view::npos;
    if (find.empty())
        return from;
    // Candidates are the places of the first character in either case; only they are compared.
    // A first character without case (markup's "<") is found by the library's fast search.
    const char lower = Ascii::Lower(find.front());
    const char upper = Ascii::Upper(find.front());
    const std::string_view rest = find.substr(1);
    // The bound leaves room for the whole of find, so text[pos] and the substr below stay in
    // range; a find longer than text ends the loop at once.
    for (std::size_t pos = from; pos + find.size() <= text.size(); ++pos) {
        if (lower == upper) {
            pos = text.find(lower, pos);
            // npos is tested first, since adding find.size() to it would wrap around.
            if (pos == std::string_view::npos || pos + find.size() > text.size())
                return std::string_view::npos;
        } else if (text[pos] != lower && text[pos] != upper) {
            continue;
        }
        if (Ascii::EqualsNoCase(text.substr(pos + 1, rest.size()), rest))
            return pos;
    }
    return std::string_view::npos;
}

std::string ReplaceAllNoCase(std::string_view text, std::string_view find, std::string_view with) {
    return ReplaceEvery(text, find, with, FindNoCase);
}

std::string ReplaceFirstNoCase(std::string_view text, std::string_view find,
                               std::string_view with) {
    // FindNoCase reports an empty find as a match at from, so that case is turned into no match
    // here.
    const std::size_t at = find.empty() ? std::string_view::npos : FindNoCase(text, find);
    if (at == std::string_view::npos)
        return std::string(text);
    std::string out;
    // A match exists at this point, so text is at least as long as find and the subtraction cannot
    // wrap.
    out.reserve(text.size() - find.size() + with.size());
    return out.append(text.substr(0, at)).append(with).append(text.substr(at + find.size()));
}

// The sets are a few characters and table fields are mostly padding: a plain test per
// character, where find_first_not_of searches the set once for each.
std::string_view TrimAny(std::string_view text, std::string_view set) {
    // When every character is in set, first reaches the end and the result is an empty view.
    std::size_t first = 0;
    while (first < text.size() && InSet(set, text[first]))
        ++first;
    return TrimEndAny(text.substr(first), set);
}

std::string_view TrimEndAny(std::string_view text, std::string_view set) {
    std::size_t end = text.size();
    while (end > 0 && InSet(set, text[end - 1]))
        --end;
    return text.substr(0, end);
}

std::string PaddedNumber(long long value, std::size_t width, char fill) {
    // The longest value, the minimum of a 64-bit long long, takes 20 characters with its sign.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    std::string_view text(digits, static_cast<std::size_t>(end - digits));
    std::string out;
    out.reserve(std::max(width, text.size()));
    // Zeros go between the sign and the digits.
    if (fill == '0' && value < 0) {
        out += '-';
        text.remove_prefix(1);
    }
    // For -7 in width 4, fill '0' has already put out the sign and adds two zeros, giving "-007";
    // fill ' ' keeps the sign in text and gives "  -7".
    if (out.size() + text.size() < width)
        out.append(width - out.size() - text.size(), fill);
    out.append(text);
    return out;
}

} // namespace Text
