/*
 * Checks what the window reads from its ini settings, from menu names to drive mappings. Each test
 * writes ini text through Choice and passes the result to Load, which fills m_settings and
 * collects reported problems in m_messages. Bad input is handled in two ways: an invalid date
 * format is reported and skipped, while having no languages or no date formats at all throws a
 * QVError. That is why the other tests include the Languages and Dates texts or entries of their
 * own.
 */
#include "foundation/CFileChoice.h"
#include "foundation/ProgramIniSettings.h"
#include "platform/base/QVError.h"
#include "tests/support/ProgramIniChoice.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WindowIniSettingsTest : public testing::Test {
protected:
    CFileChoice Choice(const std::string& programText, const std::string& userText = "") {
        return ProgramIniChoice(m_temp, programText, userText);
    }
    // Loads what the window reads; a template compiles unless it holds "bad".
    void Load(CFileChoice& ini) {
        // The first callback stands in for the template compiler, so a test can make a date format
        // invalid just by putting "bad" in it. The second keeps each message for comparison.
        m_settings.WindowSettings_Load(
            ini, [](std::string_view t) { return t.find("bad") == std::string_view::npos; },
            [this](const std::string& text) { m_messages.push_back(text); });
    }
    ScratchFolder m_temp;
    ProgramIniSettings m_settings;
    std::vector<std::string> m_messages;
};

const char* const Languages = "[LanguageChoices]\nLanguage1=ENGLISH\nLanguage1Name=English (U.S.)\n"
                              "Language1Code=en-US\nLanguage2=FRENCH\nLanguage2Name=Français\n"
                              "Language2Code=fr-FR\nLanguage3=GERMAN\n";
const char* const Dates = "[DateFormatChoices]\nDateFormat1=Aaaa d Mmmm yyyy\n";

} // namespace

TEST_F(WindowIniSettingsTest, MenusCharacterSetsAndDateFormats) {
    std::string text = std::string(Languages) +
                       "[External Commands]\nName2=Second\n"
                       "[CharacterSetChoices]\nCharacterSet1=UTF-8\nCharacterSet2=Windows-1252\n"
                       "[DateFormatChoices]\nDateFormat1=Aaaa d Mmmm yyyy\nDateFormat2=bad one\n"
                       "DateFormat3=Aaaa yyyy\n[Web Resources]\n";
    // Runs to 10 on purpose, one past the last number that is read.
    for (int n = 0; n <= 10; ++n)
        text += "Name" + std::to_string(n) + "=Page " + std::to_string(n) + "\n";
    CFileChoice ini = Choice(text);
    Load(ini);
    // The first external command's name is missing: none is shown.
    EXPECT_TRUE(m_settings.ExternalCommandNames.empty());
    // Eleven web pages: only those numbered 0 to 9.
    ASSERT_EQ(m_settings.WebResourceNames.size(), 10u);
    EXPECT_EQ(m_settings.WebResourceNames.front(), "Page 0");
    EXPECT_EQ(m_settings.WebResourceNames.back(), "Page 9");
    EXPECT_EQ(m_settings.CharacterSets, "utf-8||windows-1252");
    // Unlike a gap among the external commands, an invalid format does not end the list: the third
    // one is still taken.
    EXPECT_EQ(m_settings.DateFormats, "Aaaa d Mmmm yyyy||Aaaa yyyy");
    EXPECT_EQ(m_messages, std::vector<std::string>{"DateFormat2 is invalid: \"bad one\""});
}

TEST_F(WindowIniSettingsTest, ExternalCommandsUpToTheFirstGap) {
    CFileChoice ini = Choice(std::string(Languages) + Dates +
                             "[External Commands]\nName1=Backup\nName2=Upload\nName4=Lost\n");
    Load(ini);
    // Name3 is absent, so reading stops there and "Lost" under Name4 is not reached.
    EXPECT_EQ(m_settings.ExternalCommandNames, (std::vector<std::string>{"Backup", "Upload"}));
}

TEST_F(WindowIniSettingsTest, NoDateFormatsOrNoLanguagesIsAnError) {
    struct Case {
        std::string text, description, source;
    };
    const Case cases[] = {
        {Languages, "No DateFormatChoices entries in quorvel.ini file.", "LoadDateFormats"},
        {Dates, "No LanguageChoices entries in quorvel.ini file.", "LoadLanguages"},
    };
    // Each text holds just one of the two required sections, so the error must name the other.
    for (const Case& c : cases) {
        CFileChoice ini = Choice(c.text);
        try {
            Load(ini);
            // Reached only if Load returns normally; without it, a missing error would let the
            // case pass unnoticed.
            ADD_FAILURE() << "no error for " << c.source;
        } catch (const QVError& error) {
            EXPECT_EQ(error.Number(), -1);
            EXPECT_EQ(error.Description(), c.description);
            EXPECT_EQ(error.Source(), c.source);
        }
    }
}

TEST_F(WindowIniSettingsTest, OnlyTheFirst32LanguagesCount) {
    std::string text = Dates + std::string("[LanguageChoices]\n");
    for (int n = 1; n <= 33; ++n)
        text += "Language" + std::to_string(n) + "=L" + std::to_string(n) + "\n";
    // Only the entry past the limit has a code, so finding xx-XX would show that codes are read
    // further than keys.
    text += "Language33Code=xx-XX\n";
    CFileChoice ini = Choice(text);
    Load(ini);
    EXPECT_TRUE(m_settings.LanguageKeys.ends_with("||L31||L32")) << m_settings.LanguageKeys;
    EXPECT_EQ(m_settings.LanguageCodes.find("xx-XX"), std::string::npos);
}

// The window's builds never found exhibit files through [Drives]: only the unattended tools
// read that section. The window's reads take it, the user's copy winning key by key.
TEST_F(WindowIniSettingsTest, DrivesOfExhibitFilesAreReadWithTheWindowsSettings) {
    CFileChoice ini =
        Choice(std::string(Languages) + Dates + "[Drives]\nC=/from/program\nd=\"/d\"\n",
               "[Drives]\nC=/from/user\n");
    Load(ini);
    // The user's C replaces the program's, while d, set only by the program, remains. Drive
    // letters end up in lower case and the quotes around /d are removed.
    EXPECT_EQ(m_settings.Drives, (PathResolver::DriveMap{{'c', "/from/user"}, {'d', "/d"}}));
}
