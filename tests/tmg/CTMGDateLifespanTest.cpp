/*
 * Checks the texts CTMGDate makes when several dates are joined: a birth and a death, the same
 * pair with an event between them, and a list. Mostly through one helper, the tests give a date
 * object a template, a line break, a lifespan option and a format, then compare the result with
 * literal text. Option and format together choose labels, brackets and joiners, and these are
 * fixed when the lifespan setters run, so the order of the setup calls matters.
 */
#include "tmg/CTMGDate.h"

#include "platform/base/QVError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A value has 21 characters: a leading 1, year 1900, month 03, day 05, an old-style digit 0,
// qualifier digit 3, then a second date that stays zero here.
constexpr const char* Birth = "119000305030000000000"; // 5 March 1900
constexpr const char* Death = "119500000030000000000"; // 1950
constexpr const char* Empty = "100000000030000000000";

CTMGDate LifespanDate(int option, int format) {
    CTMGDate date;
    EXPECT_TRUE(date.CompileDateTemplate("Aaaa d Mmmm yyyy"));
    // The line break comes before the two lifespan setters because they build the separators from
    // the break known at that moment; set afterwards, it would leave \r\n in the joined text of
    // option 3.
    date.SetLineBreak("<br>");
    date.SetLifespanOption(option);
    date.SetLifespanFormat(format);
    return date;
}

} // namespace

TEST(CTMGDateLifespan, OptionsAndFormats) {
    struct Case {
        int option, format;
        const char* both;
        const char* birthOnly;
        const char* deathOnly;
    } cases[] = {
        {1, 0, "b. 5 March 1900, d. 1950", "b. 5 March 1900", "d. 1950"},
        {1, 1, "(5 March 1900 - 1950)", "(5 March 1900 - )", "( - 1950)"},
        {1, 2, "(5 March 1900-1950)", "(5 March 1900-)", "(-1950)"},
        {3, 0, "b. 5 March 1900<br>d. 1950", "b. 5 March 1900", "d. 1950"},
        {3, 1, "5 March 1900<br>1950", "5 March 1900", "1950"},
        {3, 2, "5 March 1900<br>1950", "5 March 1900", "1950"},
        {0, 0, "b. 5 March 1900, d. 1950", "b. 5 March 1900", "d. 1950"},
        {1, 7, "5 March 19001950", "5 March 1900", "1950"}, // unknown format: no joiners
    };
    for (const Case& c : cases) {
        CTMGDate date = LifespanDate(c.option, c.format);
        EXPECT_EQ(date.LifespanOption(), c.option);
        auto label = "option " + std::to_string(c.option) + " format " + std::to_string(c.format);
        EXPECT_EQ(date.FormatLifespan("b. ", Birth, "d. ", Death), c.both) << label;
        // With the death unknown, formats 1 and 2 of option 1 keep the joiner so the open side
        // shows, while format 0 and option 3 drop it.
        EXPECT_EQ(date.FormatLifespan("b. ", Birth, "d. ", Empty), c.birthOnly) << label;
        EXPECT_EQ(date.FormatLifespan("b. ", "", "d. ", Death), c.deathOnly) << label;
        // A value of blanks counts as unknown like the zero date, and with nothing known even the
        // brackets are left out.
        EXPECT_EQ(date.FormatLifespan("b. ", Empty, "d. ", "   "), "") << label;
    }
}

TEST(CTMGDateLifespan, SeparatorsFollowTheSettersOnly) {
    CTMGDate date;
    ASSERT_TRUE(date.CompileDateTemplate("Aaaa d Mmmm yyyy"));
    // Never set: no separators at all.
    EXPECT_EQ(date.FormatLifespan("b. ", Birth, "d. ", Death), "b. 5 March 1900d. 1950");

    date.SetLifespanOption(3);
    EXPECT_EQ(date.FormatLifespan("b. ", Birth, "d. ", Death), "b. 5 March 1900\r\nd. 1950");
    date.SetLineBreak("<br>");
    EXPECT_EQ(date.FormatLifespan("b. ", Birth, "d. ", Death), "b. 5 March 1900\r\nd. 1950");
    // Setting a format rebuilds the separators, so the break given just before shows only now;
    // format 1 also drops the labels.
    date.SetLifespanFormat(1);
    EXPECT_EQ(date.FormatLifespan("b. ", Birth, "d. ", Death), "5 March 1900<br>1950");
}

