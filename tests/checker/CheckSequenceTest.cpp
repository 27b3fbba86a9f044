/*
 * Runs CheckSequence against a made-up installation in a scratch folder and reads the resulting
 * CheckReport line by line. The fixture builds the folders, the fake program files and, on demand,
 * a settings file; Setup hands their paths to CheckSequence::Run, and LineOf picks a line by its
 * label. The failure tests take a Snapshot of the whole tree just before the run and compare it
 * afterwards, which shows that checking changed nothing. The last test starts the real program
 * through CommandRunner and compares its printed report with its exit code.
 */
#include "checker/CheckSequence.h"

#include "checker/CommandRunner.h"
#include "foundation/UserSettings.h"
#include "platform/settings/SettingsFileFormat.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Status = CheckReport::Status;

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Every file and folder below root with its contents and permissions.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto permissions = static_cast<int>(fs::status(entry).permissions());
        std::string state = std::to_string(permissions) + ":";
        // A file its owner may not read adds only its permissions, so a snapshot still works after
        // the settings file is set to perms::none.
        if (entry.is_regular_file() && (permissions & static_cast<int>(fs::perms::owner_read)))
            state += ReadText(entry.path());
        entries[fs::relative(entry.path(), root).string()] = state;
    }
    return entries;
}

// A machine in a temporary folder: the checker's folder, quorvel's program data, the
// settings folder and the user data folder.
class CheckSequenceTest : public ::testing::Test {
protected:
    // The case loops call this again: create_directories accepts existing folders and WriteFile
    // truncates, so program files and data folders that a case removed come back.
    void SetUp() override {
        m_setup.programFolder = m_root / "program";
        m_setup.siblingFolders = {m_setup.programFolder};
        m_setup.dataFolder = m_root / "data";
        m_setup.userDataFolder = m_root / "userdata";
        m_setup.settingsFolder = m_root / "config";
        fs::create_directories(m_setup.programFolder);
        for (const char* folder : {"Themes", "Layouts", "Defaults"})
            fs::create_directories(m_setup.dataFolder / folder);
        WriteFile(m_setup.dataFolder / "pd.xml", "<pd/>");
        fs::create_directories(m_setup.settingsFolder);
        // The length is given because the text holds NUL bytes: 3 for ELF, 1 NUL, 17 for the
        // version marker and 1 closing NUL make 22. Without it the string would end at the first
        // NUL.
        WriteFile(m_setup.programFolder / "quorvel", std::string("ELF\0QVVERSION=8.4.0.0\0", 22));
        WriteFile(m_setup.programFolder / "quorvel-window", "ELF");
    }
    void TearDown() override {
        std::error_code error;
        // The error_code overload keeps this from throwing when a test wrote no settings file.
        fs::permissions(m_setup.settingsFolder / "settings", fs::perms::owner_all, error);
    }

    void WriteRecentList(std::initializer_list<std::pair<std::string, SettingsValue>> values,
                         const std::string& programKey = ProgramKey) {
        SettingsKey root;
        SettingsKey* node = &root;
        const std::string listKey = programKey + "\\File List";
        // Creates one nested key per part of the path, so "Software\Harvelin\Quorvel 8\File List"
        // ends four levels below root, and node is left at the File List key that takes the
        // values.
        for (std::string_view part : SplitKeyPath(listKey)) {
            node = &node->subkeys[std::string(part)];
            node->name = std::string(part);
        }
        for (const auto& [name, value] : values)
            node->values[name] = {name, value};
        WriteFile(m_setup.settingsFolder / "settings", SettingsFileFormat::Write(root));
    }

    // Throws for a missing label, so the test fails with the whole report in its message instead
    // of dereferencing null. The report must outlive the returned reference.
    const CheckReport::Line& LineOf(const CheckReport& report, const std::string& label) {
        const CheckReport::Line* line = report.Find(label);
        if (!line)
            throw std::runtime_error("no line " + label + " in\n" + report.Text());
        return *line;
    }

    // Must stay declared before m_root, whose initialiser calls Path() on it: members are
    // initialised in declaration order.
    ScratchFolder m_scratch;
    fs::path m_root = m_scratch.Path();
    CheckSequence::Setup m_setup;
};

