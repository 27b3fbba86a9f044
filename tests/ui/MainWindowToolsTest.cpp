/*
 * Exercises the main window's commands, property panels and dialogs, and whole builds started from
 * it, with nobody at the screen. The fixture hands out windows whose input box, choosers and
 * opener are replaced by functions that take their answers from the fixture and record what was
 * asked. A modal dialog is answered by a callback that has to be queued before the command that
 * opens it. The build tests use zero-delay timers, which fire while MakeSite is still running, to
 * read the window or stop the build. Where a test must act as a message appears, or pick its
 * answer, it builds the window itself around its own message sink.
 */
#include "tests/support/SampleSiteCopy.h"
#include "ui/window/CDiagnosticKeys.h"
#include "ui/window/CFileMenu.h"
#include "ui/window/CSectionPanel.h"
#include "ui/window/frmChooseDefault.h"
#include "ui/window/frmMain.h"
#include "ui/window/frmSetFolder.h"
#include "ui/window/frmTMGDataSetID.h"

#include "foundation/CUnattendedMessageSink.h"
#include "foundation/ProgramSettings.h"
#include "sitebuild/CQVBuild.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/XmlDoc.h"
#include "tests/support/ScratchFolder.h"
#include "tests/ui/Screenshot.h"
#include "ui/window/CPropertyPanel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The main window with its dialogs answered by the test: the input box from a queue of
// answers, the folder chooser and the desktop's opener recorded.
class MainWindowToolsTest : public testing::Test {
protected:
    MainWindowToolsTest() : m_messages(m_out) {}

    // Every window of one test shares the scratch settings folder, so a second one starts with
    // what the first stored. The functions set here capture the fixture, so the window must not
    // outlive the test.
    std::unique_ptr<frmMain> Window() {
        auto window = std::make_unique<frmMain>(
            fs::path(QV_SOURCE_DIR) / "data", m_scratch.Path() / "settings", m_messages, "", m_out);
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and cannot stand
        // in a function that returns one. A test therefore goes on with a window that failed to
        // load.
        EXPECT_TRUE(window->Load()) << m_out.str();
        window->Diagnostics().InputBox = [this](const std::string& title, const std::string& prompt,
                                                const std::string&) -> std::optional<std::string> {
            // The prompt is recorded before the queue is looked at, so a box that gets no answer
            // still shows up in m_prompts.
            m_prompts.push_back(title + "|" + prompt);
            if (m_inputs.empty())
                return std::nullopt;
            // An entry may itself be nullopt, which cancels the box just as an empty queue does.
            // An empty string is different: the box was accepted with nothing typed.
            std::optional<std::string> answer = m_inputs.front();
            m_inputs.pop_front();
            return answer;
        };
        // Records the folder the chooser would start in, so a test can check that as well as the
        // title. An empty m_folder acts as a cancelled chooser.
        window->FolderBrowser = [this](const std::string& title, const std::string& start) {
            m_prompts.push_back(title + "|" + start);
            return m_folder;
        };
        // Nothing is really opened; help pages, folders, logs and the finished site all end up as
        // targets in m_opened.
        window->Help_Open = [this](const std::string& target) { m_opened.push_back(target); };
        window->Files().Chooser = [this](const FileDialogRequest& request) {
            m_prompts.push_back(request.Title);
            return m_file;
        };
        return window;
    }
    // Opens a copy of the sample site directly through the program, without the file chooser, so
    // m_prompts holds nothing from the opening.
    std::unique_ptr<frmMain> OpenSample(const std::string& name) {
        auto window = Window();
        EXPECT_TRUE(window->Program().SDF_File_Open(SampleSiteCopy(name).string())) << m_out.str();
        return window;
    }
    void Keys(frmMain& window, Qt::Key key) {
        QTest::keyClick(&window, key, Qt::ControlModifier | Qt::ShiftModifier);
    }
    // Gives an empty string when there was no message, as back() on an empty list is undefined.
    std::string LastMessage() const {
        return m_messages.Answers().empty() ? std::string() : m_messages.Answers().back().text;
    }
    // Runs once the next modal dialog of type T is up.
    template <typename T>
    void WhenShown(std::function<void(T&)> act) {
        // The zero-delay timer waits for the next event loop, which is the one the dialog runs
        // while it is open. So this is called before the command that opens the dialog, and act
        // has to close the dialog or that command does not return.
        QTimer::singleShot(0, [act] {
            // The cast gives null when no modal dialog is up as well as when it is of another
            // type, so one check covers both.
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            act(*dialog);
        });
    }

