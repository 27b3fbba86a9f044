#include "tests/support/SampleSiteCopy.h"
#include "ui/window/frmMain.h"

#include "foundation/CUnattendedMessageSink.h"
#include "sitedef/CQVDFile.h"

#include "tests/support/ScratchFolder.h"
#include "tests/ui/WhenShown.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The main window with the sample site; the file dialogs answer with the path the test sets.
class FileCommandsTest : public testing::Test {
protected:
    FileCommandsTest() : m_messages(m_out) {}

    std::unique_ptr<frmMain> Window() {
        auto window = std::make_unique<frmMain>(
            fs::path(QV_SOURCE_DIR) / "data", m_scratch.Path() / "settings", m_messages, "", m_out);
        EXPECT_TRUE(window->Load()) << m_out.str();
        window->Files().Chooser = [this](const FileDialogRequest& request) {
            m_titles.push_back(request.Title);
            return m_answer;
        };
        return window;
    }
    fs::path SampleSite(const std::string& name) { return SampleSiteCopy(name); }
    void Run(frmMain& window, const char* command, const fs::path& answer = {}) {
        m_answer = answer.string();
        QAction* action = window.Command(command);
        ASSERT_TRUE(action) << command;
        action->trigger();
        QApplication::processEvents();
    }
    // A property change as the panel makes it: the document marked changed, the commands
    // refreshed.
    void Changed(frmMain& window) {
        window.Program().Document().SetChanged(true);
        window.Commands_Refresh();
    }
    QAction* Entry(frmMain& window, int index) {
        return window.findChild<QAction*>(QString("mnuFileList(%1)").arg(index));
    }

    ScratchFolder m_scratch;
    std::ostringstream m_out;
    CUnattendedMessageSink m_messages;
    std::string m_answer;
    std::vector<std::string> m_titles;
};

TEST_F(FileCommandsTest, SavedChangeIsKeptAndNothingElseMoves) {
    const fs::path sdf = SampleSite("files-save-test.sdf");
    auto window = Window();
    Run(*window, "mnuFileOpen", sdf);
    ASSERT_TRUE(window->Program().Document().IsLoaded()) << m_out.str();
    EXPECT_EQ(m_titles, std::vector<std::string>{"Open Site Definition File"});
    // A first save writes the file as this version writes it; the second one, after one
    // change, may differ from it only in that value. Save is offered once there are changes.
    EXPECT_FALSE(window->Command("mnuFileSave")->isEnabled());
    Changed(*window);
    Run(*window, "mnuFileSave");
    const std::string before = ScratchFolder::Read(sdf);
    ASSERT_NE(before.find("<v>My Family History</v>"), std::string::npos);
    window->Program().Document().SetValue("Site.Title", "The Smith Family");
    Changed(*window);
    Run(*window, "mnuFileSave");
    EXPECT_FALSE(window->Program().Document().Changed());
    std::string expected = before;
    expected.replace(expected.find("<v>My Family History</v>"),
                     std::string("<v>My Family History</v>").size(), "<v>The Smith Family</v>");
    EXPECT_EQ(ScratchFolder::Read(sdf), expected);

    Run(*window, "mnuFileClose");
    EXPECT_FALSE(window->Program().Document().IsLoaded());
    Run(*window, "mnuFileOpen", sdf);
    EXPECT_EQ(window->Program().Document().Item("Site.Title"), "The Smith Family");
    EXPECT_TRUE(window->close());
}

// Cancel in File > Open closed the file that was open, leaving an empty window.
TEST_F(FileCommandsTest, CancelInOpenKeepsTheOpenFile) {
    const fs::path sdf = SampleSite("files-open-cancel.sdf");
    auto window = Window();
    Run(*window, "mnuFileOpen", sdf);
    ASSERT_TRUE(window->Program().Document().IsLoaded()) << m_out.str();
    window->Program().Document().SetValue("Site.Title", "Unsaved");
    Changed(*window);
    const std::size_t asked = m_messages.Answers().size();
    Run(*window, "mnuFileOpen", "");
    EXPECT_EQ(m_titles.size(), 2u);
    EXPECT_TRUE(window->Program().Document().IsLoaded());
    EXPECT_EQ(window->Program().Document().FileSpec(), sdf.string());
    EXPECT_EQ(window->Program().Document().Item("Site.Title"), "Unsaved");
    EXPECT_EQ(m_messages.Answers().size(), asked) << "no question about saving";
    EXPECT_TRUE(window->Command("mnuFileSave")->isEnabled());
}

