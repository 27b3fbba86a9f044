#pragma once

#include <string>
#include <string_view>

// Text helpers every layer shares: replacing, trimming. Byte-based, so they hold for UTF-8
// (a search for valid UTF-8 never matches inside another character). Letter case of ASCII is in
// Ascii.h; letter case of every script is CaseMap's (foundation).
namespace Text {

// Every occurrence of find replaced by with, left to right, never looking into what was put in;
// an empty find changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view with);
std::u16string ReplaceAll(std::u16string_view text, std::u16string_view find,
                          std::u16string_view with);
// ReplaceAll on text itself, which is copied only when find occurs in it: for texts that
// mostly hold none of what is replaced.
void ReplaceAllIn(std::string& text, std::string_view find, std::string_view with);

// The characters that each trim removes from both ends of a text.
inline constexpr std::string_view Blanks = " ";
inline constexpr std::string_view BlanksAndTabs = " \t";
inline constexpr std::string_view SpaceTabAndLineEnds = " \t\r\n";
// Blank, tab, line feed, vertical tab, form feed and carriage return (C's isspace).
inline constexpr std::string_view Whitespace = " \t\n\v\f\r";

// The text without any of the characters in set at either end.
std::string_view TrimAny(std::string_view text, std::string_view set);
inline std::string_view TrimBlanks(std::string_view text) {
    return TrimAny(text, Blanks);
}
inline std::string_view TrimBlanksAndTabs(std::string_view text) {
    return TrimAny(text, BlanksAndTabs);
}
inline std::string_view TrimSpaceTabAndLineEnds(std::string_view text) {
    return TrimAny(text, SpaceTabAndLineEnds);
}
inline std::string_view TrimWhitespace(std::string_view text) {
    return TrimAny(text, Whitespace);
}
// The text without trailing characters of set (the start kept).
std::string_view TrimEndAny(std::string_view text, std::string_view set);

// A whole number right-aligned in width as printf's "%*d" (fill ' ') or "%0*d" (fill '0')
// writes it; longer than width when it does not fit.
std::string PaddedNumber(long long value, std::size_t width, char fill);

} // namespace Text
