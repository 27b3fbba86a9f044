/*
 * Checks the utility commands: choosing the page to browse, removing the style sections of themes
 * not in use, searching properties, and resolving and starting external commands. The middle group
 * works on a document made from the program's own definitions and reads the values and the changed
 * flag afterwards. External commands go through two steps, first resolved from an ini file into a
 * document or an argument list and then started. The last tests use real files and a real process.
 */
#include "ui/model/CQVUtilityCommands.h"

#include "sitedef/CQVDFile.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVSiteDocuments.h"

#include "tests/support/ProgramIniChoice.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace {

TEST(BrowseSiteTest, OpensTheIndexPageElseTheTextSite) {
    ScratchFolder scratch;
    const fs::path output = scratch.Path() / "site-o";
    fs::create_directories(output);
    // The folder exists but holds neither page, and the empty result says that there is nothing to
    // open.
    EXPECT_EQ(CQVUtilityCommands::BrowseSiteTarget(output, ".htm"), "");
    scratch.Write("site-o/p1.txt", "text site");
    EXPECT_EQ(CQVUtilityCommands::BrowseSiteTarget(output, ".htm"), (output / "p1.txt").string());
    // Both files now exist, so this shows that the index page is preferred and not merely found.
    scratch.Write("site-o/index.htm", "<p>home</p>");
    EXPECT_EQ(CQVUtilityCommands::BrowseSiteTarget(output, ".htm"),
              (output / "index.htm").string());
    // The suffix of quorvel.ini decides the index page's name.
    EXPECT_EQ(CQVUtilityCommands::BrowseSiteTarget(output, ".html"), (output / "p1.txt").string());
    EXPECT_EQ(CQVUtilityCommands::BrowseSiteTarget("", ".htm"), "");
}

// The program's property definitions with a fresh document and style sections of three
// themes in its values.
class RemoveUnusedTest : public testing::Test {
protected:
    RemoveUnusedTest() : m_site(m_docs) {
        CQVNoChoiceLists lists;
        m_docs.Properties_Load(fs::path(QV_SOURCE_DIR) / "data" / "pd.xml", lists);
        m_docs.Values_Create();
        // The theme in use decides what is kept: here the sections whose names begin with
        // "Theme-Plain-".
        m_site.SetValue("Styles.Theme", "Plain");
        // Cleared last, so that the tests see only what the removal does to the flag.
        m_site.SetChanged(false);
    }
    // Adds the nodes straight to the values, without SetValue. The changed flag stays as it was,
    // and the test with nothing to remove relies on that.
    void AddSection(const std::string& name, int properties) {
        XmlNode section = XmlDoc::AppendElement(m_docs.Values().Root(), "s");
        XmlDoc::AppendElement(section, "n", name);
        for (int number = 0; number < properties; ++number) {
            XmlNode property = XmlDoc::AppendElement(section, "p");
            XmlDoc::AppendElement(property, "n", "Rule" + std::to_string(number));
            XmlDoc::AppendElement(property, "v", "color:red");
        }
    }
    bool HasSection(const std::string& name) const {
        return static_cast<bool>(CQVSiteDocuments::FindSection(m_docs.Values().Root(), name));
    }

    CQVSiteDocuments m_docs;
    CQVDFile m_site;
};

