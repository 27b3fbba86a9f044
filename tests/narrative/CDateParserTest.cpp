/*
 * Checks how typed dates are read and how they are turned into stored values. Parse has three
 * outcomes: a date fills the fields and returns true, text that does not look like a date returns
 * false, and text shaped like a date with an impossible part throws QVError. ToTMGValue does not
 * pass the last two on to its caller but stores the text itself. Each case uses a new parser, so
 * nothing carries over from the one before.
 */
#include "narrative/CDateParser.h"
#include "platform/base/QVError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The expected type is 0 for "bef", 1 for "say", 2 for "abt" and "circa", 3 for a date without
// such a word and 4 for "aft" and "after". A month or day of 0 means that it was not given.
struct Parsed {
    bool regular;
    int32_t type, year, month, day;
    bool dual;
};

TEST(CDateParser, TypedDates) {
    struct Case {
        const char* text;
        Parsed expected;
    } cases[] = {
        {"25 Dec 1900", {true, 3, 1900, 12, 25, false}},
        {"Dec 25, 1900", {true, 3, 1900, 12, 25, false}},
        {"December 25 1900", {true, 3, 1900, 12, 25, false}},
        {"25.DEC.1900", {true, 3, 1900, 12, 25, false}},
        {"25 december 1900", {true, 3, 1900, 12, 25, false}},
        {"Dec 1900", {true, 3, 1900, 12, 0, false}},
        {"1900", {true, 3, 1900, 0, 0, false}},
        {"abt 1900", {true, 2, 1900, 0, 0, false}},
        {"circa 1900", {true, 2, 1900, 0, 0, false}},
        {"bef. 1900", {true, 0, 1900, 0, 0, false}},
        {"say 1900", {true, 1, 1900, 0, 0, false}},
        {"aft Mar 1900", {true, 4, 1900, 3, 0, false}},
        {"after   March 3 1900", {true, 4, 1900, 3, 3, false}},
        {"25 Mar 1750/51", {true, 3, 1750, 3, 25, true}},
        {"1699/1700", {true, 3, 1699, 0, 0, true}},
        {"1066 AD", {true, 3, 1066, 0, 0, false}},
        {"12/Dec/1900", {true, 3, 1900, 12, 12, false}},
        {"", {true, 3, 0, 0, 0, false}},
        // not dates at all
        {"44 BC", {false, 3, 0, 0, 0, false}},
        {"Sept 1900", {false, 3, 0, 0, 0, false}},
        {"abt1900", {false, 2, 0, 0, 0, false}},
        {"December", {false, 3, 0, 0, 0, false}},
        {"?1900", {false, 3, 0, 0, 0, false}},
        {" 1900", {false, 3, 0, 0, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CDateParser parser;
        EXPECT_EQ(parser.Parse(c.text), c.expected.regular);
        EXPECT_EQ(parser.IsRegular, c.expected.regular);
        // For text that is no date the type column is not compared.
        if (c.expected.regular) {
            EXPECT_EQ(parser.DateType, c.expected.type);
        }
        EXPECT_EQ(parser.Year1, c.expected.year);
        EXPECT_EQ(parser.Month1, c.expected.month);
        EXPECT_EQ(parser.Day1, c.expected.day);
        EXPECT_EQ(parser.IsDualYear, c.expected.dual);
        // A dual year does not use the second set of fields: 1750/51 keeps 1750 in Year1 and sets
        // IsDualYear.
        EXPECT_EQ(parser.Year2 + parser.Month2 + parser.Day2, 0);
    }
}

// The second dual year must directly follow the first, so 1750/52 fails. In a date with slashes
// the middle part is the month, which makes 12/25/1900 a wrong month. 9999/10000 are consecutive
// years, but 10000 is refused just as it is on its own. A number too large for 32 bits gives the
// same error as 10000.
TEST(CDateParser, DatesThatBreakTheRulesAreErrors) {
    struct Case {
        const char* text;
        const char* description;
    } cases[] = {
        {"1750/52", "Invalid dual years in date (1750/52)"},
        {"12/25/1900", "Invalid month in date (12/25/1900)"},
        {"25 Mar/1750", "Invalid / in date (25 Mar/1750)"},
        {"1 2 3 4", "Invalid date or date format (1 2 3 4)"},
        {"Dec Jan", "Invalid year in date (Dec Jan)"},
        {"25 Xyz 1900", "Invalid month in date (25 Xyz 1900)"},
        {"Dec x 1900", "Invalid day in date (Dec x 1900)"},
        // Only whole month names and abbreviations are months.
        {"25 E 1900", "Invalid month in date (25 E 1900)"},
        {"25 AN 1900", "Invalid month in date (25 AN 1900)"},
        // Days, months and years that do not exist.
        {"31 Feb 1900", "Invalid day in date (31 Feb 1900)"},
        {"30 Feb 1904", "Invalid day in date (30 Feb 1904)"},
        {"29 Feb 1901", "Invalid day in date (29 Feb 1901)"},
        {"31 Apr 1900", "Invalid day in date (31 Apr 1900)"},
        {"0 Dec 1900", "Invalid day in date (0 Dec 1900)"},
        {"32 Jan 1900", "Invalid day in date (32 Jan 1900)"},
        {"25 13 1900", "Invalid month in date (25 13 1900)"},
        {"Dec 0", "Invalid year in date (Dec 0)"},
        {"10000", "Invalid year in date (10000)"},
        {"99999999999", "Invalid year in date (99999999999)"},
        {"9999/10000", "Invalid year in date (9999/10000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CDateParser parser;
        try {
            parser.Parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const QVError& e) {
            EXPECT_EQ(e.Number(), -1);
            EXPECT_EQ(e.Description(), c.description);
            EXPECT_EQ(e.Source(), "CDateParser.ParseGregorian");
        }
        // A caller that catches the error can still read this field, so it must not report a date.
        EXPECT_FALSE(parser.IsRegular);
    }
}

// 1900 and 1700 are therefore accepted although the Gregorian calendar has no such day. For
// 1699/1700 the later year decides, since 1699 is not divisible by four.
TEST(CDateParser, LeapDays) {
    // 29 February exists in every year divisible by four (the Julian rule as well).
    for (const char* text :
         {"29 Feb 1904", "29 Feb 2000", "29 Feb 1900", "Feb 29 1700", "29 Feb 1699/1700"}) {
        CDateParser parser;
        EXPECT_TRUE(parser.Parse(text)) << text;
        EXPECT_EQ(parser.Day1, 29) << text;
    }
}

TEST(CDateParser, TMGValuesOfTypedDates) {
    // A date becomes 21 digits: a leading 1, year, month and day in eight digits, the old style
    // mark, the type and ten zeros. "25 Mar 1750/51" gives 1, 17510325, 1, 3 and the zeros. Free
    // text starts with 0 instead; the long sample loses its outer spaces and is cut after 27
    // characters.
    struct Case {
        const char* text;
        const char* value;
    } cases[] = {
        {"25 Dec 1900", "119001225030000000000"},
        {"abt 1900", "119000000020000000000"},
        {"aft Mar 1900", "119000300040000000000"},
        // a dual year is stored as its later year marked old style
        {"25 Mar 1750/51", "117510325130000000000"},
        {"", "100000000030000000000"},
        // anything else is kept as free text
        {"1750/52", "01750/52"},
        {"31 Feb 1900", "031 Feb 1900"},
        {"1900 or so", "01900 or so"},
        {"Sept 1900", "0Sept 1900"},
        {"  in the spring of the year of the great flood ", "0in the spring of the year o"},
    };
    for (const Case& c : cases) {
        CDateParser parser;
        EXPECT_EQ(parser.ToTMGValue(c.text), c.value) << c.text;
    }
}

} // namespace
