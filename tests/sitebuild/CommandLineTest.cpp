#include "foundation/CUnattendedMessageSink.h"
#include "platform/base/QVError.h"
#include "sitebuild/CommandLineSwitches.h"
#include "sitebuild/StartupChecks.h"
#include "tests/support/ScratchFolder.h"
#include "tmg/CTMGDate.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace fs = std::filesystem;

TEST(CommandLineSwitches, SwitchesAndPath) {
    struct Case {
        const char* line;
        const char* switches;
        const char* path;
        bool build;
        bool exit;
    } cases[] = {
        {"", "", "", false, false},
        {"/MX /home/a b/site.sdf", "MX", "/home/a b/site.sdf", true, true},
        {"-m site.sdf", "M", "site.sdf", true, false},
        {"-mx site.sdf", "MX", "site.sdf", true, true},
        {"/X site.sdf", "X", "site.sdf", false, false},
        {"/M", "M", "", true, false},
        {"/M  site.sdf", "M", "", true, false},
        {"site.sdf", "", "site.sdf", false, false},
        // A quoted path is the path inside the quotes.
        {"/MX \"/home/a b/site.sdf\"", "MX", "/home/a b/site.sdf", true, true},
        {"\"/home/a b/site.sdf\"", "", "/home/a b/site.sdf", false, false},
        {"-mx /home/ann/my sites/site.sdf", "MX", "/home/ann/my sites/site.sdf", true, true},
        // An absolute path is a path, even one whose letters hold M and X.
        {"/home/max/site.sdf", "", "/home/max/site.sdf", false, false},
        {"  /srv/sites/a b.sdf ", "", "/srv/sites/a b.sdf", false, false},
        {"-site.sdf", "", "-site.sdf", false, false},
    };
    for (const Case& c : cases) {
        CommandLineSwitches parsed = CommandLineSwitches::Parse(c.line);
        EXPECT_EQ(parsed.Switches, c.switches) << c.line;
        EXPECT_EQ(parsed.Path, c.path) << c.line;
        EXPECT_EQ(parsed.Build(), c.build) << c.line;
        EXPECT_EQ(parsed.ExitAfterBuild(), c.exit) << c.line;
    }
}

TEST(StartupChecks, ComponentsWork) {
    EXPECT_EQ(StartupChecks::CheckWindowsScript(), "");
    EXPECT_EQ(StartupChecks::CheckMSXML(), "");
}

TEST(StartupChecks, FailedSelfTestPointsAtItsHelpPage) {
    const fs::path program = fs::path(QV_SOURCE_DIR) / "data";
    auto fails = [] { return std::string("broken."); };
    {
        // Without the regular-expression engine the program ends after the message.
        std::ostringstream out;
        CUnattendedMessageSink messages(out);
        StartupChecks::SelfTests tests;
        tests.WindowsScript = fails;
        EXPECT_FALSE(StartupChecks::RunSelfTests(messages, out, program, tests));
        ASSERT_EQ(messages.Answers().size(), 1u);
        EXPECT_EQ(messages.Answers()[0].title, "Windows Script Error");
        EXPECT_NE(out.str().find("Help page: " + (program / "Help/windowsscript.htm").string()),
                  std::string::npos)
            << out.str();
    }
    {
        // Without the XML library start-up goes on.
        std::ostringstream out;
        CUnattendedMessageSink messages(out);
        StartupChecks::SelfTests tests;
        tests.MSXML = fails;
        EXPECT_TRUE(StartupChecks::RunSelfTests(messages, out, program, tests));
        ASSERT_EQ(messages.Answers().size(), 1u);
        EXPECT_EQ(messages.Answers()[0].title, "Error");
        EXPECT_NE(out.str().find("Help page: " + (program / "Help/msxml.htm").string()),
                  std::string::npos)
            << out.str();
    }
}

// The message promised a browser window, but the help page was only printed, in the window
// and on the command line alike.
TEST(StartupChecks, FailedSelfTestOpensItsHelpPageOnlyWhereItSaysSo) {
    const fs::path program = fs::path(QV_SOURCE_DIR) / "data";
    const fs::path page = program / "Help/windowsscript.htm";
    StartupChecks::SelfTests tests;
    tests.WindowsScript = [] { return std::string("The engine is broken."); };
    struct Case {
        const char* name;
        bool canOpen;   // a window session, which opens pages in the browser
        bool browserOk; // the browser could be started
        bool announced; // the message says a browser window will open
        bool printed;   // the page's path is printed
    } cases[] = {
        {"window", true, true, true, false},
        {"window without a browser", true, false, true, true},
        {"command line", false, false, false, true},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        CUnattendedMessageSink messages(out);
        std::vector<fs::path> opened;
        StartupChecks::HelpPageOpener open;
        if (c.canOpen)
            open = [&](const fs::path& path) {
                opened.push_back(path);
                return c.browserOk;
            };
        EXPECT_FALSE(StartupChecks::RunSelfTests(messages, out, program, tests, open));
        ASSERT_EQ(messages.Answers().size(), 1u) << c.name;
        const std::string& text = messages.Answers()[0].text;
        EXPECT_EQ(text.rfind("The engine is broken. ", 0), 0u) << c.name;
        EXPECT_EQ(text.find("A browser window will open") != std::string::npos, c.announced)
            << c.name << ": " << text;
        EXPECT_EQ(opened, c.canOpen ? std::vector<fs::path>{page} : std::vector<fs::path>{})
            << c.name;
        EXPECT_EQ(out.str().find("Help page: " + page.string()) != std::string::npos, c.printed)
            << c.name << ": " << out.str();
    }
}

TEST(StartupChecks, HelpPageIsFoundWithoutRegardToCase) {
    ScratchFolder program;
    const fs::path page = program.Write("help/WindowsScript.HTM", "<p>help</p>");
    EXPECT_EQ(StartupChecks::HelpPage(program.Path(), StartupChecks::ScriptHelpPage), page);
    // A missing page is named where it belongs.
    EXPECT_EQ(StartupChecks::HelpPage(program.Path(), StartupChecks::XmlHelpPage),
              program.Path() / "Help/msxml.htm");
}

TEST(StartupChecks, StartUpStagesReachErrorReports) {
    std::ostringstream out;
    CUnattendedMessageSink messages(out);
    int16_t stage = 1;
    std::shared_ptr<CTMGDate> date;
    ASSERT_TRUE(StartupChecks::StartMainWindow(messages, stage, date,
                                               [] { return std::make_shared<CTMGDate>(); }));
    EXPECT_EQ(stage, -1);
    EXPECT_NE(date, nullptr);
    EXPECT_TRUE(messages.Answers().empty());

    // An error while the shared date is made is reported with stage 2 and ends start-up.
    stage = 1;
    EXPECT_FALSE(
        StartupChecks::StartMainWindow(messages, stage, date, []() -> std::shared_ptr<CTMGDate> {
            throw QVError(7, "Out of memory", "CTMGDate");
        }));
    EXPECT_EQ(stage, 2);
    ASSERT_EQ(messages.Answers().size(), 1u);
    EXPECT_EQ(messages.Answers()[0].title, "Quorvel Error");
    EXPECT_NE(messages.Answers()[0].text.find("Error 7 from CTMGDate [LOC=2]\r\nOut of memory"),
              std::string::npos)
        << messages.Answers()[0].text;
}
