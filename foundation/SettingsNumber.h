#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How settings texts (registry values, INI keys) are read as numbers. The program reads them
// the same way whatever the user's locale: blanks around the number are allowed, then an
// optional sign, digits with an optional "." fraction and an optional exponent. Anything
// else (a comma, letters, thousands separators) does not read as a number.
namespace SettingsNumber {

std::optional<double> Parse(std::string_view text);
// A 32-bit whole number: a fraction goes to the nearest whole number, a half to the even one.
// Nothing when the text is not a number or out of range.
std::optional<int32_t> ParseLong(std::string_view text);
// x rounded to `decimals` places, halves to even.
double RoundHalfEven(double x, int decimals = 0);
// Shortest text that reads back as the same number ("9.75", "10").
std::string Format(double value);

} // namespace SettingsNumber
