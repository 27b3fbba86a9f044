#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text's search and replace with A-Z taken as a-z and every other byte compared as it is: for
// the markers, codes and tags of TMG text and markup, which are ASCII. Byte offsets are those of
// text, so they hold for UTF-8.
namespace Text {

// The first match at or after from (an empty find is found at from); npos when there is none.
std::size_t FindNoCase(std::string_view text, std::string_view find, std::size_t from = 0);
// Every match replaced, left to right, never looking into what was put in; the text keeps its
// own case outside the matches, and an empty find changes nothing.
std::string ReplaceAllNoCase(std::string_view text, std::string_view find, std::string_view with);
// The first match replaced; the text as it is when there is none (an empty find included).
std::string ReplaceFirstNoCase(std::string_view text, std::string_view find, std::string_view with);

} // namespace Text