TEST_F(CheckSequenceTest, WorkingMachinePassesEveryCheckThatTestsSomething) {
    WriteRecentList({{"File 1", SettingsValue::FromText("/home/owner/a.sdf")},
                     {"File 2", SettingsValue::FromText("/home/owner/b.sdf")}});
    const CheckReport report = CheckSequence::Run(m_setup);

    for (const char* library :
         {"libxml2", "libxslt", "PCRE2", "libcurl", "libzip", "libvips", "exiv2"}) {
        const CheckReport::Line& line = LineOf(report, std::string(library) + " Version");
        EXPECT_NE(line.status, Status::Fail) << library;
        EXPECT_FALSE(line.value.empty()) << library;
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line.value[0]))) << line.value;
    }
    for (const char* label :
         {"Quorvel EXE", "Quorvel Window EXE", "Program Data Folder", "RegExp Object",
          "Script Engine", "Collation Tables", "Settings File", "Recent File List"})
        EXPECT_EQ(LineOf(report, label).status, Status::Pass) << label << "\n" << report.Text();
    EXPECT_EQ(LineOf(report, "RegExp Object").value, "OK ('[L=ENGLISH]' at 0)");
    // Two File entries were written but no RFL Max Entries, so 9 is the maximum used when the
    // settings name none.
    EXPECT_EQ(LineOf(report, "Recent File List").value, "OK (2 entries, 9 at most)");
    EXPECT_EQ(LineOf(report, "quorvel Version").value, "8.4.0.0");
    EXPECT_EQ(LineOf(report, "Quorvel Key").value, "Software\\Harvelin\\Quorvel 8");
    // Facts that test nothing are never shown as passed.
    for (const char* label : {"Timing", "User Data Folder", "OS"})
        EXPECT_EQ(LineOf(report, label).status, Status::Info) << label;
}

TEST_F(CheckSequenceTest, FailuresShowTheirReasonAndNothingIsWritten) {
    struct Case {
        std::string name;
        std::function<void()> prepare;
        std::string label;
        std::string reason;
    };
    // The cases run on a fresh machine each, so they name its folders when they run.
    const auto settings = [&] { return m_setup.settingsFolder / "settings"; };
    // Each case names the line that must fail and a part of its reason. A broken settings file
    // appears twice because two lines depend on it, Settings File and Recent File List.
    const Case cases[] = {
        {"quorvel without its window program",
         [&] { fs::remove(m_setup.programFolder / "quorvel-window"); }, "Quorvel Window EXE",
         "File not found: "},
        {"missing data folder", [&] { fs::remove_all(m_setup.dataFolder); }, "Program Data Folder",
         "Path not found: "},
        {"data folder without layouts", [&] { fs::remove(m_setup.dataFolder / "Layouts"); },
         "Program Data Folder", "Layouts"},
        {"broken settings file",
         [&] { WriteFile(settings(), "[Software\\Harvelin\nFontName=sz:x\n"); }, "Settings File",
         "line 1: bad key line"},
        {"recent list under a broken settings file",
         [&] { WriteFile(settings(), "not a settings line\n"); }, "Recent File List",
         "settings file that holds the list cannot be read"},
        {"recent list maximum not a number",
         [&] {
             WriteRecentList({{"RFL Max Entries", SettingsValue::FromText("nine")}});
         },
         "Recent File List", "Error 13: Type mismatch"},
        {"recent list entry not text",
         [&] {
             WriteRecentList({{"File 1", SettingsValue::FromNumber(1)}});
         },
         "Recent File List",
         "Error -2147220978: An error occurred opening the registry key - Bad data buffer."},
    };
    for (const Case& c : cases) {
        TearDown(); // each case starts from a machine of its own
        SetUp();
        c.prepare();
        // Taken after prepare, so the damage is part of the expected state and only writes made
        // during Run count as a difference.
        const auto before = Snapshot(m_root);
        const CheckReport report = CheckSequence::Run(m_setup);
        const CheckReport::Line& line = LineOf(report, c.label);
        EXPECT_EQ(line.status, Status::Fail) << c.name;
        EXPECT_EQ(line.value.find("OK"), std::string::npos) << c.name;
        EXPECT_NE(line.reason.find(c.reason), std::string::npos) << c.name << ": " << line.reason;
        EXPECT_NE(report.Text().find(std::string(32, ' ') + line.reason), std::string::npos);
        EXPECT_TRUE(report.AnyFailed());
        EXPECT_EQ(Snapshot(m_root), before) << c.name;
    }
}

