#pragma once

#include "tmg/CTMGDate.h"

#include <string>
#include <string_view>

// Helpers of CTMGDate: reading the fixed positions of a date value, number patterns, the
// calendar with roll-over, case mapping of words and the cleaning of free-text dates.
namespace TMGDateText {

// The character at position pos (counted from 1); '\0' beyond the end.
char At(std::string_view value, std::size_t pos);
// Positions from..to (from 1, inclusive), cut to the text.
std::string_view Field(std::string_view value, std::size_t from, std::size_t to);
// Positions from..to read as a decimal number; 0 when a character there is not a digit or
// the value ends first, so damaged parts count as unknown.
int Number(std::string_view value, std::size_t from, std::size_t to);

// n with at least `width` digits, zero-padded ("-0005" for a negative n).
std::string Padded(int n, std::size_t width);
std::string TrimBlanks(std::string_view text);

// The calendar date of year, month and day with roll-over: a month above 12 carries into
// the following years, a day beyond its month into the following months, and 0 or less goes
// back. Raises error 6 "Overflow" for a date before year 1 or after 9999.
CalendarDate MakeDate(int year, int month, int day);
// The same month and day in a year or month `delta` away, the day cut to the month's end.
CalendarDate AddYears(CalendarDate date, int delta);
CalendarDate AddMonths(CalendarDate date, int delta);
int YearOf(CalendarDate date);
int MonthOf(CalendarDate date);
int DayOf(CalendarDate date);

std::string Lower(std::string_view text);
std::string Upper(std::string_view text);

// Cleans free text the way TMG memo text is cleaned for the given memo mode: brace groups
// (TMG's hidden text) go in modes 0 to 2, braces alone in mode 3; a leading "-" or "--"
// (TMG's markers for text not to be shown) empties or shortens the text by mode; mode 4
// leaves the text as it is.
std::string CleanMemoText(std::string_view text, int memoMode);

} // namespace TMGDateText
