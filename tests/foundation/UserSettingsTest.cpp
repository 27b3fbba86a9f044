/*
 * Writes settings through UserSettings into a store in a scratch folder and reads them back,
 * through the same object, through a second store on the same folder, or straight from the store
 * to see the stored form. The cases fix how stored text and numbers turn into booleans, whole
 * numbers, decimals and fonts, and when the caller's default is used instead. LastSettingMissing
 * is state shared between reads: it describes the latest value read, so the tests query it before
 * the next read.
 */
#include "foundation/UserSettings.h"
#include "platform/base/QVError.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

constexpr const char* Base = ProgramKey;

// Gives each test an empty store of its own. The members depend on each other in declaration
// order: the store takes its path from the scratch folder and the settings object takes the store,
// so reordering them would use members before they are constructed.
class UserSettingsTest : public testing::Test {
protected:
    ScratchFolder m_temp;
    SettingsStore m_store{m_temp.Path() / "quorvel"};
    UserSettings m_settings{m_store};

    // Stores a value in exactly the given type, without the conversion of the typed setters, so
    // that reads can be tried on text, numbers and bytes alike.
    void Store(const std::string& name, const RegistryValue& value) {
        m_settings.WriteUserValue(Base, name, value);
    }
};

} // namespace

TEST_F(UserSettingsTest, SettingsSurviveIntoTheNextRun) {
    SettingsFont font{"DejaVu Sans", 9.75, true, false, true};
    m_settings.SetSettingFont(Base, "Fonts", "Main", font);
    m_settings.SetSettingLong(Base, "Windows\\Main", "Left", -9999);
    m_settings.SetSettingBool(Base, "", "Show Library Warning", false);
    m_settings.SetSettingString(Base, "", "UserDataFolder", "/home/ann/Quorvel");

    // A second store on the same folder stands in for the next program run: it can find the values
    // only if the first store has already written them out.
    SettingsStore nextRun(m_temp.Path() / "quorvel");
    UserSettings settings(nextRun);
    // The preset differs from the stored font in each field, so a field that was not read would
    // show up below.
    SettingsFont loaded{"Sans", 8, false, true, false};
    settings.GetSettingFont(Base, "Fonts", "Main", loaded);
    EXPECT_FALSE(settings.LastSettingMissing());
    EXPECT_EQ(loaded.Name, "DejaVu Sans");
    EXPECT_DOUBLE_EQ(loaded.Size, 9.75);
    EXPECT_TRUE(loaded.Bold);
    EXPECT_FALSE(loaded.Italic);
    EXPECT_TRUE(loaded.Underline);
    // Section and name are joined before they are split, so "Windows" with "Main\Left" reaches the
    // value written under "Windows\Main" as "Left".
    EXPECT_EQ(settings.GetSettingLong(Base, "Windows", "Main\\Left", 0), -9999);
    EXPECT_FALSE(settings.GetSettingBool(Base, "", "Show Library Warning", true));
    EXPECT_EQ(settings.GetSettingString(Base, "", "UserDataFolder", ""), "/home/ann/Quorvel");

    // Stored forms: booleans as "y"/"n", font sizes as text.
    std::string keyFonts = std::string(Base) + "\\Fonts\\Main";
    EXPECT_EQ(nextRun.GetValue(keyFonts, "FontBold"), SettingsValue::FromText("y"));
    EXPECT_EQ(nextRun.GetValue(keyFonts, "FontItalic"), SettingsValue::FromText("n"));
    EXPECT_EQ(nextRun.GetValue(keyFonts, "FontSize"), SettingsValue::FromText("9.75"));
    EXPECT_EQ(nextRun.GetValue(std::string(Base) + "\\Windows\\Main", "Left"),
              SettingsValue::FromNumber(-9999));
}

TEST_F(UserSettingsTest, MissingValueCarriedForwardFromThePreviousVersion) {
    const std::string oldKey = "Software\\Harvelin\\Quorvel 7";
    m_settings.SetSettingLong(oldKey, "", "HTML Editor", 1);

    int32_t old = m_settings.GetSettingLong(oldKey, "", "HTML Editor", 0);
    // The old version's value serves as the default for the new key. The flag then tells that the
    // new key has no value yet, and must be checked before another read replaces it.
    int32_t value = m_settings.GetSettingLong(Base, "", "HTML Editor", old);
    ASSERT_TRUE(m_settings.LastSettingMissing());
    m_settings.SetSettingLong(Base, "", "HTML Editor", value);

    // Changing the old key afterwards proves that the new key holds its own copy: the answer is 1,
    // neither the old key's 0 nor the default 7.
    m_settings.SetSettingLong(oldKey, "", "HTML Editor", 0);
    EXPECT_EQ(m_settings.GetSettingLong(Base, "", "HTML Editor", 7), 1);
    EXPECT_FALSE(m_settings.LastSettingMissing());
}

