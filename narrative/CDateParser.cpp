/*
 * Reads a typed date into a qualifier, year, month and day, and turns it into TMG's stored date
 * text. Parse looks at the first word, strips a qualifier or shortens a full month name, and calls
 * itself on the rest until ParseGregorian can split the text into tokens and check them. Results
 * land in the object's fields, which every Parse clears first. Text that is no date shows up
 * either as IsRegular left false or as a thrown QVError; ToTMGValue turns both into a free-text
 * value.
 */
#include "narrative/CDateParser.h"

#include "narrative/NarrativeText.h"
#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"
#include "tmg/CTMGDate.h"

#include <array>
#include <vector>

namespace {
// Each name takes four characters with its blank, and MonthNumber relies on that spacing, so the
// last blank belongs here too.
constexpr std::string_view MonthAbbreviations = "JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC ";
// The blanks at both ends let a word framed in blanks match only as a whole: " CA " is found, "
// CIRC " is not.
constexpr std::string_view QualifierWords = " BEFORE BEF EST SAY ABOUT ABT CIRCA CA AFTER AFT ";
constexpr std::string_view MonthNames =
    " JANUARY FEBRUARY MARCH APRIL MAY JUNE JULY AUGUST SEPTEMBER OCTOBER NOVEMBER DECEMBER ";
// A full date such as "5 JAN 1699/1700 AD" needs only six tokens.
constexpr std::size_t MaxTokens = 10;
constexpr int32_t LastYear = 9999;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsNumber(std::string_view token) {
    if (token.empty())
        return false;
    for (char c : token)
        if (!IsDigit(c))
            return false;
    return true;
}
// A digit token as a number; a run too long for any date counts as out of range.
int32_t NumberOf(std::string_view token) {
    // Nine digits still fit an int32_t. The -1 for longer runs fails the lower bounds that
    // ParseGregorian sets for years and days.
    if (token.size() > 9)
        return -1;
    int32_t value = 0;
    for (char c : token)
        value = value * 10 + (c - '0');
    return value;
}

// Runs of one character class (digits, letters, anything else) between blanks.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (at < text.size() && tokens.size() < MaxTokens) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        // A change of class ends a token even without a blank, so "5JAN1900" splits into 5, JAN
        // and 1900.
        const auto classOf = [](char c) { return IsDigit(c) ? 1 : IsLetter(c) ? 2 : 3; };
        const int kind = classOf(text[at]);
        std::size_t end = at + 1;
        while (end < text.size() && text[end] != ' ' && classOf(text[end]) == kind)
            ++end;
        tokens.push_back(text.substr(at, end - at));
        at = end;
    }
    return tokens;
}

// 1 to 12 for a month abbreviation (the token cut to three characters), 0 for anything else.
int32_t MonthNumber(std::string_view token) {
    const std::string_view word = token.substr(0, 3);
    if (word.size() != 3)
        return 0;
    // Steps of four land on the starts of names: "MAR" stands at 8, and 8 / 4 + 1 gives 3. The
    // comparison is case-sensitive, so the token must already be upper case.
    for (std::size_t p = 0; p + 3 <= MonthAbbreviations.size(); p += 4)
        if (MonthAbbreviations.substr(p, 3) == word)
            return static_cast<int32_t>(p / 4 + 1);
    return 0;
}

// Days of the month. 29 February is accepted in every year divisible by four: dates before
// (and in some countries long after) the Gregorian reform follow the Julian calendar.
int32_t DaysInMonth(int32_t month, int32_t year) {
    static constexpr std::array<int32_t, 12> Days = {31, 29, 31, 30, 31, 30,
                                                     31, 31, 30, 31, 30, 31};
    if (month == 2 && year % 4 != 0)
        return 28;
    // The month must be 1 to 12 here, as 0 would index outside the table. ParseGregorian keeps to
    // this because a day token comes only with a month token, which is checked first.
    return Days[static_cast<std::size_t>(month - 1)];
}

[[noreturn]] void Fail(const std::string& what, std::string_view text) {
    throw QVError(-1, what + " (" + std::string(text) + ")", "CDateParser.ParseGregorian");
}

// The text after the first blank, from its first non-blank character; false when the text
// holds no blank.
bool RestAfterBlank(std::string_view text, std::string_view& rest) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos)
        return false;
    const std::size_t start = text.find_first_not_of(' ', blank);
    rest = start == std::string_view::npos ? std::string_view() : text.substr(start);
    return true;
}
} // namespace

void CDateParser::Clear() {
    DateType = Exact;
    Year1 = Month1 = Day1 = 0;
    Year2 = Month2 = Day2 = 0;
    IsRegular = false;
    IsDualYear = false;
}

