/*
 * Checks the file commands: new, open, save as, the recent list and the database chooser.
 * CQVFileCommands works through two interfaces, one for the document and one for the dialogs, and
 * a single fake implements both. The fake logs calls, dialog requests and error texts in order,
 * and its flags and canned answer steer each command into success, refusal or cancel. The order of
 * the logged calls matters as much as the return values, since it shows whether a document was
 * closed before the user had chosen a file.
 */
#include "ui/model/CQVFileCommands.h"

#include "platform/settings/SettingsStore.h"
#include "ui/model/CRecentFiles.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

// A document that records what the commands hand it, and a window that answers the dialogs.
class Fakes : public IFileDocument, public IFileCommandsUi {
public:
    // The call is logged even when closing is refused, so a test can tell a refused close from one
    // never tried.
    bool Close() override {
        calls.push_back("Close");
        return closeOk;
    }
    bool New(const std::string& path) override {
        calls.push_back("New " + path);
        return true;
    }
    // Judges by the name alone and reads nothing: a path containing ".xml" counts as not XML. So
    // "old.xml.sdf" is refused and "good.sdf" passes.
    bool IsXML(const std::string& path) override { return path.find(".xml") == std::string::npos; }
    bool Open(const std::string& path) override {
        calls.push_back("Open " + path);
        return openOk;
    }
    bool Save() override {
        calls.push_back("Save");
        return true;
    }
    bool SaveAs(const std::string& path) override {
        calls.push_back("SaveAs " + path);
        return true;
    }
    // Answers with whatever the test has set, whichever dialog is asked for; an empty or blank
    // answer plays a cancelled dialog.
    std::string ChooseFile(const FileDialogRequest& request) override {
        requests.push_back(request);
        return answer;
    }
    void ShowError(const std::string& text) override { errors.push_back(text); }

    bool closeOk = true, openOk = true;
    std::string answer;
    std::vector<std::string> calls, errors;
    std::vector<FileDialogRequest> requests;
};

class CQVFileCommandsTest : public testing::Test {
protected:
    // The fake is passed twice, once as the document and once as the window. The members depend on
    // each other in declaration order: the store needs the scratch path, the recent list needs the
    // store, and the commands need the fake.
    CQVFileCommandsTest()
        : m_store(m_scratch.Path() / "settings"), m_recent(m_store), m_commands(m_fakes, m_fakes) {
        m_recent.SetMaxEntries(9);
        m_recent.SetMaxLength(36);
    }
    std::string File(const std::string& name) {
        return m_scratch.Write(name, "<values/>").string();
    }

    ScratchFolder m_scratch;
    SettingsStore m_store;
    CRecentFiles m_recent;
    Fakes m_fakes;
    CQVFileCommands m_commands;
};

TEST_F(CQVFileCommandsTest, NewStartsInTheUserDataFolderElseDocumentsAndTrimsTheName) {
    m_commands.DocumentsFolder = m_scratch.Path().string() + "/";
    m_fakes.answer = "  /sites/new site.sdf  ";
    EXPECT_TRUE(m_commands.File_New());
    m_commands.DocumentsFolder = (m_scratch.Path() / "missing").string();
    m_commands.File_New();
    // The documents folder still names the missing one here, so the start folder of the third
    // request can only come from UserDataFolder.
    m_commands.UserDataFolder = "/data/user/";
    m_commands.File_New();
    ASSERT_EQ(m_fakes.requests.size(), 3u);
    const FileDialogRequest& first = m_fakes.requests[0];
    EXPECT_EQ(first.Title, "New Site Definition File");
    EXPECT_EQ(first.Mode, FileDialogRequest::Kind::Save);
    EXPECT_TRUE(first.AskBeforeOverwrite);
    EXPECT_EQ(first.DefaultExtension, "sdf");
    EXPECT_EQ(first.StartFolder, m_scratch.Path().string() + "/");
    // A documents folder that does not exist is not passed on; the dialog gets no start folder.
    EXPECT_EQ(m_fakes.requests[1].StartFolder, "");
    EXPECT_EQ(m_fakes.requests[2].StartFolder, "/data/user/");
    // Entry 0 is the Close that comes before the dialog. The outer blanks are gone from the name,
    // but the one inside "new site" stays.
    EXPECT_EQ(m_fakes.calls[1], "New /sites/new site.sdf");
}

