/*
 * Checks a settings store that keeps a tree of keys with typed values in a file, where names are
 * found without regard to case. Most tests write through one SettingsStore and read through
 * another on the same folder, so what they compare has gone through the file. Others put damaged
 * content in place first and follow how it is reported and set aside. SettingsFileFormat is also
 * tested alone on literal text, and the last test changes the process environment and puts it
 * back.
 */
#include "platform/settings/SettingsStore.h"
#include "platform/base/QVError.h"
#include "platform/settings/SettingsFileFormat.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class SettingsStoreTest : public testing::Test {
protected:
    // Puts content in place before a store opens the folder, replacing any settings file already
    // there. Binary mode keeps the bytes exactly as given.
    void WriteFile(const std::string& content) {
        fs::create_directories(m_folder);
        std::ofstream(m_folder / SettingsStore::FileName, std::ios::binary) << content;
    }

    // Must stay declared before m_folder, whose initializer uses it; members are initialized in
    // declaration order. m_folder is only a path at this point, not yet a folder on disk.
    ScratchFolder m_scratch;
    fs::path m_folder = m_scratch.Path() / "quorvel";
};

} // namespace

TEST_F(SettingsStoreTest, ValuesSurviveIntoTheNextRun) {
    const std::string key = "Software\\Harvelin\\Quorvel 8\\Fonts\\Main";
    {
        SettingsStore first(m_folder);
        EXPECT_FALSE(first.KeyExists(key));
        EXPECT_TRUE(first.CreateKey(key));
        EXPECT_FALSE(first.CreateKey(key));
        // The text contains characters that also have a role in the file, such as the equals sign,
        // percent sign, brackets and line feed, so it survives only if they are escaped on writing
        // and restored on reading.
        first.SetValue(key, "FontName", SettingsValue::FromText("Ann=%1 [x]\nline\ttab"));
        first.SetValue(key, "Size", SettingsValue::FromNumber(-9999));
        first.SetValue(key, "Blob", SettingsValue::FromBytes({0, 0xff, 0x10}));
        first.SetValue(key, "", SettingsValue::FromText("default value"));
        first.SetValue(key, "Nothing", SettingsValue{});
        first.CreateKey("Software\\Harvelin\\Quorvel 8\\Empty");
        // The second argument makes the key volatile: it and its value last as long as this store
        // and must be absent from the next one.
        first.CreateKey("Software\\Temp", true);
        first.SetValue("Software\\Temp", "x", SettingsValue::FromNumber(1));
    }
    SettingsStore second(m_folder);
    EXPECT_EQ(second.GetValue(key, "fontname"), SettingsValue::FromText("Ann=%1 [x]\nline\ttab"));
    EXPECT_EQ(second.GetValue("software\\HARVELIN\\quorvel 8\\fonts\\main", "Size"),
              SettingsValue::FromNumber(-9999));
    EXPECT_EQ(second.GetValue(key, "Blob"), SettingsValue::FromBytes({0, 0xff, 0x10}));
    EXPECT_EQ(second.GetValue(key, ""), SettingsValue::FromText("default value"));
    // A stored value without content is still found and equals a default SettingsValue, whereas a
    // name that was never set gives an empty result, as the next line checks.
    EXPECT_EQ(second.GetValue(key, "Nothing"), SettingsValue{});
    EXPECT_FALSE(second.GetValue(key, "Missing"));
    EXPECT_TRUE(second.KeyExists("Software\\Harvelin\\Quorvel 8\\Empty"));
    EXPECT_FALSE(second.KeyExists("Software\\Temp")) << "volatile keys are not written";
    EXPECT_EQ(second.TakeLoadReport(), "");

    struct stat info {};
    ASSERT_EQ(::stat(second.FilePath().c_str(), &info), 0);
    // The mask drops the file type bits; 0600 means that only the owner may read and write the
    // settings.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

TEST_F(SettingsStoreTest, ChangesFromAnotherProcessAreSeen) {
    // Both stores are opened before anything is written, so each has to notice the other's later
    // changes. The write of "w" by the second store must also keep "v", which the first one wrote.
    SettingsStore program(m_folder);
    SettingsStore checker(m_folder);
    program.CreateKey("A");
    program.SetValue("A", "v", SettingsValue::FromText("1"));
    EXPECT_EQ(checker.GetValue("A", "v"), SettingsValue::FromText("1"));
    checker.SetValue("A", "w", SettingsValue::FromText("2"));
    EXPECT_EQ(program.GetValue("A", "w"), SettingsValue::FromText("2"));
    EXPECT_EQ(program.GetValue("A", "v"), SettingsValue::FromText("1"));
}

TEST_F(SettingsStoreTest, DeleteKeyRefusesKeysWithSubkeys) {
    SettingsStore store(m_folder);
    store.CreateKey("A\\B\\C");
    EXPECT_EQ(store.DeleteKey("A\\B"), SettingsStore::DeleteResult::HasSubkeys);
    EXPECT_EQ(store.DeleteKey("A\\B\\C"), SettingsStore::DeleteResult::Deleted);
    EXPECT_EQ(store.DeleteKey("A\\B\\C"), SettingsStore::DeleteResult::NotFound);
    // Fresh stores read the file again, which shows that the deletion was saved and that A\B stays
    // although its last subkey is gone.
    EXPECT_EQ(SettingsStore(m_folder).KeyExists("A\\B"), true);
    EXPECT_EQ(SettingsStore(m_folder).KeyExists("A\\B\\C"), false);
}

TEST_F(SettingsStoreTest, UnreadableFileIsKeptAsideReportedOnceAndReplaced) {
    const std::string broken = "[Software\\Quorvel]\nName=sz:ok\nSize=float:9.75\n";
    WriteFile(broken);
    SettingsStore store(m_folder);
    std::string report = store.TakeLoadReport();
    EXPECT_NE(report.find("line 3"), std::string::npos) << report;
    EXPECT_NE(report.find("settings.corrupt"), std::string::npos) << report;
    EXPECT_EQ(store.TakeLoadReport(), "") << "reported once";
    EXPECT_FALSE(store.GetValue("Software\\Quorvel", "Name")) << "defaults are used";
    EXPECT_EQ(ReadText(m_folder / "settings.corrupt"), broken) << "the bad file is kept";

    store.CreateKey("Software\\Quorvel");
    store.SetValue("Software\\Quorvel", "Name", SettingsValue::FromText("new"));
    EXPECT_EQ(SettingsStore(m_folder).GetValue("Software\\Quorvel", "Name"),
              SettingsValue::FromText("new"));
    // The saved file has replaced the broken one, so a new store loads it with nothing to report.
    EXPECT_EQ(SettingsStore(m_folder).TakeLoadReport(), "");

    // settings.corrupt is already taken by the first broken file, so this one has to go to
    // settings.corrupt-2.
    WriteFile("garbage");
    SettingsStore again(m_folder);
    EXPECT_NE(again.TakeLoadReport().find("settings.corrupt-2"), std::string::npos);
    EXPECT_EQ(ReadText(m_folder / "settings.corrupt"), broken) << "older copies stay";
}

TEST(SettingsFileFormat, RejectsWhatItCannotReadExactly) {
    // Each text breaks one rule. Among those not marked, binary:abc has an odd number of hex
    // digits, %zz is an escape without hex digits, [A is never closed and [] names no key.
    const char* bad[] = {
        "Name=sz:x\n",           // value before any key
        "[A]\nName\n",           // no type
        "[A]\nName=dword:12x\n", // bad number
        "[A]\nName=binary:abc\n",
        "[A]\nName=sz:%zz\n",
        "[A]\nName=sz:a\nname=sz:b\n", // same name twice
        "[A\n",
        "[]\n",
    };
    for (const char* text : bad)
        EXPECT_THROW(SettingsFileFormat::Read(text), SettingsFileFormat::ParseError) << text;
    // Comments, blank lines and CRLF endings are accepted, and [A\B] creates A as well as B. A
    // type given by number keeps that number and its raw bytes: type7:0a00 becomes type 7 with the
    // bytes 0x0a and 0. The lookups use other letter case on purpose.
    SettingsKey root = SettingsFileFormat::Read("# c\r\n\r\n[A\\B]\r\nx=type7:0a00\r\n");
    const auto& value = root.subkeys.at("a").subkeys.at("b").values.at("X").value;
    EXPECT_EQ(value.type, 7u);
    EXPECT_EQ(value.bytes, (std::vector<uint8_t>{0x0a, 0}));
}

TEST(SettingsStoreFolder, DefaultFolderFollowsXdgConfigHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied before the environment changes, since the pointer from getenv may no longer be valid
    // after setenv or unsetenv.
    std::string savedValue = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/qv-xdg", 1);
    EXPECT_EQ(SettingsStore::DefaultFolder(), fs::path("/tmp/qv-xdg/quorvel"));
    ::unsetenv("XDG_CONFIG_HOME");
    // Without the variable only the last two path parts are compared, because what comes before
    // .config depends on the user running the test.
    EXPECT_EQ(SettingsStore::DefaultFolder().filename(), "quorvel");
    EXPECT_EQ(SettingsStore::DefaultFolder().parent_path().filename(), ".config");
    // If the variable was not set at the start, leaving it unset already restores the environment.
    if (saved)
        ::setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
}