TEST(CTMGDateLifespan, FreeTextDatesAreCleaned) {
    CTMGDate date = LifespanDate(1, 1);
    EXPECT_EQ(date.FormatLifespan("", "0about 1850", "", "0-private"), "(about 1850 - )");
    // In the default mode text that starts with a hyphen is hidden, so the death was blank; mode 4
    // lets it through, and no lifespan setter has to run again.
    date.SetMemoMode(4);
    EXPECT_EQ(date.FormatLifespan("", "0about 1850", "", "0-private"), "(about 1850 - -private)");
}

TEST(CTMGDateLifespan, DateLists) {
    const std::vector<std::string> values = {Empty, "119000000030000000000", "", Death,
                                             "119600000030000000000"};
    const std::vector<std::string> labels = {"l0 ", "l1 ", "l2 ", "l3 ", "l4 "};

    EXPECT_EQ(LifespanDate(1, 1).FormatDateList(labels, values, 5), "(1900 - 1950 - 1960)");
    EXPECT_EQ(LifespanDate(1, 0).FormatDateList(labels, values, 5), "l1 1900, l3 1950, l4 1960");
    EXPECT_EQ(LifespanDate(3, 0).FormatDateList(labels, values, 5),
              "l1 1900<br>l3 1950<br>l4 1960");
    // Only the first two values count: the unknown one is skipped and 1900 stands alone, without
    // the open joiner that FormatLifespan would give.
    EXPECT_EQ(LifespanDate(1, 2).FormatDateList(labels, values, 2), "(1900)");
    EXPECT_EQ(LifespanDate(1, 2).FormatDateList(labels, values, 1), "");
    EXPECT_EQ(LifespanDate(1, 2).FormatDateList(labels, values, 0), "");
    // Labels are only needed when they are written.
    EXPECT_EQ(LifespanDate(1, 1).FormatDateList({}, values, 5), "(1900 - 1950 - 1960)");
}

// A spouse's lifespan with the marriage between birth and death: the marriage always carries
// its label and an unknown date keeps its place where the form marks places, so a marriage is
// never read as a death.
TEST(CTMGDateLifespan, LifespanWithAnEvent) {
    constexpr const char* Married = "119460000030000000000"; // 1946
    struct Case {
        int option, format;
        const char* birth;
        const char* expected;
    } cases[] = {
        {1, 1, Birth, "(5 March 1900 - m. 1946 - )"}, {1, 1, Empty, "( - m. 1946 - )"},
        {1, 2, Birth, "(5 March 1900-m. 1946-)"},     {1, 0, Birth, "b. 5 March 1900, m. 1946"},
        {3, 1, Birth, "5 March 1900<br>m. 1946"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LifespanDate(c.option, c.format)
                      .FormatLifespanWithEvent("b. ", c.birth, "m. ", Married, "d. ", Empty),
                  c.expected)
            << c.option << "/" << c.format;
    // With a death and without the event, as a lifespan.
    EXPECT_EQ(
        LifespanDate(1, 1).FormatLifespanWithEvent("b. ", Birth, "m. ", Married, "d. ", Death),
        "(5 March 1900 - m. 1946 - 1950)");
    EXPECT_EQ(LifespanDate(1, 1).FormatLifespanWithEvent("b. ", Birth, "m. ", Empty, "d. ", Death),
              LifespanDate(1, 1).FormatLifespan("b. ", Birth, "d. ", Death));
}

TEST(CTMGDateLifespan, DateListShorterThanCountIsAnError) {
    const std::vector<std::string> values = {Birth, Death};
    const std::vector<std::string> labels = {"b. "};
    CTMGDate date = LifespanDate(1, 0);
    // Format 0 writes labels, so a count of 2 needs two of them and only one is there.
    EXPECT_THROW(date.FormatDateList(labels, values, 2), QVError);
    EXPECT_THROW(date.FormatDateList(labels, values, 3), QVError);
}
