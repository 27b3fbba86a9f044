/*
 * Checks what a build writes to its log and what the unattended program prints. Most tests make a
 * BuildSite, open it, run MakeSite and search the log; the unattended ones pass the site file to
 * CQVUnattendedBuild, which opens it itself. The golden comparison first runs the log through
 * Masked, so that only stable text is compared.
 */
#include "sitebuild/CQVUnattendedBuild.h"
#include "tests/sitebuild/BuildFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The search resumes after the inserted text, so a replacement that contains from is not replaced
// again: "a" to "aa" turns "aba" into "aabaa". An empty from would match everywhere and the loop
// would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A range that runs past the end counts as no match, so callers may probe near the end of the
// text. In "12:3", two digits are found at 0 but not at 3.
bool Digits(const std::string& text, size_t at, size_t count) {
    if (at + count > text.size())
        return false;
    for (size_t i = at; i < at + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// The log without what differs from run to run: times, dates, folders, the machine.
std::string Masked(std::string log, const fs::path& site) {
    // The paths are masked first, while they still read exactly as the build wrote them; a folder
    // name holding something like a time or date would otherwise be altered and no longer match.
    log = ReplaceAll(log, site.string(), "{SITE}");
    log = ReplaceAll(log, (fs::path(QV_SOURCE_DIR) / "data").string(), "{PROGRAM}");
    for (size_t at = 0; at + 8 <= log.size(); ++at)
        if (Digits(log, at, 2) && log[at + 2] == ':' && Digits(log, at + 3, 2) &&
            log[at + 5] == ':' && Digits(log, at + 6, 2))
            log.replace(at, 8, "hh:mm:ss");
    // " on 4 Jan 2026" and " on 14 Jan 2026"
    for (size_t at = log.find(" on "); at != std::string::npos; at = log.find(" on ", at + 1)) {
        size_t day = at + 4;
        // Two digits are tried first. Otherwise the 14 of "14 Jan" would be taken as a one-digit
        // day, and the test for a blank after it would fail.
        size_t digits = Digits(log, day, 2) ? 2 : Digits(log, day, 1) ? 1 : 0;
        // For " on 4 Jan 2026" found at 0, day is 4, digits is 1 and month is 6. The year then
        // starts at 10, and the 14 characters up to its end are replaced.
        size_t month = day + digits + 1;
        if (digits > 0 && month + 9 <= log.size() && log[month - 1] == ' ' &&
            log[month + 3] == ' ' && Digits(log, month + 4, 4))
            log.replace(at, month + 8 - at, " on d mmm yyyy");
    }
    for (size_t at = log.find("<li>OS "); at != std::string::npos;
         at = log.find("<li>OS ", at + 1)) {
        // Only the value after the equals sign is erased. The name stays, so the golden file still
        // shows which system entries are logged.
        size_t equals = log.find('=', at);
        size_t end = log.find("</li>", at);
        log.erase(equals + 1, end - equals - 1);
    }
    // Just the first elapsed time is masked, up to the line break that follows it.
    size_t elapsed = log.find("Elapsed Time=");
    if (elapsed != std::string::npos)
        log.replace(elapsed, log.find("<br>", elapsed) - elapsed, "Elapsed Time=n seconds");
    return log;
}

} // namespace

TEST(BuildLog, HeaderOptionsAndClosingBlockMatchTheGoldenFile) {
    BuildSite site;
    ASSERT_TRUE(site.Open());
    // An incomplete build stops the test here, before its partial log could be compared or written
    // out as the new golden file.
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed);
    ExpectGolden(Masked(site.Log(), site.Folder()), "build-log.htm");
}

TEST(BuildLog, UnattendedBuildPrintsWhereTheSiteAndTheLogAre) {
    // The site is not opened here: it only supplies the folder and the site file, and the
    // unattended build does the opening.
    BuildSite site;
    std::ostringstream out;
    CQVUnattendedBuild build(fs::path(QV_SOURCE_DIR) / "data", site.Folder() / "settings", out);
    EXPECT_EQ(build.Run(CommandLineSwitches::Parse("/MX " + site.Sdf().string())),
              CQVUnattendedBuild::Success)
        << out.str();
    // The site is printed as a folder with a closing slash, which Output() does not include.
    EXPECT_NE(out.str().find("Site: " + site.Output().string() + "/"), std::string::npos);
    EXPECT_NE(out.str().find("Log: " + (site.Folder() / "site-log.htm").string()),
              std::string::npos);
    EXPECT_NE(out.str().find("Opening database..."), std::string::npos);
    // The sentence language is taken as the TMG key of the program's language list.
    EXPECT_NE(site.Log().find("Language.Sentence Language=English (U.S.) (ENGLISH)"),
              std::string::npos)
        << site.Log();
}