TEST_F(FileCommandsTest, RecentFilesBecomeMenuEntriesAndSurviveARestart) {
    const fs::path first = SampleSite("files-recent-a.sdf");
    const fs::path second = SampleSite("files-recent-b.sdf");
    {
        auto window = Window();
        EXPECT_FALSE(window->findChild<QAction*>("mnuRecentFileEnd")->isVisible());
        Run(*window, "mnuFileOpen", first);
        Run(*window, "mnuFileOpen", second);
        ASSERT_TRUE(Entry(*window, 1) && Entry(*window, 2));
        EXPECT_FALSE(Entry(*window, 3));
        EXPECT_EQ(Entry(*window, 1)->text().toStdString(),
                  "&1 " + CRecentFiles::ShortForm(second.string(), 36));
        EXPECT_EQ(Entry(*window, 2)->text().toStdString(),
                  "&2 " + CRecentFiles::ShortForm(first.string(), 36));
        EXPECT_TRUE(window->findChild<QAction*>("mnuRecentFileEnd")->isVisible());
        // The entries sit between the Preferences sub-menu and Exit.
        const QList<QAction*> actions = window->findChild<QMenu*>("mnuFile")->actions();
        EXPECT_LT(actions.indexOf(Entry(*window, 2)),
                  actions.indexOf(window->Command("mnuFileExit")));

        // Choosing the second entry opens it and moves it to the top.
        Entry(*window, 2)->trigger();
        EXPECT_EQ(window->Program().Document().FileSpec(), first.string());
        EXPECT_EQ(Entry(*window, 1)->text().toStdString(),
                  "&1 " + CRecentFiles::ShortForm(first.string(), 36));
        EXPECT_TRUE(window->close());
    }
    // A file gone by the next start leaves the list.
    fs::remove(second);
    auto window = Window();
    ASSERT_TRUE(Entry(*window, 1));
    EXPECT_FALSE(Entry(*window, 2));
    EXPECT_EQ(window->Files().RecentFiles().Item(1).Fullpath(), first.string());
}

// A file opened from the command line never reached the recent list, so after File > New,
// Save As and Ctrl+Q the list had lost it: every file opened or saved goes on it.
TEST_F(FileCommandsTest, EveryFileOpenedOrSavedStaysOnTheRecentList) {
    const fs::path first = SampleSite("recent-command-line.sdf");
    const fs::path created = m_scratch.Path() / "recent-new.sdf";
    const fs::path saved = m_scratch.Path() / "recent-saved-as.sdf";
    {
        auto window = std::make_unique<frmMain>(fs::path(QV_SOURCE_DIR) / "data",
                                                m_scratch.Path() / "settings", m_messages,
                                                first.string(), m_out);
        ASSERT_TRUE(window->Load()) << m_out.str();
        window->Files().Chooser = [this](const FileDialogRequest&) { return m_answer; };
        window->show();
        ASSERT_TRUE(
            QTest::qWaitFor([&window] { return window->Program().Document().IsLoaded(); }, 10000))
            << m_out.str();
        WhenShown([](QWidget& dialog) {
            QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        });
        Run(*window, "mnuFileNew", created);
        ASSERT_EQ(window->Program().Document().FileSpec(), created.string()) << m_out.str();
        Run(*window, "mnuFileSaveAs", saved);
        ASSERT_EQ(window->Program().Document().FileSpec(), saved.string()) << m_out.str();
        Run(*window, "mnuFileExit"); // Ctrl+Q
        EXPECT_FALSE(window->isVisible());
    }
    auto window = Window();
    CRecentFiles& recent = window->Files().RecentFiles();
    ASSERT_EQ(recent.Count(), 3);
    EXPECT_EQ(recent.Item(1).Fullpath(), saved.string());
    EXPECT_EQ(recent.Item(2).Fullpath(), created.string());
    EXPECT_EQ(recent.Item(3).Fullpath(), first.string());
}

} // namespace

// Error windows showed internal names ("Error -1 from CQVDFile") in place of what went wrong
// with which file; the full report belongs in the log. A failed save also took the program
// down through the menu's handler.
TEST_F(FileCommandsTest, ErrorsNameTheFileAndWhatWentWrongInTheUsersWords) {
    const fs::path damaged = m_scratch.Write("damaged.sdf", "<values><s><n>Site</n>");
    auto window = Window();
    Run(*window, "mnuFileOpen", damaged);
    EXPECT_FALSE(window->Program().Document().IsLoaded());
    ASSERT_FALSE(m_messages.Answers().empty());
    const std::string shown = m_messages.Answers().back().text;
    EXPECT_TRUE(shown.starts_with("Quorvel could not open the site file \"" + damaged.string() +
                                  "\".\r\n\r\n"))
        << shown;
    EXPECT_EQ(shown.find(" from "), std::string::npos) << shown;
    EXPECT_EQ(shown.find("CQVDFile"), std::string::npos) << shown;
    EXPECT_NE(m_out.str().find("Error -1 from CQVDFile"), std::string::npos) << m_out.str();

    // An empty file was refused without its name ("If the file was created by Quorvel 1...").
    const fs::path empty = m_scratch.Write("empty.sdf", "");
    Run(*window, "mnuFileOpen", empty);
    EXPECT_TRUE(m_messages.Answers().back().text.starts_with(
        "Quorvel could not open the site file \"" + empty.string() +
        "\".\r\n\r\nIt is not a site file"))
        << m_messages.Answers().back().text;

    // Saving into a folder that is gone.
    const fs::path sdf = SampleSite("files-save-gone.sdf");
    Run(*window, "mnuFileOpen", sdf);
    ASSERT_TRUE(window->Program().Document().IsLoaded()) << m_out.str();
    const fs::path gone = m_scratch.Path() / "gone" / "other.sdf";
    window->Program().Document().SetFileSpec(gone.string());
    Changed(*window);
    Run(*window, "mnuFileSave");
    EXPECT_TRUE(m_messages.Answers().back().text.starts_with(
        "Quorvel could not save the site file \"" + gone.string() + "\"."))
        << m_messages.Answers().back().text;
    EXPECT_TRUE(window->Program().Document().Changed());
    window->Program().Document().SetChanged(false);
}
