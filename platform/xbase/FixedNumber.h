#pragma once

#include <string>

// Numbers as xBase writes them into numeric fields and STR() keys.
namespace FixedNumber {

// The text printf's "%*.*f" gives: value with decimals digits after the point, right-aligned
// in width; longer than width when it does not fit.
std::string Format(double value, int width, int decimals);

} // namespace FixedNumber
