/*
 * Converts between doubles and text with "." as decimal point and "," as thousands separator,
 * whatever the locale. ParseDouble checks the text itself and hands a cleaned copy to from_chars.
 * FormatDouble splits the format with ParseFormat, gets rounded decimal digits from FixedDigits
 * and puts the text together from those. The constructor records the separators and name of the
 * calling thread's locale once; neither conversion uses them, and later locale changes do not show
 * in the object.
 */
#include "foundation/CFloatNoLocale.h"

#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"
#include "platform/base/Windows1252.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace {

// Texts from the locale are in its own character set; a non-UTF-8 one is read as
// Windows-1252, which covers the separators of the Latin-1 locales (no-break space).
std::string LocaleText(const char* text) {
    std::string value = text ? text : "";
    return Utf8::IsValid(value) ? value : Windows1252::ToUtf8(value);
}

QVError TypeMismatch() {
    return QVError(13, "Type mismatch");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The parts of a number format: literal text before and after, and the placeholders.
struct NumberFormat {
    std::string prefix;
    std::string suffix;
    std::size_t minWholeDigits = 0;
    std::size_t minDecimals = 0;
    std::size_t maxDecimals = 0;
    bool grouped = false;
    bool point = false;
    bool numeric = false;
};

bool IsPlaceholder(char c) {
    return c == '0' || c == '#' || c == '.' || c == ',';
}

// Everything before the first placeholder is prefix and everything after the last is suffix.
// "#,##0.00" gives grouping, one whole digit at least and exactly two decimals; "0.0##" gives one
// to three decimals.
NumberFormat ParseFormat(std::string_view format) {
    NumberFormat parsed;
    const std::size_t first = format.find_first_of("0#.,");
    if (first == std::string_view::npos) {
        parsed.prefix = format;
        return parsed;
    }
    parsed.numeric = true;
    const std::size_t last = format.find_last_of("0#.,");
    parsed.prefix = format.substr(0, first);
    parsed.suffix = format.substr(last + 1);
    for (std::size_t k = first; k <= last; ++k) {
        const char c = format[k];
        if (!IsPlaceholder(c))
            continue;
        if (c == '.' && !parsed.point) {
            parsed.point = true;
        } else if (c == ',' && !parsed.point) {
            parsed.grouped = true;
        } else if (parsed.point && (c == '0' || c == '#')) {
            ++parsed.maxDecimals;
            // A 0 makes the places before it required as well, so "0.#0" asks for two decimals,
            // not one.
            if (c == '0')
                parsed.minDecimals = parsed.maxDecimals;
        } else if (c == '0') {
            ++parsed.minWholeDigits;
        }
    }
    return parsed;
}

// Adds one unit in the last place of a digit string; true when it overflows ("99" -> "00").
bool IncrementDigits(std::string& digits) {
    for (std::size_t k = digits.size(); k-- > 0;) {
        if (digits[k] != '9') {
            ++digits[k];
            return false;
        }
        digits[k] = '0';
    }
    // An empty string overflows too. FixedDigits relies on this to carry into the whole part when
    // no decimals are kept.
    return true;
}

// |value| as whole and decimal digits, from its 15 significant digits (the precision a
// number is shown with), rounded to maxDecimals with halves away from zero.
void FixedDigits(double magnitude, std::size_t maxDecimals, std::string& whole,
                 std::string& decimals) {
    // Precision 14 puts 14 digits after the first, 15 in all. Rounding then works on these decimal
    // digits and not on the binary value: 1.005, stored slightly below that, still rounds to 1.01
    // at two decimals.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (IsDigit(c))
            digits += c;
    int exponent = 0;
    // from_chars does not take a plus sign, so it is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    exponent);
    // The exponent places the decimal point. 1234.5 has exponent 3, so four digits are whole; 0.05
    // has exponent -2, so one zero goes before its digits in the decimals. Large numbers are
    // filled up with zeros.
    if (exponent >= 0) {
        const std::size_t wholeCount = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() < wholeCount)
            digits.append(wholeCount - digits.size(), '0');
        whole = digits.substr(0, wholeCount);
        decimals = digits.substr(wholeCount);
    } else {
        whole = "0";
        decimals = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    if (decimals.size() > maxDecimals) {
        const bool roundUp = decimals[maxDecimals] >= '5';
        decimals.resize(maxDecimals);
        // The order of the calls is the carry: the whole part is raised only when the decimals
        // overflow. 9.96 at one decimal goes from "9" and "9" to "0" and "0", and the inserted 1
        // makes it 10.0.
        if (roundUp && IncrementDigits(decimals) && IncrementDigits(whole))
            whole.insert(whole.begin(), '1');
    }
}

std::string GroupThousands(const std::string& whole) {
    std::string grouped;
    for (std::size_t k = 0; k < whole.size(); ++k) {
        // A comma goes where the digits left are a multiple of three: "1234567" gets one with six
        // left and one with three left.
        if (k > 0 && (whole.size() - k) % 3 == 0)
            grouped += ',';
        grouped += whole[k];
    }
    return grouped;
}

} // namespace

