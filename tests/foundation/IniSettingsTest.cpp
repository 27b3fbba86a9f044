/*
 * Checks how values from an ini file become booleans, whole numbers, folder paths and texts. The
 * fixture writes one file with a single section before each test, and the tests read its keys with
 * different defaults and bases. The last test lays a second file over it.
 */
#include "foundation/IniSettings.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class IniSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test reads it.
        std::ofstream(m_file) << "[S]\n"
                                 "yes=yes\nYes=Yes\nt=t\nTrueWord=true\nminus=-1\n"
                                 "no=no\nzero=0\non=on\nempty=\nquotedEmpty=\"\"\n"
                                 "n42=42\nhalf=2.5\nabc=12abc\nblank= 7 \n"
                                 "Data=Data\nDrive=D:\\X\nUnc=\\\\server\\share\n"
                                 "Rooted=\\X\nLinux=/srv/tmg\nSlash=C:\\Base\\\n";
    }

    ScratchFolder m_temp;
    std::filesystem::path m_file = m_temp.Path() / "app.ini";
    IniSettings m_ini;
};

} // namespace

TEST_F(IniSettingsTest, Booleans) {
    struct Case {
        const char* key;
        bool defaultValue;
        bool expected;
    };
    // -1 counts as true, but the word on counts as false. An empty value, quoted or not, gives the
    // default just as a missing key does.
    const Case cases[] = {
        {"yes", false, true},      {"Yes", false, true},        {"t", false, true},
        {"TrueWord", false, true}, {"minus", false, true},      {"no", true, false},
        {"zero", true, false},     {"on", true, false},         {"empty", true, true},
        {"empty", false, false},   {"quotedEmpty", true, true}, {"missing", true, true},
        {"missing", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_ini.IniBool(m_file, "S", c.key, c.defaultValue), c.expected) << c.key;
    EXPECT_TRUE(m_ini.IniBool(m_temp.Path() / "none.ini", "S", "yes", true));
}

TEST_F(IniSettingsTest, WholeNumbers) {
    EXPECT_EQ(m_ini.IniLong(m_file, "S", "n42", -1), 42);
    // 2.5 is not rounded up to 3.
    EXPECT_EQ(m_ini.IniLong(m_file, "S", "half", -1), 2);
    EXPECT_EQ(m_ini.IniLong(m_file, "S", "blank", -1), 7);
    // A number followed by letters is rejected as a whole; 12abc gives the default and not 12.
    EXPECT_EQ(m_ini.IniLong(m_file, "S", "abc", -1), -1);
    EXPECT_EQ(m_ini.IniLong(m_file, "S", "empty", -1), -1);
    EXPECT_EQ(m_ini.IniLong(m_file, "S", "missing", -1), -1);
}

TEST_F(IniSettingsTest, FolderPaths) {
    struct Case {
        const char* key;
        const char* defaultValue;
        const char* base;
        const char* expected;
    };
    // A relative value is put behind the base, and the result ends in one separator even if the
    // value or base already had it. A drive or a double backslash makes a value absolute, so the
    // base is ignored. A single leading backslash does not: \X is appended as it stands, which
    // gives the double backslash. With value, default and base all empty, a lone backslash
    // remains.
    const Case cases[] = {
        {"Data", "", "C:\\Base", "C:\\Base\\Data\\"},
        {"Data", "", "C:\\Base\\", "C:\\Base\\Data\\"},
        {"Drive", "", "C:\\Base", "D:\\X\\"},
        {"Unc", "", "C:\\Base", "\\\\server\\share\\"},
        {"Rooted", "", "C:\\Base", "C:\\Base\\\\X\\"},
        {"Slash", "", "", "C:\\Base\\"},
        {"missing", "", "", "\\"},
        {"missing", "", "C:\\Base", "C:\\Base\\"},
        {"missing", "Out", "C:\\Base", "C:\\Base\\Out\\"},
        // Linux folders keep their own separator, and "/" starts an absolute path.
        {"Data", "", "/home/ann/tmg", "/home/ann/tmg/Data/"},
        {"Linux", "", "C:\\Base", "/srv/tmg/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_ini.IniPath(m_file, "S", c.key, c.defaultValue, c.base), c.expected)
            << c.key << " " << c.base;
}

TEST_F(IniSettingsTest, TextsAndOverlay) {
    std::filesystem::path user = m_temp.Path() / "user.ini";
    std::ofstream(user) << "[s]\nN42=43\n";
    // Earlier files win key by key: n42 comes from the user file, and Data, which that file lacks,
    // from the second. Section and key names match in spite of their different case.
    IniSource layered(std::vector<std::filesystem::path>{user, m_file});
    EXPECT_EQ(m_ini.IniString(layered, "S", "n42", ""), "43");
    EXPECT_EQ(m_ini.IniString(layered, "S", "Data", ""), "Data");
    EXPECT_EQ(m_ini.IniString(layered, "S", "nothing", "dflt"), "dflt");
}
