#include "tests/sitebuild/BuildFixture.h"

#include "sitebuild/CQVUnattendedBuild.h"
#include "sitebuild/CommandLineSwitches.h"

#include <gtest/gtest.h>

#include <string>

namespace fs = std::filesystem;

namespace {

using InputFolderCopy = BuiltSiteTest;

// The counter lines of the log.
bool LogsCount(const std::string& log, const std::string& counter, int value) {
    return Contains(log, counter + "=" + std::to_string(value) + "<br>");
}

TEST_F(InputFolderCopy, FilesAreCopiedOrExpandedByKind) {
    site.Write("site-i/about.htm", "<p>About <%= Site.Title %></p>\r\n");
    // Input files are UTF-8 when a byte-order mark says so or when they are valid UTF-8, else
    // ANSI text.
    site.Write("site-i/plain.HTML", "<p>caf\xE9</p>");
    site.Write("site-i/bom.htm", "\xEF\xBB\xBF<p>caf\xC3\xA9</p>");
    site.Write("site-i/style.css", "/* <%= Site.Title %> */ p { content: \"\xE9\"; }");
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    site.Write("site-i/images/photo.png", png);
    site.Write("site-i/README", "no extension");
    for (const char* name : {"run.BAT", "P1.XML", "Error.Xml", "theme.qvs", "format.xsl",
                             "include/part.htm", "images/p1.xml"})
        site.Write(std::string("site-i/") + name, "left out");
    site.Write("site-i/images/include/kept.txt", "kept");
    Build();
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;

    ExpectGolden(ReadText(site.Output() / "about.htm"), "input-about.htm");
    // HTML files are written in the site's encoding (UTF-8 without a mark).
    EXPECT_EQ(ReadText(site.Output() / "plain.HTML"), "<p>caf\xC3\xA9</p>");
    EXPECT_EQ(ReadText(site.Output() / "bom.htm"), "<p>caf\xC3\xA9</p>");
    // Style sheets too, or a UTF-8 page would show their accented letters as U+FFFD.
    EXPECT_EQ(ReadText(site.Output() / "style.css"),
              "/* My Family History */ p { content: \"\xC3\xA9\"; }");
    EXPECT_EQ(ReadText(site.Output() / "images" / "photo.png"), png);
    EXPECT_EQ(ReadText(site.Output() / "README"), "no extension");
    EXPECT_TRUE(fs::exists(site.Output() / "images" / "include" / "kept.txt"));
    for (const char* name :
         {"run.BAT", "P1.XML", "Error.Xml", "theme.qvs", "format.xsl", "include", "images/p1.xml"})
        EXPECT_FALSE(fs::exists(site.Output() / name)) << name;
    EXPECT_TRUE(LogsCount(log, "HTML/CSS files copied", 4)) << log;
    EXPECT_TRUE(LogsCount(log, "Other files copied", 3)) << log;
    EXPECT_TRUE(LogsCount(log, "Folders processed", 3)) << log;
    EXPECT_TRUE(Contains(log, "Copying HTML file about.htm")) << log;
    EXPECT_TRUE(Contains(log, "Copying CSS file style.css")) << log;
    EXPECT_TRUE(Contains(log, "Copying photo.png")) << log;
}

// A page saved as UTF-8 without a byte-order mark (as every Linux editor saves it) was read as
// Windows-1252 and came out double-encoded: "é" became "Ã©".
TEST_F(InputFolderCopy, PagesInUtf8WithoutAMarkAreReadAsUtf8AndNamedInTheLog) {
    site.Write("site-i/linux.htm", "<p>caf\xC3\xA9 \xE2\x80\x93 \xC3\x85sa</p>");
    site.Write("site-i/ascii.htm", "<p>plain</p>");
    Build();
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_EQ(ReadText(site.Output() / "linux.htm"), "<p>caf\xC3\xA9 \xE2\x80\x93 \xC3\x85sa</p>");
    EXPECT_TRUE(Contains(log, "Input file linux.htm read as UTF-8.")) << log;
    EXPECT_FALSE(Contains(log, "Input file ascii.htm read as UTF-8.")) << log;
}

// The input folder is where the author puts what the site shows in place of the build's own
// files: an input file replaces the file of its name that a step before the copy wrote.
TEST_F(InputFolderCopy, InputFilesReplaceTheBuildsAndNamesThatLeaveTheFolderAreRefused) {
    site.Write("site-i/search.htm", "mine");
    site.Write("site-i/scripts.js", "mine");
    // The site's exhibit folder is not replaced by a file.
    site.Write("site-i/exhibits", "mine");
    // Names that are harmless here but would leave the folder where "\\" separates folders.
    site.Write("site-i/..\\escape.htm", "out");
    site.Write("site-i/..\\escape/page.txt", "out");
    Build();
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_FALSE(fs::exists(site.Folder() / "escape.htm"));
    EXPECT_FALSE(fs::exists(site.Folder() / "escape"));
    EXPECT_TRUE(Contains(log, "Input file ..\\escape.htm not copied: Refused")) << log;
    EXPECT_TRUE(Contains(log, "Input folder ..\\escape/ not copied: Refused")) << log;
    EXPECT_EQ(ReadText(site.Output() / "search.htm"), "mine");
    EXPECT_EQ(ReadText(site.Output() / "scripts.js"), "mine");
    EXPECT_FALSE(Contains(log, "Input file search.htm not copied")) << log;
    EXPECT_FALSE(Contains(log, "Input file scripts.js not copied")) << log;
    EXPECT_TRUE(fs::is_directory(site.Output() / "exhibits"));
    EXPECT_TRUE(Contains(log, "Input file exhibits not copied: the site holds a folder of that "
                              "name."))
        << log;
}

TEST_F(InputFolderCopy, LinksOutOfTheInputFolderAreNotFollowed) {
    const fs::path secret = site.Write("private/secret.txt", "secret");
    site.Write("site-i/own/page.txt", "own");
    fs::create_directories(site.Input());
    fs::create_symlink(secret, site.Input() / "secret.txt");
    fs::create_directory_symlink(secret.parent_path(), site.Input() / "private");
    // A link back to the input folder itself does not copy it again and again.
    fs::create_directory_symlink(site.Input(), site.Input() / "own" / "loop");
    fs::create_symlink(site.Input() / "own" / "page.txt", site.Input() / "inside.txt");
    Build();
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_FALSE(fs::exists(site.Output() / "secret.txt"));
    EXPECT_FALSE(fs::exists(site.Output() / "private"));
    EXPECT_FALSE(fs::exists(site.Output() / "own" / "loop"));
    EXPECT_EQ(ReadText(site.Output() / "inside.txt"), "own");
    EXPECT_TRUE(Contains(log, "leads out of the input folder: not copied.")) << log;
}

TEST_F(InputFolderCopy, ScriptsThatKeepWritingScriptsStop) {
    // A block that writes itself again.
    site.Write(
        "site-i/echo.htm",
        R"QV(<% q=Chr(34): s="[ q=Chr(34): s=@: Page.TextOut Replace(Replace(Replace(s,Chr(91),Chr(60)&Chr(37)),Chr(93),Chr(37)&Chr(62)),Chr(64),q & s & q) ]": Page.TextOut Replace(Replace(Replace(s,Chr(91),Chr(60)&Chr(37)),Chr(93),Chr(37)&Chr(62)),Chr(64),q & s & q) %>)QV");
    site.Write("site-i/next.htm", "next");
    Build();
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    EXPECT_TRUE(Contains(log, "still holds script blocks after")) << log;
    EXPECT_EQ(ReadText(site.Output() / "next.htm"), "next");
}

// The style sheet step copies the input folder's style sheets first; the input folder copy
// writes them again with their scripts run (the fixture above has no style step). An input
// style sheet of the name of one the build makes replaces it. The unattended build has one.
TEST(InputFolderCopyWithStyles, InputStyleSheetsAreRunThroughThePageScripts) {
    BuildSite site;
    site.Write("site-i/own.css", "/* <%= Site.Title %> */ p { color: navy; }");
    site.Write("site-i/site.css", "/* the author's own */");
    std::ostringstream out;
    CQVUnattendedBuild build(fs::path(QV_SOURCE_DIR) / "data", site.Folder() / "settings", out);
    ASSERT_EQ(build.Run(CommandLineSwitches::Parse("/MX " + site.Sdf().string())),
              CQVUnattendedBuild::Success)
        << out.str();
    EXPECT_EQ(ReadText(site.Output() / "own.css"), "/* My Family History */ p { color: navy; }");
    EXPECT_EQ(ReadText(site.Output() / "site.css"), "/* the author's own */");
}

} // namespace
