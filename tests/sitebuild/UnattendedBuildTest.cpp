#include "tests/sitebuild/BuildFixture.h"

#include "foundation/UserSettings.h"
#include "platform/settings/SettingsStore.h"
#include "sitebuild/CQVUnattendedBuild.h"
#include "sitebuild/CommandLineSwitches.h"
#include "tests/support/FamilyExhibitFiles.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The sample site built as "quorvel /MX site.sdf" does, with the user's settings in a folder of
// the test.
class UnattendedSite : public ::testing::Test {
protected:
    fs::path SettingsFolder() const { return site.Folder() / "settings"; }
    static constexpr const char* UserData = "user data";
    fs::path UserFolder() const { return site.Folder() / UserData; }
    void WriteUserFile(const std::string& relative, const std::string& text) const {
        site.Write(std::string(UserData) + "/" + relative, text);
    }
    int Run(std::string& out, bool terminal = false) {
        std::ostringstream stream;
        CQVUnattendedBuild build(fs::path(QV_SOURCE_DIR) / "data", SettingsFolder(), stream,
                                 terminal);
        const int status = build.Run(CommandLineSwitches::Parse("/MX " + site.Sdf().string()));
        out = stream.str();
        return status;
    }
    BuildSite site;
};

} // namespace

TEST_F(UnattendedSite, UserDataFolderAndSettingsFileReachTheSite) {
    {
        SettingsStore store(SettingsFolder());
        UserSettings(store).SetSettingString(ProgramKey, "", "UserDataFolder",
                                             UserFolder().string());
    }
    WriteUserFile("quorvel.ini", "[FileReferences]\nHTMLFileSuffix=\"html\"\n"
                                 "[Misc]\nMarkOfTheWeb= saved from url=(0014)about:internet \n");
    // The user's copy of the standard layout shows what page scripts read of the page.
    const std::string markers =
        "<p id=\"t-layout\"><%= Page.LayoutName %></p><%= Site.MarkOfTheWeb %>\r\n"
        "<p id=\"t-cite\"><%= Page.Cite(2, \"page 9\") %><%= Page.Cite(1, \"\") %></p>\r\n"
        "<%= Page.CitationList(\"Notes\") %>\r\n</body>";
    WriteUserFile(
        "Layouts/Standard/layout.htm",
        ReplaceOnce(ReadText(fs::path(QV_SOURCE_DIR) / "data/Layouts/Standard/layout.htm"),
                    "</body>", markers));
    WriteUserFile("Layouts/Standard/layout.qvs",
                  ReadText(fs::path(QV_SOURCE_DIR) / "data/Layouts/Standard/layout.qvs"));
    // Its Autorun folder takes the place of the program's.
    WriteUserFile("Autorun/autorun.inf", "[autorun]\r\nopen=mine.exe\r\n");
    WriteUserFile("Autorun/Thumbs.db", "x");
    site.EditSdf({{Setting("Mobile Media", "0"), Setting("Mobile Media", "1")}});

    std::string out;
    ASSERT_EQ(Run(out), CQVUnattendedBuild::Success) << out << site.Log();
    const fs::path root = site.Output();
    EXPECT_EQ(ReadText(root / "autorun.inf"), "[autorun]\r\nopen=mine.exe\r\n");
    EXPECT_FALSE(fs::exists(root / "Thumbs.db"));
    EXPECT_FALSE(fs::exists(root / "qv.ico")); // the program's Autorun folder is not used
    const std::string log = site.Log();
    EXPECT_TRUE(Contains(log, "User Data Folder=" + UserFolder().string() + "/")) << log;
    EXPECT_TRUE(Contains(log, "AutoRun folder=" + (UserFolder() / "Autorun").string() + "/"))
        << log;
    EXPECT_TRUE(Contains(log, "Copying Autorun file " +
                                  (UserFolder() / "Autorun" / "autorun.inf").string()));

    // The pages are named with the user's suffix and laid out by the user's layout.
    EXPECT_TRUE(fs::exists(root / "site" / "layout4.css"));
    const std::string page = ReadText(root / "site" / "g0" / "p1.html");
    EXPECT_TRUE(Contains(page, "<p id=\"t-layout\">Standard</p>"));
    EXPECT_TRUE(Contains(page, "<!-- saved from url=(0014)about:internet -->"));
    // The layout's citations are footnotes of the page, numbered from 1 apart from the entries'.
    EXPECT_TRUE(Contains(page, "<p id=\"t-cite\"><sup><a href=\"#c1\">1</a></sup>"
                               "<sup><a href=\"#c2\">2</a></sup></p>"))
        << page;
    const size_t list = page.find("<div class=\"cits\"><h3>Notes</h3><ol><li id=\"c1\">");
    ASSERT_NE(list, std::string::npos);
    EXPECT_EQ(Occurrences(page.substr(list, page.find("</ol>", list) - list), "<li "), 2);
}

