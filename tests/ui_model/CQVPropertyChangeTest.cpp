/*
 * Drives property changes through a recording host and checks what reaches the document, the
 * status line and the user. Property_Change stores the value and then, depending on the key,
 * reloads styles, builds a date sample, or asks whether to adjust the index page sets or load a
 * language's defaults file. The host answers from preset fields and keeps the questions, so a test
 * sets the answers first, makes the change and then reads both host and document.
 * Language_LoadDefaults is also called directly, which skips the offer to load the file.
 */
#include "ui/model/CQVPropertyChange.h"

#include "sitedef/CQVDFile.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVSiteDocuments.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Answers without a user and keeps what it was asked. The answers are plain fields, so a test can
// change its mind between two calls.
class RecordingHost : public CQVPropertyChange::Host {
public:
    void Status(const std::string& text) override { status = text; }
    bool ConfirmOkCancel(const std::string& text) override {
        questions.push_back(text);
        return answerOk;
    }
    bool ConfirmYesNo(const std::string& text, bool) override {
        questions.push_back(text);
        // Two different questions arrive here. The wording tells them apart, so a test can accept
        // the defaults file and still refuse to replace the project and server values.
        return text.find("Replace them?") != std::string::npos ? replaceProtected : answerYes;
    }
    void ReloadStyles(const std::string& key) override { reloaded.push_back(key); }
    fs::path LayoutFolder(const std::string&) override { return {}; }
    std::string FormatTodayBefore(const std::string& dateTemplate) override {
        // One template is made to fail, so the path where the formatter throws can be tested.
        if (dateTemplate == "broken")
            throw std::runtime_error("bad template");
        return "before " + dateTemplate;
    }
    fs::path FindDefaultsFile(const std::string& fileName) override {
        // An empty path means there is no defaults file for that name.
        return fileName == defaultsName ? defaultsPath : fs::path();
    }

    // Starts with a text the tests do not expect, so an empty status proves that the change
    // cleared it.
    std::string status = "unchanged";
    std::vector<std::string> questions;
    std::vector<std::string> reloaded;
    bool answerOk = true;
    bool answerYes = true;
    bool replaceProtected = false;
    std::string defaultsName;
    fs::path defaultsPath;
};

// The program's own property definitions with a fresh document.
class PropertyChangeTest : public testing::Test {
protected:
    PropertyChangeTest() : m_site(m_docs), m_change(m_site, m_host) {
        CQVNoChoiceLists lists;
        m_docs.Properties_Load(fs::path(QV_SOURCE_DIR) / "data" / "pd.xml", lists);
        // No site file is loaded, so values a test has not set, such as "Home" for the main page
        // name, come from this setup.
        m_docs.Values_Create();
    }
    // Writes the file and makes it the one the host can find. A second call replaces the first
    // name and path.
    fs::path WriteDefaults(const std::string& name, const std::string& text) {
        const fs::path path = m_scratch.Path() / name;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the file is read.
        std::ofstream(path) << text;
        m_host.defaultsName = name;
        m_host.defaultsPath = path;
        return path;
    }

    ScratchFolder m_scratch;
    CQVSiteDocuments m_docs;
    CQVDFile m_site;
    RecordingHost m_host;
    // Declared after the site and the host because it is constructed with both.
    CQVPropertyChange m_change;
};

} // namespace

TEST_F(PropertyChangeTest, StoresTheValueMarksTheDocumentAndTheNeedForABuild) {
    m_change.Property_Change("Site.Title", "Our Family");
    EXPECT_EQ(m_site.GetValue("Site.Title"), "Our Family");
    EXPECT_TRUE(m_site.Changed());
    EXPECT_TRUE(m_change.NeedsMakeSite());
    EXPECT_EQ(m_host.status, "");
    EXPECT_TRUE(m_host.questions.empty());

    // The same value again still counts as a change.
    m_site.SetChanged(false);
    // Both marks are cleared so that the repeated store has to set them again.
    m_change.SetNeedsMakeSite(false);
    m_change.Property_Change("Site.Title", "Our Family");
    EXPECT_TRUE(m_site.Changed());
    EXPECT_TRUE(m_change.NeedsMakeSite());
}

