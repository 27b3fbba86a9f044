#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads a date as a user types it: a day, a month name and a year in either order of day and
// month ("25 Dec 1900", "December 25, 1900", "25.DEC.1900"), a month and year, or a year,
// optionally after a qualifier word ("abt", "bef.", "after", ...) and with a dual year
// ("1750/51"). A date that does not exist in the calendar is refused.
class CDateParser {
public:
    // TMG qualifier codes; the parser produces only these five.
    enum Qualifier : int32_t { Before = 0, Say = 1, Circa = 2, Exact = 3, After = 4 };

    int32_t DateType = Exact;
    // 0 = not given.
    int32_t Year1 = 0;
    int32_t Month1 = 0;
    int32_t Day1 = 0;
    // The second date of a range; this parser leaves them 0.
    int32_t Year2 = 0;
    int32_t Month2 = 0;
    int32_t Day2 = 0;
    bool IsRegular = false;
    bool IsDualYear = false;

    // Reads one date; true when it was understood. Texts that break the date rules raise
    // QVError -1 (source "CDateParser.ParseGregorian"); texts that are not dates at all
    // simply give false.
    bool Parse(std::string_view text);
    // Reads day, month and year into the first (which 1) or the second date.
    void ParseGregorian(std::string_view text, int which);

    // The TMG date value of a typed date: the parsed date (a dual year stored as its later
    // year marked old style), or the typed text as a free-text date when it cannot be read.
    std::string ToTMGValue(std::string_view text);

private:
    void Clear();
};