CFloatNoLocale::CFloatNoLocale()
    : m_threadDecimal(LocaleText(nl_langinfo(RADIXCHAR))),
      m_threadThousand(LocaleText(nl_langinfo(THOUSEP))) {
    // A locale that groups no digits has no thousands separator at all.
    const char* grouping = nl_langinfo(GROUPING);
    if (!grouping || grouping[0] == '\0' || grouping[0] == CHAR_MAX)
        m_threadThousand.clear();
    // A null argument only asks for the thread's locale and does not change it. The global locale
    // is no real locale object that nl_langinfo_l could take, so its name comes from setlocale.
    const locale_t current = uselocale(static_cast<locale_t>(nullptr));
    m_threadLCID = current == LC_GLOBAL_LOCALE
                       ? LocaleText(setlocale(LC_NUMERIC, nullptr))
                       : LocaleText(nl_langinfo_l(_NL_LOCALE_NAME(LC_NUMERIC), current));
    m_convertToUS = m_threadThousand != "," || m_threadDecimal != ".";
}

// Copies the accepted characters into plain, without commas and a leading plus: " -1,234.50e2 "
// becomes "-1234.50e2" and gives -123450. Commas may stand anywhere in the whole part, but not
// after the point. Since the characters are checked here, words such as "inf" and "nan" and
// hexadecimal numbers are refused with error 13.
double CFloatNoLocale::ParseDouble(std::string_view text) const {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        throw TypeMismatch();
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);

    std::string plain;
    std::size_t pos = 0;
    if (text[pos] == '+' || text[pos] == '-') {
        if (text[pos] == '-')
            plain += '-';
        ++pos;
    }
    std::size_t digitCount = 0;
    for (; pos < text.size() && (IsDigit(text[pos]) || text[pos] == ','); ++pos)
        if (text[pos] != ',') {
            plain += text[pos];
            ++digitCount;
        }
    if (pos < text.size() && text[pos] == '.') {
        plain += text[pos++];
        for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++digitCount)
            plain += text[pos];
    }
    // Refuses a lone sign, point or comma, while ".5" and "5." pass.
    if (digitCount == 0)
        throw TypeMismatch();
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        plain += text[pos++];
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            plain += text[pos++];
        const std::size_t exponentStart = pos;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos)
            plain += text[pos];
        if (pos == exponentStart)
            throw TypeMismatch();
    }
    if (pos != text.size())
        throw TypeMismatch();

    double value = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // Too large and too small look alike here. "1e400" turns infinite in strtod_l and raises error
    // 6, while "1e-400" comes back as 0.
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars does not say which way; the C library does, in the "C" locale.
        static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
        value = strtod_l(plain.c_str(), nullptr, cLocale);
        if (std::isinf(value))
            throw QVError(6, "Overflow");
    }
    return value; // an underflow reads as the nearest representable value
}

std::string CFloatNoLocale::FormatDouble(double value, std::string_view format) const {
    // Infinity and NaN have no digits to place in a format, so they take this path as well;
    // to_chars gives the shortest text that reads back as the same value.
    if (!std::isfinite(value) || format.empty()) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    }
    const NumberFormat parsed = ParseFormat(format);
    if (!parsed.numeric)
        return parsed.prefix; // no placeholder: the format is all literal text

    std::string whole;
    std::string decimals;
    FixedDigits(std::fabs(value), parsed.maxDecimals, whole, decimals);
    // FixedDigits may deliver up to maxDecimals; zeros beyond the required places go. With
    // "0.0##", 1.25 arrives as "250" and is shown as 1.25.
    while (decimals.size() > parsed.minDecimals && decimals.back() == '0')
        decimals.pop_back();
    // Leading zeros go first and the required ones come back after, so 0.5 shows as ".50" with
    // "#.00" and as "0.50" with "0.00".
    const std::size_t firstSignificant = whole.find_first_not_of('0');
    whole = firstSignificant == std::string::npos ? "" : whole.substr(firstSignificant);
    if (whole.size() < parsed.minWholeDigits)
        whole.insert(0, parsed.minWholeDigits - whole.size(), '0');
    // Judged on the digits after rounding, so that -0.001 with "0.00" shows as "0.00" without a
    // minus sign.
    const bool shownZero = whole.find_first_not_of('0') == std::string::npos &&
                           decimals.find_first_not_of('0') == std::string::npos;

    std::string text = parsed.prefix;
    if (value < 0 && !shownZero)
        text += '-';
    text += parsed.grouped ? GroupThousands(whole) : whole;
    // The point follows the format and not the digits: 3 with "0.##" gives "3.".
    if (parsed.point)
        text += '.' + decimals;
    return text + parsed.suffix;
}
