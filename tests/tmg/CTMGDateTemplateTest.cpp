/*
 * Checks how CTMGDate turns a template such as "Aaaa d Mmmm yyyy" into the text of a stored date
 * value. Compiling a template fixes the order of the fields, their width and case, the text around
 * them and the words for qualifiers and months; formatting then fills the fields from a value. A
 * compile that fails returns false but may already have replaced part of the earlier template. The
 * year-only and weekday forms work from the same compiled template.
 */
#include "tmg/CTMGDate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr const char* V1 = "119000305030000000000"; // 5 March 1900
constexpr const char* V2 = "119000300030000000000"; // March 1900
constexpr const char* V3 = "119000000030000000000"; // 1900
// The eleventh character is the qualifier: 0 for before, where the plain dates above have 3.
constexpr const char* V4 = "119000305000000000000"; // before 5 March 1900
constexpr const char* V5 = "119000000051910000000"; // between 1900 and 1910
constexpr const char* V6 = "119000000020000000001"; // circa 1900, questionable
// The 1 after the day means old style, which splits the year: February 1705 is written 1704/5.
constexpr const char* V7 = "117050210130000000000"; // 10 February 1705, old style

CTMGDate Compiled(const char* dateTemplate) {
    CTMGDate date;
    EXPECT_TRUE(date.CompileDateTemplate(dateTemplate)) << dateTemplate;
    return date;
}

} // namespace

TEST(CTMGDateTemplate, LayoutsWithDefaultWords) {
    // Letter case and count choose the form: Aaaa gives "before", AAA gives "B". For an unknown
    // day or month the upper-case DD/MM prints underscores, as in __/__/1900, while dd/mm drops
    // the field with its separator.
    struct Case {
        const char* dateTemplate;
        std::vector<const char*> expected; // V1 .. V7
    } cases[] = {
        {"Aaaa d Mmmm yyyy",
         {"5 March 1900", "March 1900", "1900", "before 5 March 1900", "between 1900 and 1910",
          "circa 1900?", "10 February 1704/5"}},
        {"aaa Mmm[ ]d{,} yyyy",
         {"Mar 5, 1900", "Mar 1900", "1900", "b Mar 5, 1900", "bt 1900 - 1910", "c 1900?",
          "Feb 10, 1704/5"}},
        {"AAA DD/MM/YYYY",
         {"05/03/1900", "__/03/1900", "__/__/1900", "B 05/03/1900", "BT __/__/1900 - __/__/1910",
          "C __/__/1900?", "10/02/1704/5"}},
        {"Aaaa yyyy",
         {"1900", "1900", "1900", "before 1900", "between 1900 and 1910", "circa 1900?", "1704/5"}},
        {"Aaaa Mmmm d, yyyy",
         {"March 5, 1900", "March, 1900", "1900", "before March 5, 1900", "between 1900 and 1910",
          "circa 1900?", "February 10, 1704/5"}},
        {"Aaaa yyyy-mm-dd",
         {"1900-03-05", "1900-03", "1900", "before 1900-03-05", "between 1900 and 1910",
          "circa 1900?", "1704/5-02-10"}},
        {"Aaaa yyyy/mm",
         {"1900/03", "1900/03", "1900", "before 1900/03", "between 1900 and 1910", "circa 1900?",
          "1704/5/02"}},
        {"Aaaa Mmm yyy",
         {"Mar 1900", "Mar 1900", "1900", "before Mar 1900", "between 1900 and 1910", "circa 1900?",
          "Feb 1704/5"}},
        {"aaaa d mmmm yyyy",
         {"5 march 1900", "march 1900", "1900", "before 5 march 1900", "between 1900 and 1910",
          "circa 1900?", "10 february 1704/5"}},
        {"AAAA dd MMM YYYY",
         {"05 MAR 1900", "MAR 1900", "1900", "BEFORE 05 MAR 1900", "BETWEEN 1900 AND 1910",
          "CIRCA 1900?", "10 FEB 1704/5"}},
        {"Aaaa dd/mm/yyyy",
         {"05/03/1900", "03/1900", "1900", "before 05/03/1900", "between 1900 and 1910",
          "circa 1900?", "10/02/1704/5"}},
        {"Aaaa d.M.yyyy",
         {"5.3.1900", "3.1900", "_.1900", "before 5.3.1900", "between _.1900 and _.1910",
          "circa _.1900?", "10.2.1704/5"}},
    };
    const char* values[] = {V1, V2, V3, V4, V5, V6, V7};
    for (const Case& c : cases) {
        CTMGDate date = Compiled(c.dateTemplate);
        // Runs over the seven values in step with the expected texts, so a new template row needs
        // seven entries; with fewer, the index would pass the end of the vector.
        for (std::size_t i = 0; i < 7; ++i)
            EXPECT_EQ(date.FormatTemplate(values[i]), c.expected[i])
                << c.dateTemplate << " V" << i + 1;
    }
}

