/*
 * Drives the heading and text dialogs with simulated keys and clicks, then compares the item XML
 * they save with exact strings. A test opens a dialog on item XML, edits boxes found by object
 * name, confirms with OK or Enter and reads the result through Saved(). The fixture's dialog
 * pointer follows the window opened last, so box lookups after a second open address the new
 * window. Hooks such as OpenEditor and KeepPlacement are set on the shared context before the
 * dialog opens, and record what the dialog asked of its host.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/pages/frmUIHeading.h"
#include "ui/dialogs/pages/frmUIText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

class FreeHtmlDialog : public ItemDialogFixture {
protected:
    // Any box, one line or many: its whole text is selected by the keyboard and replaced.
    void Type(const char* name, const QString& text) {
        // Looking the box up as a plain QWidget lets one helper serve both QLineEdit and
        // QPlainTextEdit. Real key events are sent instead of setting the text, so the dialog
        // reacts as it does to a user.
        QWidget* widget = Get<QWidget>(name);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(widget, Qt::Key_Delete);
        QTest::keyClicks(widget, text);
    }
};

TEST_F(FreeHtmlDialog, HeadingEditEveryFieldThenOk) {
    // The expected result shows what saving does to the input: root-item is gone, while the
    // element other, which has no box here, is kept behind the dialog's own fields.
    auto& dialog = Open<frmUIHeading>("<item t='Heading' id='ui3'><title>Old</title>"
                                      "<other>o</other><root-item>0</root-item></item>");
    EXPECT_EQ(dialog.windowTitle(), "Edit Heading");
    // A stored heading without a clear element shows "None"; a new heading starts with "Both"
    // instead.
    EXPECT_EQ(Get<QComboBox>("cmbClear")->currentText(), "None");
    Type("txtTitle", "Early <i>years</i>");
    Get<QCheckBox>("chkEnabled")->click();
    // The section is saved as a number: "Extra" becomes 2 in the ps element.
    Choose("cmbPageSection", "Extra");
    Choose("cmbLevel", "h3");
    Choose("cmbClear", "Left");
    Type("txtContent", "line 1");
    // Return is sent as a key of its own to start a second line. The break is saved as CR LF with
    // the CR written as a character reference, because an XML parser would turn a literal CR LF
    // into a bare LF.
    QTest::keyClick(Get<QPlainTextEdit>("txtContent"), Qt::Key_Return);
    QTest::keyClicks(Get<QPlainTextEdit>("txtContent"), "line 2");
    SaveSettledScreenshot(dialog, "frmUIHeading.png");
    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    // A stored heading without "enabled" is off: the click ticks it.
    EXPECT_EQ(Saved(),
              "<item t=\"Heading\" id=\"ui3\"><title>Early &lt;i&gt;years&lt;/i&gt;</title>"
              "<enabled>1</enabled><ps>2</ps><level>h3</level><clear>Left</clear>"
              "<text>line 1&#13;\nline 2</text><other>o</other></item>");
}

TEST_F(FreeHtmlDialog, NewHeadingAndText) {
    auto& heading =
        OpenNew<frmUIHeading>("<item t='Heading' id='ui5'><root-item>1</root-item></item>");
    EXPECT_EQ(Get<QComboBox>("cmbClear")->currentText(), "Both");
    EXPECT_EQ(Get<QComboBox>("cmbLevel")->currentText(), "h2");
    EXPECT_EQ(Get<QComboBox>("cmbPageSection")->currentText(), "Content");
    EXPECT_TRUE(Get<QCheckBox>("chkEnabled")->isChecked());
    EXPECT_FALSE(heading.OKButton()->isEnabled());
    Type("txtTitle", "News");
    EXPECT_TRUE(heading.OKButton()->isEnabled());
    // Enter in the title box confirms like OK. The defaults are written out for a new item, and
    // the untouched content becomes an empty text element.
    QTest::keyClick(Get<QLineEdit>("txtTitle"), Qt::Key_Return);
    EXPECT_EQ(Saved(), "<item t=\"Heading\" id=\"ui5\"><title>News</title><enabled>1</enabled>"
                       "<ps>0</ps><level>h2</level><clear>Both</clear><text/></item>");

    auto& text = OpenNew<frmUIText>("<item t='Text' id='ui6'><root-item>1</root-item></item>");
    EXPECT_EQ(text.windowTitle(), "Edit Text");
    // The lookup goes through the fixture's pointer, which now holds the text dialog, and a text
    // item has no level.
    EXPECT_FALSE(dialog->findChild<QComboBox*>("cmbLevel"));
    EXPECT_EQ(Get<QComboBox>("cmbClear")->currentText(), "None");
    Type("txtTitle", "Intro");
    // The text is needed as well.
    EXPECT_FALSE(text.OKButton()->isEnabled());
    Type("txtContent", "<p>Welcome</p>");
    EXPECT_TRUE(text.OKButton()->isEnabled());
    SaveSettledScreenshot(text, "frmUIText.png");
    QTest::mouseClick(text.OKButton(), Qt::LeftButton);
    EXPECT_EQ(Saved(), "<item t=\"Text\" id=\"ui6\"><title>Intro</title><enabled>1</enabled>"
                       "<ps>0</ps><clear>None</clear><text>&lt;p&gt;Welcome&lt;/p&gt;</text>"
                       "</item>");
}

// F7 hands the focused box to the window's editor with the macros of its kind; the edited text
// counts as typed.
TEST_F(FreeHtmlDialog, F7OpensTheFocusedBoxInTheEditor) {
    // Requests are stored as copies for later checks. The lambda captures answer by reference, so
    // changing it between key presses changes what the next editor call returns; an empty optional
    // stands for a cancelled editor.
    std::vector<ItemDialogContext::EditorField> asked;
    std::optional<std::string> answer = "<p>edited</p>\r\nsecond";
    context.OpenEditor = [&](const ItemDialogContext::EditorField& field) {
        asked.push_back(field);
        return answer;
    };
    auto& dialog =
        Open<frmUIText>("<item t='Text'><title>T</title><root-item>1</root-item></item>");
    // The title is present but the text is missing, so OK stays off until the editor's answer
    // fills the box.
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    auto* content = Get<QPlainTextEdit>("txtContent");
    content->setFocus();
    QTest::keyClick(content, Qt::Key_F7);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].MacroTypes, "TS");
    EXPECT_EQ(asked[0].ToolTip, "Text");
    EXPECT_FALSE(asked[0].Alternate);
    // The answer's CR LF reads back as a single LF in the box, and saving turns it into CR LF
    // again.
    EXPECT_EQ(content->toPlainText(), "<p>edited</p>\nsecond");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());

    // Shift+F7 on the title: plain text, the other editor; a cancelled editor changes nothing.
    answer.reset();
    auto* title = Get<QLineEdit>("txtTitle");
    title->setFocus();
    QTest::keyClick(title, Qt::Key_F7, Qt::ShiftModifier);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].MacroTypes, "");
    EXPECT_EQ(asked[1].Text, "T");
    EXPECT_TRUE(asked[1].Alternate);
    EXPECT_EQ(title->text(), "T");
    answer = "New title";
    // Without Shift and with an answer present, the same box now takes the editor's text. The
    // saved item holds just title and text: opening a stored item does not add elements for fields
    // nobody touched.
    QTest::keyClick(title, Qt::Key_F7);
    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(Saved(), "<item t=\"Text\"><title>New title</title>"
                       "<text>&lt;p&gt;edited&lt;/p&gt;&#13;\nsecond</text></item>");
}

// Tab in the text box typed a tab character, so the keyboard never reached OK.
TEST_F(FreeHtmlDialog, TabInTheTextBoxMovesOnToOk) {
    auto& dialog =
        Open<frmUIText>("<item t='Text'><title>T</title><root-item>1</root-item></item>");
    auto* content = Get<QPlainTextEdit>("txtContent");
    content->setFocus();
    QTest::keyClicks(content, "Hello");
    QTest::keyClick(content, Qt::Key_Tab);
    EXPECT_EQ(content->toPlainText(), "Hello");
    // The dialog's own focusWidget() is asked, not the application's, so the check does not depend
    // on the window being active.
    EXPECT_EQ(dialog.focusWidget(), dialog.OKButton());
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so both are sent. Ctrl+Tab is
    // tried afterwards to show that it types no tab character either.
    QTest::keyClick(dialog.OKButton(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(dialog.focusWidget(), content);
    QTest::keyClick(content, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(content->toPlainText(), "Hello");
}

} // namespace

TEST_F(FreeHtmlDialog, EachDialogKeepsItsPlacementUnderItsOwnKey) {
    // The address is kept beside the key to prove that the hook received the very dialog the
    // fixture opened.
    std::vector<std::pair<std::string, QDialog*>> asked;
    context.KeepPlacement = [&asked](QDialog& dialog, const std::string& key) {
        asked.emplace_back(key, &dialog);
    };
    Open<frmUIHeading>("<item t='Heading'><root-item>1</root-item></item>");
    // Asserted, not just expected, since the next lines index into the vector. One open makes one
    // request, so the count goes from 1 to 2.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "Edit Heading");
    EXPECT_EQ(asked[0].second, dialog.get());
    Open<frmUIText>("<item t='Text'><root-item>1</root-item></item>");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].first, "Edit Text");
    EXPECT_EQ(asked[1].second, dialog.get());
}
