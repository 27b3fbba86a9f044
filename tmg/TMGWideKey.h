#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Sort keys of the work tables are strings of 16-bit units compared unit by unit, unsigned.
// They are kept in a character field of the work table as big-endian UTF-16 padded with zero
// units, so that the table's byte order is the key order and a shorter key sorts before every
// key it begins. The work tables store bytes in Windows-1252, which maps all 256 byte values
// one to one, so the bytes pass through the field's text form unchanged.
namespace TMGWideKey {

// The field text that stores key (UTF-8; a character above U+FFFF takes two units) cut to
// units units, never inside a surrogate pair, in a field of 2 * units bytes.
std::string Encode(std::string_view key, std::size_t units);
// The field text that stores a key already in 16-bit units, unit for unit, cut to units units.
std::string Encode(std::u16string_view key, std::size_t units);
// The key back as UTF-8, cut before its first zero unit.
std::string Decode(std::string_view fieldBytes);

} // namespace TMGWideKey