TEST_F(CheckSequenceTest, UnreadableSettingsFileFailsAndStaysAsItWas) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    WriteRecentList({{"File 1", SettingsValue::FromText("/a.sdf")}});
    fs::permissions(m_setup.settingsFolder / "settings", fs::perms::none);
    // The permissions are already none here, so a run that loosened them would show up even though
    // the contents are not compared.
    const auto before = Snapshot(m_root);
    const CheckReport report = CheckSequence::Run(m_setup);
    EXPECT_EQ(LineOf(report, "Settings File").status, Status::Fail);
    EXPECT_NE(LineOf(report, "Settings File").reason.find("Permission denied"), std::string::npos);
    EXPECT_EQ(LineOf(report, "Recent File List").status, Status::Fail);
    EXPECT_EQ(Snapshot(m_root), before);
}

TEST_F(CheckSequenceTest, SiblingVersionDecidesWhichSettingsAreRead) {
    struct Case {
        std::string file; // "" for no sibling program at all
        std::string key;
    };
    const Case cases[] = {
        {std::string("QVVERSION=8.4.0.0\0", 18), "Software\\Harvelin\\Quorvel 8"},
        {std::string("QVVERSION=1.2.0.0\0", 18), "Software\\Harvelin\\Quorvel"},
        {"no version here", "Software\\Harvelin\\Quorvel 0"},
        {"", ProgramKey},
    };
    for (const Case& c : cases) {
        TearDown(); // each case starts from a machine of its own
        SetUp();
        fs::remove(m_setup.programFolder / "quorvel");
        if (!c.file.empty())
            WriteFile(m_setup.programFolder / "quorvel", c.file);
        // The new settings file holds the entry under the expected key alone, so a count of 1
        // shows that this key was read.
        WriteRecentList({{"File 1", SettingsValue::FromText("/a.sdf")}}, c.key);
        const CheckReport report = CheckSequence::Run(m_setup);
        EXPECT_EQ(LineOf(report, "Recent File List").value, "OK (1 entries, 9 at most)") << c.key;
        if (c.file.empty()) {
            EXPECT_EQ(LineOf(report, "Quorvel EXE").value, "***Not found***");
            EXPECT_EQ(LineOf(report, "Quorvel EXE").status, Status::Fail);
            EXPECT_EQ(report.Find("Quorvel Key"), nullptr);
        } else {
            EXPECT_EQ(LineOf(report, "Quorvel Key").value, c.key);
        }
    }
}

// The program on this machine, without a window: every library named with its version, and
// the exit code tells whether a check failed.
TEST(VantorixReportTest, PrintsEveryLibraryWithAVersion) {
    CommandRunner runner;
    ASSERT_EQ(runner.Run({VANTORIX_PATH, "--report"}, std::chrono::seconds(60)),
              CommandRunner::State::Exited);
    const std::string text = runner.Output();
    for (const char* library :
         {"libxml2", "libxslt", "PCRE2", "libcurl", "libzip", "libvips", "exiv2", "Qt"}) {
        const std::string label = std::string(library) + " Version";
        // The dot asks for at least one fill character after the label, so the match is the label
        // field of a report line.
        const auto at = text.find(label + ".");
        ASSERT_NE(at, std::string::npos) << text;
        // The value starts one field width after the label: "Qt Version" has 10 characters and 22
        // dots, so its first digit is at offset 32. These labels are ASCII, so bytes and
        // characters agree.
        const char first = text.at(at + CheckReport::LabelWidth);
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(first))) << label;
    }
    // A line that starts with 32 spaces is the reason below a failed check. Checks may fail on the
    // machine at hand; the exit code only has to agree with the text.
    const bool errorLine = text.find("\n" + std::string(32, ' ')) != std::string::npos;
    EXPECT_EQ(runner.ExitCode(), errorLine ? 1 : 0) << text;
}

} // namespace