// Cancel in the Open dialog once closed the open file, leaving an empty window.
TEST_F(CQVFileCommandsTest, CancelsAndRefusalsStopTheCommand) {
    // Closing refused: New asks for no name; Open opens nothing.
    m_fakes.closeOk = false;
    EXPECT_FALSE(m_commands.File_New());
    EXPECT_TRUE(m_fakes.requests.empty());
    // A file that could be opened, so only the refused close can stop the command.
    m_fakes.answer = File("chosen.sdf");
    EXPECT_FALSE(m_commands.File_Open(m_recent));
    // One Close for each command, followed by neither New nor Open.
    EXPECT_EQ(m_fakes.calls, (std::vector<std::string>{"Close", "Close"}));
    // Dialogs cancelled: New has closed the document; Save As and Open leave it as it is.
    m_fakes.closeOk = true;
    m_fakes.calls.clear();
    // A name of blanks only is empty once trimmed and counts as a cancel.
    m_fakes.answer = "   ";
    EXPECT_FALSE(m_commands.File_New());
    EXPECT_FALSE(m_commands.File_SaveAs(m_recent));
    m_fakes.answer = "";
    EXPECT_FALSE(m_commands.File_Open(m_recent));
    // The one Close belongs to New, which closes before it asks for a name. Open asks first, so
    // cancelling its dialog leaves the document alone.
    EXPECT_EQ(m_fakes.calls, (std::vector<std::string>{"Close"}));
}

TEST_F(CQVFileCommandsTest, OpenAddsOnlyOpenedXmlFilesToTheRecentList) {
    const std::string good = File("good.sdf");
    m_fakes.answer = good;
    EXPECT_TRUE(m_commands.File_Open(m_recent));
    EXPECT_EQ(m_fakes.requests[0].Title, "Open Site Definition File");
    EXPECT_EQ(m_fakes.requests[0].StartFolder, ""); // no user data folder, no recent file
    EXPECT_TRUE(m_fakes.requests[0].MustExist);
    ASSERT_EQ(m_recent.Count(), 1);

    // An empty or garbled file was refused without its name.
    const std::string notXml = File("old.xml.sdf"); // not XML to the fake
    m_fakes.answer = notXml;
    EXPECT_FALSE(m_commands.File_Open(m_recent));
    ASSERT_EQ(m_fakes.errors.size(), 1u);
    // rfind with position 0 returns 0 only if the message starts with this text.
    EXPECT_EQ(m_fakes.errors[0].rfind("Quorvel could not open the site file \"" + notXml +
                                          "\".\r\n\r\nIt is not a site file",
                                      0),
              0u)
        << m_fakes.errors[0];
    // This file passes the XML check, but the document refuses it; that must not add it to the
    // list either.
    m_fakes.openOk = false;
    m_fakes.answer = File("broken.sdf");
    EXPECT_FALSE(m_commands.File_Open(m_recent));
    EXPECT_EQ(m_recent.Count(), 1);
    // The next dialog starts where the last recent file lies.
    EXPECT_EQ(m_fakes.requests.back().StartFolder, m_scratch.Path().string() + "/");
}

