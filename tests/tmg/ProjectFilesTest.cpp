/*
 * Tests how CTMGDB finds the version of a project and reads its settings. The version comes first
 * because it decides where settings are looked for: until it is read, the project file's settings
 * give only the caller's default, and without a version the place template comes from the old .mem
 * file. A project file that is damaged or names no usable version makes OpenDataset fail with a
 * message instead of opening with version 0. Test projects are written to a folder, and some tests
 * replace or add files there before the database reads them.
 */
#include "tests/tmg/TestProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(ProjectFiles, ParsesVersionTexts) {
    // A comma works like a point, blanks around the text are ignored, and a fourth number is
    // dropped. A letter after the minor number becomes the build by its place in the alphabet, in
    // either case: "4.0d" gives build 4 and "6.0B" build 2.
    struct Case {
        const char* text;
        int major, minor, build;
        // Each number padded to three digits, so that texts of this form sort in the order of the
        // versions.
        const char* string;
    } cases[] = {
        {"8.08", 8, 8, 0, "008.008.000"},   {"4.0d", 4, 0, 4, "004.000.004"},
        {" 9,05 ", 9, 5, 0, "009.005.000"}, {"7.04.1.2", 7, 4, 1, "007.004.001"},
        {"", 0, 0, 0, "000.000.000"},       {"6.0B", 6, 0, 2, "006.000.002"},
    };
    for (const Case& c : cases) {
        // A new object for each case, so no number can remain from the case before.
        CTMGDB db;
        db.ParseVersion(c.text);
        EXPECT_EQ(db.VersionMajor, c.major) << c.text;
        EXPECT_EQ(db.VersionMinor, c.minor) << c.text;
        EXPECT_EQ(db.VersionBuild, c.build) << c.text;
        EXPECT_EQ(db.VersionString, c.string) << c.text;
    }
}

struct VersionCase {
    // Lines for TestProject::Parse, not a bare version text; the other fields are what ReadVersion
    // must then yield.
    const char* description;
    int major, minor, build;
    const char* input;
    const char* string;
};

class ReadVersionTest : public testing::TestWithParam<VersionCase> {};

TEST_P(ReadVersionTest, ReadsTheProjectFile) {
    TestProject project(TestProject::Parse(GetParam().description));
    CTMGDB db;
    project.Attach(db);
    db.ReadVersion();
    EXPECT_EQ(db.VersionMajor, GetParam().major);
    EXPECT_EQ(db.VersionMinor, GetParam().minor);
    EXPECT_EQ(db.VersionBuild, GetParam().build);
    EXPECT_EQ(db.VersionInput, GetParam().input);
    // Without a version this text stays empty, unlike the "000.000.000" that ParseVersion makes of
    // an empty text.
    EXPECT_EQ(db.VersionString, GetParam().string);
}

// Old numbering (2.1) moves up one place, the text form with it.
INSTANTIATE_TEST_SUITE_P(Cases, ReadVersionTest,
                         testing::Values(VersionCase{"version 9.05", 9, 5, 0, "9.05",
                                                     "009.005.000"},
                                         VersionCase{"version 2.1", 5, 2, 1, "5.2", "005.002.001"},
                                         VersionCase{"version none", 0, 0, 0, "", ""}));

// A project file that cannot be read or names no version is refused with its name: the
// version would otherwise fall to 0 and be taken for TMG 5.0.
struct DamagedProjectFile {
    // Also the suffix of the test name, so it must be unique and made of letters and digits only,
    // as googletest requires.
    const char* name;
    std::string content; // "" with directory: a folder in the file's place
    bool directory;
    // A part of the expected message. It is searched for apart from the file name, which each
    // message must contain as well.
    const char* words;
};

class DamagedProjectFileTest : public testing::TestWithParam<DamagedProjectFile> {};

TEST_P(DamagedProjectFileTest, IsRefusedNamingTheFile) {
    const DamagedProjectFile& c = GetParam();
    TestProject project(TestProject::Family());
    // The rest of the family project stays intact, so the refusal can come only from the project
    // file.
    std::filesystem::remove(project.Pjc());
    // The stream is a temporary and closes at the end of its statement, so the content is on disk
    // before OpenDataset. Binary mode keeps the line ends and control bytes as given.
    if (c.directory)
        std::filesystem::create_directory(project.Pjc());
    else
        std::ofstream(project.Pjc(), std::ios::binary) << c.content;
    CTMGDB db;
    project.Attach(db);
    EXPECT_FALSE(db.OpenDataset());
    // An ASSERT, since the next line reads the error and may do so only if there is one.
    ASSERT_TRUE(db.LastOpenError().has_value());
    const std::string& text = db.LastOpenError()->Description();
    EXPECT_NE(text.find("The TMG project file " + project.Pjc()), std::string::npos) << text;
    EXPECT_NE(text.find(c.words), std::string::npos) << text;
    // A refused file leaves no version behind.
    EXPECT_EQ(db.VersionMajor, 0);
}

