/*
 * Reads numbers out of fixed character positions and does month and day arithmetic on calendar
 * dates. Number takes its slice from Field, and AddYears goes through AddMonths to MakeDate, so
 * one range check covers every computed date. Case mapping, trimming and memo cleaning are passed
 * on to shared helpers.
 */
#include "tmg/TMGDateText.h"

#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "tmg/TMG_Utilities.h"

#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"

namespace TMGDateText {

namespace {

constexpr int OverflowError = 6;

} // namespace

char At(std::string_view value, std::size_t pos) {
    return pos >= 1 && pos <= value.size() ? value[pos - 1] : '\0';
}

// Needs from to be at least 1: a 0 would wrap round in from - 1 and make substr throw.
std::string_view Field(std::string_view value, std::size_t from, std::size_t to) {
    if (from > value.size() || to < from)
        return {};
    return value.substr(from - 1, to - from + 1);
}

int Number(std::string_view value, std::size_t from, std::size_t to) {
    std::string_view digits = Field(value, from, to);
    // Field cuts at the end of the text, so "190" read from 1 to 4 gives three characters and
    // counts as 0, not 190.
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
    // Widened before the sign changes, because the smallest int has no positive int counterpart.
    std::string digits = std::to_string(n < 0 ? -static_cast<long long>(n) : n);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

std::string TrimBlanks(std::string_view text) {
    return std::string(CStrings::Trim(text));
}

CalendarDate MakeDate(int year, int month, int day) {
    using namespace std::chrono;
    // Months and days are counted from the first day of the year so that any number rolls
    // over; the numbers come from four-digit fields, so none of this can overflow an int.
    year_month firstMonth = std::chrono::year(year) / January;
    // Month 14 of 1900 is 13 months after January, so February 1901; day 30 then adds 29 days to
    // the first and lands on 2 March 1901.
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
    // 31 January 1901 plus one month becomes 28 February; without the cut, MakeDate would roll it
    // over to 3 March.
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
    return CaseMap::Instance().Lower(text);
}

std::string Upper(std::string_view text) {
    return CaseMap::Instance().Upper(text);
}

std::string CleanMemoText(std::string_view text, int memoMode) {
    std::string copy(text);
    return TMG_Utilities::CleanMemoText(copy, static_cast<int16_t>(memoMode));
}

} // namespace TMGDateText
