/*
 * Runs whole builds of a scratch site and checks what they leave in the log and on the unattended
 * build's output. The log test masks the parts that vary between runs and compares the rest with a
 * stored golden file. The unattended tests compare exit values and look for key phrases in the
 * captured output.
 */
#include "build/CQVUnattendedBuild.h"
#include "tests/build/BuildFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text cannot loop forever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The log without what differs from run to run: times, dates, folders, the machine.
std::string Masked(std::string log, const fs::path& site) {
    log = ReplaceAll(log, site.string(), "{SITE}");
    log = ReplaceAll(log, (fs::path(QV_SOURCE_DIR) / "data").string(), "{PROGRAM}");
    log = std::regex_replace(log, std::regex(R"(\d\d:\d\d:\d\d)"), "hh:mm:ss");
    log =
        std::regex_replace(log, std::regex(R"( on \d{1,2} [A-Z][a-z]{2} \d{4})"), " on d mmm yyyy");
    // The name of each OS entry stays and only its value is emptied, so a missing or renamed entry
    // still shows up as a difference.
    log = std::regex_replace(log, std::regex(R"(<li>OS (\w+)=[^<]*</li>)"), "<li>OS $1=</li>");
    return log;
}

} // namespace

TEST(BuildLog, HeaderOptionsAndClosingBlockMatchTheGoldenFile) {
    BuildSite site;
    ASSERT_TRUE(site.Open());
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed);
    const std::string actual = Masked(site.Log(), site.Folder());
    const fs::path golden = fs::path(QV_SOURCE_DIR) / "tests/build/golden/build-log.htm";
    // With QV_UPDATE_GOLDEN set, the file is rewritten before the comparison, which then compares
    // the log with itself. Look through the changed golden file before keeping it.
    if (std::getenv("QV_UPDATE_GOLDEN"))
        std::ofstream(golden, std::ios::binary) << actual;
    EXPECT_EQ(actual, ReadText(golden));
}

TEST(BuildLog, UnattendedBuildPrintsWhereTheSiteAndTheLogAre) {
    BuildSite site;
    std::ostringstream out;
    CQVUnattendedBuild build(fs::path(QV_SOURCE_DIR) / "data", out);
    EXPECT_EQ(build.Run(CommandLineSwitches::Parse("/MX " + site.Sdf().string())),
              CQVUnattendedBuild::Success)
        << out.str();
    EXPECT_NE(out.str().find("Site: " + site.Output().string() + "/"), std::string::npos);
    EXPECT_NE(out.str().find("Log: " + (site.Folder() / "site-log.htm").string()),
              std::string::npos);
    EXPECT_NE(out.str().find("Opening database..."), std::string::npos);
}

// A site file that opens but names a missing project gives BuildFailed along with the fatal text,
// while a site file that does not exist gives CannotStart.
TEST(BuildLog, UnattendedBuildFailsWithoutItsProject) {
    BuildSite site("gone\\nothing__.pjc");
    std::ostringstream out;
    CQVUnattendedBuild build(fs::path(QV_SOURCE_DIR) / "data", out);
    EXPECT_EQ(build.Run(CommandLineSwitches::Parse("-mx " + site.Sdf().string())),
              CQVUnattendedBuild::BuildFailed);
    EXPECT_NE(out.str().find(CQVBuild::FatalText), std::string::npos) << out.str();
    EXPECT_EQ(build.Run(CommandLineSwitches::Parse("/MX " + (site.Folder() / "x.sdf").string())),
              CQVUnattendedBuild::CannotStart);
}
