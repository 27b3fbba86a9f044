/*
 * Builds, takes apart and compares TMG's coded date texts, and sets the default words and names of
 * a formatter instance. The value operations work on fixed positions, which At, Field and Number
 * count from 1, while direct edits of a std::string count from 0. Most arithmetic goes through
 * ToCalendarDate, which fills unknown parts with defaults, so callers that need real precision ask
 * Precision first, as the age methods do.
 */
#include "tmg/CTMGDate.h"

#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"
#include "tmg/TMGDateText.h"

#include <algorithm>

using namespace TMGDateText;

namespace {

bool IsRangeQualifier(char q) {
    return q == '5' || q == '6' || q == '7';
}

bool IsSingleQualifier(char q) {
    return q >= '0' && q <= '4';
}

// Year, month and day of a calendar date as the eight digits of a value.
std::string EightDigits(CalendarDate date) {
    return Padded(YearOf(date), 4) + Padded(MonthOf(date), 2) + Padded(DayOf(date), 2);
}

// -1, 0 or 1 as a sorts before, equal to or after b, letters compared without case.
int CompareIgnoringCase(std::string_view a, std::string_view b) {
    // Only A to Z are folded. The unsigned type makes bytes above 127 sort after ASCII, whether or
    // not char is signed.
    auto fold = [](char c) {
        return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    };
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (fold(a[i]) != fold(b[i]))
            return fold(a[i]) < fold(b[i]) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

QVError BadQualifier(std::string_view qualifier, const char* procName) {
    return QVError(QVErrorNumber::General, "Can not make format " + std::string(qualifier),
                   QVError::SourceText("CTMGDate", procName, ""));
}

const char* const EnglishWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
const char* const EnglishMonths[] = {"January",   "February", "March",    "April",
                                     "May",       "June",     "July",     "August",
                                     "September", "October",  "November", "December"};

} // namespace

CTMGDate::CTMGDate() {
    // Qualifiers 3 and 6 have no word before the date. Only 5, 6 and 7 get a connector, because
    // only they carry a second date.
    SetPrefixWords(0, "before");
    SetPrefixWords(1, "say");
    SetPrefixWords(2, "circa");
    SetPrefixWords(3, "");
    SetPrefixWords(4, "after");
    SetPrefixWords(5, "between||bt");
    SetConnectorWords(5, "and||-");
    SetPrefixWords(6, "");
    SetConnectorWords(6, "or||or");
    SetPrefixWords(7, "from||fr");
    SetConnectorWords(7, "to||-");
    // English names unless the site gives its own: the output must not depend on the locale
    // of the machine that builds the site.
    for (int day = 1; day <= 7; ++day)
        SetWeekdayName(day, EnglishWeekdays[day - 1]);
    for (int month = 1; month <= 12; ++month)
        SetMonthName(month, EnglishMonths[month - 1]);
}

bool CTMGDate::IsRegular(std::string_view value) {
    return At(value, 1) == '1';
}

bool CTMGDate::IsEmpty(std::string_view value) {
    // Trimming lets the 30-character field with its trailing blanks match EmptyValue. A lone first
    // character, with no text or date after it, counts as empty as well.
    std::string trimmed = TrimBlanks(value);
    if (!IsRegular(value))
        return trimmed.size() < 2;
    return trimmed == EmptyValue || trimmed.size() < 2;
}

std::string CTMGDate::GetQualifier(std::string_view value) {
    if (!IsRegular(value))
        return "0";
    return std::string(Field(value, 11, 11));
}

int CTMGDate::GetYear(std::string_view value) {
    return IsRegular(value) ? Number(value, 2, 5) : 0;
}

int CTMGDate::GetMonth(std::string_view value) {
    return IsRegular(value) ? Number(value, 6, 7) : 0;
}

int CTMGDate::GetDay(std::string_view value) {
    return IsRegular(value) ? Number(value, 8, 9) : 0;
}

int CTMGDate::Precision(std::string_view value) {
    if (!IsRegular(value) || Number(value, 11, 11) != 3 || Field(value, 2, 5) == "0000")
        return 0;
    // The month is tested before the day, so a day without a month does not count: year 1900,
    // month 00, day 05 gives 1.
    if (Field(value, 6, 7) == "00")
        return 1;
    return Field(value, 8, 9) != "00" ? 3 : 2;
}

bool CTMGDate::IsExactDate(std::string_view value) {
    return IsRegular(value) && Number(value, 11, 11) == 3 && Field(value, 8, 9) != "00" &&
           Field(value, 6, 7) != "00" && Field(value, 2, 5) != "0000";
}

std::string CTMGDate::TMGValue(std::string_view qualifier, CalendarDate date1, CalendarDate date2) {
    // The second date is ignored here. Qualifier "3" with 5 March 1900 gives
    // "119000305030000000000": the marker, eight digits, flag 0, the qualifier and ten zeros, 21
    // characters in all.
    if (qualifier.size() == 1 && IsSingleQualifier(qualifier[0]))
        return "1" + EightDigits(date1) + "0" + std::string(qualifier) + "0000000000";
    if (qualifier.size() == 1 && IsRangeQualifier(qualifier[0]))
        return "1" + EightDigits(date1) + "0" + std::string(qualifier) + EightDigits(date2) + "00";
    throw BadQualifier(qualifier, "TMGValue");
}

std::string CTMGDate::TMGValuePartial(std::string_view qualifier, int year1, int month1, int day1,
                                      int year2, int month2, int day2, int oldStyle1,
                                      int oldStyle2) {
    // The numbers are written as given, with no calendar check, so zeros for unknown parts
    // survive. Each old-style flag must be a single digit, or everything after it shifts.
    std::string first = "1" + Padded(year1, 4) + Padded(month1, 2) + Padded(day1, 2) +
                        std::to_string(oldStyle1) + std::string(qualifier);
    if (qualifier.size() == 1 && IsSingleQualifier(qualifier[0]))
        return first + "0000000000";
    if (qualifier.size() == 1 && IsRangeQualifier(qualifier[0]))
        return first + Padded(year2, 4) + Padded(month2, 2) + Padded(day2, 2) +
               std::to_string(oldStyle2) + "0";
    throw BadQualifier(qualifier, "TMGValuePartial");
}

std::pair<std::string, std::string> CTMGDate::SplitRange(std::string_view value) {
    if (!IsRangeQualifier(At(value, 11)))
        return {std::string(value), std::string(value)};
    // Both ends become plain dates with their old-style flags cleared; unknown parts stay zero.
    return {"1" + std::string(Field(value, 2, 9)) + "03" + "0000000000",
            "1" + std::string(Field(value, 12, 19)) + "03" + "0000000000"};
}

CalendarDate CTMGDate::ToCalendarDate(std::string_view value) {
    // Free text and unknown qualifiers end up as 1 January 100.
    int year = 100, month = 1, day = 1;
    if (IsRegular(value)) {
        char q = At(value, 11);
        // A range is represented by its second date: "from 1900 to 1910" gives 1 January 1910.
        std::size_t start = IsSingleQualifier(q) ? 2 : IsRangeQualifier(q) ? 12 : 0;
        if (start != 0) {
            year = Number(value, start, start + 3);
            month = Number(value, start + 4, start + 5);
            day = Number(value, start + 6, start + 7);
        }
    }
    return MakeDate(year == 0 ? 100 : year, std::max(month, 1), std::max(day, 1));
}

std::string CTMGDate::NextDayValue(std::string_view value) {
    if (!IsRegular(value) || value == EmptyValue)
        return std::string(value);
    int day = Number(value, 8, 9);
    int month = Number(value, 6, 7);
    int year = Number(value, 2, 5);
    CalendarDate next;
    // Only a complete first date moves on by a day, so 31 December 1899 gives 1 January 1900. For
    // a range, ToCalendarDate supplies the second date, and the result is the day after that.
    if (day >= 1 && month >= 1 && year >= 1) {
        next = CalendarDate(std::chrono::sys_days(ToCalendarDate(value)) + std::chrono::days(1));
        // A value has four digits for the year, so the day after 31 December 9999 cannot be
        // written.
        if (YearOf(next) > 9999)
            throw QVError(6, "Overflow", "CTMGDate");
    } else {
        // An incomplete date is not advanced but filled up: 1900 alone gives 1 January 1900. If
        // MakeDate refuses the parts, 1 January 100 is used.
        try {
            next = MakeDate(year == 0 ? 100 : year, std::max(month, 1), std::max(day, 1));
        } catch (const QVError&) {
            next = MakeDate(100, 1, 1);
        }
    }
    // The result is always a plain date, whatever the qualifier was. TMGValue writes flag 0, so
    // the old-style flag is put back at index 9, which is position 10.
    std::string result = TMGValue("3", next, next);
    if (Number(value, 10, 10) == 1)
        result[9] = '1';
    return result;
}

int CTMGDate::PeriodStart(std::string_view value, int period) {
    int year = GetYear(value);
    // A period of 0 or less has no start; callers pass 10 for decades.
    if (!IsRegular(value) || year <= 0 || period <= 0)
        return -1;
    // For 1987 and a period of 10 the remainder is 7 and the start 1980. A known month or day
    // settles it; the qualifier matters only for a bare year.
    int r = year % period;
    int start = year - r;
    if (Field(value, 6, 9) != "0000")
        return start;
    char q = At(value, 11);
    // "Before 1900" means 1899 at the latest, so it belongs to 1890. The test against period keeps
    // the start from falling below 0.
    if (q == '0')
        return year >= period && r == 0 ? start - period : start;
    // "After 1899" means 1900 at the earliest: 1899 is the last year of its decade, so the next
    // one is returned.
    if (q == '4')
        return start + period - 1 == year ? start + period : start;
    return start;
}

int CTMGDate::CompareApprox(std::string_view value1, std::string_view value2) {
    // The first value is moved back and the second forward, 10 years for "say" and 5 for "circa",
    // so swapping the arguments can change the answer. Circa 1900 against plain 1896 compares 1895
    // with 1896 and gives -1.
    std::string copies[2] = {std::string(value1), std::string(value2)};
    for (int i = 0; i < 2; ++i) {
        std::string& copy = copies[i];
        char q = At(copy, 11);
        int year = Number(copy, 2, 5);
        if (!IsRegular(copy) || (q != '1' && q != '2' && q != '3') || year == 0)
            return -2;
        int shift = q == '1' ? 10 : q == '2' ? 5 : 0;
        if (shift != 0)
            copy.replace(1, 4, Padded(i == 0 ? year - shift : year + shift, 4));
    }
    // Fixed-width digits make text order equal to date order. The whole text counts, so the same
    // date with different qualifiers does not give 0.
    return CompareIgnoringCase(copies[0], copies[1]);
}

int CTMGDate::AgeInYears(std::string_view value1, std::string_view value2) {
    int p1 = Precision(value1);
    int p2 = Precision(value2);
    // When a day is missing, the months must differ to show whether the anniversary has passed.
    // March 1900 to March 1950 gives -1, but March 1900 to June 1950 gives 50.
    bool computable =
        p1 >= 2 && p2 >= 2 && ((p1 == 3 && p2 == 3) || GetMonth(value1) != GetMonth(value2));
    if (!computable)
        return -1;
    CalendarDate d1 = ToCalendarDate(value1);
    CalendarDate d2 = ToCalendarDate(value2);
    int age = YearOf(d2) - YearOf(d1);
    // Takes off a year when the anniversary in the second date's year is still to come: 5 May 1900
    // to 4 May 1950 gives 49.
    if (age != -1 && MakeDate(YearOf(d2), MonthOf(d1), DayOf(d1)) > d2)
        --age;
    return age;
}

CTMGDate::Ages CTMGDate::AgeParts(std::string_view value1, std::string_view value2) {
    Ages ages;
    // The less exact date decides how many parts are filled; the others keep -1.
    int c = std::min(Precision(value1), Precision(value2));
    if (c == 0)
        return ages;
    CalendarDate d1 = ToCalendarDate(value1);
    CalendarDate d2 = ToCalendarDate(value2);
    ages.years = YearOf(d2) - YearOf(d1);
    // The mark is an anniversary moved to the latest one not after d2, first by year, then by
    // month, and the days are counted from it. From 20 March 1900 to 5 May 1950 it passes 20 March
    // 1950 and 20 May, then steps back to 20 April: 50 years, 1 month, 15 days.
    CalendarDate mark = MakeDate(YearOf(d2), MonthOf(d1), DayOf(d1));
    if (mark > d2) {
        mark = AddYears(mark, -1);
        --ages.years;
    }
    if (c >= 2) {
        // Counting months from year 0 keeps the difference right when the mark lies in the year
        // before d2.
        ages.months = (12 * YearOf(d2) + MonthOf(d2)) - (12 * YearOf(mark) + MonthOf(mark));
        mark = MakeDate(YearOf(d2), MonthOf(d2), DayOf(mark));
        if (mark > d2) {
            mark = AddMonths(mark, -1);
            --ages.months;
        }
    }
    if (c == 3)
        ages.days =
            static_cast<int>((std::chrono::sys_days(d2) - std::chrono::sys_days(mark)).count());
    return ages;
}
