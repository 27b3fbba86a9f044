/*
 * Drives the Find dialog by itself and then through the main window's help search. The dialog's
 * own tests type and click in its controls and read the outcome from Result and from the finder it
 * hands out. The help search tests make two small help pages, trigger the menu command and answer
 * the dialog from a callback. Pages to be opened are caught in Help_Open, and messages are read
 * from the output stream.
 */
#include "ui/window/frmFind.h"
#include "ui/window/frmMain.h"

#include "foundation/CUnattendedMessageSink.h"

#include "tests/support/ScratchFolder.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/WhenShown.h"
#include "tests/ui_model/ProgramFolderCopy.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Finds the dialog's controls by object name. A name that is not found leaves a null pointer, so
// the first test checks them all before using them. The window owns the controls, so this must not
// outlive it.
struct FindControls {
    explicit FindControls(QWidget& window)
        : Text(window.findChild<QLineEdit*>("txtFindWhat")),
          WholeWord(window.findChild<QCheckBox*>("chkWholeWord")),
          MatchCase(window.findChild<QCheckBox*>("chkMatchCase")),
          UsePattern(window.findChild<QCheckBox*>("chkUsePattern")),
          Find(window.findChild<QPushButton*>("cmds(0)")),
          Cancel(window.findChild<QPushButton*>("cmds(1)")) {}
    QLineEdit* Text;
    QCheckBox* WholeWord;
    QCheckBox* MatchCase;
    QCheckBox* UsePattern;
    QPushButton* Find;
    QPushButton* Cancel;
};

