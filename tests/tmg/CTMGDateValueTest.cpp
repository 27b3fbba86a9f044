/*
 * Checks the static functions of CTMGDate that read, build and compare stored date values, without
 * templates. A regular value starts with 1 and has fixed places for two dates, a qualifier and
 * flags, while a value starting with 0 is free text. Functions that cannot use a value mostly
 * answer with a marker, such as 0 for a part, -1 for an age or period and -2 for a comparison. An
 * unknown qualifier when building, or a date past year 9999, raises QVError.
 */
#include "tmg/CTMGDate.h"

#include "platform/base/QVError.h"

#include <gtest/gtest.h>

using namespace std::chrono;

namespace {

// Values used across the tests.
constexpr const char* Mar5_1900 = "119000305030000000000";
constexpr const char* Mar1900 = "119000300030000000000";
constexpr const char* Year1900 = "119000000030000000000";
constexpr const char* Between1900And1910 = "119000000051910000000";

} // namespace

TEST(CTMGDateValue, IsEmpty) {
    // Trailing blanks do not matter, and a lone 0 or 1 is empty as well. The questionable mark in
    // the last place is enough to make an otherwise blank value count.
    struct Case {
        std::string value;
        bool empty;
    } cases[] = {
        {"100000000030000000000", true},
        {"100000000030000000000         ", true},
        {"", true},
        {"1", true},
        {"0", true},
        {"   ", true},
        {"100000000030000000001", false}, // unknown but questionable
        {"0x", false},
        {"0about 1850", false},
        {Mar5_1900, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTMGDate::IsEmpty(c.value), c.empty) << '"' << c.value << '"';
}

TEST(CTMGDateValue, PartsOfRegularAndFreeTextValues) {
    EXPECT_TRUE(CTMGDate::IsRegular(Mar5_1900));
    EXPECT_FALSE(CTMGDate::IsRegular("0about 1850"));
    EXPECT_FALSE(CTMGDate::IsRegular(""));
    EXPECT_EQ(CTMGDate::GetQualifier(Mar5_1900), "3");
    EXPECT_EQ(CTMGDate::GetQualifier(Between1900And1910), "5");
    // Free text reads as qualifier "0", the same digit as "before".
    EXPECT_EQ(CTMGDate::GetQualifier("0about 1850"), "0");
    EXPECT_EQ(CTMGDate::GetYear(Mar5_1900), 1900);
    EXPECT_EQ(CTMGDate::GetMonth(Mar5_1900), 3);
    EXPECT_EQ(CTMGDate::GetDay(Mar5_1900), 5);
    EXPECT_EQ(CTMGDate::GetYear(Between1900And1910), 1900);
    EXPECT_EQ(CTMGDate::GetYear("0about 1850"), 0);
    EXPECT_EQ(CTMGDate::GetMonth("0about 1850"), 0);
    // A damaged part counts as unknown instead of being half read.
    EXPECT_EQ(CTMGDate::GetYear("119x00305030000000000"), 0);
    EXPECT_EQ(CTMGDate::GetDay("1190003"), 0);
}

TEST(CTMGDateValue, PrecisionAndExactness) {
    struct Case {
        const char* value;
        int precision;
        bool exact;
    } cases[] = {
        {"119000000030000000000", 1, false},
        {"119000015030000000000", 1, false}, // day known, month not
        {"119000300030000000000", 2, false},
        {"119000315030000000000", 3, true},
        {"119000315000000000000", 0, false}, // before 15 March 1900
        {"119000315050000000000", 0, false}, // a range
        {"100000315030000000000", 0, false}, // no year
        {"0about 1850", 0, false},
    };
    // Precision counts known parts from the year down and stops at the first gap: year 1900 with
    // month 00 and day 15 gives 1. A before date, a range or a date without a year gives 0.
    for (const Case& c : cases) {
        EXPECT_EQ(CTMGDate::Precision(c.value), c.precision) << c.value;
        EXPECT_EQ(CTMGDate::IsExactDate(c.value), c.exact) << c.value;
    }
}

TEST(CTMGDateValue, TMGValueBuildsTwentyOneCharacters) {
    EXPECT_EQ(CTMGDate::TMGValue("3", 1900y / March / 5, 1900y / March / 5),
              "119000305030000000000");
    // Only a range uses the second date, so 1 May 1999 is dropped and zeros are written.
    EXPECT_EQ(CTMGDate::TMGValue("0", 1900y / March / 5, 1999y / May / 1), "119000305000000000000");
    EXPECT_EQ(CTMGDate::TMGValue("5", 1900y / January / 1, 1910y / December / 31),
              "119000101051910123100");
    // The 1 given after both dates lands in the old-style place behind the first date, just before
    // qualifier 7.
    EXPECT_EQ(CTMGDate::TMGValuePartial("7", 1900, 3, 0, 1910, 0, 0, 1, 0),
              "119000300171910000000");
    EXPECT_EQ(CTMGDate::TMGValuePartial("2", 1900, 0, 0, 1910, 5, 5, 0, 1),
              "119000000020000000000");
}

TEST(CTMGDateValue, TMGValueRefusesUnknownQualifiers) {
    for (const char* qualifier : {"8", "", "33", "a"}) {
        // Caught by hand instead of with EXPECT_THROW, since the number, description and source of
        // the error are checked too; ADD_FAILURE reports a call that does not throw.
        try {
            CTMGDate::TMGValue(qualifier, 1900y / March / 5, 1900y / March / 5);
            ADD_FAILURE() << "no error for qualifier " << qualifier;
        } catch (const QVError& e) {
            EXPECT_EQ(e.Number(), -1);
            EXPECT_EQ(e.Description(), std::string("Can not make format ") + qualifier);
            EXPECT_EQ(e.Source(), "[CTMGDate.TMGValue]");
        }
    }
    try {
        CTMGDate::TMGValuePartial("8", 1900, 0, 0, 0, 0, 0, 0, 0);
        ADD_FAILURE() << "no error";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Description(), "Can not make format 8");
        EXPECT_EQ(e.Source(), "[CTMGDate.TMGValuePartial]");
    }
}