    ScratchFolder m_scratch;
    // Declared before m_messages, which is constructed from it; members are initialised in the
    // order of their declaration.
    std::ostringstream m_out;
    CUnattendedMessageSink m_messages;
    // Answers for the input box, used from the front, one for each box shown.
    std::deque<std::optional<std::string>> m_inputs;
    // One entry for each request: "title|prompt" from the input box, "title|start folder" from the
    // folder chooser, the title alone from the file chooser.
    std::vector<std::string> m_prompts;
    std::vector<std::string> m_opened;
    std::string m_folder;
    // The path the file chooser answers with, for opening and for naming a new site; empty means
    // cancelled.
    std::string m_file;
};

} // namespace

// The first window finds no stored placement in the fresh settings folder, which is what makes it
// take the centre.
TEST_F(MainWindowToolsTest, PlacementIsCentredFirstAndKeptOnTheScreenAfter) {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    auto first = Window();
    // Both halves are whole-number divisions made separately, and the order matters for odd sizes:
    // a screen of 800 and a window of 701 give 400 - 350 = 50, while (800 - 701) / 2 would give
    // 49.
    EXPECT_EQ(first->geometry().left(), screen.width() / 2 - first->width() / 2);
    EXPECT_EQ(first->geometry().top(), screen.height() / 2 - first->height() / 2);
    // Stored on another, larger screen far to the right: the window comes back wholly on this
    // one, its size kept.
    WindowPlacement far;
    far.Left = screen.width() + 2000;
    far.Top = screen.height() + 900;
    // 100 less than the screen each way, so the size fits as it is and only the position has to be
    // corrected.
    far.Width = screen.width() - 100;
    far.Height = screen.height() - 100;
    // Stored as minimised, to show that the next start does not come up minimised.
    far.WindowState = WindowPlacement::Minimised;
    first->Program().Placement_Store(far);
    first.reset();

    auto window = Window();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(window->geometry()));
    EXPECT_EQ(window->geometry().size(), QSize(far.Width, far.Height));
    EXPECT_FALSE(window->isMinimized());
}

TEST_F(MainWindowToolsTest, CtrlShiftDiagnostics) {
    auto window = OpenSample("tools-keys.sdf");
    ScratchFolder temp;
    // Points the delete command at a scratch folder, so the test does not touch the temp folder of
    // the machine it runs on.
    window->Diagnostics().TempFolder = temp.Path();
    temp.Write("qvHtmlEditor/edit.htm", "<p>");
    Keys(*window, Qt::Key_H);
    EXPECT_EQ(window->StatusText(), "qvHtmlEditor folder deleted");
    EXPECT_FALSE(fs::exists(temp.Path() / "qvHtmlEditor"));
    // The first press removed the folder, so the same key now takes the other branch.
    Keys(*window, Qt::Key_H);
    EXPECT_EQ(window->StatusText(), "qvHtmlEditor folder not found");

    // A page limit that is no number, or a cancelled box, keeps the limit.
    m_inputs = {std::string("abc"), std::nullopt, std::string("25.5")};
    Keys(*window, Qt::Key_T);
    EXPECT_EQ(window->StatusText(), "Test pages=2147483646");
    Keys(*window, Qt::Key_T);
    EXPECT_EQ(window->StatusText(), "Test pages=2147483646");
    // The third answer, "25.5", is a number and is accepted as the whole number 26; the same value
    // must reach the build, not just the status line.
    Keys(*window, Qt::Key_T);
    EXPECT_EQ(window->StatusText(), "Test pages=26");
    EXPECT_EQ(window->Program().PersonPageLimit, 26);
    EXPECT_EQ(window->Program().Build().PersonPageLimit, 26);
    EXPECT_EQ(m_prompts.front(), "Testing|Pages?");

    m_prompts.clear();
    // One answer for each of the three presses below: a name term, a value term, then an empty
    // term that is accepted but finds nothing to look for.
    m_inputs = {std::string("Title"), std::string("My Family History"), std::string("")};
    Keys(*window, Qt::Key_N);
    EXPECT_EQ(m_prompts.back(), "Search Properties|Name search term?");
    EXPECT_NE(LastMessage().find("Property: Site.Title, Value: My Family History"),
              std::string::npos)
        << LastMessage();
    Keys(*window, Qt::Key_V);
    EXPECT_EQ(m_prompts.back(), "Search Properties|Value search term?");
    // rfind with position 0 tests for a prefix: it gives 0 only when the message begins with the
    // text. The whole title as a value term matches exactly one property.
    EXPECT_EQ(LastMessage().rfind("1 properties:", 0), 0u) << LastMessage();
    // An empty term shows nothing.
    const std::size_t shown = m_messages.Answers().size();
    // The box itself still appears and uses up the last answer; what must not grow is the number
    // of messages.
    Keys(*window, Qt::Key_N);
    EXPECT_EQ(m_messages.Answers().size(), shown);
}