TEST_F(RemoveUnusedTest, RemovesTheSectionsOfOtherThemesOnly) {
    AddSection("Theme-PLAIN-Menu", 2);
    AddSection("Theme-Other-Menu", 3);
    AddSection("Theme-Other-Body", 1);
    AddSection("theme-Old-Menu", 1);
    // Taken after the sections are added, so that the difference below is the removed text alone.
    const std::size_t before = m_docs.Values().ToString().size();

    const CQVUtilityCommands::Removal removal = CQVUtilityCommands::RemoveUnusedProperties(m_site);
    // The two removed sections held 3 and 1 properties; those of the kept sections are not
    // counted.
    EXPECT_EQ(removal.Properties, 4);
    EXPECT_EQ(removal.Sections, 2);
    // The current theme's prefix is compared without regard to case; only names that begin
    // exactly with "Theme-" are looked at.
    EXPECT_TRUE(HasSection("Theme-PLAIN-Menu"));
    EXPECT_TRUE(HasSection("theme-Old-Menu"));
    EXPECT_FALSE(HasSection("Theme-Other-Menu"));
    EXPECT_FALSE(HasSection("Theme-Other-Body"));
    const long long saved = static_cast<long long>(before - m_docs.Values().ToString().size());
    // The saving is the amount by which the serialised values shrink, with the markup around names
    // and values included.
    EXPECT_EQ(removal.SavedCharacters, saved);
    EXPECT_GT(saved, 0);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the text.
    EXPECT_EQ(removal.StatusText.rfind("Removed 4 properties (", 0), 0u) << removal.StatusText;
    EXPECT_TRUE(m_site.Changed());
}

TEST_F(RemoveUnusedTest, NothingToRemoveLeavesTheFileUnchanged) {
    AddSection("Theme-Plain-Menu", 2);
    const CQVUtilityCommands::Removal removal = CQVUtilityCommands::RemoveUnusedProperties(m_site);
    EXPECT_EQ(removal.StatusText, "Removed 0 properties (0 bytes)");
    EXPECT_FALSE(m_site.Changed());
    // Unsaved edits stay unsaved.
    m_site.SetChanged(true);
    // With nothing to remove the command must leave the flag alone, not reset it, or the earlier
    // edits would pass for saved.
    CQVUtilityCommands::RemoveUnusedProperties(m_site);
    EXPECT_TRUE(m_site.Changed());
}

TEST_F(RemoveUnusedTest, TheCountOfSavedBytesHasThousandsSeparators) {
    // Name and value alone take at least 14 characters for each property, so 200 of them give 2800
    // or more, well past the first separator.
    AddSection("Theme-Other-Menu", 200);
    const CQVUtilityCommands::Removal removal = CQVUtilityCommands::RemoveUnusedProperties(m_site);
    EXPECT_GT(removal.SavedCharacters, 1000);
    EXPECT_NE(removal.StatusText.find(","), std::string::npos) << removal.StatusText;
    EXPECT_EQ(removal.StatusText.back(), ')');
}

TEST_F(RemoveUnusedTest, SearchPropertiesListsMatchesByNameOrValue) {
    // Holds both kinds of quote, which the searches below need in order to reach each way of
    // delimiting the term.
    m_site.SetValue("Site.Title", "Say \"Hi\" and it's done");
    // The last argument chooses between names, with true, and values, with false. Names are
    // compared with regard to case, so "subtitle" finds nothing.
    const std::string byName = CQVUtilityCommands::Properties_Search(m_site, "SubTitle", true);
    EXPECT_EQ(byName, "1 properties:\r\n\r\nProperty: Site.SubTitle, Value: ");
    EXPECT_EQ(CQVUtilityCommands::Properties_Search(m_site, "subtitle", true),
              "No matching properties");
    // An apostrophe alone is searched between double quotes, whole.
    EXPECT_EQ(CQVUtilityCommands::Properties_Search(m_site, "it's", false),
              "1 properties:\r\n\r\nProperty: Site.Title, Value: Say \"Hi\" and it's done");
    // With both kinds of quote the apostrophes go and apostrophes delimit the term.
    EXPECT_EQ(CQVUtilityCommands::Properties_Search(m_site, "'\"Hi\"", false),
              "1 properties:\r\n\r\nProperty: Site.Title, Value: Say \"Hi\" and it's done");
    // Having both quotes, the term loses its apostrophe and is searched as "Hi" and its, which the
    // stored text with "it's" does not contain.
    EXPECT_EQ(CQVUtilityCommands::Properties_Search(m_site, "\"Hi\" and it's", false),
              "No matching properties");
    // A term that tries to leave the literal finds nothing.
    EXPECT_EQ(CQVUtilityCommands::Properties_Search(m_site, "\"Sa')] | //*[('y\"", false),
              "No matching properties");
}

