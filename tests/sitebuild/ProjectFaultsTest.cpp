// Builds of projects that real and damaged TMG data sets are like: what the site must show,
// and how a build that cannot go on ends (with a message naming the file, never a signal).
#include "tests/sitebuild/BuildFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

std::string Pjc(const BuildSite& site) {
    return (site.Folder() / "proj" / "family__.pjc").string();
}

// Rewrites four bytes of a file at an offset, little-endian.
void Poke32(const fs::path& path, size_t at, uint32_t value) {
    std::string bytes = ReadText(path);
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Place record 1 (Malmö in the family project) is a place like any other: seven events of
// Johan and Maria take place there.
TEST(ProjectFaults, PlaceRecordOneIsNamedInTheSentences) {
    BuildSite site;
    ASSERT_TRUE(site.Open());
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Log();
    const std::string page = ReadText(site.Output() / "g0" / "p1.htm");
    EXPECT_TRUE(
        Contains(page, "born on 12 March 1850 in <a href=\"../pd1.htm#i2\">Malm&#246;</a>."))
        << page;
    EXPECT_TRUE(
        Contains(page, "buried on 10 January 1920 in <a href=\"../pd1.htm#i2\">Malm&#246;</a>."))
        << page;
    EXPECT_TRUE(
        Contains(page, "married on 1 June 1877 in <a href=\"../pd1.htm#i2\">Malm&#246;</a>."));
}

// A data set that the site file names but the project lacks ends the build with the message,
// also when the project has a single data set that could be taken in its place.
class MissingDataSet : public testing::TestWithParam<const char*> {};

TEST_P(MissingDataSet, FailsTheBuildEvenWithASingleDataSet) {
    BuildSite site("proj\\family__.pjc", GetParam(),
                   ReplaceOnce(FamilyDescriptionText(),
                               "2 | Imported GEDCOM | | T | Two people from a cousin's file.\n",
                               ""));
    ASSERT_TRUE(site.Open());
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Failed);
    EXPECT_TRUE(Contains(site.Log(), std::string("Data set ") + GetParam() +
                                         " does not exist in the TMG project " + Pjc(site) + "."))
        << site.Log();
    EXPECT_EQ(site.Site().GetValue("Database.DSID"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Numbers, MissingDataSet, testing::Values("99", "0", "-1"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return info.param[0] == '-' ? std::string("Minus1")
                                                         : std::string("Id") + info.param;
                         });

// In the window the user is there to choose again: the chooser offers the project's data sets,
// and the chosen one is used and kept in the site file; a cancelled choice opens nothing.
TEST(ProjectFaults, AMissingDataSetIsChosenAgainInTheWindow) {
    BuildSite site("proj\\family__.pjc", "99");
    ASSERT_TRUE(site.Open());
    std::vector<std::pair<std::string, int32_t>> offered;
    int32_t answer = -1;
    site.Build().DataSetChooser = [&](const std::vector<std::pair<std::string, int32_t>>& sets) {
        offered = sets;
        return answer;
    };
    EXPECT_FALSE(site.Build().Project_Open(false));
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_EQ(site.Site().GetValue("Database.DSID"), "99");

    answer = 2;
    ASSERT_TRUE(site.Build().Project_Open(false)) << site.Out();
    EXPECT_EQ(site.Build().DatasetID(), 2);
    EXPECT_EQ(site.Site().GetValue("Database.DSID"), "2");
    EXPECT_EQ(site.Site().GetValue("Database.Dataset"), "Imported GEDCOM");
    site.Build().Project_Close();
}

// One person, style and tag type numbered 2,147,483,647: a build sized by the highest number
// would need gigabytes and minutes.
TEST(ProjectFaults, NumbersNear2To31BuildLikeAnyOther) {
    std::string text =
        AddRows(AddFarNumbers(FamilyDescriptionText()), "N",
                "99 | 2147483647 | 8 | T | 1 | 2147483647 | | | Far, Anna | Anna Far | Far, "
                "Anna |\n");
    text = AddRows(text, "G",
                   "99 | 2147483647 | 2147483647 | 0 | 119000101030000000000 | "
                   "119000101030000000000 | 0 | 1 |\n");
    text = AddRows(text, "E", "2147483647 | 99 | 00001 | T | 1 | 0 | 1 |\n");
    BuildSite site("proj\\family__.pjc", "1", text);
    ASSERT_TRUE(site.Open());
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Log();
    EXPECT_EQ(site.Build().LogErrors(), 0) << site.Log();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss / 1024, 2048); // megabytes
}

// A damaged table ends the build with an error naming the file rather than a site without
// its rows.
TEST(ProjectFaults, AnEventTableThatCountsNoRecordsFailsTheBuild) {
    BuildSite site;
    Poke32(site.ProjectTable("family_g.dbf"), 4, 0);
    ASSERT_TRUE(site.Open());
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Failed);
    const std::string log = site.Log();
    EXPECT_TRUE(Contains(log, site.ProjectTable("family_g.dbf").string())) << log;
    EXPECT_TRUE(Contains(log, "the header counts 0 records but the file holds"));
}

// Tables are read into memory when they open: shortening one during the build changes
// nothing of what the build had read (a memory-mapped table would end it with SIGBUS).
TEST(ProjectFaults, ATableShortenedDuringTheBuildEndsNoBuildWithASignal) {
    BuildSite site;
    ASSERT_TRUE(site.Open());
    site.Build().SetStep(BuildStep::StyleSheets, [&site](CQVBuild&) {
        for (const char* table : {"family_g.dbf", "family_g.fpt", "family_e.dbf", "family_$.dbf"})
            fs::resize_file(site.ProjectTable(table), 100);
    });
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Log();
    EXPECT_TRUE(Contains(ReadText(site.Output() / "g0" / "p1.htm"), "born on 12 March 1850"));
}

TEST(ProjectFaults, AProjectFileWithoutAVersionFailsTheBuildNamingIt) {
    BuildSite site;
    std::ofstream(Pjc(site), std::ios::binary | std::ios::trunc) << "\x01\x02 not a project";
    ASSERT_TRUE(site.Open());
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Failed);
    EXPECT_TRUE(Contains(site.Log(), "The TMG project file " + Pjc(site) + " holds no version"))
        << site.Log();
}

} // namespace
