/*
 * Writes a double as right-aligned decimal text, by a quick path for whole values and by printf
 * for the others.
 */
#include "platform/xbase/FixedNumber.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace FixedNumber {

std::string Format(double value, int width, int decimals) {
    // Whole numbers, nearly all the numbers of work tables and keys, are written without
    // printf; -0 keeps printf's sign.
    constexpr double Largest = 1e15;
    // NaN and infinity fail these tests and go to printf. 42 with width 8 and 2 decimals becomes
    // three blanks and 42.00.
    if (decimals >= 0 && decimals <= 32 && std::fabs(value) < Largest &&
        value == std::trunc(value) && !(value == 0 && std::signbit(value))) {
        char digits[24];
        const auto end =
            std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value)).ptr;
        std::string text(digits, end);
        if (decimals > 0) {
            text += '.';
            text.append(static_cast<std::size_t>(decimals), '0');
        }
        if (static_cast<int>(text.size()) < width)
            text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
        return text;
    }
    // This call only measures; the buffer then has room for the closing zero, which the resize
    // drops.
    const int length = std::snprintf(nullptr, 0, "%*.*f", width, decimals, value);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%*.*f", width, decimals, value);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

} // namespace FixedNumber