// The "Binary" content starts with a zero byte, so its length of 13 is passed explicitly; as a
// plain C string it would be empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedProjectFileTest,
    testing::Values(
        DamagedProjectFile{"Empty", "", false, " is empty."},
        DamagedProjectFile{"Folder", "", true, " cannot be read."},
        DamagedProjectFile{"Binary", std::string("\x00\xff\x13\x8a\x01garbage\x00", 13), false,
                           "holds no version ([Stamp] PjcVersion)"},
        DamagedProjectFile{"NoStamp", "[Advanced]\r\nSourceRule=1\r\n", false, "holds no version"},
        DamagedProjectFile{"EmptyVersion", "[Stamp]\r\nPjcVersion=\r\n", false, "holds no version"},
        DamagedProjectFile{"NotAVersion", "[Stamp]\r\nPjcVersion=Ver x\r\n", false,
                           "names the version \"Ver x\", which is no TMG version."}),
    [](const testing::TestParamInfo<DamagedProjectFile>& info) { return info.param.name; });

TEST(ProjectFiles, ReadsProjectSettingsOnlyFromTmg5On) {
    TestProject project(TestProject::Family());
    CTMGDB db;
    project.Attach(db);
    EXPECT_EQ(db.ProjectFile(), db.DataFolder() + "family__.pjc");
    EXPECT_EQ(db.GetProjectString("Advanced", "SPTemplate", "x"), "x"); // version not read yet
    db.ReadVersion();
    // Section and key are found in any letter case, here written in lower case.
    EXPECT_EQ(db.GetProjectString("advanced", "sptemplate", "x"), "<[CITY], ><[STATE]>");
    EXPECT_EQ(db.GetProjectString("Advanced", "Missing", "dflt"), "dflt");
    EXPECT_EQ(db.GetProjectNumber("Advanced", "SourceRule", 0), 1);
    // The setting exists but is text, so the default 7 is returned, not 0.
    EXPECT_EQ(db.GetProjectNumber("Advanced", "SPTemplate", 7), 7); // not a number
    EXPECT_EQ(db.GetProjectPath("Advanced", "ImageDirectory", ""), "C:\\Family\\Pictures\\");
    EXPECT_EQ(db.GetShortPlaceTemplate(), "<[CITY], ><[STATE]>");
    ASSERT_TRUE(db.OpenDataset());
    // OpenDataset copies the settings read one by one above into fields of the database.
    EXPECT_EQ(db.SourceRule, 1);
    EXPECT_EQ(db.ShortPlaceTemplate, "<[CITY], ><[STATE]>");
    EXPECT_EQ(db.PersonTablePerNoIndex, "Per_No");
}

TEST(ProjectFiles, ReadsOldMemoryVariablesAndDataSetNotes) {
    TestProject project(TestProject::Parse("project old\nversion none\n"));
    CTMGDB db;
    project.Attach(db);
    EXPECT_EQ(db.GetShortPlaceTemplate(), "<[CITY], ><[COUNTY], ><[STATE]>"); // no file
    std::string mem;
    auto variable = [&](const std::string& name, const std::string& value) {
        // One variable as the file holds it: the name, a zero byte, 22 bytes that are skipped,
        // then the value and another zero byte. The zero bytes are added as single characters
        // because a C string would end at them.
        mem += name + '\0' + std::string(22, 'x') + value + '\0';
    };
    // Other bytes and another variable come first, so the reader has to search for the name and
    // cannot rely on a fixed position.
    mem += "\x1A junk";
    variable("M_OTHER", "no");
    variable("M_FVALSPLA", "<[CITY]> \xE9");
    std::ofstream(project.Folder().Path() / "old__.mem", std::ios::binary) << mem;
    // The single byte E9 in the file comes back as é in UTF-8.
    EXPECT_EQ(db.GetShortPlaceTemplate(), "<[CITY]> é");
    EXPECT_EQ(db.ReadMemVariable("M_fvalspla", "dflt"), "dflt"); // letter case counts
    std::ofstream(project.Folder().Path() / "old__.doc", std::ios::binary) << "one\r\ntwo";
    // The last line had no line end in the file; the memo gives every line one.
    EXPECT_EQ(db.GetDatasetMemo(), "one\r\ntwo\r\n");
}

} // namespace
