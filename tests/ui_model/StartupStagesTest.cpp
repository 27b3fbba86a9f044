/*
 * Checks three start-up helpers: the search for a required folder, the text of the fatal error and
 * the numbering of page sets. The folder test builds up one scratch folder step by step, so its
 * checks depend on their order.
 */
#include "ui/model/StartupStages.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(StartupStagesTest, FirstMissingRequiredFolderInTestOrder) {
    ScratchFolder scratch;
    EXPECT_EQ(StartupStages::FirstMissingFolder(scratch.Path()), scratch.Path() / "Themes");
    // Leaving out two folders at once shows which of them is reported first.
    for (const char* name : StartupStages::RequiredFolders)
        if (std::string(name) != "Menus" && std::string(name) != "Defaults")
            fs::create_directories(scratch.Path() / name);
    // Menus comes before Defaults.
    EXPECT_EQ(StartupStages::FirstMissingFolder(scratch.Path()), scratch.Path() / "Menus");
    fs::create_directories(scratch.Path() / "Menus");
    fs::create_directories(scratch.Path() / "Defaults");
    // An empty result means that no folder is missing.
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
    // Case is ignored. Unknown and empty names give 0, the same number as "Default Layout".
    const std::pair<const char*, const char*> cases[] = {
        {"main page", "1"},      {"Person Pages", "4"}, {"CUSTOM 2", "12"},
        {"Default Layout", "0"}, {"No Such Set", "0"},  {"", "0"},
    };
    for (const auto& [name, number] : cases)
        EXPECT_EQ(StartupStages::PageSets_GetNumber(name), number) << name;
    EXPECT_EQ(StartupStages::PageSetChoices().substr(0, 16), "All||Main Page||");
    // "||Custom 2" has 10 characters, so finding it at size - 10 proves that it is the last
    // choice.
    EXPECT_EQ(StartupStages::PageSetChoices().rfind("||Custom 2"),
              StartupStages::PageSetChoices().size() - 10);
}
