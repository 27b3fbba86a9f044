/*
 * Builds the progress line from left to right: step name, then count with share and rate or else
 * the detail, then elapsed and remaining time. ParseCount goes the other way and reads a count
 * back out of a status text, working from its end. Nothing is stored between calls.
 */
#include "sitebuild/CQVProgressLine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

// The number that ends text (digits only), taken off text; false when it ends otherwise.
bool TakeTrailingNumber(std::string_view& text, int64_t& number) {
    // isdigit needs the value of an unsigned char; a negative char from UTF-8 text would be
    // undefined behaviour.
    std::size_t start = text.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1])))
        --start;
    // Eighteen digits always fit an int64_t, so the sum below cannot overflow. A refusal leaves
    // text and number as they were.
    if (start == text.size() || text.size() - start > 18)
        return false;
    number = 0;
    for (std::size_t i = start; i < text.size(); ++i)
        number = number * 10 + (text[i] - '0');
    text.remove_suffix(text.size() - start);
    return true;
}

std::string Rate(int64_t count, double seconds) {
    if (count <= 0 || seconds <= 0)
        return {};
    const double rate = static_cast<double>(count) / seconds;
    char text[48];
    // Slow rates keep one decimal: 50 items in 4 seconds give ", 12.5/s", while 1200 give ",
    // 300/s".
    std::snprintf(text, sizeof text, rate >= 100 ? ", %.0f/s" : ", %.1f/s", rate);
    return text;
}

} // namespace

std::string CQVProgressLine::Duration(double seconds) {
    // Part seconds are dropped, and a negative or NaN span counts as 0: 65.9 gives "1:05".
    const long long whole = seconds > 0 ? std::llround(std::floor(seconds)) : 0;
    char text[48];
    if (whole < 60)
        std::snprintf(text, sizeof text, "%lld s", whole);
    else if (whole < 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    return text;
}

std::string CQVProgressLine::Format(std::string_view step, std::string_view detail, int64_t count,
                                    int64_t total, double seconds) {
    std::string line(step);
    bool separated = false;
    if (count > 0) {
        line += ": " + std::to_string(count);
        if (total > 0) {
            line += " of " + std::to_string(total);
            // The share is rounded down, so 1999 of 2000 shows 99%, and capped for a count that
            // has passed its total.
            line += " (" + std::to_string(std::min<int64_t>(100, count * 100 / total)) + "%)";
        }
        line += Rate(count, seconds);
        separated = true;
    } else if (!detail.empty() && detail != step) {
        line += ": ";
        line += detail;
        separated = true;
    }
    if (seconds < 1)
        return line;
    // The first addition after the step name takes the colon, later ones a comma: "Index: 3 s
    // elapsed".
    line += separated ? ", " : ": ";
    line += Duration(seconds) + " elapsed";
    // Time left is the elapsed time scaled by items left over items done: 1200 of 10000 after 4
    // seconds gives 4 * 8800 / 1200, shown as "29 s". It is left out once the count reaches the
    // total.
    if (count > 0 && total > count)
        line +=
            ", " +
            Duration(seconds * static_cast<double>(total - count) / static_cast<double>(count)) +
            " left";
    return line;
}

bool CQVProgressLine::ParseCount(std::string_view text, int64_t& count, int64_t& total) {
    constexpr std::string_view of = " of ";
    int64_t last = 0;
    int64_t first = 0;
    if (!TakeTrailingNumber(text, last) || !text.ends_with(of))
        return false;
    text.remove_suffix(of.size());
    // The first number must start the text or follow a blank, so "A12 of 400" is refused. count
    // and total are written only on success.
    if (!TakeTrailingNumber(text, first) || (!text.empty() && text.back() != ' '))
        return false;
    count = first;
    total = last;
    return true;
}
