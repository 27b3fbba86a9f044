#pragma once

#include <string>
#include <string_view>

// The 16-bit text of sort keys: conversion from and to the program's UTF-8 text and the
// upper-casing that key building uses. Upper-casing maps each unit to exactly one unit (a
// letter without a one-unit capital, such as ß, stays as it is), so a key has one unit per
// unit of its text whatever the letters.
namespace CollationText {

// UTF-8 to UTF-16; a character above U+FFFF becomes its two surrogate units.
std::u16string ToUtf16(std::string_view utf8);
// UTF-16 to UTF-8; a unit that is not part of a valid surrogate pair becomes U+FFFD.
std::string ToUtf8(std::u16string_view units);
// The text with each unit upper-cased by the C.UTF-8 rules, one unit for one unit;
// surrogates are kept.
std::u16string Upper(std::u16string_view units);

} // namespace CollationText