TEST_F(RemoveUnusedTest, SearchPropertiesNeverShowsAPassword) {
    m_site.SetValue("Publish.Password", "s3cret-word");
    // A search by name may list the property, but with asterisks in place of its value.
    const std::string byName = CQVUtilityCommands::Properties_Search(m_site, "Password", true);
    EXPECT_NE(byName.find("Property: Publish.Password, Value: ********"), std::string::npos)
        << byName;
    EXPECT_EQ(byName.find("s3cret"), std::string::npos);
    // A search by value must not find the password either, since a match would confirm a guess
    // even with the value masked.
    EXPECT_EQ(CQVUtilityCommands::Properties_Search(m_site, "s3cret", false),
              "No matching properties");
}

class ExternalCommandTest : public testing::Test {
protected:
    using Command = CQVUtilityCommands::ExternalCommand;

    // Writes a new ini file for each call, so one test can resolve several entries or sections.
    // The number picks the keys Name, Doc and Cmd with that ending.
    Command Resolve(const std::string& section, int number, const std::string& userData = "") {
        m_ini = ProgramIniChoice(m_scratch, "[External Commands]\n" + section);
        return CQVUtilityCommands::ExternalCommand_Resolve(m_ini, number, userData);
    }

    ScratchFolder m_scratch;
    CFileChoice m_ini;
};

TEST_F(ExternalCommandTest, ADocumentWinsOverACommandLine) {
    const std::string section = "Name1=Notes\nDoc1=notes\\todo.txt\nCmd1=gedit\n"
                                "Name2=Editor\nCmd2=gedit --new-window \"My Notes.txt\"\n";
    Command notes = Resolve(section, 1);
    EXPECT_EQ(notes.What, Command::OpenDocument);
    // Without a user data folder the name is returned just as the ini file has it, backslash
    // included.
    EXPECT_EQ(notes.Document, "notes\\todo.txt");

    // The user data folder's copy of the document is opened when it has one.
    const fs::path own = m_scratch.Write("userdata/notes/todo.txt", "mine");
    // The backslash of the ini entry is matched to a subfolder here, and the user data folder is
    // passed with its closing slash.
    notes = Resolve(section, 1, (m_scratch.Path() / "userdata").string() + "/");
    EXPECT_EQ(fs::path(notes.Document), own);

    const Command editor = Resolve(section, 2);
    EXPECT_EQ(editor.What, Command::StartProgram);
    // Blanks separate the arguments, but the quoted part stays together and loses its quotes,
    // which makes three.
    EXPECT_EQ(editor.Arguments,
              (std::vector<std::string>{"gedit", "--new-window", "My Notes.txt"}));
    // A number without entries resolves to None and is no error.
    EXPECT_EQ(Resolve(section, 3).What, Command::None);
}

TEST_F(ExternalCommandTest, TheCommandLineIsNoShellCommand) {
    // Were it given to a shell, ";" would end the command and $(...) would run another.
    const fs::path folder = m_scratch.Path() / "out";
    fs::create_directories(folder);
    // As a file name this is legal, so the program must receive it unchanged, blanks and signs
    // included.
    const std::string name = "a;b $(touch pwned) `x`";
    const Command touch =
        Resolve("Name1=Touch\nCmd1=touch \"" + (folder / name).string() + "\"\n", 1);
    // The program and one path: the quotes in the ini entry keep the whole name together.
    ASSERT_EQ(touch.Arguments.size(), 2u);
    ASSERT_TRUE(CQVUtilityCommands::ExternalCommand_Start(touch));
    // Starting does not wait for the program to finish, so the test looks for the file every 20
    // milliseconds and gives up after ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(folder / name) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(fs::exists(folder / name));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    // Exactly one file may exist, since a name split at its blanks could have left others beside
    // it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // A program that does not exist is reported by the return value.
    EXPECT_FALSE(CQVUtilityCommands::ExternalCommand_Start(
        Resolve("Name1=Gone\nCmd1=/no/such/program-qv\n", 1)));
}

} // namespace
