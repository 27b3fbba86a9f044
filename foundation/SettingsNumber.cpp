/*
 * Turns settings text into numbers and back without consulting the locale. Parse trims blanks, has
 * IsPlainNumber check the whole text against a strict grammar and then converts it; ParseLong adds
 * rounding and a range check on top. A failed read comes back as an empty optional, which leaves
 * the default or the error to the caller.
 */
#include "foundation/SettingsNumber.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t SkipDigits(std::string_view text, std::size_t pos) {
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    return pos;
}

// True when text is exactly [sign] digits [. digits] [e [sign] digits] with a digit
// somewhere in the mantissa.
bool IsPlainNumber(std::string_view text) {
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    std::size_t intEnd = SkipDigits(text, pos);
    bool digits = intEnd > pos;
    pos = intEnd;
    if (pos < text.size() && text[pos] == '.') {
        std::size_t fracEnd = SkipDigits(text, pos + 1);
        digits = digits || fracEnd > pos + 1;
        pos = fracEnd;
    }
    // "5." and ".5" have a digit and pass; ".", "-" and "" do not.
    if (!digits)
        return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            ++pos;
        std::size_t expEnd = SkipDigits(text, pos);
        // An exponent letter needs digits after it: "1e3" passes, "1e" and "1e+" fail.
        if (expEnd == pos)
            return false;
        pos = expEnd;
    }
    return pos == text.size();
}

} // namespace

std::optional<double> SettingsNumber::Parse(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // Needed ahead of from_chars, which would also accept "inf" and "nan".
    if (!IsPlainNumber(text))
        return std::nullopt;
    // from_chars takes a leading minus but no plus. The text cannot be empty here, as the grammar
    // demands a digit.
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value beyond the range of double, such as "1e999", is reported as an error and gives
    // nothing.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double SettingsNumber::RoundHalfEven(double x, int decimals) {
    double scale = std::pow(10.0, decimals);
    double scaled = x * scale;
    double floor = std::floor(scaled);
    double diff = scaled - floor;
    double rounded = floor;
    // Parity matters for an exact half alone: 2.5 has the even floor 2 and stays 2, 3.5 goes to 4,
    // and -2.5 has the odd floor -3 and becomes -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0.0))
        rounded = floor + 1;
    return rounded / scale;
}

std::optional<int32_t> SettingsNumber::ParseLong(std::string_view text) {
    std::optional<double> value = Parse(text);
    if (!value)
        return std::nullopt;
    double rounded = RoundHalfEven(*value);
    // Tested after rounding and before the cast, which is undefined out of range: 2147483647.4 is
    // accepted, 2147483647.5 rounds to 2147483648 and is refused.
    if (rounded < std::numeric_limits<int32_t>::min() ||
        rounded > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(rounded);
}

std::string SettingsNumber::Format(double value) {
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), error == std::errc() ? end : buffer.data());
}
