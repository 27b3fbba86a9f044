/*
 * Checks settings from two sources: the user's stored values and quorvel.ini. The first fixture
 * runs ProgramSettings on a store in a scratch folder and follows values from the keys of older
 * versions into the program key. The second loads ini text through a CFileChoice, with an optional
 * user copy laid over the program's file. In both, a missing value and an empty one must lead to
 * different results.
 */
#include "foundation/ProgramSettings.h"
#include "foundation/CFileChoice.h"
#include "foundation/CUnattendedMessageSink.h"
#include "foundation/ProgramIniSettings.h"
#include "foundation/UserSettings.h"
#include "platform/base/QVError.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/ProgramIniChoice.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class ProgramSettingsTest : public testing::Test {
protected:
    // The order of these members matters: each object below is built from ones declared above it.
    ScratchFolder m_temp;
    SettingsStore m_store{m_temp.Path() / "config"};
    UserSettings m_user{m_store};
    std::ostringstream m_out;
    CUnattendedMessageSink m_messages{m_out};
    ProgramSettings m_settings{m_user, m_messages};
};

} // namespace

TEST_F(ProgramSettingsTest, MissingValuesComeFromTheVersion7KeyAndStayInTheProgramKey) {
    m_user.SetSettingLong(ProgramSettings::Version7Key, "", "HTML Editor", 1);
    m_user.SetSettingString(ProgramKey, "", "Source Category", "2");
    m_user.SetSettingString(ProgramSettings::Version7Key, "", "Source Category", "3");

    EXPECT_EQ(m_settings.Setting_GetLong("", "HTML Editor", 0), 1);
    EXPECT_EQ(m_settings.Setting_GetLong("", "Source Category", 1), 2); // the program key wins
    // Found in no key, so the default 7 is returned and also stored, as the check of the program
    // key below shows.
    EXPECT_EQ(m_settings.Setting_GetLong("", "User Item List State", 7), 7);
    EXPECT_FALSE(m_settings.Setting_GetBool("", "NewsletterMsg", false));
    // Both values missing from the program key were written there.
    EXPECT_EQ(m_user.GetSettingLong(ProgramKey, "", "HTML Editor", 0), 1);
    EXPECT_EQ(m_user.GetSettingLong(ProgramKey, "", "User Item List State", 0), 7);
    // The boolean is stored as the text n.
    EXPECT_EQ(m_store.GetValue(ProgramKey, "NewsletterMsg"), SettingsValue::FromText("n"));
}

TEST_F(ProgramSettingsTest, UserDataFolderSetOnlyInTheVersion6KeyIsCarriedForward) {
    const std::string folder = (m_temp.Path() / "Quorvel data").string();
    // The folder has to exist, or Load would report it as not found and clear the setting.
    std::filesystem::create_directories(folder);
    m_user.SetSettingString(ProgramSettings::Version6Key, "", "UserDataFolder", folder);
    m_settings.Load();
    // The getter adds the final separator, while the value copied to the program key stays as it
    // was written.
    EXPECT_EQ(m_settings.UserDataFolder(), folder + "/");
    EXPECT_EQ(m_user.GetSettingString(ProgramKey, "", "UserDataFolder", ""), folder);
    EXPECT_TRUE(m_settings.ShowLibraryWarning());
    EXPECT_TRUE(m_messages.Answers().empty());
}

// Clearing the folder stores an empty value: a missing value and an empty one differ, and the
// older keys never bring a cleared folder back.
TEST_F(ProgramSettingsTest, UserDataFolderClearedStaysCleared) {
    const std::string folder = (m_temp.Path() / "Quorvel data").string();
    std::filesystem::create_directories(folder);
    m_user.SetSettingString(ProgramSettings::Version6Key, "", "UserDataFolder", folder);
    int run = 0;
    // The empty value is placed once in the program key and once in the version 7 key, with a real
    // folder still in the version 6 key. In both cases the search must stop at the empty value and
    // not go on to version 6.
    for (const char* cleared : {ProgramKey, ProgramSettings::Version7Key}) {
        // A fresh store for each round, so that what the first round writes cannot make the second
        // one pass.
        SettingsStore store(m_temp.Path() / ("cleared" + std::to_string(++run)));
        UserSettings user(store);
        user.SetSettingString(ProgramSettings::Version6Key, "", "UserDataFolder", folder);
        user.SetSettingString(cleared, "", "UserDataFolder", "");
        ProgramSettings settings(user, m_messages);
        settings.Load();
        EXPECT_EQ(settings.UserDataFolder(), "") << cleared;
        // The first Load may have written to the store, so a second one must come to the same
        // result.
        settings.Load();
        EXPECT_EQ(settings.UserDataFolder(), "") << cleared;
        // The default x tells a stored empty value from a missing one, which would return x.
        EXPECT_EQ(user.GetSettingString(ProgramKey, "", "UserDataFolder", "x"), "") << cleared;
    }
}

TEST_F(ProgramSettingsTest, UserDataFolderThatIsGoneIsReportedAndCleared) {
    const std::string gone = (m_temp.Path() / "gone").string();
    m_user.SetSettingString(ProgramKey, "", "UserDataFolder", gone);
    m_settings.Load();
    EXPECT_EQ(m_settings.UserDataFolder(), "");
    EXPECT_EQ(m_user.GetSettingString(ProgramKey, "", "UserDataFolder", "x"), "");
    // Must hold before the first answer is read, and also shows that the loss was reported once.
    ASSERT_EQ(m_messages.Answers().size(), 1u);
    EXPECT_EQ(m_messages.Answers()[0].text,
              "Folder '" + gone + "/' not found. User Data Folder setting ignored.");
}

