#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 primitives. All text inside the program is valid UTF-8; text from outside passes
// through Sanitize (or a decoder that guarantees the same) where it enters.
// Positions and lengths called "characters" are code points.
namespace Utf8 {

inline constexpr char32_t ReplacementChar = 0xFFFD;

bool IsAscii(std::string_view text);
bool IsValid(std::string_view text);
// Returns text with every invalid or overlong sequence, surrogate and out-of-range value
// replaced by U+FFFD.
std::string Sanitize(std::string_view text);

// Decodes the code point at pos and advances pos past it. Invalid bytes decode as U+FFFD
// and advance by one byte. pos must be < text.size().
char32_t Decode(std::string_view text, std::size_t& pos);
void Append(std::string& out, char32_t codePoint);
std::string Encode(char32_t codePoint);

// Number of code points.
std::size_t Length(std::string_view text);
// Byte offset of the character with index charIndex (0-based); text.size() when beyond the end.
std::size_t ByteOffset(std::string_view text, std::size_t charIndex);
// The characters [charStart, charStart + charCount), clamped to the text.
std::string_view Substr(std::string_view text, std::size_t charStart,
                        std::size_t charCount = std::string_view::npos);

// text without its C0 and C1 control characters (U+0000 to U+001F, U+0080 to U+009F) other
// than TAB, LF and CR: outside text (a project's fields, a feed, a file) may hold them, and no
// page, index or GENDEX line has a use for them.
std::string WithoutControls(std::string text);

std::u32string ToUtf32(std::string_view text);
std::string FromUtf32(std::u32string_view text);

} // namespace Utf8