TEST(BuildLog, UnattendedBuildFailsWithoutItsProject) {
    // This site file is readable but names a project that was not written. The first run therefore
    // gets as far as building and returns BuildFailed, while the second names a site file that
    // does not exist and returns CannotStart.
    BuildSite site("gone\\nothing__.pjc");
    std::ostringstream out;
    CQVUnattendedBuild build(fs::path(QV_SOURCE_DIR) / "data", site.Folder() / "settings", out);
    EXPECT_EQ(build.Run(CommandLineSwitches::Parse("-mx " + site.Sdf().string())),
              CQVUnattendedBuild::BuildFailed);
    EXPECT_NE(out.str().find(CQVBuild::FatalText), std::string::npos) << out.str();
    EXPECT_EQ(build.Run(CommandLineSwitches::Parse("/MX " + (site.Folder() / "x.sdf").string())),
              CQVUnattendedBuild::CannotStart);
}

// The log is written as the site's files are: a link named like it beside the site file is
// replaced, and what it points at is left alone.
TEST(BuildLog, ALinkNamedLikeTheLogIsReplacedNotFollowed) {
    BuildSite site;
    ScratchFolder elsewhere;
    elsewhere.Write("precious.htm", "keep me");
    // The link must be in place before the build writes its log. Had the log been written through
    // it, precious.htm would no longer read "keep me".
    fs::create_symlink(elsewhere.Path() / "precious.htm", site.Folder() / "site-log.htm");
    ASSERT_TRUE(site.Open());
    EXPECT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Out();
    EXPECT_EQ(ScratchFolder::Read(elsewhere.Path() / "precious.htm"), "keep me");
    EXPECT_FALSE(fs::is_symlink(site.Folder() / "site-log.htm"));
    EXPECT_TRUE(Contains(site.Log(), "Error Summary:"));
}

namespace {

// Sentence variables that cannot be formatted are logged with what was being formatted: the
// tag and the person's ID in an entry, the source and the ID in its footnotes.
TEST(BuildLog, SentenceErrorsNameThePersonOfTheEntry) {
    std::string text =
        ReplaceOnce(FamilyDescriptionText(), "[P] <was\\|and [PO] were> worked", "[P] worked [Q]");
    // This edit works on the result of the first, so one project carries both unknown variables:
    // [Q] in the Occupation sentence and [QX] in a citation to source #1.
    text = ReplaceOnce(text, "births 1840-1900 | 1 | 1 | Malmö S:t Petri$!&births | | |",
                       "births 1840-1900 | 1 | 1 | Malmö S:t Petri$!&births | | [TITLE] [QX] |");
    BuildSite site("proj\\family__.pjc", "1", text);
    ASSERT_TRUE(site.Open());
    // The build is expected to complete, since an unknown variable is logged and does not stop it.
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Log();
    const std::string log = site.Log();
    // Both messages are looked for with their quotes escaped, as the log is HTML.
    for (const char* line :
         {"Possible variable reference &quot;[Q]&quot; in Occupation for ID #1<br>",
          "Possible variable reference &quot;[QX]&quot; formatting citations to source #1 for ID "
          "#1<br>"})
        EXPECT_TRUE(Contains(log, line)) << line << "\n" << log;
}

// The log names the format the build chose, the user data folder's copy when there is one,
// and the data file beside it.
TEST(BuildLog, NamesTheFormatFileTheBuildChose) {
    BuildSite site;
    const fs::path formats = site.Folder() / "user" / "Scripts" / "Formats";
    fs::create_directories(formats);
    fs::copy_file(fs::path(QV_SOURCE_DIR) / "data" / "Scripts" / "Formats" / "Standard.xsl",
                  formats / "Standard.xsl");
    std::ofstream(formats / "Standard.xml") << "<words/>";
    // Open copies this into the build's environment, so it has to be set before the call.
    site.UserDataFolder = (site.Folder() / "user").string() + "/";
    ASSERT_TRUE(site.Open());
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Log();
    const std::string log = site.Log();
    // The program folder has a Standard.xsl too, so the full path is checked: the file name alone
    // would not show which copy was chosen.
    EXPECT_TRUE(Contains(log, "<li>Format Path=" + (formats / "Standard.xsl").string() + "</li>"))
        << log;
    EXPECT_TRUE(
        Contains(log, "<li>Format Data File=" + (formats / "Standard.xml").string() + "</li>"))
        << log;
}

} // namespace