TEST_F(PropertyChangeTest, StyleChoicesReloadTheStyleDefinitions) {
    // The style choices are not style properties themselves: they change the pages too.
    m_change.Property_Change("Styles.Theme", "Earth");
    m_change.Property_Change("Styles.Menu", "Tabs");
    // The host gets the full property name, once for each change and in the order made.
    EXPECT_EQ(m_host.reloaded, (std::vector<std::string>{"Styles.Theme", "Styles.Menu"}));
    EXPECT_EQ(m_site.GetValue("Styles.Theme"), "Earth");
}

TEST_F(PropertyChangeTest, DateFormatsShowASampleInTheToolTip) {
    CQVPropertyChange::Result result = m_change.Property_Change("Dates.Index Date Format", "yyyy");
    // The host turns "yyyy" into "before yyyy", and the change wraps that in the tool tip text.
    EXPECT_EQ(result.ToolTip, "Before today=\"before yyyy\"");
    // A template the formatter refuses is still stored; it shows no sample.
    result = m_change.Property_Change("Dates.Index Date Format", "broken");
    // No value at all, rather than an empty text, means there is no sample to show.
    EXPECT_EQ(result.ToolTip, std::nullopt);
    EXPECT_EQ(m_site.GetValue("Dates.Index Date Format"), "broken");
    EXPECT_EQ(m_change.Property_Change("Site.Title", "x").ToolTip, std::nullopt);
}

TEST_F(PropertyChangeTest, FramesSwitchSetsTheIndexPageSetsOnlyWhenAccepted) {
    m_host.answerOk = false;
    // Refusing the question does not undo the choice: the frames value is stored, while the page
    // sets stay at "Inherit".
    m_change.Property_Change("Default Layout.Frames", "Left-Hand Frame");
    ASSERT_EQ(m_host.questions.size(), 1U);
    // Searching backwards from position 0 can match only at the start, so this checks how the
    // question begins without fixing the rest of its wording.
    EXPECT_EQ(m_host.questions[0].rfind("You are changing your site to framed pages.\r\n\r\n", 0),
              0U);
    EXPECT_EQ(m_site.GetValue("Default Layout.Frames"), "Left-Hand Frame");
    EXPECT_EQ(m_site.GetValue("Surname Index.Layout"), "Inherit");

    m_host.answerOk = true;
    // The value is already stored from the refused attempt, yet setting it again applies the page
    // sets, now that the answer is OK.
    m_change.Property_Change("Default Layout.Frames", "Left-Hand Frame");
    EXPECT_EQ(m_site.GetValue("Dates.Index Date Format"), "Aaaa yyy");
    EXPECT_EQ(m_site.GetValue("Surname Index.Layout"), "Left-Hand Frame Page");
    EXPECT_EQ(m_site.GetValue("Person Indexes.Footer Script"), "Left-Hand Frame Footer");

    // Back to unframed pages: the page sets inherit again, the date format stays.
    m_change.Property_Change("Default Layout.Frames", "NONE");
    EXPECT_EQ(m_host.questions.back().rfind("You are switching your site to unframed pages.", 0),
              0U);
    EXPECT_EQ(m_site.GetValue("Surname Index.Menu Script"), "Inherit");
    EXPECT_EQ(m_site.GetValue("Person Indexes.Layout"), "Inherit");
    EXPECT_EQ(m_site.GetValue("Dates.Index Date Format"), "Aaaa yyy");
}

