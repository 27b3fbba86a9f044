/*
 * Pins the path, listing, text-reading and padding helpers and the file name cleaner by their
 * exact results. Path and padding cases work on plain strings, while cases that need real files
 * write them into a ScratchFolder of their own, so no test relies on files left by another.
 * Accented characters are spelled as UTF-8 bytes, which makes the difference between byte and
 * character counts visible.
 */
#include "foundation/FileFunctions.h"
#include "foundation/CSafeFileName.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace FileFunctions;

TEST(FileFunctions, SplitsWindowsAndLinuxPaths) {
    struct Case {
        std::string path, folder, name, base;
    };
    // The last separator of either kind, or a drive colon, splits the path. It is dropped from the
    // folder unless it is among the first two characters: in a\b it stands second and stays, in
    // C:\a.txt it stands third and goes. The base loses just the last extension, so .htaccess has
    // an empty one.
    const Case cases[] = {
        {"C:\\dir\\a.txt", "C:\\dir", "a.txt", "a"},
        {"C:\\a.txt", "C:", "a.txt", "a"},
        {"C:a.txt", "C:", "a.txt", "a"},
        {"\\a.txt", "\\", "a.txt", "a"},
        {"a\\b", "a\\", "b", "b"},
        {"dir/sub\\b.txt", "dir/sub", "b.txt", "b"},
        {"/home/u/a.b.c", "/home/u", "a.b.c", "a.b"},
        {"name", "", "name", "name"},
        {".htaccess", "", ".htaccess", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFolder(c.path), c.folder) << c.path;
        EXPECT_EQ(GetFileName(c.path), c.name) << c.path;
        EXPECT_EQ(GetBaseName(c.path), c.base) << c.path;
    }
}

TEST(FileFunctions, AddsAndRemovesOneFinalSeparator) {
    // Outer blanks go first. The added separator is / even after a Windows path, and a blank path
    // stays empty instead of turning into the root.
    EXPECT_EQ(AddBackslash("  C:\\dir  "), "C:\\dir/");
    EXPECT_EQ(AddBackslash("C:\\dir\\"), "C:\\dir\\");
    EXPECT_EQ(AddBackslash("/home/u"), "/home/u/");
    EXPECT_EQ(AddBackslash("   "), "");
    EXPECT_EQ(RemoveBackslash(" C:\\dir\\ "), "C:\\dir");
    EXPECT_EQ(RemoveBackslash("/a//"), "/a/");
}

TEST(FileFunctions, ParsesMultipleSelections) {
    std::string folder;
    std::vector<std::string> names;
    using namespace std::string_literals;
    // The s suffix keeps the embedded zero bytes, at which a plain literal would end. The first
    // piece is the folder and the rest are names.
    EXPECT_EQ(ParseMultiSelect("/home/u\0a.jpg\0b.jpg\0\0"s, folder, names), 2);
    EXPECT_EQ(folder, "/home/u/");
    EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "b.jpg"}));

    names.clear();
    // A single selection arrives as one full path, which has to be split into folder and name.
    EXPECT_EQ(ParseMultiSelect("/home/u/one.jpg\0\0"s, folder, names), 1);
    EXPECT_EQ(folder, "/home/u/");
    EXPECT_EQ(names, std::vector<std::string>{"one.jpg"});

    folder = "kept";
    EXPECT_EQ(ParseMultiSelect("   ", folder, names), 0);
    EXPECT_EQ(folder, "kept");
}