TEST(CTMGDateValue, SplitRange) {
    // Each half becomes a plain date with qualifier 3, and the old-style and questionable marks
    // are lost: the 1 after each date and the final 1 turn into 0.
    auto [first, second] = CTMGDate::SplitRange("119000101151910123111");
    EXPECT_EQ(first, "119000101030000000000");
    EXPECT_EQ(second, "119101231030000000000");
    auto [same1, same2] = CTMGDate::SplitRange(Mar5_1900);
    EXPECT_EQ(same1, Mar5_1900);
    EXPECT_EQ(same2, Mar5_1900);
}

TEST(CTMGDateValue, ToCalendarDate) {
    // Unknown months and days count as 1, and a value that cannot be read gives 1 January 100.
    // Month 13 of 1900 is January 1901, and its day 32 is 1 February 1901.
    struct Case {
        const char* value;
        CalendarDate date;
    } cases[] = {
        {Mar5_1900, 1900y / March / 5},
        {Between1900And1910, 1910y / January / 1}, // a range counts as its end
        {"119000305000000000000", 1900y / March / 5},
        {Mar1900, 1900y / March / 1},
        {"100000000030000000000", 100y / January / 1},
        {"0about 1850", 100y / January / 1},
        {"119000305090000000000", 100y / January / 1},   // unknown qualifier
        {"119001332030000000000", 1901y / February / 1}, // month 13, day 32 roll over
        {"100500615030000000000", 50y / June / 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTMGDate::ToCalendarDate(c.value), c.date) << c.value;
}

TEST(CTMGDateValue, NextDayValue) {
    // The step follows the Gregorian calendar: 28 February leads to 1 March in 1900 but to 29
    // February in 1904. A month without a day gives its own first day, not a day after it. A range
    // is stepped from its end, so 2 January 1901 gives 3 January.
    struct Case {
        const char* value;
        const char* next;
    } cases[] = {
        {Mar5_1900, "119000306030000000000"},
        {"118991231030000000000", "119000101030000000000"},
        {"119000228030000000000", "119000301030000000000"},
        {"119040228030000000000", "119040229030000000000"},
        {Mar1900, "119000301030000000000"},                 // its own first day
        {"119000000130000000000", "119000101130000000000"}, // old style kept
        {"119000305030000000001", "119000306030000000000"}, // questionable dropped
        {"119000305051901010200", "119010103030000000000"}, // day after the range
        {"100000000030000000000", "100000000030000000000"},
        {"100000000030000000000   ", "101000101030000000000"},
        {"0about 1850", "0about 1850"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTMGDate::NextDayValue(c.value), c.next) << c.value;
}

TEST(CTMGDateValue, CalendarEndsAtYear9999) {
    EXPECT_THROW(CTMGDate::NextDayValue("199991231030000000000"), QVError);
    EXPECT_THROW(CTMGDate::ToCalendarDate("199991301030000000000"), QVError);
    EXPECT_EQ(CTMGDate::NextDayValue("199991300030000000000"), "101000101030000000000");
    try {
        // No failure is reported here if nothing is thrown; the first check of this test covers
        // that for the same value.
        CTMGDate::NextDayValue("199991231030000000000");
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), 6);
        EXPECT_EQ(e.Description(), "Overflow");
    }
}

