#pragma once

#include "foundation/TextToolkit.h"
#include "platform/base/TextNoCase.h"

#include <cstdint>
#include <string>
#include <string_view>

// Small text procedures shared by the sentence engine and its handlers. Markers and codes are
// ASCII, so searches that ignore case only fold ASCII letters; Upper folds every character.
namespace NarrativeText {

// Marker characters that travel inside narrative text between the engine and the handlers.
inline constexpr char ErasedChar = '\x00';
inline constexpr char NameEnd = '\x01';
inline constexpr char CitationPoint = '\x02';
inline constexpr char SkipEnd = '\x03';
inline constexpr char SkipStart = '\x04';
inline constexpr char TemplatePeriod = '\x05';
inline constexpr char NoPeriod = '\x0f';
inline constexpr std::string_view NonBreakingSpace = "\xc2\xa0";

std::string Upper(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
using Text::FindNoCase;
using Text::ReplaceAll;
using Text::ReplaceAllIn;
using Text::ReplaceAllNoCase;
// Optional sign and digits only; the value when it fits 32 bits, else 0 (as a number that
// does not convert).
bool IsWholeNumber(std::string_view text);
int32_t ToWholeNumber(std::string_view text);
// Escapes "<", ">", "\"" and a "&" that does not start a character reference, so data shows
// as text in element content and in attribute values.
std::string EscapeText(std::string_view text);
// The first character (code point) of text upper-cased.
std::string UpperFirst(std::string_view text);
// Number of characters (code points).
std::size_t CharCount(std::string_view text);
// The text padded with blanks or cut to exactly width characters.
std::string FixedWidth(std::string_view text, std::size_t width);

} // namespace NarrativeText
