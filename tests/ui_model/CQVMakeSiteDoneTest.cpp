/*
 * Checks the small decisions behind three windows: what the window after a site build says and
 * opens, which folder a theme comes from, and how an entered user data folder becomes a setting.
 * The functions get what they need as arguments and are called without any window. Scratch folders
 * stand in for the output, program and user folders, because several answers depend on which files
 * exist.
 */
#include "ui/model/CQVMakeSiteDone.h"
#include "ui/model/CQVThemeFolder.h"
#include "ui/model/UserDataFolderChoice.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(MakeSiteDoneTest, ErrorsMakeOpenLogTheDefault) {
    EXPECT_EQ(CQVMakeSiteDone::Text(0), "Done. No errors.\r\n");
    // The default button follows the error count: browsing the site at zero, the log as soon as
    // there are errors.
    EXPECT_EQ(CQVMakeSiteDone::DefaultButton(0), CQVMakeSiteDone::BrowseSite);
    EXPECT_EQ(CQVMakeSiteDone::Text(3),
              "Done. 3 errors.\r\n\r\nReview the log to determine what errors occurred.");
    EXPECT_EQ(CQVMakeSiteDone::DefaultButton(3), CQVMakeSiteDone::OpenLog);
    // The button constants are also the positions in Captions, so the two must keep the same
    // order.
    EXPECT_EQ(CQVMakeSiteDone::Captions()[CQVMakeSiteDone::OpenLog], "Open Log");
}

TEST(MakeSiteDoneTest, BrowseSiteOpensTheIndexPageElseTheTextSite) {
    ScratchFolder web;
    web.Write("index.html", "<p>");
    web.Write("p1.txt", "text");
    ScratchFolder text;
    text.Write("p1.txt", "text");
    ScratchFolder empty;
    // The last argument picks the kind of page. 0 takes the index page with the given extension
    // and falls back to p1.txt, 1 goes straight to p1.txt, and 2 gives no page.
    EXPECT_EQ(CQVMakeSiteDone::SitePage(web.Path(), ".html", 0), web.Path() / "index.html");
    // The folder has index.html but no index.htm, so the extension has to match exactly before the
    // fallback is used.
    EXPECT_EQ(CQVMakeSiteDone::SitePage(web.Path(), ".htm", 0), web.Path() / "p1.txt");
    EXPECT_EQ(CQVMakeSiteDone::SitePage(web.Path(), ".html", 1), web.Path() / "p1.txt");
    EXPECT_EQ(CQVMakeSiteDone::SitePage(text.Path(), ".htm", 0), text.Path() / "p1.txt");
    EXPECT_EQ(CQVMakeSiteDone::SitePage(web.Path(), ".html", 2), fs::path());
    EXPECT_EQ(CQVMakeSiteDone::SitePage(empty.Path(), ".htm", 0), fs::path());
}

TEST(WindowFoldersTest, UserDataCopyOfTheThemeWins) {
    ScratchFolder program;
    ScratchFolder user;
    program.Write("Themes/Plain/Theme.qvs", "");
    program.Write("Themes/Blue Sky/Theme.qvs", "");
    user.Write("Themes/Blue Sky/Theme.qvs", "");
    // Folders are passed as text with a closing slash, and the folder found ends in one too.
    const std::string programFolder = program.Path().string() + "/";
    const std::string userFolder = user.Path().string() + "/";
    EXPECT_EQ(fs::path(CQVThemeFolder::Find(programFolder, userFolder, "Blue Sky")),
              fs::path(userFolder + "Themes/Blue Sky/"));
    EXPECT_EQ(fs::path(CQVThemeFolder::Find(programFolder, userFolder, "Plain")),
              fs::path(programFolder + "Themes/Plain/"));
    // With no user folder set, the program's copy is found although the user's copy exists on
    // disk.
    EXPECT_EQ(fs::path(CQVThemeFolder::Find(programFolder, "", "Blue Sky")),
              fs::path(programFolder + "Themes/Blue Sky/"));
    EXPECT_EQ(CQVThemeFolder::Find(programFolder, userFolder, "Gone"), "");
    // An empty name must not match the Themes folder itself.
    EXPECT_EQ(CQVThemeFolder::Find(programFolder, userFolder, ""), "");
}

TEST(WindowFoldersTest, UserDataFolderSettingFromTheEnteredPath) {
    ScratchFolder folder;
    // Blanks around the path are removed before the folder is looked for.
    EXPECT_EQ(UserDataFolderChoice::StartText("  " + folder.Path().string() + " "),
              folder.Path().string());
    // A folder that is gone is not offered again.
    EXPECT_EQ(UserDataFolderChoice::StartText((folder.Path() / "gone").string()), "");
    // A closing slash is added when missing and not doubled when present. An empty entry stays
    // empty, as a slash alone would mean the root folder.
    EXPECT_EQ(UserDataFolderChoice::NewSetting("/home/ann/qv"), "/home/ann/qv/");
    EXPECT_EQ(UserDataFolderChoice::NewSetting("/home/ann/qv/"), "/home/ann/qv/");
    EXPECT_EQ(UserDataFolderChoice::NewSetting(""), "");
}