// A check box takes clicks on its box and caption only, not on the rest of its row.
void Click(QCheckBox* box) {
    // Six pixels from the left at half height falls on the box itself. Without a position the
    // click would go to the middle of the widget, which can lie to the right of the caption.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

TEST(FindWindowTest, FindNeedsTextAndCollectsTheOptions) {
    frmFind find(nullptr);
    find.show();
    // The clicks that follow depend on the size of the controls, so the window has to be on screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&find));
    FindControls controls(find);
    ASSERT_TRUE(controls.Text && controls.WholeWord && controls.MatchCase && controls.UsePattern &&
                controls.Find && controls.Cancel);
    EXPECT_EQ(find.windowTitle(), "Find");
    EXPECT_FALSE(controls.Find->isEnabled());
    QTest::keyClicks(controls.Text, "Smith");
    EXPECT_TRUE(controls.Find->isEnabled());
    // Whole word means nothing to a pattern.
    Click(controls.UsePattern);
    EXPECT_FALSE(controls.WholeWord->isEnabled());
    // Turning pattern matching off again makes whole word available, so that it can be ticked
    // next.
    Click(controls.UsePattern);
    EXPECT_TRUE(controls.WholeWord->isEnabled());
    Click(controls.WholeWord);
    Click(controls.MatchCase);
    EXPECT_TRUE(SaveScreenshot(find, "find.png"));
    QTest::mouseClick(controls.Find, Qt::LeftButton);
    // Find hides the dialog without destroying it, so the result and the options can still be
    // read.
    EXPECT_EQ(find.Result(), frmFind::ResultFind);
    EXPECT_FALSE(find.isVisible());
    // Kept as a reference, so that the address can be compared after the cancelled round below.
    FindAndReplace& finder = find.oFindAndReplace();
    EXPECT_EQ(finder.Pattern(), "Smith");
    EXPECT_TRUE(finder.WholeWord());
    EXPECT_TRUE(finder.MatchCase());
    EXPECT_FALSE(finder.UsePatternMatching());

    // Shown again it offers the last text, selected; Cancel leaves the finder alone.
    find.show();
    EXPECT_EQ(controls.Text->selectedText(), "Smith");
    // The old text is selected, so typing replaces it and the box reads Jones. The finder must
    // still say Smith after Cancel.
    QTest::keyClicks(controls.Text, "Jones");
    QTest::mouseClick(controls.Cancel, Qt::LeftButton);
    EXPECT_EQ(find.Result(), frmFind::ResultCancel);
    EXPECT_EQ(&find.oFindAndReplace(), &finder);
    EXPECT_EQ(finder.Pattern(), "Smith");
    find.show();
    QTest::keyClick(&find, Qt::Key_Escape);
    EXPECT_EQ(find.Result(), frmFind::ResultCancel);
    EXPECT_FALSE(find.isVisible());
}

TEST(FindWindowTest, F1OpensTheDialogsHelpPage) {
    frmFind find(nullptr);
    int opened = 0;
    find.SetHelpOpener([&opened] { ++opened; });
    find.show();
    QTest::keyClick(&find, Qt::Key_F1);
    // One key press must call the opener exactly once, and the dialog stays open behind the help
    // page.
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(find.isVisible());
}

// Holds a main window whose program folder has help pages of its own. The constructor does not
// load the window; each test calls Load first, so that a failure ends that test with the collected
// output.
class HelpSearchTest : public testing::Test {
protected:
    HelpSearchTest() : m_messages(m_out) {
        // Naming Help gives the copy a folder of its own in place of a link, so the pages below do
        // not end up in the source tree.
        m_folder = ProgramFolderCopy(m_scratch, {"Help"});
        // Here cat is a word by itself, while in words.htm it occurs only inside concatenate; the
        // pair tells a whole-word search from a plain one.
        m_scratch.Write("program/help/people.htm",
                        "<html><head><title>People &amp; Names</title></head>"
                        "<body>Each cat sat.</body></html>");
        m_scratch.Write("program/help/words.htm", "<html><head><title>Words</title></head>"
                                                  "<body>concatenate</body></html>");
        m_window = std::make_unique<frmMain>(m_folder, m_scratch.Path() / "settings", m_messages,
                                             "", m_out);
        m_window->Help_Open = [this](const std::string& target) { m_opened.push_back(target); };
    }

    // Runs the Search command, answering the Find dialog with answer.
    void Search(std::function<void(FindControls&)> answer) {
        // Has to be arranged before the trigger, because the dialog is shown and answered during
        // that call. The tests look at the outcome as soon as Search returns.
        WhenShown([answer = std::move(answer)](QWidget& window) {
            EXPECT_TRUE(dynamic_cast<frmFind*>(&window));
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
            FindControls controls(window);
            answer(controls);
        });
        m_window->Command("mnuHelpSearch")->trigger();
    }

    // Members are built in this order and destroyed in reverse: m_messages needs m_out, and
    // m_window must go before the sink, the stream and the scratch folder it works with.
    ScratchFolder m_scratch;
    fs::path m_folder;
    std::ostringstream m_out;
    CUnattendedMessageSink m_messages;
    std::unique_ptr<frmMain> m_window;
    std::vector<std::string> m_opened;
};

TEST_F(HelpSearchTest, SearchUsesTheDialogsOptionsAndKeepsThem) {
    ASSERT_TRUE(m_window->Load()) << m_out.str();
    Search([](FindControls& controls) {
        QTest::keyClicks(controls.Text, "cat");
        Click(controls.WholeWord);
        QTest::mouseClick(controls.Find, Qt::LeftButton);
    });
    ASSERT_EQ(m_opened.size(), 1u);
    // The search opens a results page that it has written to a file, so the hits can be checked in
    // its text.
    std::ifstream in(m_opened[0]);
    const std::string page((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(page.find("Search target: <STRONG>cat</STRONG>"), std::string::npos) << page;
    EXPECT_NE(page.find("people.htm"), std::string::npos);
    // Whole word: "concatenate" is no hit.
    EXPECT_EQ(page.find("words.htm"), std::string::npos);

    // The dialog comes back with the last search; a cancelled search opens nothing.
    Search([](FindControls& controls) {
        EXPECT_EQ(controls.Text->selectedText(), "cat");
        EXPECT_TRUE(controls.WholeWord->isChecked());
        QTest::mouseClick(controls.Cancel, Qt::LeftButton);
    });
    EXPECT_EQ(m_opened.size(), 1u);

    // No page contains zebra, so the count of opened pages stays at 1 and the message goes to the
    // output.
    Search([](FindControls& controls) {
        controls.Text->setText("zebra");
        QTest::mouseClick(controls.Find, Qt::LeftButton);
    });
    EXPECT_EQ(m_opened.size(), 1u);
    EXPECT_NE(m_out.str().find("Target not found."), std::string::npos) << m_out.str();
}

TEST_F(HelpSearchTest, AnInvalidPatternIsReported) {
    ASSERT_TRUE(m_window->Load()) << m_out.str();
    Search([](FindControls& controls) {
        // The unclosed bracket is a fault only when the text is read as a pattern, hence the tick
        // in the next step.
        controls.Text->setText("[cat");
        Click(controls.UsePattern);
        QTest::mouseClick(controls.Find, Qt::LeftButton);
    });
    EXPECT_TRUE(m_opened.empty());
    EXPECT_NE(m_out.str().find("Invalid Pattern: [cat"), std::string::npos) << m_out.str();
}

} // namespace
