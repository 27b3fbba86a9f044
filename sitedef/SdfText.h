#pragma once

#include "platform/base/Text.h"

#include <string>
#include <string_view>
#include <vector>

// Text helpers of the site-definition code, most of them thin forms of the program's string
// helper (CStrings, Utility).
namespace SdfText {

std::string LowerCase(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
std::string Trim(std::string_view text);

// Every line break (LF or CR LF) as one CR LF pair.
std::string CrLf(std::string_view text);

// Items of a "||"-separated list.
std::vector<std::string> SplitList(std::string_view list);
// 0-based position of value among the items of a "||" list, letter case ignored; notFound
// when absent.
int ListIndex(std::string_view list, std::string_view value, int notFound);

// True when text holds a full stop after its first character; left and right get the parts
// before and after the first full stop.
bool SplitAtDot(std::string_view text, std::string& left, std::string& right);

// Whole decimal number with optional sign and surrounding blanks; false for anything else.
bool ParseWhole(std::string_view text, long long& value);

using Text::ReplaceAll;

} // namespace SdfText
