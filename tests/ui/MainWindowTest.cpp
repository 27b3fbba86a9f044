#include "tests/support/SampleSiteCopy.h"
#include "ui/window/WindowProgram.h"
#include "ui/window/frmMain.h"

#include "foundation/CUnattendedMessageSink.h"
#include "sitedef/CQVDFile.h"
#include "ui/model/AccessKeys.h"
#include "ui/model/StartupStages.h"

#include "tests/support/AccessKeyWalker.h"
#include "tests/support/OffscreenApplication.h"
#include "tests/support/ScratchFolder.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui_model/ProgramFolderCopy.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] testing::Environment* const Offscreen =
    testing::AddGlobalTestEnvironment(new OffscreenApplication("test_ui"));

class MainWindowTest : public testing::Test {
protected:
    MainWindowTest() : m_messages(m_out) {}

    WindowProgram::Options Options(const fs::path& programFolder) {
        WindowProgram::Options options;
        options.ProgramFolder = programFolder;
        options.SettingsFolder = m_scratch.Path() / "settings";
        options.Messages = &m_messages;
        return options;
    }
    std::unique_ptr<frmMain> Window(const std::string& commandLine = "") {
        return std::make_unique<frmMain>(fs::path(QV_SOURCE_DIR) / "data",
                                         m_scratch.Path() / "settings", m_messages, commandLine,
                                         m_out);
    }
    bool Enabled(frmMain& window, const char* name) {
        QAction* action = window.Command(name);
        EXPECT_TRUE(action) << name;
        return action && action->isEnabled();
    }
    // A copy of the sample site file beside the sample TMG project of the build folder.
    fs::path SampleSite(const std::string& name) { return SampleSiteCopy(name); }
    bool Asked(const std::string& text) const {
        for (const auto& answer : m_messages.Answers())
            if (answer.text == text)
                return true;
        return false;
    }

    ScratchFolder m_scratch;
    std::ostringstream m_out;
    CUnattendedMessageSink m_messages;
};

} // namespace

TEST_F(MainWindowTest, MissingMenusFolderEndsTheProgramBeforeTheWindowShows) {
    const fs::path folder = ProgramFolderCopy(m_scratch, {"Menus"});
    bool shown = false;
    WindowProgram::Options options = Options(folder);
    options.Shown = [&shown](frmMain& window) {
        shown = true;
        window.close();
    };
    // With no sink of its own the program, having no display, answers unattended: the fatal
    // message goes to standard error instead of a window nobody could close.
    options.Messages = nullptr;
    testing::internal::CaptureStderr();
    const int status = WindowProgram::Run(options, m_out);
    const std::string shownText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, WindowProgram::CannotStart);
    EXPECT_FALSE(shown);
    EXPECT_NE(shownText.find("Fatal Error: Required folder \"" + (folder / "Menus").string() +
                             "\" does not exist."),
              std::string::npos)
        << shownText;
}