TEST_F(PropertyChangeTest, SiteLanguageOffersItsDefaultsFile) {
    // The name is the language followed by " - Standard.sdf", which is what the host is asked to
    // find.
    WriteDefaults("Deutsch - Standard.sdf",
                  "<values><s><n>Page Strings</n>"
                  "<p><n>Main Page Name</n><v>Startseite</v></p>"
                  "<p><n>Next Page Link Text</n><v>Next</v></p></s>"
                  "<s><n>Gender Strings</n><p><n>Male</n><v>Mann</v></p></s></values>");
    // No defaults file for the language, and a change of letter case only: no question.
    m_change.Property_Change("Language.Site Language", "Klingon");
    m_change.Property_Change("Language.Site Language", "KLINGON");
    EXPECT_TRUE(m_host.questions.empty());

    m_host.answerYes = false;
    m_change.Property_Change("Language.Site Language", "Deutsch");
    ASSERT_EQ(m_host.questions.size(), 1U);
    EXPECT_EQ(m_host.questions[0], "Would you like to load the text strings and other values "
                                   "\r\nfrom the 'Deutsch - Standard' defaults file?");
    // The offer was refused, so the page name keeps its starting value although the language has
    // changed.
    EXPECT_EQ(m_site.GetValue("Page Strings.Main Page Name"), "Home");

    m_host.answerYes = true;
    // Leaves Deutsch first, so that the next call is a real change of language. The host has no
    // file for this one.
    m_change.Property_Change("Language.Site Language", "English (U.S.)");
    const CQVPropertyChange::Result result =
        m_change.Property_Change("Language.Site Language", "Deutsch");
    EXPECT_TRUE(result.LanguageLoaded);
    EXPECT_EQ(m_site.GetValue("Page Strings.Main Page Name"), "Startseite");
    EXPECT_EQ(m_site.GetValue("Gender Strings.Male"), "Mann");
    // Only the values that differed count.
    EXPECT_EQ(m_host.status, "Updated 2 properties");

    // A file the document already matches: the count is left out.
    m_change.Language_LoadDefaults(m_host.defaultsPath);
    EXPECT_EQ(m_host.status, "Updated  properties");
}

TEST_F(PropertyChangeTest, DefaultsReplaceTheProjectAndServerOnlyWhenAsked) {
    // Gives the document a project and server of its own, which the file below tries to replace.
    m_site.SetValue("Database.Database", "mine.pjc");
    m_site.SetValue("Publish.FTP Server", "ftp.mine.example");
    const fs::path path =
        WriteDefaults("Any - Standard.sdf",
                      "<values><s><n>Database</n><p><n>Database</n><v>theirs.pjc</v></p></s>"
                      "<s><n>Publish</n><p><n>FTP Server</n><v>ftp.theirs.example</v></p></s>"
                      "<s><n>Gender Strings</n><p><n>Female</n><v>Frau</v></p></s></values>");
    m_host.replaceProtected = false;
    // Of the three values in the file just the gender string is taken. The other two are held back
    // by the answer No.
    EXPECT_EQ(m_change.Language_LoadDefaults(path), 1);
    EXPECT_EQ(m_site.GetValue("Database.Database"), "mine.pjc");
    EXPECT_EQ(m_site.GetValue("Publish.FTP Server"), "ftp.mine.example");
    EXPECT_EQ(m_site.GetValue("Gender Strings.Female"), "Frau");
    // The question names the properties at stake, so the user can see what would be replaced.
    EXPECT_NE(m_host.questions.back().find("Database.Database"), std::string::npos);

    m_host.replaceProtected = true;
    // Now the project and server are taken. "Frau" is already there from the first load, so the
    // count is 2 and not 3.
    EXPECT_EQ(m_change.Language_LoadDefaults(path), 2);
    EXPECT_EQ(m_site.GetValue("Database.Database"), "theirs.pjc");
    EXPECT_EQ(m_site.GetValue("Publish.FTP Server"), "ftp.theirs.example");
}

TEST_F(PropertyChangeTest, DefaultsFilesNeverReadOtherFiles) {
    const fs::path secret = m_scratch.Path() / "secret.txt";
    std::ofstream(secret) << "top secret";
    // The entity x refers to the other file. If the parser expanded it, the text of that file
    // would end up as the value of Male.
    const fs::path path = WriteDefaults(
        "Evil - Standard.sdf", "<?xml version=\"1.0\"?>\n<!DOCTYPE values [<!ENTITY x SYSTEM \"" +
                                   secret.string() +
                                   "\">]>\n<values><s><n>Gender Strings</n><p><n>Male</n>"
                                   "<v>&x;</v></p></s></values>");
    m_change.Language_LoadDefaults(path);
    // Checks for the absence of the other file's text and leaves open which value Male ends up
    // with.
    EXPECT_EQ(m_site.GetValue("Gender Strings.Male").find("top secret"), std::string::npos);
    // Whatever was refused, the document counts as changed and the count is shown.
    EXPECT_TRUE(m_site.Changed());
    // Tests the beginning of the status alone, because the count may be a number or left out.
    EXPECT_EQ(m_host.status.rfind("Updated ", 0), 0U);
}