TEST(CTMGDateValue, PeriodStart) {
    // The period is ten years. Before and after shift a bare year by one first: before 1900 counts
    // as 1899 and starts at 1890, after 1899 counts as 1900. With a known month the year stays.
    struct Case {
        const char* value;
        int start;
    } cases[] = {
        {"119000000000000000000", 1890}, // before 1900
        {"119050000000000000000", 1900}, // before 1905
        {"118990000040000000000", 1900}, // after 1899
        {"118950000040000000000", 1890}, // after 1895
        {"118990000030000000000", 1890}, // 1899
        {Mar1900, 1900},
        {"119000300000000000000", 1900}, // before March 1900: month known
        {"100050000000000000000", 0},    // before 5: year below the period
        {"100000000030000000000", -1},
        {"0about 1850", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTMGDate::PeriodStart(c.value, 10), c.start) << c.value;
    // A period length of 0 gives -1, the same answer as for an unknown date.
    EXPECT_EQ(CTMGDate::PeriodStart(Mar1900, 0), -1);
}

TEST(CTMGDateValue, CompareApprox) {
    // An approximate first value moves back and a second one forward, 10 years for say and 5 for
    // circa. So the sign need not flip when the arguments are swapped: say 1900 against 1905 is
    // 1890 against 1905, and swapped it is 1905 against 1910, both -1. The result -2 means not
    // comparable.
    struct Case {
        const char* value1;
        const char* value2;
        int result;
    } cases[] = {
        {"119000000010000000000", "119050000030000000000", -1}, // say 1900: 1890 vs 1905
        {"119050000030000000000", "119000000010000000000", -1}, // 1905 vs 1910
        {"119050000030000000000", "118990000020000000000", 1},  // 1905 vs circa 1899 = 1904
        {Mar5_1900, Mar5_1900, 0},
        {Mar5_1900, "119000304030000000000", 1},
        {"119000000020000000000", "119000000020000000000", -1}, // circa moves apart
        {"119000000000000000000", Year1900, -2},
        {Year1900, "119000000040000000000", -2},
        {Between1900And1910, Year1900, -2},
        {"100000000030000000000", Year1900, -2},
        {Year1900, "0about 1900", -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTMGDate::CompareApprox(c.value1, c.value2), c.result)
            << c.value1 << " " << c.value2;
}

TEST(CTMGDateValue, AgeInYears) {
    // Here -1 means the age cannot be told: from June 1900 to 10 June 1950 may be 49 or 50.
    // Reversed dates give a negative age, as -50 shows.
    struct Case {
        const char* from;
        const char* to;
        int age;
    } cases[] = {
        {"119000615030000000000", "119500614030000000000", 49},
        {"119000615030000000000", "119500615030000000000", 50},
        {"119000600030000000000", "119500610030000000000", -1}, // same month, day unknown
        {"119000600030000000000", "119500700030000000000", 50},
        {"119000000030000000000", "119500000030000000000", -1}, // years only
        {"119040229030000000000", "119050228030000000000", 0},
        {"119040229030000000000", "119050301030000000000", 1},
        {"119500615030000000000", "119000615030000000000", -50},
        {"119000615000000000000", "119500615030000000000", -1}, // qualified
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTMGDate::AgeInYears(c.from, c.to), c.age) << c.from << " " << c.to;
}

TEST(CTMGDateValue, AgeParts) {
    // Whole years are counted first, then months, then days: 15 June 1900 plus 49 years and 11
    // months is 15 May 1950, and 14 June is 30 days later. From 31 January, one month on is 28
    // February, leaving one day to 1 March. A part is -1 when the dates are not precise enough for
    // it.
    struct Case {
        const char* from;
        const char* to;
        int years, months, days;
    } cases[] = {
        {"119000615030000000000", "119500614030000000000", 49, 11, 30},
        {"119000615030000000000", "119500615030000000000", 50, 0, 0},
        {"119000000030000000000", "119500615030000000000", 50, -1, -1},
        {"119000600030000000000", "119500500030000000000", 49, 11, -1},
        {"119000131030000000000", "119000301030000000000", 0, 1, 1}, // 31 Mar cut to 28 Feb
        {"119000615000000000000", "119500615030000000000", -1, -1, -1},
        {"0about 1850", "119500615030000000000", -1, -1, -1},
    };
    for (const Case& c : cases) {
        CTMGDate::Ages ages = CTMGDate::AgeParts(c.from, c.to);
        EXPECT_EQ(ages.years, c.years) << c.from << " " << c.to;
        EXPECT_EQ(ages.months, c.months) << c.from << " " << c.to;
        EXPECT_EQ(ages.days, c.days) << c.from << " " << c.to;
    }
}
