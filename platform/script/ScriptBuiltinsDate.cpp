// Date and time built-ins over OLE dates (days since 1899-12-30, time as the fraction).
#include "platform/script/ScriptBuiltinSupport.h"

#include <chrono>
#include <cmath>
#include <ctime>

using namespace ScriptBuiltinSupport;

namespace {

using Interp = ScriptInterpreter;

const char* const MonthNames[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};
const char* const DayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};

double NowOle() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    double date = 0;
    ScriptDate::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
    return date + ScriptDate::TimeFraction(local.tm_hour, local.tm_min, local.tm_sec);
}

double DateArg(const ScriptVariant& v) {
    return v.ToDate();
}

// Builds a date from parts that may roll over; fails with Invalid procedure call outside
// the years 100 to 9999.
double MakeDate(int64_t year, int64_t month, int64_t day) {
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    if (year < -10000 || year > 20000 || std::llabs(month) > 240000 || std::llabs(day) > 8000000)
        ScriptError::Throw(ScriptError::InvalidCall);
    double date;
    if (!ScriptDate::FromParts(static_cast<int>(year), static_cast<int>(month), 1, date))
        ScriptError::Throw(ScriptError::InvalidCall);
    date += static_cast<double>(day - 1);
    if (date < -657434 || date > 2958465)
        ScriptError::Throw(ScriptError::InvalidCall);
    return date;
}

// Joins a day number and a time fraction the OLE way (the fraction counts away from zero).
double Combine(double day, double fraction) {
    return day < 0 ? day - fraction : day + fraction;
}

double DayPart(double ole) {
    return std::trunc(ole);
}

double TimePart(double ole) {
    return std::fabs(ole - std::trunc(ole));
}

ScriptVariant Now(Interp&, Args) {
    return ScriptVariant::Date(NowOle());
}
ScriptVariant DateFn(Interp&, Args) {
    return ScriptVariant::Date(std::trunc(NowOle()));
}
ScriptVariant Time(Interp&, Args) {
    double now = NowOle();
    return ScriptVariant::Date(now - std::trunc(now));
}
ScriptVariant Timer(Interp&, Args) {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ms / 1000.0;
    return ScriptVariant::Single(static_cast<float>(seconds));
}

template <int Part>
ScriptVariant DatePartOf(Interp&, Args a) {
    if (a[0].IsNull())
        return ScriptVariant::Null();
    double d = DateArg(a[0]);
    int year, month, day, hour, minute, second;
    ScriptDate::ToParts(d, year, month, day);
    ScriptDate::TimeParts(d, hour, minute, second);
    int values[] = {year, month, day, hour, minute, second};
    return ScriptVariant::Integer(static_cast<int16_t>(values[Part]));
}

int FirstDay(Args a, std::size_t i) {
    int32_t first = LongOr(a, i, 1);
    if (first == 0)
        first = 1;
    if (first < 1 || first > 7)
        ScriptError::Throw(ScriptError::InvalidCall);
    return first;
}

int WeekdayOf(double d, int firstDay) {
    return (ScriptDate::Weekday(d) - firstDay + 7) % 7 + 1;
}

ScriptVariant Weekday(Interp&, Args a) {
    if (a[0].IsNull())
        return ScriptVariant::Null();
    return ScriptVariant::Integer(static_cast<int16_t>(WeekdayOf(DateArg(a[0]), FirstDay(a, 1))));
}

ScriptVariant MonthName(Interp&, Args a) {
    int32_t m = a[0].ToLong();
    if (m < 1 || m > 12)
        ScriptError::Throw(ScriptError::InvalidCall);
    std::string name = MonthNames[m - 1];
    if (Has(a, 1) && a[1].ToBool())
        name = name.substr(0, 3);
    return ScriptVariant(name);
}

ScriptVariant WeekdayName(Interp&, Args a) {
    int32_t w = a[0].ToLong();
    if (w < 1 || w > 7)
        ScriptError::Throw(ScriptError::InvalidCall);
    int first = FirstDay(a, 2);
    std::string name = DayNames[(w - 1 + first - 1) % 7];
    if (Has(a, 1) && a[1].ToBool())
        name = name.substr(0, 3);
    return ScriptVariant(name);
}

