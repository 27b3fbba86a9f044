/*
 * Tests four separate helpers: the folder chooser, the focus rectangle of a clickable picture, the
 * scroll bar events and the keys of text boxes. The chooser is modal, so its answer is queued
 * before the call that opens it. The scroll bar fixture writes each signal as a line of text into
 * m_events, so one comparison covers the kind, order and number of events. The key test sends its
 * keys to a dialog that also holds a button and an action, which compete with the boxes for the
 * same keys.
 */
#include "ui/controls/CPictureCommand.h"
#include "ui/controls/CTextBoxKeys.h"
#include "ui/controls/cScrollBars.h"
#include "ui/controls/modBrowseForFolder.h"

#include "tests/support/ScratchFolder.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace fs = std::filesystem;

namespace {

// Answers the next modal folder chooser: records the folder it opened on, then accepts or
// cancels it.
void AnswerChooser(std::string& openedOn, bool accept) {
    // Has to be queued before BrowseForFolder, which returns only after the chooser closes.
    // openedOn is held by reference, so the caller's string must live until then.
    QTimer::singleShot(0, [&openedOn, accept] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(chooser);
        openedOn = chooser->directory().absolutePath().toStdString();
        // accept() is protected in QFileDialog but public in QDialog, so it is called through the
        // base pointer; being virtual, it still runs the file dialog's version.
        QDialog* dialog = chooser;
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
}

TEST(BrowseForFolderTest, OpensOnTheInitialFolderAndGivesTheChoiceOrNothing) {
    // StartFolder takes off one trailing slash or backslash and no more: two slashes leave one. A
    // lone "/" stays whole, and an empty text stays empty.
    EXPECT_EQ(modBrowseForFolder::StartFolder("/home/user/"), "/home/user");
    EXPECT_EQ(modBrowseForFolder::StartFolder("/home/user//"), "/home/user/");
    EXPECT_EQ(modBrowseForFolder::StartFolder("C:\\"), "C:");
    EXPECT_EQ(modBrowseForFolder::StartFolder("/"), "/");
    EXPECT_EQ(modBrowseForFolder::StartFolder(""), "");

    ScratchFolder scratch;
    const fs::path folder = scratch.Path() / "site";
    fs::create_directories(folder);
    std::string openedOn;
    AnswerChooser(openedOn, true);
    const std::string chosen = modBrowseForFolder::BrowseForFolder(
        nullptr, "Select Output Folder:", folder.string() + "/");
    // The folder went in with a slash at its end; both the opened folder and the choice come
    // without it.
    EXPECT_EQ(openedOn, folder.string());
    EXPECT_EQ(chosen, folder.string());

    AnswerChooser(openedOn, false);
    EXPECT_EQ(modBrowseForFolder::BrowseForFolder(nullptr, "Select Output Folder:", folder), "");
}

TEST(PictureCommandTest, FocusRectangleStaysWhereverThePressComes) {
    QWidget window;
    window.resize(200, 100);
    auto* picture = new QLabel(&window);
    picture->setGeometry(40, 30, 16, 16);
    QWidget* shape = CPictureCommand::MakeFocusShape(&window);
    window.show();
    // Showing the window does not show the shape; it stays hidden until ShowFocus.
    EXPECT_FALSE(shape->isVisible());
    // Two pixels outside the released picture on every side.
    const QRect around(38, 28, 20, 20);

    // Focus first, then mouse down and up: the picture dips by a pixel, the rectangle stays.
    CPictureCommand command;
    command.ShowFocus(*picture, *shape);
    EXPECT_TRUE(shape->isVisible());
    // The picture is at 40, 30 and 16 wide, so the rectangle starts at 40 - 2 = 38 and 30 - 2 = 28
    // and is 16 + 2 + 2 = 20 wide.
    EXPECT_EQ(shape->geometry(), around);
    command.Press(*picture, *shape);
    EXPECT_EQ(picture->geometry(), QRect(41, 31, 16, 16));
    // The rectangle follows the released place, so it does not move along with the dip to 41, 31.
    EXPECT_EQ(shape->geometry(), around);
    command.Release(*picture, *shape);
    EXPECT_EQ(picture->geometry(), QRect(40, 30, 16, 16));
    command.HideFocus(*picture, *shape);
    EXPECT_FALSE(shape->isVisible());

    // A click on a picture without the focus: the focus arrives while it is pressed.
    command.Press(*picture, *shape);
    // The picture now stands at 41, 31. Measured from there, the rectangle would land on 39, 29,
    // so ShowFocus has to leave out the one pixel of the press to reach 38, 28.
    command.ShowFocus(*picture, *shape);
    EXPECT_EQ(shape->geometry(), around);
    command.Release(*picture, *shape);
    EXPECT_EQ(shape->geometry(), around);
    EXPECT_EQ(picture->geometry(), QRect(40, 30, 16, 16));
}

class ScrollBarsTest : public testing::Test {
protected:
    // The content of 600 by 1000 is larger than the area of 200 by 200, which gives both bars a
    // range. Events are handled before Create, so the first layout is done before the signals are
    // recorded.
    ScrollBarsTest() {
        m_area.resize(200, 200);
        auto* inner = new QWidget;
        inner->resize(600, 1000);
        m_area.setWidget(inner);
        m_area.show();
        QApplication::processEvents();
        m_bars.Create(&m_area);
        QObject::connect(&m_bars, &cScrollBars::Change, [this](int bar) {
            m_events.push_back("Change " + std::to_string(bar) + " " +
                               std::to_string(m_bars.Value(bar)));
        });
        QObject::connect(&m_bars, &cScrollBars::Scroll, [this](int bar) {
            m_events.push_back("Scroll " + std::to_string(bar) + " " +
                               std::to_string(m_bars.Value(bar)));
        });
    }

    // m_bars is declared after m_area and is therefore destroyed before the area it was created
    // on.
    QScrollArea m_area;
    cScrollBars m_bars;
    std::vector<std::string> m_events;
};

TEST_F(ScrollBarsTest, ArrowsAndEndsAnnounceEachNewPositionOnce) {
    QScrollBar* vertical = m_area.verticalScrollBar();
    // Bar 1 is the vertical one and bar 0 the horizontal one. The small change is the distance of
    // one arrow step, here from 0 to 25.
    m_bars.SetSmallChange(1, 25);
    const int max = vertical->maximum();
    // The range must reach well past 25, so that the first step is not cut short and the maximum
    // is a different position.
    ASSERT_GT(max, 100);

    vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(m_bars.Value(1), 25);
    vertical->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(m_bars.Value(1), max);
    // At the end the down arrow moves nothing and says nothing.
    vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    vertical->triggerAction(QAbstractSlider::SliderToMinimum);
    const std::vector<std::string> expected = {"Change 1 25", "Change 1 " + std::to_string(max),
                                               "Change 1 0"};
    EXPECT_EQ(m_events, expected);
}

TEST_F(ScrollBarsTest, DraggingScrollsAndTheReleaseAddsNothing) {
    QScrollBar* horizontal = m_area.horizontalScrollBar();
    // While the slider is held down, each new position is announced as Scroll instead of Change.
    // The release at 80 leaves the value as it is, so no third event follows.
    horizontal->setSliderDown(true);
    horizontal->setSliderPosition(40);
    horizontal->setSliderPosition(80);
    horizontal->setSliderDown(false);
    const std::vector<std::string> expected = {"Scroll 0 40", "Scroll 0 80"};
    EXPECT_EQ(m_events, expected);
}

// With OK greyed, Alt+O typed an "o" into the box that had the focus; and Ctrl+A, the key of
// a menu entry too, did not select the text of a box.
TEST(TextBoxKeysTest, AGreyedAccessKeyTypesNothingAndCtrlASelectsTheText) {
    QDialog dialog;
    // Installed while the dialog is still empty, so the key handling also has to reach boxes that
    // are added later.
    CTextBoxKeys::Install(dialog);
    auto* layout = new QVBoxLayout(&dialog);
    auto* line = new QLineEdit("Family", &dialog);
    auto* memo = new QPlainTextEdit("two\nlines", &dialog);
    auto* ok = new QPushButton("&OK", &dialog);
    layout->addWidget(line);
    layout->addWidget(memo);
    layout->addWidget(ok);
    int added = 0;
    auto* addItem = new QAction("Add Item", &dialog);
    addItem->setShortcut(QKeySequence("Ctrl+A"));
    QObject::connect(addItem, &QAction::triggered, [&added] { ++added; });
    // As an action of the dialog, its Ctrl+A applies while the focus is anywhere in the window, so
    // it competes with Select All in the boxes.
    dialog.addAction(addItem);
    int clicked = 0;
    QObject::connect(ok, &QPushButton::clicked, [&clicked] { ++clicked; });
    dialog.show();
    // Qt matches window shortcuts and access keys only in the active window, so no key is sent
    // before that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    line->setFocus();
    // Position 6 is the end of "Family", so the x typed below is appended.
    line->setCursorPosition(6);
    ok->setEnabled(false);
    QTest::keyClick(line, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(line->text(), "Family") << "a greyed OK's access key types nothing";
    EXPECT_EQ(clicked, 0);
    QTest::keyClick(line, Qt::Key_X);
    EXPECT_EQ(line->text(), "Familyx") << "other keys type as before";
    ok->setEnabled(true);
    QTest::keyClick(line, Qt::Key_O, Qt::AltModifier);
    // A button's access key clicks it a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&clicked] { return clicked == 1; }, 2000))
        << "an enabled OK takes its access key";
    EXPECT_EQ(line->text(), "Familyx");

    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(line->selectedText(), "Familyx");
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    // selectedText() gives a paragraph separator where the memo has a line break, so the expected
    // text holds that instead of "\n".
    EXPECT_EQ(memo->textCursor().selectedText(),
              QString("two") + QChar::ParagraphSeparator + "lines");
    // Counted after both boxes, so neither the line nor the memo let the key through to the
    // action.
    EXPECT_EQ(added, 0) << "in a text box Ctrl+A is Select All";
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(added, 1) << "elsewhere the menu entry keeps its key";
}

} // namespace