TEST_F(MainWindowToolsTest, SetDefaultValuesListsAndChooses) {
    frmChooseDefault dialog(nullptr);
    // The choices come as one string with "||" between them. This list lacks the U.S. English
    // entry, so the selection falls to the first row.
    dialog.SetChoices("Deutsch - Standard||Nederlands - Standard");
    auto* list = dialog.findChild<QListWidget*>("lstFiles");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->currentRow(), 0);
    dialog.SetChoices("Deutsch - Standard||English (U.S.) - Standard||English (UK) - Standard");
    // Three and not five: a second call replaces the earlier choices instead of adding to them.
    // The U.S. English entry is then selected although it is second in the list.
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentItem()->text(), "English (U.S.) - Standard");
    std::string pages;
    // Appends instead of assigning, so a help page opened twice would read "sdf.htmsdf.htm" and
    // fail the check below.
    dialog.HelpOpen = [&pages](const std::string& page) { pages += page; };
    dialog.show();
    SaveScreenshot(dialog, "set-default-values.png");
    // No way out but OK: Escape does nothing, F1 opens the help page.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_F1);
    EXPECT_EQ(pages, "sdf.htm");
    list->setCurrentRow(2);
    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.FileName(), "English (UK) - Standard");
}

TEST_F(MainWindowToolsTest, NewSiteStartsFromTheChosenDefaults) {
    auto window = Window();
    // The answer for the file chooser, which names the new site file; the file need not exist yet.
    m_file = (m_scratch.Path() / "new-site.sdf").string();
    WhenShown<frmChooseDefault>([](frmChooseDefault& dialog) {
        auto* list = dialog.findChild<QListWidget*>("lstFiles");
        ASSERT_EQ(list->currentItem()->text(), "English (U.S.) - Standard");
        // Picks an entry other than the one already selected, so the language checked at the end
        // can only come from this choice.
        list->setCurrentItem(list->findItems("English (UK) - Standard", Qt::MatchExactly).at(0));
        QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    // Returns after the chooser and the dialog have both been answered, so the document can be
    // checked straight away.
    window->Command("mnuFileNew")->trigger();
    ASSERT_TRUE(window->Program().Document().IsLoaded()) << m_out.str();
    EXPECT_EQ(window->Program().Document().GetValue("Language.Site Language"), "English (UK)");
}

TEST_F(MainWindowToolsTest, DatabaseButtonOpensTheChosenProject) {
    auto window = OpenSample("tools-database.sdf");
    CQVDFile& site = window->Program().Document();
    // Cleared so that Changed() below tells what the button did and nothing earlier.
    site.SetChanged(false);
    const std::string before = site.GetValue("Database.Database");
    QPushButton* button = nullptr;
    // The rows' buttons share one object name, so the property key kept on each button tells which
    // row it belongs to.
    for (auto* candidate : window->findChildren<QPushButton*>("cmdProps"))
        if (candidate->property(CPropertyPanel::TagProperty).toString() == "Database.Database")
            button = candidate;
    ASSERT_TRUE(button);
    // Looked up under the button's own parent, because other rows may have a box of the same name.
    auto* box = button->parentWidget()->findChild<QPlainTextEdit*>("txtCmds");
    ASSERT_TRUE(box);
    EXPECT_EQ(button->text(), "Set Database...");

    // Cancelled: nothing changes.
    m_file.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(m_prompts.back(), "Choose TMG Database:");
    EXPECT_FALSE(site.Changed());
    // A file that is no project: the settings stay, the file counts as changed.
    m_file = (m_scratch.Path() / "nothing.pjc").string();
    // The scratch folder holds no nothing.pjc, so the choice is a path that cannot be read as a
    // project.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(site.GetValue("Database.Database"), before);
    EXPECT_TRUE(site.Changed());

    const fs::path project = fs::path(QV_BINARY_DIR) / "examples" / "sample" / "sample__.pjc";
    m_file = project.string();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(site.GetValue("Database.Database"), project.string());
    EXPECT_EQ(site.GetValue("Database.DSID"), "1");
    // The data set name is taken from the build instead of being written out here, so the stored
    // setting is compared with what the build read from the project.
    const std::string dataSet = window->Program().Build().DatasetName();
    EXPECT_EQ(site.GetValue("Database.Dataset"), dataSet);
    // The row shows two settings in one box, the project path on the first line and the data set
    // name on the second.
    EXPECT_EQ(box->toPlainText().toStdString(), project.string() + "\n" + dataSet);
    EXPECT_EQ(window->Program().State().ProjectPath, project.string());
}

TEST_F(MainWindowToolsTest, FolderRowAndFolderCommands) {
    auto window = OpenSample("tools-folders.sdf");
    window->Sections().Properties_ShowSection("Exhibits");
    QPushButton* button = nullptr;
    // Found by its property key, as with the database button; the section is shown first so that
    // its rows are the ones in the panel.
    for (auto* candidate : window->findChildren<QPushButton*>("cmdFolders"))
        if (candidate->property(CPropertyPanel::TagProperty).toString() ==
            "Exhibits.Alternate Image Folder")
            button = candidate;
    ASSERT_TRUE(button);
    m_folder = "/srv/family/images";
    // The first request starts at "/". The second, further down, starts at the folder chosen here,
    // so the start follows the stored value.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(m_prompts.back(), "Select Alternate Image Folder:|/");
    EXPECT_EQ(window->Program().Document().GetValue("Exhibits.Alternate Image Folder"),
              "/srv/family/images");
    // An empty answer is a cancelled chooser: the box is still asked for, but the stored folder
    // must stay.
    m_folder.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(m_prompts.back(), "Select Alternate Image Folder:|/srv/family/images");
    EXPECT_EQ(window->Program().Document().GetValue("Exhibits.Alternate Image Folder"),
              "/srv/family/images");

    // The site's theme folder in the file manager.
    window->Commands_Refresh();
    QAction* explore = window->Command("mnuThemeFolderExplore");
    ASSERT_TRUE(explore);
    // A disabled action ignores trigger(), hence the refresh before it; the check of m_opened
    // would show it if the command were still off.
    explore->trigger();
    ASSERT_EQ(m_opened.size(), 1u);
    // parent_path() drops what follows the last slash, so a target such as "/x/Simple Blue/" gives
    // "Simple Blue". The same path without the closing slash would give "x" and fail.
    EXPECT_EQ(fs::path(m_opened[0]).parent_path().filename(), "Simple Blue");
}

TEST_F(MainWindowToolsTest, SetUserDataFolderStoresAndAppliesIt) {
    auto window = Window();
    ScratchFolder data;
    WhenShown<frmSetFolder>([&data](frmSetFolder& dialog) {
        EXPECT_EQ(dialog.DialogCaption(), "User Data Folder");
        EXPECT_EQ(dialog.FolderPath(), "");
        // Handed over without a closing slash; the program adds one, and both the value in use and
        // the stored setting must have it.
        dialog.SetFolderPath(data.Path().string());
        QTest::mouseClick(dialog.findChild<QPushButton*>("cmds(0)"), Qt::LeftButton);
    });
    window->Command("mnuUserData")->trigger();
    EXPECT_EQ(window->Program().UserDataFolder(), data.Path().string() + "/");
    EXPECT_EQ(window->Program().Settings().GetSettingString(
                  ProgramKey, "", ProgramSettings::UserDataFolderValue, "?"),
              data.Path().string() + "/");
    EXPECT_TRUE(window->Command("mnuUserDataFolderExplore")->isEnabled());

    // Cancel changes nothing; OK with an empty path removes the folder.
    WhenShown<frmSetFolder>([](frmSetFolder& dialog) {
        dialog.SetFolderPath("/elsewhere");
        QTest::mouseClick(dialog.findChild<QPushButton*>("cmds(1)"), Qt::LeftButton);
    });
    window->Command("mnuUserData")->trigger();
    EXPECT_EQ(window->Program().UserDataFolder(), data.Path().string() + "/");
    WhenShown<frmSetFolder>([&data](frmSetFolder& dialog) {
        // The dialog opens with the folder as stored, closing slash included, not as it was first
        // typed. The "/elsewhere" of the cancelled dialog has left no trace.
        EXPECT_EQ(dialog.FolderPath(), data.Path().string() + "/");
        dialog.SetFolderPath("");
        QTest::mouseClick(dialog.findChild<QPushButton*>("cmds(0)"), Qt::LeftButton);
    });
    window->Command("mnuUserData")->trigger();
    // An empty path stays empty and gets no slash, which would turn "no folder" into the root
    // folder.
    EXPECT_EQ(window->Program().UserDataFolder(), "");
}

TEST_F(MainWindowToolsTest, BuildEndOffersTheLogOrTheSite) {
    auto window = OpenSample("tools-done.sdf");
    const fs::path log = window->Program().Build().LogPath();
    // Removed first, so the Open Log answer meets a missing file.
    fs::remove(log);
    // With errors the default is Open Log; a missing log says so.
    window->FileMenu().MakeSite_ShowDone(2);
    ASSERT_GE(m_messages.Answers().size(), 2u);
    // Two messages came: the done box, then the notice that the log is missing. The done box is
    // therefore the last but one.
    const auto& asked = m_messages.Answers()[m_messages.Answers().size() - 2];
    EXPECT_EQ(asked.text,
              "Done. 2 errors.\r\n\r\nReview the log to determine what errors occurred.");
    EXPECT_EQ(asked.caption, "Open Log");
    EXPECT_EQ(LastMessage(), log.string() + " file not found.");
    std::ofstream(log) << "<html></html>";
    // The log exists now, so it is opened. One entry in m_opened also shows that the attempt with
    // the missing log opened nothing.
    window->FileMenu().MakeSite_ShowDone(1);
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], log.string());

    // Without errors the default is Browse Site: the index page when the site has one.
    const fs::path output = window->Program().State().OutputFolder;
    fs::create_directories(output);
    // The temporary stream closes at the end of the statement, so the page is on disk before the
    // command looks for it.
    std::ofstream(output / "index.htm") << "<html></html>";
    window->FileMenu().MakeSite_ShowDone(0);
    EXPECT_EQ(m_messages.Answers().back().caption, "Browse Site");
    ASSERT_EQ(m_opened.size(), 2u);
    EXPECT_EQ(fs::path(m_opened[1]), output / "index.htm");
}

