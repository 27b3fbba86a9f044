#include "tmg/TMGDateText.h"

#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace TMGDateText {

namespace {

constexpr int OverflowError = 6;

// A fixed locale for case mapping, so words never depend on the user's environment.
class CaseLocale {
public:
    CaseLocale() : m_handle(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {}
    ~CaseLocale() {
        if (m_handle != locale_t{})
            freelocale(m_handle);
    }
    CaseLocale(const CaseLocale&) = delete;
    CaseLocale& operator=(const CaseLocale&) = delete;

    char32_t Map(char32_t cp, bool upper) const {
        if (cp < 0x80 || m_handle == locale_t{}) {
            if (upper && cp >= 'a' && cp <= 'z')
                return cp - 32;
            if (!upper && cp >= 'A' && cp <= 'Z')
                return cp + 32;
            return cp;
        }
        auto wc = static_cast<wint_t>(cp);
        return static_cast<char32_t>(upper ? towupper_l(wc, m_handle) : towlower_l(wc, m_handle));
    }

private:
    locale_t m_handle;
};

std::string MapCase(std::string_view text, bool upper) {
    static const CaseLocale locale;
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        Utf8::Append(out, locale.Map(Utf8::Decode(text, pos), upper));
    return out;
}

// Removes "{...}" groups (nesting counted); a backslash keeps the brace after it. A blank
// right after a closed group goes with the group unless nothing has been kept yet.
std::string RemoveBracesEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    int depth = 0;
    bool escaped = false;
    bool dropped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool isEscaped = escaped;
        escaped = false;
        if (c == '{' && !isEscaped) {
            ++depth;
            dropped = true;
        } else if (c == '}' && !isEscaped) {
            dropped = true;
            if (depth > 0 && --depth == 0 && !out.empty() && i + 1 < text.size() &&
                text[i + 1] == ' ')
                ++i;
        } else {
            if (depth == 0)
                out += c;
            else
                dropped = true;
            if (c == '\\' && !isEscaped)
                escaped = true;
        }
    }
    return dropped ? TrimBlanks(out) : out;
}

} // namespace

char At(std::string_view value, std::size_t pos) {
    return pos >= 1 && pos <= value.size() ? value[pos - 1] : '\0';
}

std::string_view Field(std::string_view value, std::size_t from, std::size_t to) {
    if (from > value.size() || to < from)
        return {};
    return value.substr(from - 1, to - from + 1);
}

int Number(std::string_view value, std::size_t from, std::size_t to) {
    std::string_view digits = Field(value, from, to);
    if (digits.size() != to - from + 1)
        return 0;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string Padded(int n, std::size_t width) {
    std::string digits = std::to_string(n < 0 ? -static_cast<long long>(n) : n);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

std::string TrimBlanks(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

CalendarDate MakeDate(int year, int month, int day) {
    using namespace std::chrono;
    // Months and days are counted from the first day of the year so that any number rolls
    // over; the numbers come from four-digit fields, so none of this can overflow an int.
    year_month firstMonth = std::chrono::year(year) / January;
    year_month targetMonth = firstMonth + months(month - 1);
    sys_days result = sys_days(targetMonth / 1) + days(day - 1);
    CalendarDate date(result);
    int resultYear = static_cast<int>(date.year());
    if (resultYear < 1 || resultYear > 9999)
        throw QVError(OverflowError, "Overflow", "CTMGDate");
    return date;
}

CalendarDate AddYears(CalendarDate date, int delta) {
    return AddMonths(date, 12 * delta);
}

CalendarDate AddMonths(CalendarDate date, int delta) {
    using namespace std::chrono;
    year_month target = date.year() / date.month() + months(delta);
    unsigned lastDay = static_cast<unsigned>((target / last).day());
    unsigned dayOfMonth = std::min(static_cast<unsigned>(date.day()), lastDay);
    return MakeDate(static_cast<int>(target.year()), static_cast<int>(unsigned(target.month())),
                    static_cast<int>(dayOfMonth));
}

int YearOf(CalendarDate date) {
    return static_cast<int>(date.year());
}

int MonthOf(CalendarDate date) {
    return static_cast<int>(static_cast<unsigned>(date.month()));
}

int DayOf(CalendarDate date) {
    return static_cast<int>(static_cast<unsigned>(date.day()));
}

std::string Lower(std::string_view text) {
    return MapCase(text, false);
}

std::string Upper(std::string_view text) {
    return MapCase(text, true);
}

std::string CleanMemoText(std::string_view text, int memoMode) {
    if (memoMode == 4)
        return std::string(text);
    std::string cleaned;
    if (memoMode == 3) {
        for (char c : text)
            if (c != '{' && c != '}')
                cleaned += c;
    } else if (text.find('}') != std::string_view::npos) {
        cleaned = RemoveBracesEscaped(text);
    } else {
        cleaned = std::string(text);
    }
    if (Utf8::Length(cleaned) < 2) {
        if ((memoMode == 0 || memoMode == 1) && cleaned == "-")
            return {};
        return cleaned;
    }
    if (cleaned[0] != '-')
        return cleaned;
    bool doubleDash = cleaned[1] == '-';
    if (memoMode == 0 || (memoMode == 1 && doubleDash))
        return {};
    if (memoMode == 1)
        return cleaned.substr(1);
    return cleaned.substr(doubleDash ? 2 : 1);
}

} // namespace TMGDateText