TEST_F(MainWindowTest, StartsEmptyAndClosesKeepingItsPlacement) {
    WindowProgram::Options options = Options(fs::path(QV_SOURCE_DIR) / "data");
    QRect placed;
    options.Shown = [this, &placed](frmMain& window) {
        EXPECT_EQ(window.windowTitle(), "Quorvel");
        // No document: the file commands are off, the user data folder can be set.
        for (const char* name : {"mnuFileClose", "mnuFileSave", "mnuFileSaveAs", "mnuFileMakeSite",
                                 "mnuFileBrowseSite", "mnuSearchByName", "mnuPublishToPmw",
                                 "mnuLogMakeSite", "mnuEditCut"})
            EXPECT_FALSE(Enabled(window, name)) << name;
        EXPECT_TRUE(Enabled(window, "mnuUserData"));
        EXPECT_TRUE(Enabled(window, "mnuFileOpen"));
        EXPECT_FALSE(window.findChild<QMenu*>("mnuAdd")->menuAction()->isEnabled());
        // The toolbar's buttons are the menu's commands.
        auto* toolbar = window.findChild<QToolBar*>("tbMain");
        ASSERT_TRUE(toolbar);
        EXPECT_TRUE(toolbar->actions().contains(window.Command("mnuFileMakeSite")));
        // The diagnostics and Escape with no build running.
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_EQ(window.StatusText(), "");
        QTest::keyClick(&window, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(window.StatusText(), "ID message=True");
        window.setGeometry(33, 44, 700, 500);
        placed = window.normalGeometry();
        window.close();
    };
    EXPECT_EQ(WindowProgram::Run(options, m_out), 0) << m_out.str();

    // The next start puts the window where it was.
    auto window = Window();
    ASSERT_TRUE(window->Load());
    EXPECT_EQ(window->geometry().size(), placed.size());
    EXPECT_EQ(window->geometry().topLeft(), placed.topLeft());
}

TEST_F(MainWindowTest, CommandLineOpensTheSiteFileInTheWindow) {
    const fs::path sdf = SampleSite("window-test.sdf");
    auto window = Window(sdf.string());
    ASSERT_TRUE(window->Load()) << m_out.str();
    window->resize(1000, 700);
    window->show();
    // The timer opens the file 100 milliseconds after start-up.
    ASSERT_TRUE(
        QTest::qWaitFor([&window] { return window->Program().Document().IsLoaded(); }, 10000))
        << m_out.str();
    auto* tree = window->findChild<QTreeWidget*>("tv");
    ASSERT_TRUE(tree);
    EXPECT_GT(tree->topLevelItemCount(), 0);
    EXPECT_FALSE(window->findChild<QLabel*>("lblMessage")->isVisible());
    EXPECT_TRUE(Enabled(*window, "mnuFileMakeSite"));
    EXPECT_TRUE(Enabled(*window, "mnuFileClose"));
    EXPECT_FALSE(Enabled(*window, "mnuUserData"));
    EXPECT_TRUE(window->findChild<QMenu*>("mnuAdd")->menuAction()->isEnabled());
    tree->setCurrentItem(tree->topLevelItem(0));
    tree->setFocus();
    QApplication::processEvents();

    const fs::path shots = fs::path(QV_BINARY_DIR) / "screenshots";
    fs::create_directories(shots);
    EXPECT_TRUE(window->grab().save(QString::fromStdString((shots / "main-window.png").string())));

    // Closing with unsaved changes asks; the unattended answer saves.
    window->Program().Document().SetChanged(true);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(Asked("Save changes to " + sdf.filename().string() + "?"));
    EXPECT_FALSE(window->Program().Document().Changed());
}

namespace {

// The entry a path of plain captions names ("File > Preferences > Font..."), a trailing
// ellipsis not counting; nullptr when the menus have none.
const QAction* MenuEntry(const QList<QAction*>& actions, const QStringList& path) {
    auto plain = [](const QString& text) {
        QString caption = QString::fromStdString(AccessKeys::Plain(text.toStdString()));
        return caption.endsWith("...") ? caption.chopped(3) : caption;
    };
    for (const QAction* action : actions) {
        if (action->isSeparator() || plain(action->text()) != plain(path.front()))
            continue;
        if (path.size() == 1)
            return action;
        if (action->menu())
            if (const QAction* found = MenuEntry(action->menu()->actions(), path.mid(1)))
                return found;
    }
    return nullptr;
}

} // namespace

// File had two entries on "A", so typing in the menu could start a build, and many entries
// had no access key at all; Ctrl+Q and Ctrl+Shift+S did nothing.
TEST_F(MainWindowTest, EveryMenuEntryHasItsOwnAccessKey) {
    const fs::path sdf = SampleSite("access-keys.sdf");
    auto window = Window(sdf.string());
    ASSERT_TRUE(window->Load()) << m_out.str();
    window->show();
    ASSERT_TRUE(
        QTest::qWaitFor([&window] { return window->Program().Document().IsLoaded(); }, 10000))
        << m_out.str();
    const std::vector<std::string> faults = AccessKeyWalker::MenuBarFaults(
        *window->menuBar(), {"mnuHelpOtherResources", "mnuExtCommands(0)"});
    std::string listed;
    for (const std::string& fault : faults)
        listed += fault + "\n";
    EXPECT_TRUE(faults.empty()) << listed;
    EXPECT_EQ(window->Command("mnuFileExit")->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_EQ(window->Command("mnuFileSaveAs")->shortcut(), QKeySequence("Ctrl+Shift+S"));
    window->Program().Document().SetChanged(false);
}

// The empty window sent the user to "Help > Subscribe to Quorvel Newsletter...", which the
// program does not have; the welcome text and the tips name only entries that exist.
TEST_F(MainWindowTest, TheWelcomeTextAndTheTipsNameMenuEntriesThatExist) {
    auto window = Window();
    ASSERT_TRUE(window->Load()) << m_out.str();
    std::string texts = window->findChild<QLabel*>("lblMessage")->text().toStdString();
    ASSERT_FALSE(texts.empty());
    std::ifstream tips(fs::path(QV_SOURCE_DIR) / "data" / "Tips.txt");
    for (std::string line; std::getline(tips, line);)
        texts += "\n" + line;
    const QRegularExpression quoted("\"([^\"]+ > [^\"]+)\"");
    int paths = 0;
    for (auto match = quoted.globalMatch(QString::fromStdString(texts)); match.hasNext();) {
        const QString path = match.next().captured(1);
        ++paths;
        EXPECT_TRUE(MenuEntry(window->menuBar()->actions(), path.split(" > ")))
            << path.toStdString();
    }
    EXPECT_GE(paths, 2);
    window->show();
    EXPECT_TRUE(SaveScreenshot(*window, "main-window-empty.png"));
}

// A window stored larger than the screen came back larger than it; one stored at another
// scale or on a larger screen came back with its size cut to the screen but its place kept,
// half off it (toolbar, status line and Stop out of reach).
TEST_F(MainWindowTest, AStoredPlacementComesBackWhollyOnTheScreen) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        QRect stored;
    };
    const Case cases[] = {
        {"larger than the screen", QRect(0, 0, 9000, 7000)},
        {"placed for a larger screen", QRect(643, 380, 960, 680)},
        {"right of and below the screen",
         QRect(available.right() - 50, available.bottom() - 40, 400, 300)},
        {"left of and above the screen", QRect(-700, -400, 500, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            auto window = Window();
            ASSERT_TRUE(window->Load()) << m_out.str();
            WindowPlacement stored;
            stored.Left = c.stored.left();
            stored.Top = c.stored.top();
            stored.Width = c.stored.width();
            stored.Height = c.stored.height();
            window->Program().Placement_Store(stored);
        }
        auto window = Window();
        ASSERT_TRUE(window->Load()) << m_out.str();
        EXPECT_TRUE(available.contains(window->geometry()))
            << window->geometry().x() << "," << window->geometry().y() << " " << window->width()
            << "x" << window->height();
    }
}