TEST(CTMGDateTemplate, TextAroundFields) {
    // Square brackets hold text written before a field and braces text after it; both vanish when
    // the field is unknown. A backslash makes the next character plain text, so an escaped d and e
    // print "de". The old-style split year ends with 24 March: 24 March 1705 gives 1704/5, 25
    // March gives 1705.
    struct Case {
        const char* dateTemplate;
        const char* value;
        const char* expected;
    } cases[] = {
        {"Aaaa d Mmmm yyyy.", V1, "5 March 1900."},
        {"Aaaa d Mmmm yyyy.", "100000305030000000000", "5 March"},
        {"Aaaa d Mmmm yyyy{ AD}", V2, "March 1900 AD"},
        {"Aaaa d [de ]Mmmm [de ]yyyy", V1, "5 de March de 1900"},
        {"Aaaa d [de ]Mmmm [de ]yyyy", V2, "de March de 1900"},
        {"Aaaa d \\d\\e Mmmm yyyy", V1, "5 de March 1900"},
        {"Aaaa d \\[Mmmm\\] yyyy", V1, "5 [March] 1900"},
        {"Aaaa d Mmmm yyyy\\", V1, "5 March 1900\\"},
        {"Aaaa yyyy[]", V1, "1900"},
        {"on Aaaa yyyy", V1, "1900"}, // text before the qualifier is never written
        {"Aaaa d Mmmm yyyy", "100000000051910000000", "between  and 1910"},
        {"Aaaa d Mmmm yyyy", "117050324130000000000", "24 March 1704/5"},
        {"Aaaa d Mmmm yyyy", "117050325130000000000", "25 March 1705"},
        {"Aaaa d Mmmm yyy", "100500615030000000000", "15 June 050"},
        {"Aaaa d Mmmm yyyy", "100500615030000000000", "15 June 0050"},
        {"Aaaa yyyy", "119000301051900060500", "1900"}, // range inside one year
        {"Aaaa d Mmmm yyyy", "119000301051900060500", "between 1 March 1900 and 5 June 1900"},
        {"Aaaa d Mmmm yyyy", "0about 1850", "about 1850"},
        {"Aaaa d Mmmm yyyy", "119000305090000000000", "5 March 1900"}, // unknown qualifier
    };
    for (const Case& c : cases)
        EXPECT_EQ(Compiled(c.dateTemplate).FormatTemplate(c.value), c.expected)
            << c.dateTemplate << " " << c.value;
}

TEST(CTMGDateTemplate, InvalidTemplatesChangeNothing) {
    const char* invalid[] = {
        "D M Y",                  // no qualifier first
        "Aa d Mmmm yyyy",         // qualifier of two letters
        "Aaaa d Mmmm yy",         // two-letter year
        "Aaaa d Mmmmm yyyy",      // five-letter month
        "Aaaa yyyy d Mmmm",       // no such order
        "Aaaa d de Mmmm de yyyy", // day token "ddd"
        "aAaa d Mmmm yyyy",
        "Aaaa dD Mmmm yyyy",
        "Aaaa d mMm yyyy",
        "",
        "Aaaa d Mmmm yyyy[ AD]", // text before a fifth field
    };
    for (const char* dateTemplate : invalid) {
        CTMGDate date;
        ASSERT_TRUE(date.CompileDateTemplate("AAA DD/MM/YYYY"));
        EXPECT_FALSE(date.CompileDateTemplate(dateTemplate)) << dateTemplate;
        // The slot texts of the valid template are still there.
        EXPECT_NE(date.FormatTemplate(V1).find('/'), std::string::npos) << dateTemplate;
    }
}