TEST_F(MainWindowToolsTest, ColourSampleFollowsTheColourBoxBeingEdited) {
    auto window = OpenSample("tools-colour.sdf");
    // The first Text property of the definitions whose name ends in "color".
    const XmlDoc& definitions = window->Program().Document().Documents().Definitions();
    // XPath counts characters from 1, so the last five start at length - 4: for "linkcolor", 9 - 4
    // = 5, which gives "color". The match is case-sensitive.
    const std::vector<XmlNode> found = definitions.Select(
        XmlNode(), "//s/p[@t='Text'][substring(n, string-length(n) - 4) = 'color']");
    ASSERT_FALSE(found.empty());
    // The definitions nest a property p inside its section s, each with its name in a child n; the
    // two names joined by a dot make the key.
    const std::string section = XmlDoc::ChildText(XmlDoc::Parent(found[0]), "n");
    const std::string key = section + "." + XmlDoc::ChildText(found[0], "n");
    window->show();
    window->Sections().Properties_ShowSection(section);
    auto* box = qobject_cast<QPlainTextEdit*>(window->Sections().PropertyPanel()->Control(key));
    ASSERT_TRUE(box) << key;
    auto* sample = window->findChild<QLineEdit*>("txtColor");
    ASSERT_TRUE(sample);
    // The sample depends on which box has the focus, so the focus change has to be delivered
    // before the refresh reads it.
    box->setFocus();
    QApplication::processEvents();
    window->Commands_Refresh();
    // The sample sits in the toolbar, whose action for it says whether it shows.
    auto* toolbar = window->findChild<QToolBar*>("tbMain");
    QAction* shown = nullptr;
    for (QAction* action : toolbar->actions())
        if (toolbar->widgetForAction(action) == sample)
            shown = action;
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible()) << key;
    // Each new text reaches the sample without another refresh: a colour name becomes its hex
    // value, an unknown one "Invalid", and "Inherit" passes through as it is.
    box->setPlainText("red");
    EXPECT_EQ(sample->text(), "#ff0000");
    box->setPlainText("no such colour");
    EXPECT_EQ(sample->text(), "Invalid");
    box->setPlainText("Inherit");
    EXPECT_EQ(sample->text(), "Inherit");
    // Elsewhere the sample goes.
    window->findChild<QWidget*>("tv")->setFocus();
    QApplication::processEvents();
    window->Commands_Refresh();
    EXPECT_FALSE(shown->isVisible());
}

