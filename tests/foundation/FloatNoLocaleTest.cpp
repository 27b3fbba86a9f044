/*
 * Checks that numbers are read and written in one fixed form, with a point for decimals and commas
 * for groups, whatever LC_NUMERIC says. ExpectNumberForms holds the shared table of results and is
 * run in the C locale and again under German, French and English rules. The LocaleNumbers fixture
 * builds those locales, puts one in force through Use and returns to C afterwards. A last test
 * covers the millisecond timer.
 */
#include "foundation/CFloatNoLocale.h"
#include "foundation/CTimingPC.h"
#include "platform/base/QVError.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Takes a finished object, so the caller must have set the locale beforehand. Equal results from
// this one table in different locales are the proof that the locale has no influence.
void ExpectNumberForms(const CFloatNoLocale& numbers) {
    const std::vector<std::pair<std::string, double>> parses = {
        {"12.5", 12.5}, {"1,234.5", 1234.5},    {" -0.25 ", -0.25},
        {"+3", 3},      {"1e3", 1000},          {".5", 0.5},
        {"5.", 5},      {"52.37403", 52.37403}, {"-4.8951679", -4.8951679},
    };
    for (const auto& [text, expected] : parses)
        EXPECT_DOUBLE_EQ(numbers.ParseDouble(text), expected) << text;

    struct Format {
        double value;
        std::string format;
        std::string expected;
    };
    // In the first format one decimal is required and seven more are optional, so 52 gives 52.0
    // and -12.345678912 is cut to eight places. Rounding 999.96 carries into a new group and needs
    // a comma. The double nearest 1.005 lies just below it, so rounding its exact value would give
    // 1.00. A negative number that rounds to zero loses its sign.
    const std::vector<Format> formats = {
        {12.5, "#0.0#######", "12.5"},
        {-4.8951679, "#0.0#######", "-4.8951679"},
        {-12.345678912, "#0.0#######", "-12.34567891"},
        {52, "#0.0#######", "52.0"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {1234, "#,##0", "1,234"},
        {999.96, "#,##0.0", "1,000.0"},
        {0.5, "#.0", ".5"},
        {2.5, "0", "3"}, // halves round away from zero
        {-2.5, "0", "-3"},
        {1.005, "0.00", "1.01"}, // rounded from the 15 digits a number is shown with
        {-0.0001, "0.0", "0.0"},
        {3, "0 m", "3 m"},
        {12.5, "", "12.5"},
    };
    for (const Format& f : formats)
        EXPECT_EQ(numbers.FormatDouble(f.value, f.format), f.expected)
            << f.value << " " << f.format;
}

} // namespace

TEST(CFloatNoLocale, FixedFormInTheCLocale) {
    ExpectNumberForms(CFloatNoLocale());
}

TEST(CFloatNoLocale, NotANumberIsTypeMismatch) {
    const CFloatNoLocale numbers;
    // The C function strtod accepts nan, inf and 0x10 and stops quietly at the second point of
    // 1.2.3, so its success alone does not make a text a number here.
    for (const std::string text :
         {"", "   ", "abc", "1.2.3", "12,5.x", "1e", "nan", "inf", "0x10", "-", ".", "1 2"}) {
        try {
            numbers.ParseDouble(text);
            ADD_FAILURE() << "'" << text << "' parsed";
        } catch (const QVError& e) {
            EXPECT_EQ(e.Number(), 13) << text;
            EXPECT_EQ(e.Description(), "Type mismatch");
        }
    }
    try {
        // Well-formed but too large for a double, hence an overflow error, number 6, and not a
        // type mismatch.
        numbers.ParseDouble("1e999");
        ADD_FAILURE() << "1e999 parsed";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), 6);
    }
}

// Builds the locale a test needs with localedef into a private folder, so the test does not
// depend on which locales the machine has installed.
class LocaleNumbers : public ::testing::Test {
protected:
    // The C library searches LOCPATH for locales, so it must be set before Use calls setlocale.
    void SetUp() override { setenv("LOCPATH", m_folder.c_str(), 1); }
    void TearDown() override {
        // LC_NUMERIC belongs to the whole process; left changed, it would alter number handling in
        // later tests.
        std::setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
    }

    // Builds language_TERRITORY.UTF-8 and makes it LC_NUMERIC; false when that failed.
    bool Use(const std::string& name) {
        const std::string command = "localedef -i " + name + " -f UTF-8 '" +
                                    (m_folder / (name + ".UTF-8")).string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return false;
        // A null result means the locale was built but could not be loaded.
        return std::setlocale(LC_NUMERIC, (name + ".UTF-8").c_str()) != nullptr;
    }

private:
    // m_folder is bound to the path of m_scratch, so m_scratch has to be declared first.
    ScratchFolder m_scratch;
    const fs::path& m_folder = m_scratch.Path();
};

TEST_F(LocaleNumbers, CommaDecimalLocale) {
    if (!Use("de_DE"))
        GTEST_SKIP() << "could not build the de_DE locale with localedef";
    // Guards against an empty success: if the comma were not the decimal sign here, the checks
    // below would merely repeat the C locale test.
    ASSERT_DOUBLE_EQ(std::strtod("12,5", nullptr), 12.5) << "the locale is not in force";
    const CFloatNoLocale numbers;
    EXPECT_TRUE(numbers.ConvertToUS());
    EXPECT_EQ(numbers.ThreadDecimal(), ",");
    EXPECT_EQ(numbers.ThreadThousand(), ".");
    EXPECT_EQ(numbers.ThreadLCID(), "de_DE.UTF-8");
    ExpectNumberForms(numbers);
}

TEST_F(LocaleNumbers, SpaceGroupedLocale) {
    if (!Use("fr_FR"))
        GTEST_SKIP() << "could not build the fr_FR locale with localedef";
    const CFloatNoLocale numbers;
    EXPECT_TRUE(numbers.ConvertToUS());
    EXPECT_EQ(numbers.ThreadDecimal(), ",");
    // A no-break space of some width, never "," or empty.
    EXPECT_TRUE(numbers.ThreadThousand() == "\u202F" || numbers.ThreadThousand() == "\u00A0" ||
                numbers.ThreadThousand() == " ")
        << numbers.ThreadThousand();
    EXPECT_EQ(numbers.FormatDouble(1234567.5, "#,##0.0"), "1,234,567.5");
    ExpectNumberForms(numbers);
}

TEST_F(LocaleNumbers, EnglishLocaleNeedsNoConversion) {
    if (!Use("en_US"))
        GTEST_SKIP() << "could not build the en_US locale with localedef";
    const CFloatNoLocale numbers;
    // English separators already match the fixed form, so no conversion is reported.
    EXPECT_FALSE(numbers.ConvertToUS());
    EXPECT_EQ(numbers.ThreadDecimal(), ".");
    EXPECT_EQ(numbers.ThreadThousand(), ",");
    ExpectNumberForms(numbers);
}

TEST(CTimingPC, MeasuresElapsedMilliseconds) {
    CTimingPC timing;
    EXPECT_GT(timing.ElapsedMs(), 0.0); // counts from the clock's origin before Start
    timing.Start();
    const double atStart = timing.ElapsedMs();
    EXPECT_GE(atStart, 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // sleep_for waits at least the time given and may wait longer on a busy machine, so there is a
    // lower bound but no upper one.
    EXPECT_GE(timing.ElapsedMs(), 5.0);
}
