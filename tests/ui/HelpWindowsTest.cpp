/*
 * Checks the About window, the tip of the day, the folder chooser and the main window's Help
 * commands. The small windows are built directly and driven with simulated keys and clicks. The
 * menu tests run a whole frmMain over a copied program folder and collect what it would open in
 * m_opened. A file that a test writes must be named to ProgramFolderCopy, since the rest of the
 * copy links to the source tree.
 */
#include "ui/window/CHelpMenu.h"
#include "ui/window/frmAbout.h"
#include "ui/window/frmMain.h"
#include "ui/window/frmSetFolder.h"
#include "ui/window/frmTip.h"

#include "foundation/CUnattendedMessageSink.h"
#include "foundation/UserSettings.h"
#include "platform/settings/SettingsStore.h"
#include "sitedef/CQVDFile.h"

#include "tests/support/SampleSiteCopy.h"
#include "tests/support/ScratchFolder.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui_model/ProgramFolderCopy.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

TEST(AboutWindowTest, ShowsTheVersionAndClosesOnEnterEscapeOrClose) {
    frmAbout about(nullptr);
    EXPECT_EQ(about.TitleText(), "Quorvel 8.04");
    about.show();
    EXPECT_TRUE(SaveScreenshot(about, "about.png"));
    // A letter and the space bar must leave the window open; only then do the keys that close it
    // follow.
    QTest::keyClick(&about, Qt::Key_A);
    QTest::keyClick(&about, Qt::Key_Space);
    EXPECT_TRUE(about.isVisible());
    QTest::keyClick(&about, Qt::Key_Return);
    EXPECT_FALSE(about.isVisible());
    about.show();
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
    about.show();
    // The close control is a label, which has no clicked signal, so the window has to react to the
    // mouse event itself.
    QTest::mouseClick(about.findChild<QLabel*>("lblClose"), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

// Gives each test fresh settings in a scratch folder, so that the tips shown in one test cannot
// affect another.
class TipWindowTest : public testing::Test {
protected:
    TipWindowTest() : m_store(m_scratch.Path() / "settings"), m_settings(m_store) {}

    // The order matters: the store is built on a path in the scratch folder, and the settings are
    // built on the store.
    ScratchFolder m_scratch;
    SettingsStore m_store;
    UserSettings m_settings;
};

TEST_F(TipWindowTest, ShowsTheNextTipEachTime) {
    // The lines end in a carriage return and line feed, and neither may show up in the tip's text.
    m_scratch.Write("Tips.txt", "Press F1 for the help page of a section.\r\nSecond tip\r\n");
    {
        frmTip tip(m_settings, m_scratch.Path());
        EXPECT_EQ(tip.TipText(), "Press F1 for the help page of a section.");
        tip.show();
        EXPECT_TRUE(SaveScreenshot(tip, "tip-of-the-day.png"));
        QTest::mouseClick(tip.findChild<QPushButton*>("cmdNextTip"), Qt::LeftButton);
        EXPECT_EQ(tip.TipText(), "Second tip");
        QTest::keyClick(&tip, Qt::Key_Escape);
        EXPECT_FALSE(tip.isVisible());
    }
    // The first window showed both tips, one on opening and one through the button. With two lines
    // in the file, the third showing starts again at the first.
    frmTip again(m_settings, m_scratch.Path());
    EXPECT_EQ(again.TipText(), "Press F1 for the help page of a section.");
}

TEST_F(TipWindowTest, MissingTipFileSaysSoAndNextTipChangesNothing) {
    // Nothing has written a Tips.txt to this scratch folder, so a message stands in the tip's
    // place and the button has no other tip to go to.
    frmTip tip(m_settings, m_scratch.Path());
    EXPECT_EQ(tip.TipText(), "Tips.txt file not found.");
    QTest::mouseClick(tip.findChild<QPushButton*>("cmdNextTip"), Qt::LeftButton);
    EXPECT_EQ(tip.TipText(), "Tips.txt file not found.");
}

TEST(SetFolderWindowTest, BrowsesFromTheTypedPathOrTheRoot) {
    frmSetFolder window(nullptr, "/opt/quorvel/program");
    window.SetDialogCaption("User Data Folder");
    std::string title, start;
    std::optional<std::string> answer = "/home/user/qv-data";
    window.SetBrowser([&](const std::string& t, const std::string& s) {
        title = t;
        start = s;
        return answer;
    });
    // No path has been entered yet, so browsing starts at the root and not at the program folder
    // given to the constructor.
    window.BrowseForFolder();
    EXPECT_EQ(title, "Choose User Data Folder");
    EXPECT_EQ(start, "/");
    EXPECT_EQ(window.FolderPath(), "/home/user/qv-data");

    // The browser gets the path without the spaces around it. As that browse is cancelled, the box
    // keeps the text exactly as it was, spaces included.
    window.SetFolderPath("  /srv/typed  ");
    answer.reset();
    window.BrowseForFolder();
    EXPECT_EQ(start, "/srv/typed");
    EXPECT_EQ(window.FolderPath(), "  /srv/typed  ");
}

TEST(SetFolderWindowTest, OkAndCancelGiveTheirResult) {
    frmSetFolder window(nullptr, "/opt/quorvel");
    window.SetDialogCaption("User Data Folder");
    window.SetFolderPath("/srv/data");
    window.show();
    EXPECT_TRUE(SaveScreenshot(window, "set-folder.png"));
    // OK accepts an emptied box and hands back an empty path instead of the earlier /srv/data.
    window.findChild<QLineEdit*>("txtFolderPath")->clear();
    QTest::mouseClick(window.findChild<QPushButton*>("cmds(0)"), Qt::LeftButton);
    EXPECT_EQ(window.Result(), frmSetFolder::ResultOK);
    EXPECT_EQ(window.FolderPath(), "");

    // A second window, so that the result cannot be left over from the OK above.
    frmSetFolder cancelled(nullptr, "/opt/quorvel");
    cancelled.show();
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    EXPECT_EQ(cancelled.Result(), frmSetFolder::ResultCancel);
}

class HelpMenuTest : public testing::Test {
protected:
    HelpMenuTest() : m_messages(m_out) {}

    // Makes a main window that is not yet loaded, so the test calls Load itself. The window refers
    // to this fixture's members, so tests keep it as a local variable, which is destroyed before
    // them. A site file given as the command line is opened by the window itself.
    std::unique_ptr<frmMain> Window(const fs::path& programFolder,
                                    const std::string& commandLine = "") {
        auto window = std::make_unique<frmMain>(programFolder, m_scratch.Path() / "settings",
                                                m_messages, commandLine, m_out);
        window->Help_Open = [this](const std::string& target) { m_opened.push_back(target); };
        return window;
    }

    ScratchFolder m_scratch;
    std::ostringstream m_out;
    CUnattendedMessageSink m_messages;
    std::vector<std::string> m_opened;
};

TEST_F(HelpMenuTest, PagesAndResourcesOpenWhatTheSettingsName) {
    // quorvel.ini of its own: the copy links to the source tree's files.
    const fs::path folder = ProgramFolderCopy(m_scratch, {"quorvel.ini"});
    {
        std::ifstream in(fs::path(QV_SOURCE_DIR) / "data" / "quorvel.ini", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const std::size_t begin = text.find("[Web Resources]");
        ASSERT_NE(begin, std::string::npos);
        // The section ends before the next line that starts with a bracket, or at the end of the
        // file if none follows. Only this part is replaced; the other settings stay as they are.
        const std::size_t end = text.find("\n[", begin);
        text.replace(begin, end == std::string::npos ? std::string::npos : end - begin,
                     "[Web Resources]\nName0=Home\nHREF0=https://example.org/\nName1=Notes\n"
                     "HREF1=docs\\notes.txt\n");
        // The temporary stream closes the file at the end of this statement, before the window
        // reads it.
        std::ofstream(folder / "quorvel.ini", std::ios::binary) << text;
    }
    auto window = Window(folder);
    ASSERT_TRUE(window->Load()) << m_out.str();
    window->Command("mnuHelpContents")->trigger();
    // No document: F1 and the toolbar's Help open the index.
    window->Command("mnuHelpCurrent")->trigger();
    window->Command("mnuHelpResourcePage(0)")->trigger();
    window->Command("mnuHelpResourcePage(1)")->trigger();
    ASSERT_EQ(m_opened.size(), 4u);
    EXPECT_EQ(fs::path(m_opened[0]).filename(), "contents.htm");
    EXPECT_EQ(fs::path(m_opened[1]).filename(), "index.htm");
    EXPECT_EQ(m_opened[2], "https://example.org/");
    // A relative path is taken from the program folder and its backslash becomes a slash, while
    // the web address above passes through unchanged.
    EXPECT_EQ(m_opened[3], (folder / "docs/notes.txt").string());
    EXPECT_EQ(window->Command("mnuHelpResourcePage(0)")->text(), "&Home");
    EXPECT_TRUE(window->Command("mnuHelpResourcePage(1)")->isVisible());
    // The settings name resources 0 and 1 only, so the next entry stays hidden.
    EXPECT_FALSE(window->Command("mnuHelpResourcePage(2)")->isVisible());
    EXPECT_FALSE(window->Command("mnuHelpOtherResources")->isEnabled());
}

TEST_F(HelpMenuTest, CurrentSectionClimbsToTheNearestSectionWithAPage) {
    // Help pages of its own: only the top section has one.
    const fs::path folder = ProgramFolderCopy(m_scratch, {"Help"});
    m_scratch.Write("program/help/secsitesettings.htm", "<html></html>");
    // The index exists too, so a lookup that gave up on the sections could open it, and the file
    // name checked below would show that.
    m_scratch.Write("program/help/index.htm", "<html></html>");
    const fs::path sdf = SampleSiteCopy("help-test.sdf");
    auto window = Window(folder, sdf.string());
    ASSERT_TRUE(window->Load()) << m_out.str();
    // The document may still be loading when Load returns, so this waits for up to ten seconds.
    ASSERT_TRUE(
        QTest::qWaitFor([&window] { return window->Program().Document().IsLoaded(); }, 10000))
        << m_out.str();
    auto* tree = window->findChild<QTreeWidget*>("tv");
    const QList<QTreeWidgetItem*> site =
        tree->findItems("Site", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(site.isEmpty());
    ASSERT_TRUE(site.front()->parent());
    // Site has no page of its own, so help climbs to its parent. Asking from the parent directly
    // must open the same page.
    tree->setCurrentItem(site.front());
    window->Command("mnuHelpCurrent")->trigger();
    tree->setCurrentItem(site.front()->parent());
    window->Command("mnuHelpCurrent")->trigger();
    ASSERT_EQ(m_opened.size(), 2u);
    EXPECT_EQ(fs::path(m_opened[0]).filename(), "secsitesettings.htm");
    EXPECT_EQ(m_opened[1], m_opened[0]);
    // Leaves no unsaved change behind when the window is destroyed.
    window->Program().Document().SetChanged(false);
}

// This test once wrote its tips through a link into the source tree's data folder, and the
// program shipped them.
TEST_F(HelpMenuTest, TipOfTheDayWhileOpenOnlyComesForward) {
    const fs::path folder = ProgramFolderCopy(m_scratch, {"Tips.txt"});
    {
        // The block closes the file, so the tips are on disk before the window is made.
        std::ofstream tips(folder / "Tips.txt");
        tips << "one\ntwo\nthree\n";
    }
    auto window = Window(folder);
    ASSERT_TRUE(window->Load()) << m_out.str();
    window->Command("mnuHelpTipOfTheDay")->trigger();
    frmTip* tip = window->HelpMenu().TipWindow();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->windowTitle(), "Quorvel - Tip of the Day");
    EXPECT_EQ(tip->TipText(), "one");
    // A second request while the window is open must give the same window and leave the tip at
    // one.
    window->Command("mnuHelpTipOfTheDay")->trigger();
    EXPECT_EQ(window->HelpMenu().TipWindow(), tip);
    EXPECT_EQ(tip->TipText(), "one");
    // The old pointer is not used after this; the window is fetched again below. A request after
    // closing moves on to the next tip, two.
    tip->close();
    window->Command("mnuHelpTipOfTheDay")->trigger();
    EXPECT_EQ(window->HelpMenu().TipWindow()->TipText(), "two");
}

} // namespace
