// FormatNumber, FormatCurrency, FormatPercent and FormatDateTime in English (United States).
#include "platform/script/ScriptBuiltinSupport.h"

#include <cmath>
#include <cstdio>

using namespace ScriptBuiltinSupport;

namespace {

using Interp = ScriptInterpreter;

constexpr int32_t UseDefault = -2;

// The decimal text of |value| with `digits` decimals, rounded half away from zero on the
// value's 15 significant digits (so 1.005 rounds to 1.01 as a person expects).
std::string FixedDecimal(double value, int digits) {
    value = std::fabs(value);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    std::string text = buffer;
    std::size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string mantissa;
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            mantissa += text[i];
    // mantissa holds 15 digits; the decimal point follows digit (exponent + 1).
    int pointPos = exponent + 1;
    std::string intPart, fracPart;
    if (pointPos <= 0) {
        intPart = "0";
        fracPart = std::string(static_cast<std::size_t>(-pointPos), '0') + mantissa;
    } else if (pointPos >= static_cast<int>(mantissa.size())) {
        intPart = mantissa + std::string(static_cast<std::size_t>(pointPos) - mantissa.size(), '0');
    } else {
        intPart = mantissa.substr(0, static_cast<std::size_t>(pointPos));
        fracPart = mantissa.substr(static_cast<std::size_t>(pointPos));
    }
    bool roundUp = static_cast<int>(fracPart.size()) > digits && fracPart[digits] >= '5';
    fracPart.resize(static_cast<std::size_t>(digits), '0');
    std::string all = intPart + fracPart;
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                break;
            }
        }
        if (i < 0)
            all.insert(all.begin(), '1');
    }
    std::size_t intLength = all.size() - static_cast<std::size_t>(digits);
    intPart = all.substr(0, intLength);
    intPart.erase(0, std::min(intPart.find_first_not_of('0'), intPart.size() - 1));
    std::string out = intPart;
    if (digits > 0)
        out += "." + all.substr(intLength);
    return out;
}

struct NumberStyle {
    int digits = 2;
    bool leadingDigit = true;
    bool parens = false;
    bool group = true;
};

NumberStyle Style(Args a, bool parensDefault) {
    NumberStyle style;
    int32_t digits = LongOr(a, 1, -1);
    if (digits < -1 || digits > 99)
        ScriptError::Throw(ScriptError::InvalidCall);
    style.digits = digits == -1 ? 2 : digits;
    auto tristate = [&](std::size_t i, bool fallback) {
        int32_t v = LongOr(a, i, UseDefault);
        return v == UseDefault ? fallback : v != 0;
    };
    style.leadingDigit = tristate(2, true);
    style.parens = tristate(3, parensDefault);
    style.group = tristate(4, true);
    return style;
}

std::string FormatValue(double value, const NumberStyle& style, const std::string& prefix,
                        const std::string& suffix) {
    std::string digits = FixedDecimal(value, style.digits);
    std::size_t point = digits.find('.');
    std::string intPart = digits.substr(0, point);
    std::string rest = point == std::string::npos ? std::string() : digits.substr(point);
    if (style.group && intPart.size() > 3) {
        std::string grouped;
        int count = 0;
        for (auto it = intPart.rbegin(); it != intPart.rend(); ++it) {
            if (count && count % 3 == 0)
                grouped.insert(grouped.begin(), ',');
            grouped.insert(grouped.begin(), *it);
            ++count;
        }
        intPart = grouped;
    }
    if (intPart == "0" && !style.leadingDigit && !rest.empty())
        intPart.clear();
    std::string body = prefix + intPart + rest + suffix;
    bool isZero = digits.find_first_not_of("0.") == std::string::npos;
    if (value < 0 && !isZero)
        return style.parens ? "(" + body + ")" : "-" + body;
    return body;
}

double NumberArg(const ScriptVariant& v) {
    if (v.IsNull())
        ScriptError::Throw(ScriptError::InvalidUseOfNull);
    double d = v.ToDouble();
    if (!std::isfinite(d))
        ScriptError::Throw(ScriptError::Overflow);
    return d;
}

ScriptVariant FormatNumber(Interp&, Args a) {
    return ScriptVariant(FormatValue(NumberArg(a[0]), Style(a, false), "", ""));
}

ScriptVariant FormatCurrency(Interp&, Args a) {
    return ScriptVariant(FormatValue(NumberArg(a[0]), Style(a, true), "$", ""));
}

ScriptVariant FormatPercent(Interp&, Args a) {
    return ScriptVariant(FormatValue(NumberArg(a[0]) * 100.0, Style(a, false), "", "%"));
}

const char* const MonthNames[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};
const char* const DayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};

ScriptVariant FormatDateTime(Interp&, Args a) {
    if (a[0].IsNull())
        ScriptError::Throw(ScriptError::InvalidUseOfNull);
    double d = a[0].ToDate();
    int32_t format = LongOr(a, 1, 0);
    int year, month, day, hour, minute, second;
    ScriptDate::ToParts(d, year, month, day);
    ScriptDate::TimeParts(d, hour, minute, second);
    char buffer[96];
    switch (format) {
    case 0:
        return ScriptVariant(ScriptText::FormatDate(d));
    case 1:
        std::snprintf(buffer, sizeof buffer, "%s, %s %d, %d", DayNames[ScriptDate::Weekday(d) - 1],
                      MonthNames[month - 1], day, year);
        return ScriptVariant(std::string(buffer));
    case 2:
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d", month, day, year);
        break;
    case 3:
        std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d %s", hour % 12 == 0 ? 12 : hour % 12,
                      minute, second, hour < 12 ? "AM" : "PM");
        break;
    case 4:
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", hour, minute);
        break;
    default:
        ScriptError::Throw(ScriptError::InvalidCall);
    }
    return ScriptVariant(std::string(buffer));
}

constexpr ScriptBuiltin Functions[] = {
    {"formatnumber", 1, 5, FormatNumber},
    {"formatcurrency", 1, 5, FormatCurrency},
    {"formatpercent", 1, 5, FormatPercent},
    {"formatdatetime", 1, 2, FormatDateTime},
};

} // namespace

std::span<const ScriptBuiltin> ScriptBuiltins::FormatFunctions() {
    return Functions;
}