ScriptVariant DateSerial(Interp&, Args a) {
    return ScriptVariant::Date(MakeDate(a[0].ToLong(), a[1].ToLong(), a[2].ToLong()));
}

ScriptVariant TimeSerial(Interp&, Args a) {
    double seconds = a[0].ToLong() * 3600.0 + a[1].ToLong() * 60.0 + a[2].ToLong();
    double days = seconds / 86400.0;
    if (std::fabs(days) > 2958465)
        ScriptError::Throw(ScriptError::Overflow);
    // A negative total counts back from midnight as a time of the previous day.
    if (days < 0) {
        double whole = std::floor(days);
        return ScriptVariant::Date(Combine(whole, days - whole));
    }
    return ScriptVariant::Date(days);
}

ScriptVariant DateValue(Interp&, Args a) {
    if (a[0].IsNull())
        return ScriptVariant::Null();
    return ScriptVariant::Date(DayPart(DateArg(a[0])));
}

ScriptVariant TimeValue(Interp&, Args a) {
    if (a[0].IsNull())
        return ScriptVariant::Null();
    return ScriptVariant::Date(TimePart(DateArg(a[0])));
}

std::string Interval(const ScriptVariant& v) {
    return ScriptText::Lower(v.ToString());
}

ScriptVariant DateAdd(Interp&, Args a) {
    std::string interval = Interval(a[0]);
    double number = std::trunc(a[1].ToDouble());
    if (a[2].IsNull())
        return ScriptVariant::Null();
    double d = DateArg(a[2]);
    int year, month, day;
    ScriptDate::ToParts(d, year, month, day);
    double time = TimePart(d);
    auto addMonths = [&](double months) {
        if (std::fabs(months) > 120000)
            ScriptError::Throw(ScriptError::InvalidCall);
        int64_t total =
            static_cast<int64_t>(year) * 12 + (month - 1) + static_cast<int64_t>(months);
        int64_t newYear = total >= 0 ? total / 12 : (total - 11) / 12;
        int newMonth = static_cast<int>(total - newYear * 12) + 1;
        if (newYear < 100 || newYear > 9999)
            ScriptError::Throw(ScriptError::InvalidCall);
        double first;
        ScriptDate::FromParts(static_cast<int>(newYear), newMonth, 1, first);
        double next;
        ScriptDate::FromParts(static_cast<int>(newYear), newMonth + 1, 1, next);
        int lastDay = static_cast<int>(next - first);
        double result = first + std::min(day, lastDay) - 1;
        return ScriptVariant::Date(Combine(result, time));
    };
    if (interval == "yyyy")
        return addMonths(number * 12);
    if (interval == "q")
        return addMonths(number * 3);
    if (interval == "m")
        return addMonths(number);
    double days;
    if (interval == "d" || interval == "y" || interval == "w")
        days = number;
    else if (interval == "ww")
        days = number * 7;
    else if (interval == "h")
        days = number / 24.0;
    else if (interval == "n")
        days = number / 1440.0;
    else if (interval == "s")
        days = number / 86400.0;
    else
        ScriptError::Throw(ScriptError::InvalidCall);
    double linear = (d < 0 ? DayPart(d) - time : d) + days;
    if (linear < -657434 || linear > 2958466)
        ScriptError::Throw(ScriptError::InvalidCall);
    // Back to the OLE form: whole days and a positive time fraction.
    double whole = std::floor(linear + 1e-9);
    double fraction = linear - whole;
    if (fraction < 1e-9)
        fraction = 0;
    return ScriptVariant::Date(Combine(whole, fraction));
}

double Seconds(double ole) {
    double linear = ole < 0 ? DayPart(ole) - TimePart(ole) : ole;
    return std::floor(linear * 86400.0 + 0.5);
}