TEST_F(MainWindowToolsTest, DataSetChoiceAnswersTheNumberOrNone) {
    auto window = Window();
    // Pairs of name and number. The numbers differ from the rows on purpose: choosing row 1 has to
    // answer 4, not 1.
    const frmTMGDataSetID::DataSets sets = {{"Smith family", 1}, {"Jones family", 4}};
    WhenShown<frmTMGDataSetID>([](frmTMGDataSetID& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Choose TMG Dataset from Project");
        auto* list = dialog.findChild<QComboBox*>("cboDataset");
        EXPECT_EQ(list->itemText(0), "1: Smith family");
        EXPECT_EQ(list->itemText(1), "4: Jones family");
        list->setCurrentIndex(1);
        QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    // Calls the chooser the window gave the build, so the dialog is tested without a project that
    // holds several data sets.
    EXPECT_EQ(window->Program().Build().DataSetChooser(sets), 4);
    WhenShown<frmTMGDataSetID>([](frmTMGDataSetID& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    });
    // -1 stands for a cancelled choice.
    EXPECT_EQ(window->Program().Build().DataSetChooser(sets), -1);
}

// File > New showed the data set of the file open before it, though the new file names no
// project.
TEST_F(MainWindowToolsTest, ANewSiteShowsNoDataSetOfTheSiteBefore) {
    auto window = OpenSample("tools-new.sdf");
    const std::string dataSet = window->Program().Document().GetValue("Database.Dataset");
    // Needed for the last check: find() with an empty string gives 0 and not npos, so the test
    // would fail for the wrong reason.
    ASSERT_FALSE(dataSet.empty());
    // Leaves no unsaved change to deal with before the new site is made.
    window->Program().Document().SetChanged(false);
    m_file = (m_scratch.Path() / "new-site.sdf").string();
    WhenShown<frmChooseDefault>([](frmChooseDefault& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    window->Command("mnuFileNew")->trigger();
    // Shows that the new document really replaced the old one; otherwise the check of the box
    // would look at the old site.
    ASSERT_EQ(window->Program().Document().FileTitle(), "new-site") << m_out.str();
    auto* box = window->findChild<QPlainTextEdit*>("txtCmds");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->toPlainText().toStdString().find(dataSet), std::string::npos)
        << box->toPlainText().toStdString();
}

// Ctrl+Shift+I switches the build's status line to name each person ("ID #n") as the person
// pages are written; pressed again, the build shows its steps only. (The sample project has no
// sources; the build's own test covers "Source #n".)
TEST_F(MainWindowToolsTest, CtrlShiftIShowsEachIdInTheStatusLineWhileBuilding) {
    auto window = OpenSample("tools-ids.sdf");
    // An odd number of presses, so the setting is on when the first build starts.
    for (const char* expected : {"ID message=True", "ID message=False", "ID message=True"}) {
        QTest::keyClick(window.get(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(window->StatusText().toStdString(), expected);
    }
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        std::set<std::string> shown;
        bool pictured = false;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            const std::string text = window->StatusText().toStdString();
            // Keeps the text up to and including "#", so "ID #12" and "ID #13" both become "ID #".
            // Without a "#", npos + 1 wraps to 0 and the step texts are stored as one empty
            // string.
            shown.insert(text.substr(0, text.find('#') + 1));
            // One picture is enough; if saving fails, the next tick tries again.
            if (on && !pictured && text.starts_with("ID #"))
                pictured = SaveScreenshot(*window, "main-window-id-status.png");
        });
        // With no delay the timer fires each time the build lets events through, which is how the
        // status line is sampled while MakeSite has not returned.
        watcher.start(0);
        window->MakeSite(false, true);
        watcher.stop();
        EXPECT_EQ(shown.contains("ID #"), on);
        // Turns the setting off between the two builds, so the second one must show no "ID #" at
        // all.
        QTest::keyClick(window.get(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    }
    window->Program().Document().SetChanged(false);
}

// A stop the user asked for was reported as "Error 1 from [Make Site.Person pages] User
// Generated [LOC=16]" and then as a fatal error. While the build runs the window shows how far
// it has come and a Stop button; the stop is said as one, with no error window.
TEST_F(MainWindowToolsTest, TheStopButtonStopsTheBuildWithoutAnError) {
    auto window = OpenSample("tools-stop.sdf");
    auto* progress = window->findChild<QProgressBar*>("prgBuild");
    auto* stop = window->findChild<QPushButton*>("cmdStopBuild");
    ASSERT_TRUE(progress && stop);
    // The window is not shown in this test, so isVisible() would be false for all its children.
    // isVisibleTo() asks whether the bar would show if the window did.
    EXPECT_FALSE(progress->isVisibleTo(window.get()));
    bool shownWhileBuilding = false;
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        // Once the build is under way with its steps.
        if (!window->Building() || progress->format().isEmpty())
            return;
        // The timer may fire again before the build has ended; this keeps it to one picture and
        // one click.
        if (shownWhileBuilding)
            return;
        shownWhileBuilding = progress->isVisibleTo(window.get()) && stop->isVisibleTo(window.get());
        SaveScreenshot(*window, "main-window-building.png");
        // The click is handled inside the running MakeSite call, so the build learns of it there
        // and returns by its own path.
        QTest::mouseClick(stop, Qt::LeftButton);
    });
    stopper.start(0);
    window->MakeSite(false, true);
    stopper.stop();
    EXPECT_TRUE(shownWhileBuilding);
    EXPECT_FALSE(progress->isVisibleTo(window.get()));
    EXPECT_FALSE(stop->isVisibleTo(window.get()));
    EXPECT_EQ(window->StatusText().toStdString(), CQVBuild::StoppedText);
    ASSERT_FALSE(m_messages.Answers().empty());
    EXPECT_EQ(LastMessage(), CQVBuild::StoppedText);
    // Goes through all the messages and not just the last, so an error box shown before the stop
    // text is caught too.
    for (const auto& answer : m_messages.Answers())
        EXPECT_EQ(answer.title.find("Error"), std::string::npos) << answer.text;
}

namespace {

// Answers with the default button; before each message it lets the test look at the window.
class WatchingSink : public CUnattendedMessageSink {
public:
    using CUnattendedMessageSink::CUnattendedMessageSink;
    // The test's function runs before the base class records the answer, so Answers() does not
    // hold this message yet.
    int16_t ShowMessage(const std::string& title, const std::string& text,
                        const std::vector<std::string>& captions, int16_t defaultIndex) override {
        // Calling an empty std::function throws, and messages can arrive before a test has set
        // one.
        if (OnMessage)
            OnMessage(text);
        return CUnattendedMessageSink::ShowMessage(title, text, captions, defaultIndex);
    }
    std::function<void(const std::string&)> OnMessage;
};

} // namespace

// After Stop the progress bar read "Person pages: 3184 of 3184", full, under the message that
// the site was not completely built, and the status line showed half of its two-line text; in
// the window's default width the bar's text broke into two lines.
// Escape and the Stop button end a build alike: one message, the bar where the build stopped.
TEST_F(MainWindowToolsTest, StopAndEscapeEndTheBuildAlikeWithTheBarWhereItStopped) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Stop");
        // Declared before the window, so it is destroyed after it; the window is given this sink
        // and must not be left with a dead one.
        WatchingSink sink(m_out);
        auto window = std::make_unique<frmMain>(fs::path(QV_SOURCE_DIR) / "data",
                                                m_scratch.Path() / "settings", sink, "", m_out);
        ASSERT_TRUE(window->Load()) << m_out.str();
        window->resize(960, 700);
        window->show();
        ASSERT_TRUE(window->Program().SDF_File_Open(
            SampleSiteCopy(escape ? "stop-escape.sdf" : "stop-button.sdf").string()));
        auto* progress = window->findChild<QProgressBar*>("prgBuild");
        auto* stop = window->findChild<QPushButton*>("cmdStopBuild");
        ASSERT_TRUE(progress && stop);
        // -1 means no stop was sent. It also tells a build that ended before it could be stopped
        // from one stopped part way.
        int stoppedAt = -1;
        bool textFits = false;
        QTimer stopper;
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            // Stopped in the person pages, part way.
            if (stoppedAt >= 0 || !window->Building() ||
                !progress->format().startsWith("Person pages") || progress->value() < 1 ||
                progress->value() >= progress->maximum())
                return;
            // Set before the key or click is sent, so a tick that comes in the meantime returns at
            // once and the stop is sent a single time.
            stoppedAt = progress->value();
            // The bar's text broke into two lines in the window's default width.
            textFits =
                progress->width() >= progress->fontMetrics().horizontalAdvance(progress->text());
            if (escape)
                QTest::keyClick(window.get(), Qt::Key_Escape);
            else
                QTest::mouseClick(stop, Qt::LeftButton);
        });
        // Starts as the failing value, so a run in which no message came cannot pass by accident.
        bool full = true;
        std::string status;
        sink.OnMessage = [&](const std::string&) {
            // Read while the message is being shown, since the bar may change once MakeSite goes
            // on. A hidden bar, or one whose maximum is 0, does not count as full.
            full = progress->isVisibleTo(window.get()) && progress->maximum() > 0 &&
                   progress->value() >= progress->maximum();
            status = window->StatusText().toStdString();
            SaveScreenshot(*window, escape ? "main-window-stopped-escape.png"
                                           : "main-window-stopped-button.png");
        };
        stopper.start(0);
        window->MakeSite(false, true);
        stopper.stop();
        ASSERT_GE(stoppedAt, 0) << "the build was not stopped in the person pages";
        EXPECT_TRUE(textFits) << "the bar's text fits on one line";
        // Exactly one: a stop must not be followed by a done box or a second notice.
        ASSERT_EQ(sink.Answers().size(), 1u) << "one message";
        EXPECT_EQ(sink.Answers()[0].text, CQVBuild::StoppedText);
        EXPECT_FALSE(full) << "the bar is not full after a stop";
        EXPECT_EQ(status.find_first_of("\r\n"), std::string::npos)
            << "one line in the status line: " << status;
        window->Program().Document().SetChanged(false);
    }
}

