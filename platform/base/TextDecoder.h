#pragma once

#include <string>
#include <string_view>

// The text of a file from outside as UTF-8, whatever encoding it was saved in.
namespace TextDecoder {

// A byte-order mark decides: UTF-8 (invalid sequences become U+FFFD), UTF-16 little- or
// big-endian; the mark is dropped. Without one, bytes that are valid UTF-8 stay as they are (as
// editors save text today) and any others are read as Windows-1252 (as older programs wrote
// them).
std::string Decode(std::string_view bytes);

// UTF-16 code units, two bytes each, without a byte-order mark; a lone surrogate becomes U+FFFD
// and a trailing odd byte is dropped.
std::string FromUtf16(std::string_view bytes, bool bigEndian);

// The mark of UTF-8 (3 bytes) or UTF-16 (2 bytes) at the start of bytes.
bool HasUtf8Mark(std::string_view bytes);
bool HasUtf16Mark(std::string_view bytes);

} // namespace TextDecoder