ScriptVariant DateDiff(Interp&, Args a) {
    std::string interval = Interval(a[0]);
    if (a[1].IsNull() || a[2].IsNull())
        return ScriptVariant::Null();
    double d1 = DateArg(a[1]), d2 = DateArg(a[2]);
    int y1, m1, dd1, y2, m2, dd2;
    ScriptDate::ToParts(d1, y1, m1, dd1);
    ScriptDate::ToParts(d2, y2, m2, dd2);
    double s1 = Seconds(d1), s2 = Seconds(d2);
    double result;
    if (interval == "yyyy")
        result = y2 - y1;
    else if (interval == "q")
        result = (y2 * 4 + (m2 - 1) / 3) - (y1 * 4 + (m1 - 1) / 3);
    else if (interval == "m")
        result = (y2 * 12 + m2) - (y1 * 12 + m1);
    else if (interval == "d" || interval == "y")
        result = std::floor(s2 / 86400.0) - std::floor(s1 / 86400.0);
    else if (interval == "w")
        result = std::trunc((std::floor(s2 / 86400.0) - std::floor(s1 / 86400.0)) / 7);
    else if (interval == "ww") {
        // Counts the first days of the week between the two dates.
        int first = FirstDay(a, 3);
        double day1 = std::floor(s1 / 86400.0), day2 = std::floor(s2 / 86400.0);
        double start1 = day1 - (WeekdayOf(day1, first) - 1);
        double start2 = day2 - (WeekdayOf(day2, first) - 1);
        result = (start2 - start1) / 7;
    } else if (interval == "h")
        result = std::floor(s2 / 3600.0) - std::floor(s1 / 3600.0);
    else if (interval == "n")
        result = std::floor(s2 / 60.0) - std::floor(s1 / 60.0);
    else if (interval == "s")
        result = s2 - s1;
    else
        ScriptError::Throw(ScriptError::InvalidCall);
    if (!(result >= -2147483648.0 && result <= 2147483647.0))
        ScriptError::Throw(ScriptError::Overflow);
    return ScriptVariant(static_cast<int32_t>(result));
}

ScriptVariant DatePart(Interp&, Args a) {
    std::string interval = Interval(a[0]);
    if (a[1].IsNull())
        return ScriptVariant::Null();
    double d = DateArg(a[1]);
    int year, month, day, hour, minute, second;
    ScriptDate::ToParts(d, year, month, day);
    ScriptDate::TimeParts(d, hour, minute, second);
    int first = FirstDay(a, 2);
    int32_t result;
    if (interval == "yyyy")
        result = year;
    else if (interval == "q")
        result = (month - 1) / 3 + 1;
    else if (interval == "m")
        result = month;
    else if (interval == "y") {
        double jan1;
        ScriptDate::FromParts(year, 1, 1, jan1);
        result = static_cast<int32_t>(DayPart(d) - jan1) + 1;
    } else if (interval == "d")
        result = day;
    else if (interval == "w")
        result = WeekdayOf(d, first);
    else if (interval == "ww") {
        double jan1;
        ScriptDate::FromParts(year, 1, 1, jan1);
        double start = jan1 - (WeekdayOf(jan1, first) - 1);
        result = static_cast<int32_t>((DayPart(d) - start) / 7) + 1;
    } else if (interval == "h")
        result = hour;
    else if (interval == "n")
        result = minute;
    else if (interval == "s")
        result = second;
    else
        ScriptError::Throw(ScriptError::InvalidCall);
    return ScriptVariant(result);
}

constexpr ScriptBuiltin Functions[] = {
    {"now", 0, 0, Now},
    {"date", 0, 0, DateFn},
    {"time", 0, 0, Time},
    {"timer", 0, 0, Timer},
    {"year", 1, 1, DatePartOf<0>},
    {"month", 1, 1, DatePartOf<1>},
    {"day", 1, 1, DatePartOf<2>},
    {"hour", 1, 1, DatePartOf<3>},
    {"minute", 1, 1, DatePartOf<4>},
    {"second", 1, 1, DatePartOf<5>},
    {"weekday", 1, 2, Weekday},
    {"monthname", 1, 2, MonthName},
    {"weekdayname", 1, 3, WeekdayName},
    {"dateserial", 3, 3, DateSerial},
    {"timeserial", 3, 3, TimeSerial},
    {"datevalue", 1, 1, DateValue},
    {"timevalue", 1, 1, TimeValue},
    {"dateadd", 3, 3, DateAdd},
    {"datediff", 3, 5, DateDiff},
    {"datepart", 2, 4, DatePart},
};

} // namespace

std::span<const ScriptBuiltin> ScriptBuiltins::DateFunctions() {
    return Functions;
}