TEST_F(UserSettingsTest, BooleanReads) {
    struct Case {
        RegistryValue stored;
        bool expected;
    };
    // Of the words, the listed forms "y", "Y", "yes" and "YES" count as true while the mixed "yES"
    // does not; 1 and -1 are true as text and as numbers. Unrecognised content such as "abc" or 5
    // reads as false, not as missing.
    const Case cases[] = {
        {std::string("y"), true},    {std::string("Y"), true},    {std::string("yes"), true},
        {std::string("YES"), true},  {std::string("yES"), false}, {std::string("nO"), false},
        {std::string("n"), false},   {std::string(""), false},    {std::string("1"), true},
        {std::string("-1"), true},   {std::string("0"), false},   {std::string("2"), false},
        {std::string("abc"), false}, {int32_t{1}, true},          {int32_t{-1}, true},
        {int32_t{0}, false},         {int32_t{5}, false},
    };
    for (const Case& c : cases) {
        Store("Flag", c.stored);
        // The default is the opposite of the expected answer, so falling back to it cannot pass
        // unnoticed.
        EXPECT_EQ(m_settings.GetSettingBool(Base, "", "Flag", !c.expected), c.expected)
            << testing::PrintToString(c.stored);
        EXPECT_FALSE(m_settings.LastSettingMissing());
    }
    EXPECT_TRUE(m_settings.GetSettingBool(Base, "", "Missing", true));
    EXPECT_TRUE(m_settings.LastSettingMissing());
}

TEST_F(UserSettingsTest, WholeNumberReads) {
    struct Case {
        RegistryValue stored;
        int32_t expected;
        bool missing;
    };
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Text that is no number as a
    // whole, a value beyond 32 bits such as 3000000000, and bytes give the default 99 and count as
    // missing. A decimal comma is not repaired here, unlike in the decimal reads.
    const Case cases[] = {
        {std::string("42"), 42, false},        {std::string(" 7 "), 7, false},
        {std::string("2.5"), 2, false},        {std::string("3.5"), 4, false},
        {std::string("-2.5"), -2, false},      {int32_t{-9999}, -9999, false},
        {std::string("abc"), 99, true},        {std::string("12abc"), 99, true},
        {std::string(""), 99, true},           {std::string("9,75"), 99, true},
        {std::string("3000000000"), 99, true}, {std::vector<uint8_t>{1}, 99, true},
    };
    for (const Case& c : cases) {
        Store("Number", c.stored);
        EXPECT_EQ(m_settings.GetSettingLong(Base, "", "Number", 99), c.expected)
            << testing::PrintToString(c.stored);
        EXPECT_EQ(m_settings.LastSettingMissing(), c.missing) << testing::PrintToString(c.stored);
    }
}

TEST_F(UserSettingsTest, TextReads) {
    Store("Count", int32_t{-12});
    EXPECT_EQ(m_settings.GetSettingString(Base, "", "Count", "x"), "-12");
    EXPECT_FALSE(m_settings.LastSettingMissing());
    EXPECT_EQ(m_settings.GetSettingString(Base, "", "Missing", "x"), "x");
    EXPECT_TRUE(m_settings.LastSettingMissing());
}

TEST_F(UserSettingsTest, DecimalReadsRepairTheSeparator) {
    struct Case {
        std::string stored;
        double expected;
    };
    // A comma is repaired when it stands third from the end, as in "9,75". Results keep four
    // decimals, so 1.23456 becomes 1.2346.
    const Case cases[] = {{"9.75", 9.75}, {"9,75", 9.75}, {"10", 10}, {"1.23456", 1.2346}};
    for (const Case& c : cases) {
        Store("Size", c.stored);
        EXPECT_DOUBLE_EQ(m_settings.GetSettingCurrency(Base, "", "Size", 1), c.expected)
            << c.stored;
        EXPECT_FALSE(m_settings.LastSettingMissing());
    }
    // Here the third character from the end is the 2, so the comma stays and the read raises an
    // error instead of returning the default.
    Store("Size", std::string("12,5"));
    try {
        m_settings.GetSettingCurrency(Base, "", "Size", 1);
        ADD_FAILURE() << "12,5 has no separator third from the end";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), 13);
        EXPECT_EQ(e.Description(), "Type mismatch");
    }
    EXPECT_DOUBLE_EQ(m_settings.GetSettingCurrency(Base, "", "Missing", 8.25), 8.25);
    EXPECT_TRUE(m_settings.LastSettingMissing());
}

