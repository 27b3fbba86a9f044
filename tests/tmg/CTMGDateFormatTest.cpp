/*
 * Checks how CTMGDate turns a stored date string into text. A string starting with 1 holds fixed
 * digit positions for up to two dates, a qualifier and flags; one starting with 0 holds free text.
 * The words, month names and memo mode are settings of the object and last from call to call, so
 * tests that change them share one object on purpose. FormatYears and ChooseByPrecision are static
 * and take everything from the string.
 */
#include "tmg/CTMGDate.h"

#include "platform/base/QVError.h"

#include <gtest/gtest.h>

// A dated value has 21 digits: 1, the first date as yyyymmdd, its old style flag, the qualifier,
// the second date, its flag, and a mark for "?". So 119000300071902041200 splits into 1, 19000300,
// 0, 7, 19020412, 0, 0: qualifier 7, from March 1900 to 12 April 1902. Zeros stand for an unknown
// month or day and are left out of the text.
TEST(CTMGDateFormat, LongAndAbbreviatedFormsWithDefaultWords) {
    struct Case {
        const char* value;
        const char* abbreviated;
        const char* longForm;
    } cases[] = {
        {"119000305030000000000", "05 Mar 1900", "5 March 1900"},
        {"119000305000000000000", "b 05 Mar 1900", "before 5 March 1900"},
        {"119000000010000000000", "s 1900", "say 1900"},
        {"119000000020000000001", "c 1900?", "circa 1900?"},
        {"119000000040000000000", "a 1900", "after 1900"},
        {"119000000051910000000", "bt 1900 - 1910", "between 1900 and 1910"},
        {"119000300071902041200", "fr Mar 1900 - 12 Apr 1902", "from March 1900 to 12 April 1902"},
        {"119000000061901000000", "1900 or 1901", "1900 or 1901"},
        {"119000005030000000000", "05 1900", "5 1900"}, // no month, no doubled blank
        {"119000300030000000000", "Mar 1900", "March 1900"},
        {"119000000050000000000", "bt 1900 - ", "between 1900 and "}, // second date unknown
        {"100000000030000000000", "", ""},
        {"119000305090000000000", "05 Mar 1900", "5 March 1900"}, // unknown qualifier
        {"0about 1850", "about 1850", "about 1850"},
        {"0  about 1850   ", "about 1850", "about 1850"},
        {"0", "", ""},
    };
    CTMGDate date;
    for (const Case& c : cases) {
        EXPECT_EQ(date.FormatDateAbbrev(c.value), c.abbreviated) << c.value;
        EXPECT_EQ(date.FormatDateLong(c.value), c.longForm) << c.value;
    }
    // The long form leaves nothing behind for the short one.
    date.FormatDateLong("0about 1850");
    EXPECT_EQ(date.FormatDateAbbrev("119000305030000000000"), "05 Mar 1900");
}

// With the flag set, a date before 25 March is written with the previous year, a slash and the end
// of the stored year. 1705 becomes 1704/5, but 1710 becomes 1709/10 because the tens digit changes
// too. An unknown month counts as early in the year, so 1705 alone is also doubled, while 25 March
// itself is not.
TEST(CTMGDateFormat, OldStyleYearsBeforeTwentyFifthOfMarch) {
    struct Case {
        const char* value;
        const char* abbreviated;
    } cases[] = {
        {"117050210130000000000", "10 Feb 1704/5"},
        {"117050000130000000000", "1704/5"},
        {"117100000130000000000", "1709/10"},
        {"117050324130000000000", "24 Mar 1704/5"},
        {"117050325130000000000", "25 Mar 1705"},
        {"117050400130000000000", "Apr 1705"},
        {"117050210030000000000", "10 Feb 1705"}, // flag not set
        {"100000210130000000000", "10 Feb"},      // no year to write
        // A century year keeps two digits after the slash.
        {"117000000130000000000", "1699/00"},
        // The second date of a range has its own flag.
        {"117040000071705020110", "fr 1704 - 01 Feb 1704/5"},
    };
    CTMGDate date;
    for (const Case& c : cases)
        EXPECT_EQ(date.FormatDateAbbrev(c.value), c.abbreviated) << c.value;
}