TEST(CTMGDateTemplate, RecompilingReplacesTheTemplate) {
    CTMGDate date;
    ASSERT_TRUE(date.CompileDateTemplate("AAA DD/MM/YYYY"));
    ASSERT_TRUE(date.CompileDateTemplate("Aaaa d Mmmm yyyy"));
    EXPECT_EQ(date.FormatTemplate(V3), "1900");
    EXPECT_EQ(date.FormatTemplate(V4), "before 5 March 1900");

    // A template that fails at its year has already taken its layout, words, day and month.
    EXPECT_FALSE(date.CompileDateTemplate("Aaaa dd mm yy"));
    // The two-digit day and month come from the refused template, the four-digit year still from
    // the one compiled before it.
    EXPECT_EQ(date.FormatTemplate(V1), "05 03 1900");
}

TEST(CTMGDateTemplate, WordsReachTheTemplateWhenItIsCompiled) {
    CTMGDate date;
    // Before any template: two-digit day directly followed by the year.
    EXPECT_EQ(date.FormatTemplate(V1), "051900");
    ASSERT_TRUE(date.CompileDateTemplate("AAAA d MMMM yyyy"));
    date.SetPrefixWords(0, "vor");
    date.SetMonthName(3, "März");
    // New words are held back until the next compile: the finished template still has BEFORE and
    // MARCH.
    EXPECT_EQ(date.FormatTemplate(V4), "BEFORE 5 MARCH 1900");
    ASSERT_TRUE(date.CompileDateTemplate("AAAA d MMMM yyyy"));
    EXPECT_EQ(date.FormatTemplate(V4), "VOR 5 MÄRZ 1900");
    ASSERT_TRUE(date.CompileDateTemplate("aaaa d mmm yyyy"));
    // The cut to three letters counts characters, not bytes; in UTF-8 the ä takes two bytes, so a
    // byte cut would lose the r.
    EXPECT_EQ(date.FormatTemplate(V4), "vor 5 mär 1900");
}

TEST(CTMGDateTemplate, FormatTemplateYear) {
    struct Case {
        const char* value;
        const char* expected;
    } cases[] = {
        {V1, "1900"},
        {V4, "before 1900"},
        {"119000300071902041200", "from 1900 to 1902"},
        {"119000301051900060500", "1900"},
        {V6, "circa 1900?"},
        {V7, "1704/5"},
        {"100000305030000000000", ""},
        {"0about 1850", ""},
    };
    // Day and month in the template are passed over. A range prints both years only if they
    // differ: March 1900 to 12 April 1902 gives "from 1900 to 1902", 1 March to 5 June 1900 just
    // "1900".
    CTMGDate date = Compiled("Aaaa d Mmmm yyyy");
    for (const Case& c : cases)
        EXPECT_EQ(date.FormatTemplateYear(c.value), c.expected) << c.value;
    // The year keeps the text the template puts around it.
    EXPECT_EQ(Compiled("Aaaa [(]yyyy{)} Mmmm d").FormatTemplateYear(V4), "before (1900)");
}

TEST(CTMGDateTemplate, FormatTemplateWeekday) {
    CTMGDate date = Compiled("Aaaa d Mmmm yyyy");
    EXPECT_EQ(date.FormatTemplateWeekday(V1), "Monday, 5 March 1900");
    // Weekday number 2 is Monday, and of the text only the part before || is printed here. Unlike
    // a month name, it takes effect without compiling again.
    date.SetWeekdayName(2, "Montag||Mo");
    EXPECT_EQ(date.FormatTemplateWeekday("120240101030000000000"), "Montag, 1 January 2024");
}