// A site whose TMG project is missing ended "Done. 1 errors." with the reason only in the log,
// and the progress bar and Stop stayed beside the box of a finished build.
TEST_F(MainWindowToolsTest, TheDoneBoxGivesTheFirstErrorWithoutTheBarBesideIt) {
    WatchingSink sink(m_out);
    auto window = std::make_unique<frmMain>(fs::path(QV_SOURCE_DIR) / "data",
                                            m_scratch.Path() / "settings", sink, "", m_out);
    ASSERT_TRUE(window->Load()) << m_out.str();
    // The default answer to a build with errors is Open Log, which would otherwise start the
    // desktop's opener.
    window->Help_Open = [](const std::string&) {};
    window->resize(960, 700);
    window->show();
    const fs::path sdf = SampleSiteCopy("done-missing-project.sdf");
    std::string text = ScratchFolder::Read(sdf);
    const std::string project = "<v>sample\\sample__.pjc</v>";
    // The text must be there: replace() with npos as its position throws. The check also tells
    // when the sample file no longer names this project.
    ASSERT_NE(text.find(project), std::string::npos);
    text.replace(text.find(project), project.size(), "<v>sample\\gone.pjc</v>");
    // Binary mode keeps the line ends as they were read. The temporary stream closes here, so the
    // file is complete before it is opened below.
    std::ofstream(sdf, std::ios::binary | std::ios::trunc) << text;
    ASSERT_TRUE(window->Program().SDF_File_Open(sdf.string())) << m_out.str();
    auto* progress = window->findChild<QProgressBar*>("prgBuild");
    auto* stop = window->findChild<QPushButton*>("cmdStopBuild");
    ASSERT_TRUE(progress && stop);
    bool barBeside = true;
    // Runs for each message, so the value left at the end belongs to the last one, the done box.
    sink.OnMessage = [&](const std::string&) {
        barBeside = progress->isVisibleTo(window.get()) || stop->isVisibleTo(window.get());
        SaveScreenshot(*window, "main-window-done-missing-project.png");
    };
    window->MakeSite(false, true);
    ASSERT_FALSE(sink.Answers().empty());
    // The site file has "sample\gone.pjc" with a backslash, while the message gives the path with
    // a forward slash.
    EXPECT_EQ(sink.Answers().back().text,
              "Done. 1 errors.\r\n\r\nFirst error: TMG project 'sample/gone.pjc' not found.\r\n"
              "\r\nReview the log to determine what errors occurred.");
    EXPECT_EQ(sink.Answers().back().caption, "Open Log");
    EXPECT_FALSE(barBeside);
    window->Program().Document().SetChanged(false);
}