// The words split at "||" into a long and a short form, each trimmed. If nothing follows the
// separator, or there is none, the short form is the first character of the long one. A lone blank
// after it asks for an empty short form, and anything past a second separator is ignored.
TEST(CTMGDateFormat, WordSettersSplitLongAndShortForms) {
    CTMGDate date;
    const char* before5March = "119000305000000000000";
    struct Case {
        const char* words;
        const char* longForm;
        const char* abbreviated;
    } cases[] = {
        {"vor", "vor 5 March 1900", "v 05 Mar 1900"},
        {"  before  ||  bf  ", "before 5 March 1900", "bf 05 Mar 1900"},
        {"before||", "before 5 March 1900", "b 05 Mar 1900"},
        {"before|| ", "before 5 March 1900", "05 Mar 1900"},
        {"before||bf||x", "before 5 March 1900", "bf 05 Mar 1900"},
        {"", "5 March 1900", "05 Mar 1900"},
        {"||bf", "5 March 1900", "bf 05 Mar 1900"},
        {"über", "über 5 March 1900", "ü 05 Mar 1900"},
    };
    for (const Case& c : cases) {
        // Each call replaces both forms, so no case depends on the one before it.
        date.SetPrefixWords(0, c.words);
        EXPECT_EQ(date.FormatDateLong(before5March), c.longForm) << c.words;
        EXPECT_EQ(date.FormatDateAbbrev(before5March), c.abbreviated) << c.words;
    }

    // Prefix and connector share the qualifier as their index: 5 sets "zwischen" before the first
    // date and "und" between the two.
    date.SetConnectorWords(5, "und||bis");
    date.SetPrefixWords(5, "zwischen");
    EXPECT_EQ(date.FormatDateLong("119000000051910000000"), "zwischen 1900 und 1910");
    EXPECT_EQ(date.FormatDateAbbrev("119000000051910000000"), "z 1900 bis 1910");
    // The blanks around a connector come with the word. An empty connector therefore joins the
    // years directly, as 19001910.
    date.SetConnectorWords(5, "");
    EXPECT_EQ(date.FormatDateLong("119000000051910000000"), "zwischen 19001910");
}

TEST(CTMGDateFormat, MonthAndWeekdayNames) {
    CTMGDate date;
    EXPECT_EQ(date.GetMonthName(1), "January");
    // Index 0 is a valid but empty entry, which lets an unknown month be looked up without an
    // error.
    EXPECT_EQ(date.GetMonthName(0), "");
    EXPECT_EQ(date.GetWeekdayName(1), "Sunday");
    EXPECT_EQ(date.GetWeekdayName(7), "Saturday");

    date.SetMonthName(9, "Septembre");
    EXPECT_EQ(date.GetMonthName(9), "Septembre");
    // Without "||" the short name is the first three characters; a short name given after it is
    // used as it stands, even with four letters.
    EXPECT_EQ(date.FormatDateAbbrev("119000900030000000000"), "Sep 1900");
    date.SetMonthName(9, "September||Sept");
    EXPECT_EQ(date.FormatDateAbbrev("119000900030000000000"), "Sept 1900");
    // Short names are cut by characters, not bytes.
    date.SetMonthName(3, "März");
    EXPECT_EQ(date.FormatDateAbbrev("119000300030000000000"), "Mär 1900");
    date.SetWeekdayName(1, "Sunday||Sun");
    EXPECT_EQ(date.GetWeekdayName(1), "Sunday");
}

