/*
 * Drives the message and error windows through simulated clicks and key presses, and checks both
 * what they show and what their callers get back. Most tests go through the Preferences functions
 * with a CQtMessageSink. Each such step passes its checks to WhenShown before making the call that
 * opens the window, because that call returns only once the callback has answered the window. One
 * test instead shows a frmMessage directly, to look at its state after it closes.
 */
#include "ui/window/CQtMessageSink.h"
#include "ui/window/frmErrorMessage.h"
#include "ui/window/frmMessage.h"

#include "foundation/Preferences.h"

#include "tests/ui/Screenshot.h"
#include "tests/ui/WhenShown.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QPushButton* Button(QWidget& window, const char* name) {
    auto* button = window.findChild<QPushButton*>(name);
    EXPECT_TRUE(button) << name;
    return button;
}

TEST(MessageWindowsTest, QuestionWithCancelAsDefault) {
    CQtMessageSink sink;
    WhenShown([](QWidget& window) {
        auto& message = dynamic_cast<frmMessage&>(window);
        EXPECT_EQ(window.windowTitle(), "Quorvel");
        EXPECT_TRUE(message.QuestionShown());
        EXPECT_EQ(message.focusWidget(), message.Button(1));
        // Unused buttons still exist and are only hidden: two captions fill 0 and 1, so button 2
        // must not show.
        EXPECT_FALSE(message.Button(2)->isVisible());
        EXPECT_EQ(message.Message(), "Save changes?");
        EXPECT_TRUE(SaveScreenshot(window, "message-question.png"));
        QTest::mouseClick(message.Button(0), Qt::LeftButton);
    });
    // The callback clicked button 0, so the answer is 0 although the default is 1.
    EXPECT_EQ(Preferences::AskMessage(sink, "Save changes?", {"&OK", "&Cancel"}, 1), 0);

    WhenShown([](QWidget& window) { QTest::keyClick(&window, Qt::Key_Escape); });
    EXPECT_EQ(Preferences::AskMessage(sink, "Save changes?", {"&OK", "&Cancel"}, 1), 1);
    // Enter answers with the default button.
    WhenShown([](QWidget& window) { QTest::keyClick(window.focusWidget(), Qt::Key_Return); });
    EXPECT_EQ(Preferences::AskMessage(sink, "Save changes?", {"&OK", "&Cancel"}, 1), 1);

    WhenShown([](QWidget& window) {
        QTest::mouseClick(dynamic_cast<frmMessage&>(window).Button(3), Qt::LeftButton);
    });
    // Answers are zero-based button indexes: clicking the fourth button, D, gives 3 while the
    // default is 0.
    EXPECT_EQ(Preferences::AskMessage(sink, "Which?", {"A", "B", "C", "D"}, 0), 3);
}

TEST(MessageWindowsTest, SingleOkMessageClosesWithEscapeOrF9) {
    CQtMessageSink sink;
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_F9}) {
        // Without this flag the test would pass if the window never appeared, since the
        // expectations in the callback would not run.
        bool looked = false;
        WhenShown([key, &looked](QWidget& window) {
            auto& message = dynamic_cast<frmMessage&>(window);
            EXPECT_FALSE(message.QuestionShown());
            EXPECT_EQ(message.Button(0)->text(), "&OK");
            EXPECT_FALSE(message.Button(1)->isVisible());
            if (key == Qt::Key_Escape) {
                EXPECT_TRUE(SaveScreenshot(window, "message-information.png"));
            }
            looked = true;
            QTest::keyClick(&window, key);
        });
        Preferences::ShowMessage(sink, "The site was made.");
        EXPECT_TRUE(looked);
    }
}

TEST(MessageWindowsTest, ClickedWindowResetsItsButtons) {
    frmMessage message(nullptr);
    message.AddButton(0, "&Yes", false);
    message.AddButton(1, "&No", false);
    message.AddButton(2, "&Maybe", true);
    message.show();
    EXPECT_EQ(message.focusWidget(), message.Button(2));
    // The click stores the answer, hides the window and resets the buttons; the result code must
    // survive that reset.
    QTest::mouseClick(message.Button(2), Qt::LeftButton);
    EXPECT_EQ(message.ResultCode(), 2);
    EXPECT_FALSE(message.isVisible());
    // isHidden looks at the button's own state. isVisible would be false for any child of the
    // closed window and prove nothing.
    EXPECT_TRUE(message.Button(1)->isHidden());
    EXPECT_TRUE(message.Button(2)->isHidden());
    EXPECT_EQ(message.Button(0)->text(), "&OK");
}

TEST(MessageWindowsTest, ReportWindowCopiesExactlyTheReport) {
    CQtMessageSink sink;
    const QVError error(53, "File not found", "[Outer.Load] [CTMGDB.OpenTable]");
    const std::string expected = Preferences::ErrorReportText(error, true, "opening");
    // The report must hold a CRLF, or the clipboard comparison below would not show that line
    // endings survive copying.
    ASSERT_NE(expected.find("\r\n"), std::string::npos);
    // A known old text ensures that a match later can only come from the copy button.
    QApplication::clipboard()->setText("old");
    WhenShown([&expected](QWidget& window) {
        auto& report = dynamic_cast<frmErrorMessage&>(window);
        EXPECT_EQ(window.windowTitle(), "Quorvel Error");
        EXPECT_EQ(report.Message(), expected);
        EXPECT_TRUE(SaveScreenshot(window, "error-report.png"));
        QTest::mouseClick(Button(window, "cmdCopyText"), Qt::LeftButton);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);
        // Only OK or Enter end the report.
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        QTest::mouseClick(Button(window, "cmdOK"), Qt::LeftButton);
    });
    EXPECT_EQ(Preferences::ReportError(sink, error, "opening"), expected);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