namespace {

// Answers the shared-libraries question with Help, every other one with its default.
class HelpAnsweringSink : public CUnattendedMessageSink {
public:
    using CUnattendedMessageSink::CUnattendedMessageSink;
    int16_t ShowMessage(const std::string& title, const std::string& text,
                        const std::vector<std::string>& captions, int16_t defaultIndex) override {
        // Called for its record in Answers(); the button it picks is dropped and the line below
        // decides.
        CUnattendedMessageSink::ShowMessage(title, text, captions, defaultIndex);
        // 2 is the position of Help among the buttons of this question, which is recognised by how
        // its text begins.
        return text.starts_with("Media.Use Shared Libraries is checked.") ? 2 : defaultIndex;
    }
};

} // namespace

// "Help" to the shared-libraries question stopped the build like Cancel and opened nothing.
TEST_F(MainWindowToolsTest, HelpToTheSharedLibrariesQuestionOpensTheMediaHelpPage) {
    HelpAnsweringSink sink(m_out);
    auto window = std::make_unique<frmMain>(fs::path(QV_SOURCE_DIR) / "data",
                                            m_scratch.Path() / "settings", sink, "", m_out);
    ASSERT_TRUE(window->Load()) << m_out.str();
    window->Help_Open = [this](const std::string& target) { m_opened.push_back(target); };
    ASSERT_TRUE(window->Program().SDF_File_Open(SampleSiteCopy("tools-libraries.sdf").string()));
    // These two values together raise the question: mobile media off and shared libraries on.
    window->Program().Document().SetValue("Media.Mobile Media", "0");
    window->Program().Document().SetValue("Media.Use Shared Libraries", "1");
    const fs::path log = window->Program().Build().LogPath();
    // Removed so that a log found afterwards could only come from this build; its absence shows
    // that the build did not start.
    fs::remove(log);
    window->MakeSite(false, true);
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(fs::path(m_opened[0]).filename(), "secmedia.htm");
    // The target has to be a real page on disk, not just a name that looks right.
    EXPECT_TRUE(fs::exists(m_opened[0]));
    EXPECT_FALSE(fs::exists(log)) << "the build stopped before it began";
    window->Program().Document().SetChanged(false);
}