// May throw the QVError of ParseGregorian as well as return false, so callers must handle both.
bool CDateParser::Parse(std::string_view text) {
    Clear();
    // Empty text is a regular date whose parts are all 0.
    if (text.empty()) {
        IsRegular = true;
        return IsRegular;
    }
    if (IsDigit(text[0])) {
        ParseGregorian(text, 1);
        DateType = Exact;
        return IsRegular;
    }
    // Text that starts with a blank or a sign ends here, not regular but without an exception.
    if (!IsLetter(text[0]))
        return IsRegular;

    std::size_t length = 1;
    while (length < text.size() && IsLetter(text[length]))
        ++length;
    const std::string word = Ascii::Upper(text.substr(0, length));
    const std::string framed = " " + word + " ";
    std::string_view rest;
    // Blanks part the names in the list, so three letters in a row can only match a whole
    // abbreviation.
    if (word.size() == 3 && MonthAbbreviations.find(word) != std::string_view::npos) {
        ParseGregorian(text, 1);
        DateType = Exact;
    } else if (QualifierWords.find(framed) != std::string_view::npos) {
        if (!RestAfterBlank(text, rest))
            return IsRegular;
        // The inner call clears the fields and sets its own DateType, so the qualifier must be
        // stored after it. With "BEF ABT 1850" the outer word wins and the result is Before.
        Parse(rest);
        if (word == "BEFORE" || word == "BEF")
            DateType = Before;
        else if (word == "EST" || word == "SAY")
            DateType = Say;
        else if (word == "AFTER" || word == "AFT")
            DateType = After;
        else
            DateType = Circa;
    } else if (MonthNames.find(framed) != std::string_view::npos) {
        if (!RestAfterBlank(text, rest))
            return IsRegular;
        // "January 5, 1900" becomes "JAN 5, 1900", which the inner call takes through the
        // abbreviation branch.
        Parse(word.substr(0, 3) + " " + std::string(rest));
    }
    return IsRegular;
}

void CDateParser::ParseGregorian(std::string_view text, int which) {
    std::string cleaned;
    cleaned.reserve(text.size());
    // Dots vanish and commas become blanks, so "Jan. 5,1900" reads as "JAN 5 1900".
    for (char c : text) {
        if (c == '.')
            continue;
        cleaned += c == ',' ? ' ' : c;
    }
    cleaned = Ascii::Upper(cleaned);

    std::vector<std::string> tokens = Tokens(cleaned);
    // A BC date leaves IsRegular false instead of throwing.
    if (!tokens.empty() && tokens.back() == "BC")
        return;
    if (!tokens.empty() && tokens.back() == "AD")
        tokens.pop_back();

    std::size_t slashes = 0;
    for (const std::string& token : tokens)
        slashes += token == "/" ? 1 : 0;
    bool dualYear = false;
    // A single slash must stand between two final numbers and marks a dual year; several slashes
    // are mere separators, as in "5/JAN/1900".
    if (slashes == 1) {
        const std::size_t n = tokens.size();
        if (n < 3 || tokens[n - 2] != "/" || !IsNumber(tokens[n - 3]) || !IsNumber(tokens[n - 1]))
            Fail("Invalid / in date", text);
        const std::string& first = tokens[n - 3];
        std::string second = tokens[n - 1];
        // A shortened second year borrows its leading digits from the first: "1731/2" takes "173"
        // and gives 1732, which must be exactly one more than 1731.
        if (second.size() < first.size())
            second = first.substr(0, first.size() - second.size()) + second;
        if (NumberOf(first) < 0 || NumberOf(second) != NumberOf(first) + 1)
            Fail("Invalid dual years in date", text);
        dualYear = true;
        // Drops the slash and the later year, so the earlier year is now the last token, where the
        // switch expects it.
        tokens.resize(n - 2);
    } else if (slashes > 1) {
        std::erase(tokens, std::string("/"));
    }

    std::string dayToken, monthToken, yearToken;
    switch (tokens.size()) {
    case 1:
        yearToken = tokens[0];
        break;
    case 2:
        monthToken = tokens[0];
        yearToken = tokens[1];
        break;
    case 3:
        // A leading number means day first, so "5 JAN 1900" and "JAN 5 1900" give the same date.
        if (IsNumber(tokens[0])) {
            dayToken = tokens[0];
            monthToken = tokens[1];
        } else {
            monthToken = tokens[0];
            dayToken = tokens[1];
        }
        yearToken = tokens[2];
        break;
    default:
        Fail("Invalid date or date format", text);
    }

    if (!IsNumber(yearToken))
        Fail("Invalid year in date", text);
    const int32_t year = NumberOf(yearToken);
    // The stored year of a dual year is the later one, so it too must be a year TMG can hold.
    if (year < 1 || year + (dualYear ? 1 : 0) > LastYear)
        Fail("Invalid year in date", text);
    int32_t month = 0;
    if (!monthToken.empty()) {
        month = MonthNumber(monthToken);
        if (month == 0)
            Fail("Invalid month in date", text);
    }
    int32_t day = 0;
    if (!dayToken.empty()) {
        if (!IsNumber(dayToken))
            Fail("Invalid day in date", text);
        day = NumberOf(dayToken);
        // The leap day goes by the later year: 29 FEB 1699/1700 passes because 1700 is divisible
        // by four.
        if (day < 1 || day > DaysInMonth(month, year + (dualYear ? 1 : 0)))
            Fail("Invalid day in date", text);
    }

    // Fields are set only after every check has passed, so a failure leaves them as they were
    // before the call.
    IsRegular = true;
    IsDualYear = IsDualYear || dualYear;
    if (which == 1) {
        Year1 = year;
        Month1 = month;
        Day1 = day;
    } else {
        Year2 = year;
        Month2 = month;
        Day2 = day;
    }
}

std::string CDateParser::ToTMGValue(std::string_view text) {
    bool regular = false;
    try {
        regular = Parse(text);
    } catch (const QVError&) {
        regular = false;
    }
    if (!regular) {
        // A free-text date: the marker "0", then the text as typed.
        const std::string_view cut = Utf8::Substr(text, 0, 29);
        return "0" + std::string(Text::TrimBlanks(cut));
    }
    // Year1 holds the earlier year of a dual date, while the stored value takes the later one:
    // 1731/2 is written with 1732 and the dual flag 1.
    const int32_t year = IsDualYear ? Year1 + 1 : Year1;
    return CTMGDate::TMGValuePartial(std::to_string(DateType), year, Month1, Day1, 0, 0, 0,
                                     IsDualYear ? 1 : 0, 0);
}