// "quorvel /MX" never read [Drives]: exhibit files on a mapped drive were reported missing.
TEST_F(UnattendedSite, DrivesOfTheUsersSettingsFileFindExhibitFiles) {
    {
        SettingsStore store(SettingsFolder());
        UserSettings(store).SetSettingString(ProgramKey, "", "UserDataFolder",
                                             UserFolder().string());
    }
    site.Write("drive-c/Family/Pictures/maria.png", TinyPng);
    WriteUserFile("quorvel.ini", "[Drives]\nC=" + (site.Folder() / "drive-c").string() + "\n");
    std::string out;
    ASSERT_EQ(Run(out), CQVUnattendedBuild::Success) << out << site.Log();
    EXPECT_EQ(ReadText(site.Output() / "exhibits" / "maria.png"), TinyPng) << site.Log();
    EXPECT_FALSE(Contains(site.Log(), "maria.png not found")) << site.Log();
}

TEST_F(UnattendedSite, SharedLibrariesWarningIsAnsweredOnceForGood) {
    site.EditSdf({{Setting("Use Shared Libraries", "0"), Setting("Use Shared Libraries", "1")}});
    const std::string question = "Media.Use Shared Libraries is checked.";
    std::string out;
    ASSERT_EQ(Run(out), CQVUnattendedBuild::Success) << out;
    EXPECT_TRUE(Contains(out, question)) << out;
    EXPECT_TRUE(Contains(out, "[answered OK]")) << out;
    EXPECT_EQ(SettingsStore(SettingsFolder()).GetValue(ProgramKey, "Show Library Warning"),
              SettingsValue::FromText("n"));
    // The next run does not ask again.
    ASSERT_EQ(Run(out), CQVUnattendedBuild::Success) << out;
    EXPECT_FALSE(Contains(out, question)) << out;
}

// On a terminal the steps' lines are redrawn in place, but a message asked during a step and
// the summary after the build each start a line of their own: a line that was redrawn ends with
// its last drawing.
TEST_F(UnattendedSite, OnATerminalMessagesDoNotLandOnTheProgressLine) {
    site.EditSdf({{Setting("Use Shared Libraries", "0"), Setting("Use Shared Libraries", "1")}});
    std::string out;
    ASSERT_EQ(Run(out, true), CQVUnattendedBuild::Success) << out;
    EXPECT_TRUE(Contains(out, "Media.Use Shared Libraries is checked.")) << out;
    EXPECT_TRUE(Contains(out, "\nSite: ")) << out;
    int redrawn = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.ends_with('\r')) // messages end their lines with CR LF
            line.pop_back();
        if (line.find('\r') == std::string::npos)
            continue;
        ++redrawn;
        EXPECT_EQ(line.front(), '\r') << line;
        EXPECT_TRUE(line.ends_with("\x1b[K")) << line;
    }
    EXPECT_GT(redrawn, 0) << out;
}
