#include "ui/model/StartupStages.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(StartupStagesTest, FirstMissingRequiredFolderInTestOrder) {
    ScratchFolder scratch;
    EXPECT_EQ(StartupStages::FirstMissingFolder(scratch.Path()), scratch.Path() / "Themes");
    for (const char* name : StartupStages::RequiredFolders)
        if (std::string(name) != "Menus" && std::string(name) != "Defaults")
            fs::create_directories(scratch.Path() / name);
    // Menus comes before Defaults.
    EXPECT_EQ(StartupStages::FirstMissingFolder(scratch.Path()), scratch.Path() / "Menus");
    fs::create_directories(scratch.Path() / "Menus");
    fs::create_directories(scratch.Path() / "Defaults");
    EXPECT_FALSE(StartupStages::FirstMissingFolder(scratch.Path()));
    // A file of that name is no folder.
    fs::remove(scratch.Path() / "Menus");
    scratch.Write("Menus");
    EXPECT_EQ(StartupStages::FirstMissingFolder(scratch.Path()), scratch.Path() / "Menus");
}

TEST(StartupStagesTest, FatalTextNamesTheFolderWithoutItsTrailingSeparator) {
    EXPECT_EQ(StartupStages::FatalFolderText("/opt/quorvel/Menus/"),
              "Fatal Error: Required folder \"/opt/quorvel/Menus\" does not exist.");
    EXPECT_EQ(StartupStages::FatalFolderText("/opt/quorvel/Scripts/Head"),
              "Fatal Error: Required folder \"/opt/quorvel/Scripts/Head\" does not exist.");
}

TEST(StartupStagesTest, PageSetNumbers) {
    const std::pair<const char*, const char*> cases[] = {
        {"main page", "1"},      {"Person Pages", "4"}, {"CUSTOM 2", "12"},
        {"Default Layout", "0"}, {"No Such Set", "0"},  {"", "0"},
    };
    for (const auto& [name, number] : cases)
        EXPECT_EQ(StartupStages::PageSets_GetNumber(name), number) << name;
    EXPECT_EQ(StartupStages::PageSetChoices().substr(0, 16), "All||Main Page||");
    EXPECT_EQ(StartupStages::PageSetChoices().rfind("||Custom 2"),
              StartupStages::PageSetChoices().size() - 10);
}

TEST(StartupStagesTest, CommandLineSwitchesAndPaths) {
    struct Case {
        const char* line;
        const char* switches;
        const char* path;
    };
    const Case cases[] = {
        {"", "", ""},
        {"site.sdf", "", "site.sdf"},
        {"/M", "M", ""},
        {"-mx /home/ann/my sites/site.sdf", "MX", "/home/ann/my sites/site.sdf"},
        {"/X site.sdf", "X", "site.sdf"},
        // Two blanks after the switches: no path.
        {"/M  site.sdf", "M", ""},
        // An absolute path is a path, even one whose letters hold M and X.
        {"/home/max/site.sdf", "", "/home/max/site.sdf"},
        {"  /srv/sites/a b.sdf ", "", "/srv/sites/a b.sdf"},
        {"-site.sdf", "", "-site.sdf"},
    };
    for (const Case& c : cases) {
        CommandLineSwitches line = StartupStages::CommandLine_Parse(c.line);
        EXPECT_EQ(line.Switches, c.switches) << c.line;
        EXPECT_EQ(line.Path, c.path) << c.line;
    }
    EXPECT_FALSE(StartupStages::CommandLine_Parse("/home/max/site.sdf").ExitAfterBuild());
    EXPECT_TRUE(StartupStages::CommandLine_Parse("/mx a.sdf").ExitAfterBuild());
}