TEST(CTMGDateFormat, IndexOutsideTheArraysIsAnError) {
    CTMGDate date;
    // Runs one call that must fail and checks that the error names the very method called.
    // ADD_FAILURE records a missing error without leaving the test, so the remaining calls are
    // still tried.
    auto expectSubscriptError = [](auto call, const char* source) {
        try {
            call();
            ADD_FAILURE() << "no error from " << source;
        } catch (const QVError& e) {
            EXPECT_EQ(e.Number(), 9);
            EXPECT_EQ(e.Description(), "Subscript out of range");
            EXPECT_EQ(e.Source(), source);
        }
    };
    expectSubscriptError([&] { date.SetPrefixWords(8, "x"); }, "[CTMGDate.SetPrefixWords]");
    expectSubscriptError([&] { date.SetConnectorWords(-1, "x"); }, "[CTMGDate.SetConnectorWords]");
    expectSubscriptError([&] { date.SetMonthName(13, "x"); }, "[CTMGDate.SetMonthName]");
    expectSubscriptError([&] { date.SetWeekdayName(8, "x"); }, "[CTMGDate.SetWeekdayName]");
    expectSubscriptError([&] { date.GetMonthName(13); }, "[CTMGDate.GetMonthName]");
    expectSubscriptError([&] { date.GetWeekdayName(-1); }, "[CTMGDate.GetWeekdayName]");
    // The rejected index 13 must not have touched the last valid month.
    EXPECT_EQ(date.GetMonthName(12), "December");
}

// Modes 0 to 2 drop text in braces, mode 3 keeps the text but removes the braces, and mode 4
// leaves the markings alone. A leading hyphen hides the whole text in mode 0, mode 1 reveals one
// hyphen's worth, and mode 2 also reveals two. Escaped braces are ordinary text and keep their
// backslashes.
TEST(CTMGDateFormat, FreeTextIsCleanedByMemoMode) {
    struct Case {
        int mode;
        const char* value;
        const char* text;
    } cases[] = {
        {0, "0{hidden} about 1850", "about 1850"},
        {0, "0about {hidden }1850", "about 1850"},
        {3, "0{hidden} about 1850", "hidden about 1850"},
        {4, "0{hidden} about 1850", "{hidden} about 1850"},
        {0, "0-private", ""},
        {1, "0-private", "private"},
        {1, "0--private", ""},
        {2, "0--private", "private"},
        {4, "0-private", "-private"},
        {0, "0-", ""},
        {2, "0-", "-"},
        {0, "0about \\{1850\\}", "about \\{1850\\}"},
    };
    CTMGDate date;
    for (const Case& c : cases) {
        date.SetMemoMode(c.mode);
        EXPECT_EQ(date.FormatDateLong(c.value), c.text) << c.mode << " " << c.value;
    }
}

// Ranges are joined with "-" and alternatives with "|", whatever connector words are set. The
// second year is left out when it is unknown or equal to the first, and without a first year the
// result is empty, even if month and day are known.
TEST(CTMGDateFormat, FormatYears) {
    struct Case {
        const char* value;
        const char* years;
    } cases[] = {
        {"119000000000000000000", "1900"}, // no qualifier word
        {"119000000051910000000", "1900-1910"},
        {"119000000071910000000", "1900-1910"},
        {"119000000061901000000", "1900|1901"},
        {"119000300071900050000", "1900"}, // range inside one year
        {"119000000050000000000", "1900"}, // second year unknown
        {"119000000030000000001", "1900?"},
        {"100000305030000000000", ""},
        {"0about 1850", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTMGDate::FormatYears(c.value), c.years) << c.value;
}

// The first date picks the word: the first choice if its day is known, the second if only its
// month is, the third if only its year is. Ranges, "before" dates and free text give a single
// blank, not an empty string.
TEST(CTMGDateFormat, ChooseByPrecision) {
    struct Case {
        const char* value;
        const char* chosen;
    } cases[] = {
        {"119000305030000000000", "on"},
        {"119000300030000000000", "in"},
        {"119000000030000000000", "in year"},
        {"119000300061900040000", "in"}, // "or": the first date decides
        {"119000000051910000000", " "},
        {"119000305000000000000", " "},
        {"0about 1850", " "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTMGDate::ChooseByPrecision(c.value, "on", "in", "in year"), c.chosen) << c.value;
}
