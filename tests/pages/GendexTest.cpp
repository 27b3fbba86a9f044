#include "tests/sitebuild/BuildFixture.h"

#include "pages/CQVGendex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::tm FixedTime() {
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 5;
    time.tm_hour = 14;
    time.tm_min = 3;
    time.tm_sec = 9;
    return time;
}

// Builds the site with the clock fixed; GENDEX.txt's text, "" when it was not written.
std::string BuildGendex(BuildSite& site) {
    EXPECT_TRUE(site.Open()) << site.Out();
    site.Build().SetLocalClock(FixedTime);
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Log();
    EXPECT_EQ(site.Build().LogErrors(), 0) << site.Log();
    const fs::path file = site.Output() / "GENDEX.txt";
    return fs::exists(file) ? ReadText(file) : std::string();
}

// The lines of text, which must each end with CR LF.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        EXPECT_TRUE(end > start && text[end - 1] == '\r') << "line " << lines.size() + 1;
        lines.push_back(text.substr(start, end - start - 1));
    }
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& part) {
    std::vector<std::string> found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [&](const std::string& line) { return Contains(line, part); });
    return found;
}

} // namespace

TEST(Gendex, HeaderGivesPlainVersionNumbersAndAnEnglishTimeStamp) {
    EXPECT_EQ(CQVGendex::TitleLine("Quorvel 8", 8, 2, 5), ";; Quorvel 8 v8.2.5");
    EXPECT_EQ(CQVGendex::TitleLine("Quorvel 8", 10, 0, 12), ";; Quorvel 8 v10.0.12");
    EXPECT_EQ(CQVGendex::TimeLine(FixedTime()), ";; Index Created 05 Mar 2026 14:03:09");
    std::tm last = FixedTime();
    last.tm_mon = 11;
    last.tm_mday = 31;
    last.tm_hour = 23;
    last.tm_min = 59;
    last.tm_sec = 59;
    EXPECT_EQ(CQVGendex::TimeLine(last), ";; Index Created 31 Dec 2026 23:59:59");
}

