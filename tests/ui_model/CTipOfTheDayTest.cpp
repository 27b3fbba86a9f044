/*
 * Shows the tips of a text file one line at a time, and remembers the number of the last one shown
 * in the user settings. LoadTips reads the file, then NextTip moves on, stores the new number and
 * makes the text available. Since the number is stored, the next opening carries on from there.
 */
#include "ui/model/CTipOfTheDay.h"

#include "foundation/UserSettings.h"
#include "platform/settings/SettingsStore.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

class CTipOfTheDayTest : public testing::Test {
protected:
    CTipOfTheDayTest() : m_store(m_scratch.Path() / "settings"), m_settings(m_store) {}

    // The default of -99 cannot be mistaken for the number of a tip.
    int32_t Stored() { return m_settings.GetSettingLong(ProgramKey, "", "Tips\\LastTip", -99); }
    void Store(int32_t number) {
        m_settings.SetSettingLong(ProgramKey, "", "Tips\\LastTip", number);
    }
    // Opens the window's tips as its Load does and returns the text shown.
    std::string Open(const std::string& fileText) {
        // A new object for each opening, so the stored number is the one thing that links them.
        CTipOfTheDay tips(m_settings);
        EXPECT_TRUE(tips.LoadTips(m_scratch.Write("Tips.txt", fileText)));
        tips.NextTip();
        return tips.Text();
    }

    ScratchFolder m_scratch;
    SettingsStore m_store;
    UserSettings m_settings;
};

TEST_F(CTipOfTheDayTest, EachOpeningShowsTheNextTipAndWrapsAfterTheLast) {
    const std::string file = "First\r\nSecond\r\nThird\r\n";
    EXPECT_EQ(Open(file), "First");
    // The stored number counts from 1 and names the tip just shown.
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(Open(file), "Second");
    EXPECT_EQ(Open(file), "Third");
    EXPECT_EQ(Open(file), "First");
}

TEST_F(CTipOfTheDayTest, NextTipAdvancesAndStoresWithinOneOpening) {
    CTipOfTheDay tips(m_settings);
    ASSERT_TRUE(tips.LoadTips(m_scratch.Write("Tips.txt", "a\n\nc\n")));
    tips.NextTip();
    tips.NextTip();
    // An empty line is an empty tip.
    EXPECT_EQ(tips.Number(), 2);
    EXPECT_EQ(tips.Text(), "");
    tips.NextTip();
    EXPECT_EQ(tips.Text(), "c");
    EXPECT_EQ(Stored(), 3);
}

TEST_F(CTipOfTheDayTest, StoredNumberOutsideTheListShowsTheFirstTip) {
    // In a file of two tips, 2 is the last and wraps to the first; 7 and -5 lie outside the list
    // and start again there as well.
    for (int32_t stored : {2, 7, -5}) {
        Store(stored);
        EXPECT_EQ(Open("one\ntwo\n"), "one") << stored;
    }
}

TEST_F(CTipOfTheDayTest, EmptyOrMissingFileLeavesTheStoredNumber) {
    Store(4);
    CTipOfTheDay empty(m_settings);
    EXPECT_TRUE(empty.LoadTips(m_scratch.Write("Tips.txt", "")));
    // With no tips to show, moving on must not overwrite the number kept from a fuller file.
    empty.NextTip();
    EXPECT_EQ(empty.Text(), "");
    EXPECT_EQ(Stored(), 4);

    CTipOfTheDay missing(m_settings);
    EXPECT_FALSE(missing.LoadTips(m_scratch.Path() / "none" / "Tips.txt"));
    EXPECT_FALSE(missing.LoadTips({}));
    EXPECT_FALSE(missing.LoadTips(m_scratch.Path()));
    missing.NextTip();
    EXPECT_EQ(Stored(), 4);
}

TEST_F(CTipOfTheDayTest, AnsiTipsAreReadAsWindows1252) {
    // In Windows-1252 the byte 96 is an en dash, where Latin-1 has a control character; the text
    // comes out as UTF-8.
    EXPECT_EQ(Open("Caf\xE9 \x96 ok\n"), "Caf\xC3\xA9 \xE2\x80\x93 ok");
}

} // namespace