TEST_F(CQVFileCommandsTest, RecentEntryThatNoLongerOpensLeavesTheList) {
    const std::string a = File("a.sdf"), b = File("b.sdf");
    m_recent.SelectFile(a);
    m_recent.SelectFile(b);
    // Entries count from 1 with the newest first: after selecting a and then b, entry 2 is a.
    // Opening it moves it to entry 1. The reload callback may be null.
    EXPECT_TRUE(m_commands.RecentFile_Open(m_recent, 2, nullptr));
    EXPECT_EQ(m_recent.Item(1).Fullpath(), a);
    m_fakes.openOk = false;
    int reloads = 0;
    // Entry 1 is now a. When it fails to open it is removed, the callback runs once, and b moves
    // up to entry 1.
    EXPECT_FALSE(m_commands.RecentFile_Open(m_recent, 1, [&] { ++reloads; }));
    EXPECT_EQ(reloads, 1);
    ASSERT_EQ(m_recent.Count(), 1);
    EXPECT_EQ(m_recent.Item(1).Fullpath(), b);
}

TEST_F(CQVFileCommandsTest, DatabaseChooserStartsAtTheNamedProject) {
    m_fakes.answer = "/tmg/x.pjc";
    EXPECT_EQ(m_commands.Database_Choose("/projects/smith/smith.pjc", "/tmg/"), "/tmg/x.pjc");
    m_commands.Database_Choose("", "/home/ann/TMG Projects/");
    // The folder of the named project is used: "/projects/smith/smith.pjc" gives
    // "/projects/smith". With no project the second argument is used, without its trailing slash.
    EXPECT_EQ(m_fakes.requests[0].StartFolder, "/projects/smith");
    EXPECT_EQ(m_fakes.requests[1].StartFolder, "/home/ann/TMG Projects");
    EXPECT_EQ(m_fakes.requests[1].Title, "Choose TMG Database:");
    EXPECT_EQ(m_fakes.requests[1].Filter, "TMG Database|*.tmg;*.pjc");
}

TEST(DefaultChoicesTest, ListsAtMost97AndPrefersUsEnglish) {
    DefaultChoices plain = DefaultChoices::FromList("Deutsch - Standard||Nederlands - Standard");
    EXPECT_EQ(plain.Entries.size(), 2u);
    EXPECT_EQ(plain.Selected, 0);
    DefaultChoices english =
        DefaultChoices::FromList("Deutsch - Standard||English (U.S.) - Standard||French");
    EXPECT_EQ(english.Selected, 1);
    std::string many;
    // Builds "0||1||...||99", with the separator before every number but the first. The English
    // entry then lands at index 100, beyond the 97 kept (0 to 96), so the selection falls back to
    // 0.
    for (int i = 0; i < 100; ++i)
        many += (i ? "||" : "") + std::to_string(i);
    many += "||English (U.S.) - Standard";
    DefaultChoices cut = DefaultChoices::FromList(many);
    EXPECT_EQ(cut.Entries.size(), 97u);
    EXPECT_EQ(cut.Entries.back(), "96");
    EXPECT_EQ(cut.Selected, 0);
    // With no entries there is nothing to select, which -1 stands for.
    EXPECT_EQ(DefaultChoices::FromList("").Selected, -1);
}

// A file opened from the command line was left off the recent list, and one that was no site
// file got no message naming it.
TEST_F(CQVFileCommandsTest, AFileNamedOnTheCommandLineIsOpenedAsOpenOpensIt) {
    const std::string good = File("first.sdf");
    EXPECT_TRUE(m_commands.File_OpenPath(good, m_recent));
    ASSERT_EQ(m_recent.Count(), 1);
    EXPECT_EQ(m_recent.Item(1).Fullpath(), good);
    EXPECT_TRUE(m_fakes.requests.empty()) << "no dialog";

    const std::string notXml = File("garbled.xml.sdf");
    EXPECT_FALSE(m_commands.File_OpenPath(notXml, m_recent));
    ASSERT_EQ(m_fakes.errors.size(), 1u);
    EXPECT_NE(m_fakes.errors[0].find(notXml), std::string::npos);
    EXPECT_EQ(m_recent.Count(), 1);
    // No Close is logged, and the garbled file was turned away before the document was asked to
    // open it.
    EXPECT_EQ(m_fakes.calls, (std::vector<std::string>{"Open " + good}));
}

} // namespace