TEST_F(ProgramSettingsTest, LibraryWarningTurnedOffStaysOffInLaterRuns) {
    m_settings.Load();
    ASSERT_TRUE(m_settings.ShowLibraryWarning());
    m_settings.ShowLibraryWarning_Off();
    EXPECT_FALSE(m_settings.ShowLibraryWarning());

    // A second store on the same folder plays the next run. m_store is still alive, so the change
    // must already have reached the disk and cannot wait for its destructor.
    SettingsStore nextRun(m_temp.Path() / "config");
    UserSettings user(nextRun);
    ProgramSettings later(user, m_messages);
    later.Load();
    EXPECT_FALSE(later.ShowLibraryWarning());
}

namespace {

class ProgramIniSettingsTest : public testing::Test {
protected:
    // quorvel.ini of the program folder and, when userText is given, of the user data folder.
    CFileChoice Choice(const std::string& programText, const std::string& userText = "") {
        return ProgramIniChoice(m_temp, programText, userText);
    }
    ScratchFolder m_temp;
    ProgramIniSettings m_settings;
};

// The second language has neither name nor code, which lets the tests supply one and watch the
// fallback of the other.
const char* const Languages = "[LanguageChoices]\nLanguage1=ENGLISH\nLanguage1Name=English (U.S.)\n"
                              "Language1Code=en-US\nLanguage2=GERMAN\n";

} // namespace

TEST_F(ProgramIniSettingsTest, UserCopyWinsKeyByKey) {
    CFileChoice ini = Choice(std::string(Languages) +
                                 "[FileReferences]\nHTMLURLPrefix=\"https://example.org/\"\n"
                                 "HTMLFileSuffix=\"htm\"\nFileExtensions=\"doc|pdf\"\n"
                                 "[Misc]\nMarkOfTheWeb=   saved from url=(0014)about:internet  \n",
                             "[FileReferences]\nHTMLFileSuffix=\"html\"\n"
                             "[LanguageChoices]\nLanguage2Name=Deutsch\n"
                             "[TMGVersion]\nForceSubjectRoleVersion=7\n");
    // Keys are merged one by one: the user copy replaces the suffix, while the prefix and
    // extensions of the same section still come from the program's file.
    m_settings.IniSettings_Load(ini);
    EXPECT_EQ(m_settings.URLPrefix, "https://example.org/");
    EXPECT_EQ(m_settings.PageSuffix, ".html");
    // Bars at both ends allow a search for a whole extension, such as |pdf|.
    EXPECT_EQ(m_settings.LinkExtensions, "|doc|pdf|");
    EXPECT_EQ(m_settings.MarkOfTheWeb, " <!-- saved from url=(0014)about:internet -->");
    EXPECT_EQ(m_settings.LanguageKeys, "ENGLISH||GERMAN");
    EXPECT_EQ(m_settings.LanguageNames, "English (U.S.)||Deutsch");
    // The three lists are matched by position, so a missing code must be filled in and not
    // skipped. GERMAN has none and gets en-US.
    EXPECT_EQ(m_settings.LanguageCodes, "en-US||en-US");
    EXPECT_EQ(m_settings.ForceSubjectRoleVersion, 7);
}

TEST_F(ProgramIniSettingsTest, MissingKeysGiveTheDefaults) {
    CFileChoice ini = Choice(Languages);
    m_settings.IniSettings_Load(ini);
    EXPECT_EQ(m_settings.URLPrefix, "");
    EXPECT_EQ(m_settings.PageSuffix, ".htm");
    EXPECT_EQ(m_settings.LinkExtensions, "|doc|gif|htm|html|jpg|jpeg|pdf|php|png|xls|");
    EXPECT_EQ(m_settings.MarkOfTheWeb, " <!-- saved from url=(0016)http://localhost -->");
    EXPECT_EQ(m_settings.ForceSubjectRoleVersion, 999);
    // An empty suffix names pages without one.
    CFileChoice bare = Choice(std::string(Languages) + "[FileReferences]\nHTMLFileSuffix=\"\"\n");
    // Runs on settings that already hold .htm from the load above, so the empty suffix has to
    // replace it and no dot may be left behind.
    m_settings.FileReferences_Load(bare);
    EXPECT_EQ(m_settings.PageSuffix, "");
}

TEST_F(ProgramIniSettingsTest, FileWithoutLanguagesIsAnError) {
    CFileChoice ini = Choice("[FileReferences]\nHTMLFileSuffix=htm\n");
    try {
        m_settings.IniSettings_Load(ini);
        FAIL() << "no error";
    } catch (const QVError& error) {
        // A program without languages cannot continue, so unlike the other missing keys this one
        // has no default and Load fails with its own message and source.
        EXPECT_EQ(error.Number(), -1);
        EXPECT_EQ(error.Description(), "No LanguageChoices entries in quorvel.ini file.");
        EXPECT_EQ(error.Source(), "LoadLanguages");
    }
}