TEST_F(UserSettingsTest, FontReads) {
    const std::string key = std::string(Base) + "\\Fonts\\Main";
    // Stores just the size and reads the whole font, starting from size 8, so a result of 8 would
    // mean that the stored size was ignored.
    auto sizeAfterStoring = [&](const std::string& size) {
        m_settings.WriteUserValue(key, "FontSize", size);
        SettingsFont font;
        font.Size = 8;
        m_settings.GetSettingFont(Base, "Fonts", "Main", font);
        return font.Size;
    };
    EXPECT_DOUBLE_EQ(sizeAfterStoring("9,75"), 9.75);
    // A size of 120 is replaced by 10, not by the caller's 8, while 100 is still accepted.
    EXPECT_DOUBLE_EQ(sizeAfterStoring("120"), 10);
    EXPECT_DOUBLE_EQ(sizeAfterStoring("100"), 100);
    // The size was found, but the underline value is read last and was never stored, so the flag
    // ends up true.
    EXPECT_TRUE(m_settings.LastSettingMissing()) << "the flag follows the underline value";
    try {
        sizeAfterStoring("12,5");
        ADD_FAILURE() << "expected a type mismatch";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), 13);
        // The font read puts the name of the failing part in front of the message and keeps the
        // error number.
        EXPECT_EQ(e.Description(), "Font.Size\r\nType mismatch");
    }
}

TEST_F(UserSettingsTest, SplitSettingPath) {
    struct Case {
        const char* section;
        const char* name;
        const char* key;
        const char* valueName;
    };
    // The last part of the joined path becomes the value name and the rest the key. A forward
    // slash separates like a backslash, and an empty section adds no leading separator. For
    // "a\b:c" the key is "a" and the name "c"; "b" appears in neither.
    const Case cases[] = {
        {"Fonts", "Main\\FontSize", "Fonts\\Main", "FontSize"},
        {"", "NewsletterMsg", "", "NewsletterMsg"},
        {"", "Tips\\LastTip", "Tips", "LastTip"},
        {"Windows", "Main/Left", "Windows\\Main", "Left"},
        {"Windows", "Top", "Windows", "Top"},
        {"", "a\\b:c", "a", "c"},
    };
    for (const Case& c : cases) {
        std::string key, valueName;
        UserSettings::SplitSettingPath(c.section, c.name, key, valueName);
        EXPECT_EQ(key, c.key) << c.name;
        EXPECT_EQ(valueName, c.valueName) << c.name;
    }
    // With neither section nor separator the value lands directly in the base key.
    m_settings.SetSettingString(Base, "", "NewsletterMsg", "seen");
    EXPECT_EQ(m_store.GetValue(Base, "NewsletterMsg"), SettingsValue::FromText("seen"));
}

TEST_F(UserSettingsTest, RegistryReadsOfMissingValuesGiveEmptyText) {
    EXPECT_EQ(m_settings.ReadRegistryString(RegistryHive::LocalMachine,
                                            "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                                            "ProductName"),
              "");
    EXPECT_EQ(m_settings.ReadRegistryString(RegistryHive::CurrentUser, "Software\\None", "x"), "");
}

TEST_F(UserSettingsTest, WriteFailuresReachTheCaller) {
    // The settings folder's place is taken by a file, so nothing can be written.
    std::filesystem::path blocked = m_temp.Path() / "blocked";
    std::ofstream(blocked) << "x";
    // Constructing the store on an impossible path raises nothing, as this line stands outside the
    // try block; the error appears at the first write.
    SettingsStore store(blocked / "quorvel");
    UserSettings settings(store);
    try {
        settings.SetSettingString(Base, "", "x", "y");
        ADD_FAILURE() << "expected a write error";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), 1016);
        EXPECT_EQ(e.Source(), "WinRegistry::CreateKey");
        EXPECT_NE(e.Description().find("blocked"), std::string::npos) << e.Description();
    }
    // Reading from the same unusable store still falls back to the default.
    EXPECT_EQ(settings.GetSettingString(Base, "", "x", "default"), "default");
}