TEST(Gendex, FieldsLoseSeparatorsAndLineBreaks) {
    const struct {
        std::string text, field;
    } cases[] = {
        {"Old Town", "Old Town"},
        {"Old|Town", "Old Town"},
        {"North\r\nEnd", "North End"},
        {"a\n|\rb", "a b"},
        {"|Smith|", "Smith"},
        {"\r\n", ""},
        {"", ""},
        {"g0/p1.htm#i1", "g0/p1.htm#i1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQVGendex::CleanField(c.text), c.field) << c.text;
}

class GendexSite : public BuiltSiteTest {};

TEST_F(GendexSite, FamilySiteMatchesTheGoldenFile) {
    const std::string text = BuildGendex(site);
    ExpectGolden(text, "GENDEX.txt");
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GT(lines.size(), 3u);
    // Every name line has seven fields, each ended by "|".
    for (std::size_t n = 3; n < lines.size(); ++n) {
        EXPECT_EQ(std::count(lines[n].begin(), lines[n].end(), '|'), 7) << lines[n];
        EXPECT_EQ(lines[n].back(), '|') << lines[n];
    }
    const std::string log = site.Log();
    EXPECT_TRUE(Contains(log, "Creating GENDEX.txt...")) << log;
    EXPECT_FALSE(Contains(log, "Skipped: GENDEX file")) << log;
}

TEST_F(GendexSite, NoFileUnlessTheSiteAsksForIt) {
    site.EditSdf({{Setting("Create GENDEX File", "1"), Setting("Create GENDEX File", "0")}});
    EXPECT_EQ(BuildGendex(site), "");
    EXPECT_FALSE(Contains(site.Log(), "Creating GENDEX.txt"));
}

// Mary Smith (30) is filed under the sort surname Smythe as well, was born without a place and
// died in a place whose parts hold a "|" and a line break; Jo|hn Lake<CR LF>side (31) has both
// in his name and a free-text birth date with a "|".
TEST(GendexEdges, LinesOfTheCasesThatMatter) {
    std::string text = FamilyDescriptionText();
    text = AddRows(text, "$",
                   "30 | 30 | 0 | 0 | F | N | 119000101030000000000 | 119700101030000000000 | 1 "
                   "| N | | 0 | 0 | 20240101\n"
                   "31 | 31 | 0 | 0 | M | N | | | 1 | N | | 0 | 0 | 20240101\n");
    text = AddRows(text, "N",
                   "31 | 30 | 8 | T | 1 | 1 | | | Smythe, Mary | Mary Smith | Smith, Mary | \n"
                   "32 | 31 | 8 | T | 1 | 1 | | | Lake, Jo | Jo Lake | Lake, Jo | \n");
    text = AddRows(text, "ND",
                   "40 | Mary | 0\n41 | Smith | 0\n42 | Smythe | 0\n43 | Jo\\|hn | 0\n"
                   "44 | Lake\\r\\nside | 0\n45 | Old\\|Town | 0\n46 | North\\r\\nEnd | 0\n");
    text = AddRows(text, "NPV",
                   "31 | 40 | 3 | 0\n31 | 41 | 5 | 0\n31 | 42 | 8 | 0\n31 | 40 | 9 | 0\n"
                   "32 | 43 | 3 | 0\n32 | 44 | 5 | 0\n");
    text = AddRows(text, "P", "4 | 2 | Old | | 1\n");
    text = AddRows(text, "PD", "8 | Old\\|Town | 0\n9 | North\\r\\nEnd | 0\n");
    text = AddRows(text, "PPV", "4 | 8 | 3 | 0\n4 | 9 | 5 | 0\n");
    text = AddRows(text, "G",
                   "59 | 1 | 30 | 0 | 119000101030000000000 | 119000101030000000000 | 0 | 1 | \n"
                   "60 | 2 | 30 | 0 | 119700101030000000000 | 119700101030000000000 | 4 | 1 | \n"
                   "61 | 1 | 31 | 0 | 0spring\\|1900 | 100000000030000000000 | 2 | 1 | \n");
    text = AddRows(text, "E",
                   "30 | 59 | 00001 | T | 1 | 0 | 1 | \n30 | 60 | 00001 | T | 1 | 0 | 1 | \n"
                   "31 | 61 | 00001 | T | 1 | 0 | 1 | \n");
    BuildSite site("proj\\family__.pjc", "1", text);
    const std::vector<std::string> lines = Lines(BuildGendex(site));

    // Listed twice (display and sort forms): two equal lines with the person's address and
    // the surname in slashes; the birth has a date and an empty place.
    const std::vector<std::string> mary = LinesWith(lines, "|Smith|");
    ASSERT_EQ(mary.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_EQ(mary[0], mary[1]);
    EXPECT_EQ(mary[0], "g0/p3.htm#i30|Smith|Mary /Smith/|01 Jan 1900||01 Jan 1970|Old Town, "
                       "North End|");

    // Separators and line breaks inside the name and the date are cleaned.
    const std::vector<std::string> jo = LinesWith(lines, "|Lake side|");
    ASSERT_FALSE(jo.empty()) << ::testing::PrintToString(lines);
    EXPECT_EQ(jo[0], "g0/p3.htm#i31|Lake side|Jo hn /Lake side/|spring 1900|Lund, Skåne, "
                     "Sweden|||");

    // Ruth Sjö is living and her details are limited: address and names, four empty fields.
    const std::vector<std::string> ruth = LinesWith(lines, "|Sjö|");
    ASSERT_FALSE(ruth.empty());
    EXPECT_TRUE(Contains(ruth[0], "|Sjö|Ruth /Sjö/|||||")) << ruth[0];
    for (std::size_t n = 3; n < lines.size(); ++n)
        EXPECT_EQ(std::count(lines[n].begin(), lines[n].end(), '|'), 7) << lines[n];
}
