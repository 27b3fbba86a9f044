/*
 * Loads a language's defaults file over an open site and checks which settings it replaces, how
 * many it reports and when it asks first. The fixture opens a copy of the sample site in a
 * CQVProgram, and Defaults writes the file to be loaded. Load then works on the program's document
 * and calls back with a question when the file would change settings that belong to the site
 * itself. The last test needs no program, as it covers the file lookup and the status text.
 */
#include "ui/model/CQVLanguageDefaults.h"

#include "foundation/CUnattendedMessageSink.h"
#include "sitebuild/CQVBuildSdfHost.h"
#include "sitebuild/CQVTerminalBuildHost.h"
#include "sitedef/CQVDFile.h"
#include "ui/model/CQVProgram.h"

#include "tests/support/SampleSiteCopy.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace fs = std::filesystem;

namespace {

// The sample site open in the program, and a defaults file beside it.
class CQVLanguageDefaultsTest : public testing::Test {
protected:
    // The message sink and build host write to m_out and the third host uses m_messages, so the
    // stream has to be declared before them.
    CQVLanguageDefaultsTest() : m_messages(m_out), m_buildHost(m_out), m_sdfHost(m_messages) {}

    // The program is opened here and not in the constructor because the ASSERT macros need a
    // function that returns void. Load has to succeed before the site file is opened.
    void SetUp() override {
        const fs::path sdf = SampleSiteCopy("language-defaults-test.sdf");
        m_program = std::make_unique<CQVProgram>(fs::path(QV_SOURCE_DIR) / "data",
                                                 m_scratch.Path() / "settings", m_messages,
                                                 m_buildHost, m_sdfHost, m_out);
        ASSERT_TRUE(m_program->Load());
        ASSERT_TRUE(m_program->SDF_File_Open(sdf.string())) << m_out.str();
    }

    // The body follows the XML declaration, so it may begin with a DOCTYPE, as the entity test
    // needs.
    fs::path Defaults(const std::string& body) {
        return m_scratch.Write("user/Defaults/Deutsch - Standard.sdf",
                               "<?xml version=\"1.0\"?>\n" + body);
    }
    CQVDFile& Sdf() { return m_program->Document(); }

    ScratchFolder m_scratch;
    std::ostringstream m_out;
    CUnattendedMessageSink m_messages;
    CQVTerminalBuildHost m_buildHost;
    CQVBuildSdfHost m_sdfHost;
    // Declared last and so destroyed first, while the stream, sink and hosts passed to it still
    // exist.
    std::unique_ptr<CQVProgram> m_program;
};

// One page string, which is replaced without asking, and two settings of the site's own, which
// need consent.
const char* const OwnSettings = R"(<values>
<s><n>Page Strings</n><p><n>Master Index Name</n><v>Gesamtindex</v></p></s>
<s><n>Database</n><p><n>Database</n><v>/elsewhere/other.pjc</v></p></s>
<s><n>Publish</n><p><n>FTP Server</n><v>ftp.example.org</v></p></s>
</values>)";

TEST_F(CQVLanguageDefaultsTest, SiteOwnSettingsAreReplacedOnlyWhenTheUserAgrees) {
    const fs::path file = Defaults(OwnSettings);
    const std::string project = Sdf().Item("Database.Database");
    const std::string server = Sdf().Item("Publish.FTP Server");
    Sdf().SetChanged(false);
    std::string asked;
    // The answer no holds back just the two site settings: the page string is still replaced,
    // which makes the returned count 1.
    const int kept = CQVLanguageDefaults::Load(file, Sdf(), [&](const std::string& text) {
        asked = text;
        return false;
    });
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(Sdf().Item("Page Strings.Master Index Name"), "Gesamtindex");
    EXPECT_EQ(Sdf().Item("Database.Database"), project);
    EXPECT_EQ(Sdf().Item("Publish.FTP Server"), server);
    EXPECT_NE(asked.find("Database.Database"), std::string::npos) << asked;
    EXPECT_NE(asked.find("Publish.FTP Server"), std::string::npos) << asked;
    EXPECT_TRUE(Sdf().Changed());

    // The page string already has the new value from the first load, so agreeing now changes the
    // other two and gives 2, not 3.
    EXPECT_EQ(CQVLanguageDefaults::Load(file, Sdf(), [](const std::string&) { return true; }), 2);
    EXPECT_EQ(Sdf().Item("Database.Database"), "/elsewhere/other.pjc");
    // No question at all when the file leaves them as they are.
    bool askedAgain = false;
    // The lambda assigns and returns true, so it would record a question and agree to it at the
    // same time.
    EXPECT_EQ(CQVLanguageDefaults::Load(file, Sdf(),
                                        [&](const std::string&) { return askedAgain = true; }),
              0);
    EXPECT_FALSE(askedAgain);
}

TEST_F(CQVLanguageDefaultsTest, ExternalEntitiesAreNeverRead) {
    const fs::path secret = m_scratch.Write("secret.txt", "top secret");
    const fs::path file =
        Defaults("<!DOCTYPE values [<!ENTITY x SYSTEM \"file://" + secret.string() +
                 "\">]>\n<values><s><n>Page Strings</n><p><n>Master Index "
                 "Name</n><v>&x;</v></p></s></values>");
    // No question function is passed; the file holds a page string and none of the site's own
    // settings.
    CQVLanguageDefaults::Load(file, Sdf(), nullptr);
    // The word occurs both in the text of the outside file and in its name, so neither may turn up
    // in the value.
    EXPECT_EQ(Sdf().Item("Page Strings.Master Index Name").find("secret"), std::string::npos);
    EXPECT_TRUE(Sdf().Changed());
}

TEST(CQVLanguageDefaultsText, FileLookupAndStatus) {
    ScratchFolder scratch;
    const fs::path program = scratch.Path() / "program";
    const fs::path user = scratch.Path() / "user";
    scratch.Write("program/Defaults/Deutsch - Standard.sdf", "<values/>");
    EXPECT_EQ(CQVLanguageDefaults::FindFile(user, program, "Deutsch"),
              program / "Defaults" / "Deutsch - Standard.sdf");
    // The program's file stays in place, so the second lookup shows that the user's folder is
    // tried first.
    scratch.Write("user/Defaults/Deutsch - Standard.sdf", "<values/>");
    EXPECT_EQ(CQVLanguageDefaults::FindFile(user, program, "Deutsch"),
              user / "Defaults" / "Deutsch - Standard.sdf");
    // A language without a file in either folder gives an empty path.
    EXPECT_EQ(CQVLanguageDefaults::FindFile(user, program, "Suomi"), fs::path());
    // A count of zero is left out of the text, which is why two blanks meet here.
    EXPECT_EQ(CQVLanguageDefaults::StatusText(0), "Updated  properties");
    EXPECT_EQ(CQVLanguageDefaults::StatusText(1234), "Updated 1,234 properties");
}

} // namespace