TEST(FileFunctions, ListsAtMost64SortedFiles) {
    ScratchFolder dir;
    for (int i = 0; i < 70; ++i)
        dir.Write("sort" + std::to_string(100 + i) + ".qvs");
    dir.Write("Zeta.QVS");
    dir.Write("notes.txt");
    // A folder listed by mistake would sort ahead of sort100 and break the prefix check below.
    fs::create_directory(dir.Path() / "folder.qvs");
    std::string list = ListFiles(dir.Path().string(), false, "qvs", "||");
    // 71 files match, but 64 names have 63 double bars between them, which is 126 bars. Zeta is
    // among the files cut although Z precedes s in byte order, so the 64 are not chosen in byte
    // order, while the small listing below does put C before a.
    EXPECT_EQ(std::count(list.begin(), list.end(), '|'), 2 * 63);
    EXPECT_EQ(list.substr(0, 15), "sort100||sort10");

    ScratchFolder small;
    small.Write("b.qvs");
    small.Write("a.QVS");
    small.Write("C.qvs");
    small.Write("x.txt");
    EXPECT_EQ(ListFiles(small.Path().string(), true, "qvs", ";"), "C.qvs;a.QVS;b.qvs");
    EXPECT_EQ(ListFiles(small.Path().string(), false, "", ","), "C,a,b,x");
    EXPECT_EQ(ListFiles((small.Path() / "none").string(), true, "", ","), "");
}

TEST(FileFunctions, ReadsTextFilesByTheirByteOrderMark) {
    using namespace std::string_literals;
    ScratchFolder dir;
    struct Case {
        std::string bytes;
        int32_t format;
        std::string text;
    };
    // A byte order mark overrides the format passed in. Without one, Ansi reads byte 80 as the
    // euro sign, as Windows-1252 does, and Unicode means little-endian UTF-16. The pair D83D DE00
    // must join into one four-byte character.
    const Case cases[] = {
        {"\xEF\xBB\xBF\xC3\xA9t\xC3\xA9", TextFormat::Ansi, "\xC3\xA9t\xC3\xA9"},
        {"\xE9t\xE9 \x80", TextFormat::Ansi, "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
        {"\xFF\xFE\xE9\x00\x3D\xD8\x00\xDE"s, TextFormat::Ansi, "\xC3\xA9\xF0\x9F\x98\x80"},
        {"\xFE\xFF\x00\xE9"s, TextFormat::SystemDefault, "\xC3\xA9"},
        {"a\x00\xE9\x00"s, TextFormat::Unicode, "a\xC3\xA9"},
        {"", TextFormat::Ansi, ""},
    };
    for (const auto& c : cases) {
        auto file = dir.Write("t.txt", c.bytes);
        EXPECT_EQ(ReadTextFileBom(file.string(), c.format), c.text);
    }
    EXPECT_EQ(ReadTextFileBom((dir.Path() / "missing.txt").string(), 0), "");
    EXPECT_TRUE(FileExists(dir.Write("x").string()));
    EXPECT_FALSE(FileExists(dir.Path().string()));
    EXPECT_FALSE(FileExists(""));
}

TEST(FileFunctions, SetsTheModificationTimeOfExistingFilesOnly) {
    ScratchFolder dir;
    auto file = dir.Write("thumb.jpg", "x");
    auto when = std::chrono::system_clock::from_time_t(1000000000);
    EXPECT_TRUE(SetFileTimes(file.string(), when, when));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, 1000000000);
    EXPECT_FALSE(SetFileTimes((dir.Path() / "none.jpg").string(), when, when));
}

TEST(FileFunctions, PadsOnTheLeftByCharacters) {
    EXPECT_EQ(PadLeft("42", 5), "   42");
    // Two characters in four bytes need one blank to reach width 3; counting bytes would add none.
    EXPECT_EQ(PadLeft("\xC3\xA9\xC3\xA9", 3), " \xC3\xA9\xC3\xA9");
    EXPECT_EQ(PadLeft("123456", 5), "123456");
}

TEST(CSafeFileName, KeepsOneCharacterPerCharacter) {
    CSafeFileName safe;
    EXPECT_EQ(safe.Convert("m\xC3\xBCller & s\xC3\xB8n.htm"), "muller---s-n.htm"); // müller & søn
    EXPECT_EQ(safe.Convert("\xC5\xA0\xC5\xBD\xC5\xBE\xC5\xA1\xC3\x86(1),a+b_c"), "SZz--(1),a+b_c");
    // Five forbidden signs and one four-byte character give six hyphens.
    EXPECT_EQ(safe.Convert("\xC3\xA0\xC3\xBF\xC3\x9F/\\:*?\xF0\x9F\x98\x80"), "ays------");
}
