/*
 * Drives the HTML editing window first on its own and then through the main window, checking which
 * text comes back and which editor opens. The standalone tests build a frmBrowser, change its
 * source box, press a button or key, and read Result and Text after it has closed. The main window
 * tests load a copy of a sample site and open editors that run modally, so the code that answers
 * an editor has to be queued before the command that opens it. What such an answer sees is carried
 * out in captured locals and compared once the command has returned.
 */
#include "ui/window/CSectionPanel.h"
#include "ui/window/CTextEditors.h"
#include "ui/window/CWindowItemDialogs.h"
#include "ui/window/frmBrowser.h"
#include "ui/window/frmEditMemo.h"
#include "ui/window/frmMain.h"

#include "foundation/CUnattendedMessageSink.h"
#include "sitedef/CQVDFile.h"
#include "ui/dialogs/ItemDialogs.h"
#include "ui/model/CQVMemoOpener.h"
#include "ui/model/CQVProgram.h"
#include "ui/window/CPropertyPanel.h"

#include "tests/support/SampleSiteCopy.h"
#include "tests/support/ScratchFolder.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/WhenShown.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using Answer = CBrowserModel::CloseAnswer;

// show() returns at once, so the test keeps control and presses the buttons itself, with no queued
// answer as in the main window tests. The caller owns the window: assigning a new editor to the
// same variable destroys the one before it.
std::unique_ptr<frmBrowser> Editor(const std::string& text) {
    auto browser = std::make_unique<frmBrowser>(nullptr);
    browser->SetMode(CBrowserModel::ModeHtmlEdit);
    browser->SetText(text);
    browser->show();
    return browser;
}

TEST(HtmlEditorWindowTest, OKCancelAndTheCloseBoxDecideWhatIsTaken) {
    // OK takes the edited text exactly: plain "<", "&" and page scripts need no escaping.
    auto browser = Editor("old");
    EXPECT_EQ(browser->OKButton()->text(), "OK");
    EXPECT_TRUE(browser->CancelButton()->isVisible());
    // The entity that is already written out must come back as the same five characters, neither
    // decoded nor escaped a second time. The last letter checks that a character outside ASCII
    // survives the way from the box to a std::string.
    browser->Source()->setPlainText("a < b & c <%=Page.Title%> &amp; é");
    browser->OKButton()->click();
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(browser->Result(), CBrowserModel::ResultConfirmed);
    EXPECT_EQ(browser->Text(), "a < b & c <%=Page.Title%> &amp; é");

    // A new window for each way of closing, so that a result or text left by the one before can't
    // satisfy the checks.
    browser = Editor("old");
    browser->Source()->setPlainText("new");
    browser->CancelButton()->click();
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(browser->Result(), CBrowserModel::ResultCancelled);

    // The close box (and Escape) asks; Cancel keeps the window open.
    struct Case {
        Answer answer;
        // Whether the window must still be visible after close(). Only this field tells Cancel
        // from No, since both expect ResultCancelled: a window kept open has confirmed nothing
        // yet.
        bool open;
        int result;
    };
    // Cancel has to stay the last case, because the Escape checks after the loop go on with the
    // window it leaves open.
    for (const Case& c : {Case{Answer::Yes, false, CBrowserModel::ResultConfirmed},
                          Case{Answer::No, false, CBrowserModel::ResultCancelled},
                          Case{Answer::Cancel, true, CBrowserModel::ResultCancelled}}) {
        browser = Editor("old");
        browser->Source()->setPlainText("new");
        int asked = 0;
        // Stands in for the question box, so close() gets its answer without a user. Comparing the
        // counter with 1 catches a close that skips the question as well as one that asks twice.
        browser->AskSaveText = [&] {
            ++asked;
            return c.answer;
        };
        browser->close();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(browser->isVisible(), c.open);
        EXPECT_EQ(browser->Result(), c.result);
        if (c.result == CBrowserModel::ResultConfirmed) {
            EXPECT_EQ(browser->Text(), "new");
        }
    }
    // The loop's answers referred to its own variables: answer afresh.
    browser->AskSaveText = [] { return Answer::Cancel; };
    // This window still holds the changed text of the loop's last case, so Escape has something to
    // ask about. The first press is answered with Cancel and must leave the window open for the
    // second, answered with No.
    QTest::keyClick(browser->Source(), Qt::Key_Escape);
    EXPECT_TRUE(browser->isVisible());
    browser->AskSaveText = [] { return Answer::No; };
    QTest::keyClick(browser->Source(), Qt::Key_Escape);
    EXPECT_FALSE(browser->isVisible());
}

TEST(HtmlEditorWindowTest, KeysPreviewAndPastedHtml) {
    auto browser = Editor("<p>Our <b>word</b></p>");
    // The preview shows the page the source makes.
    EXPECT_EQ(browser->Page()->toPlainText(), "Our word");
    browser->Source()->setPlainText("<i>later</i>");
    // The preview need not follow the source at once: qWaitFor keeps the event loop running until
    // the text appears, and gives up after 3000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser->Page()->toPlainText() == "later"; }, 3000));

    // F1 opens the help page when there is one; F7 opens nothing and types nothing.
    std::vector<std::string> opened;
    browser->Help_Open = [&opened](const std::string& page) { opened.push_back(page); };
    // HelpPageLink is still unset at this first F1, so only the second press may add to the list.
    // The comparison with a one-element vector fails if the first press opened anything.
    QTest::keyClick(browser->Source(), Qt::Key_F1);
    browser->HelpPageLink = "htmleditor.htm";
    QTest::keyClick(browser->Source(), Qt::Key_F1);
    EXPECT_EQ(opened, std::vector<std::string>{"htmleditor.htm"});
    QTest::keyClick(browser->Source(), Qt::Key_F7);
    QTest::keyClick(browser->Source(), Qt::Key_F7, Qt::ShiftModifier);
    // The editor itself must still be the topmost modal window, which shows that neither F7 nor
    // Shift+F7 put another one over it.
    EXPECT_EQ(QApplication::activeModalWidget(), browser.get());
    EXPECT_EQ(browser->Source()->toPlainText(), "<i>later</i>");
    // Ctrl+A and Ctrl+Shift+A select the whole source.
    for (auto modifiers : {Qt::KeyboardModifiers(Qt::ControlModifier),
                           Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}) {
        // Moving the cursor drops the selection of the round before; without this the second
        // shortcut could pass on what the first one selected.
        browser->Source()->moveCursor(QTextCursor::End);
        QTest::keyClick(browser->Source(), Qt::Key_A, modifiers);
        EXPECT_EQ(browser->Source()->textCursor().selectedText(), "<i>later</i>");
    }

    // Paste HTML Text puts the clipboard's HTML fragment in place of the selection.
    auto* data = new QMimeData;
    data->setText("bold");
    data->setHtml("<html><body><!--StartFragment--><b>bold</b><!--EndFragment--></body></html>");
    QApplication::clipboard()->setMimeData(data);
    // The whole source is still selected from the loop above, so the fragment replaces all of it.
    // The fragment markers and the html and body tags around them must not arrive in the source.
    browser->PasteHtml();
    EXPECT_EQ(browser->Source()->toPlainText(), "<b>bold</b>");
    // Now the clipboard holds plain text alone, and PasteHtml must leave the source unchanged
    // instead of falling back to that text.
    QApplication::clipboard()->setText("plain");
    browser->PasteHtml();
    EXPECT_EQ(browser->Source()->toPlainText(), "<b>bold</b>");
    QApplication::clipboard()->clear();
    // Simulated modifiers stay down for the application until a key comes without them; the
    // tests after this one must not see Shift held.
    QTest::keyClick(browser->Source(), Qt::Key_F7);
    EXPECT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
    browser->CancelButton()->click();
}

TEST(HtmlEditorWindowTest, APageIsShownWithACloseButton) {
    ScratchFolder temp;
    const fs::path page = temp.Write("page.htm", "<html><body><h1>Shown page</h1></body></html>");
    frmBrowser browser(nullptr);
    // No mode and no text are set here: giving the window an address is enough to turn it into a
    // viewer, with the source box and Cancel hidden and OK captioned "Close".
    browser.SetURL(page.string());
    browser.show();
    EXPECT_EQ(browser.OKButton()->text(), "Close");
    EXPECT_FALSE(browser.CancelButton()->isVisible());
    EXPECT_FALSE(browser.Source()->isVisible());
    EXPECT_EQ(browser.Page()->toPlainText(), "Shown page");
    // A page that is only shown has nothing to save, so being asked at all is the failure.
    // ADD_FAILURE records it and lets the test go on, and the returned answer merely completes the
    // lambda.
    browser.AskSaveText = [] {
        ADD_FAILURE() << "asked";
        return Answer::Cancel;
    };
    browser.OKButton()->click();
    EXPECT_FALSE(browser.isVisible());
    // The same window is shown again to try the close box after the button; both ways must hide it
    // without a question.
    browser.show();
    browser.close();
    EXPECT_FALSE(browser.isVisible());
}

// Fixture with the main window on a copy of a sample site and its settings in a scratch folder, so
// a test may change values and preferences without touching the source tree. The window belongs to
// the test body and is therefore destroyed before the members here that it uses.
class HtmlEditorMainWindowTest : public testing::Test {
protected:
    HtmlEditorMainWindowTest() : m_messages(m_out) {}

    // Load() returning true is not the end of loading: the window is shown and the event loop then
    // runs, for up to 10 seconds, until the document reports that it is loaded. The checks are
    // EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
    std::unique_ptr<frmMain> OpenWindow(const std::string& name) {
        auto window = std::make_unique<frmMain>(fs::path(QV_SOURCE_DIR) / "data",
                                                m_scratch.Path() / "settings", m_messages,
                                                SampleSiteCopy(name).string(), m_out);
        EXPECT_TRUE(window->Load()) << m_out.str();
        window->resize(1000, 700);
        window->show();
        EXPECT_TRUE(
            QTest::qWaitFor([&window] { return window->Program().Document().IsLoaded(); }, 10000))
            << m_out.str();
        return window;
    }
    // Focuses the property's box in the panel.
    static QWidget* FocusProperty(frmMain& window, const std::string& section,
                                  const std::string& fullName) {
        window.Sections().Properties_ShowSection(section);
        // A name the panel doesn't know is passed back as null, so callers wrap the call in
        // ASSERT_TRUE or use a property they have already found.
        QWidget* box = window.Sections().PropertyPanel()->Control(fullName);
        // The window is active again once an editor has closed.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        if (box) {
            box->setFocus();
            // Lets the focus change be handled before the caller runs a command that acts on the
            // focused box.
            QApplication::processEvents();
        }
        return box;
    }

    ScratchFolder m_scratch;
    // Must stay declared before m_messages, which is constructed from it; members are built in the
    // order of their declaration.
    std::ostringstream m_out;
    CUnattendedMessageSink m_messages;
};

TEST_F(HtmlEditorMainWindowTest, OpenEditorEditsAnHtmlPropertyInTheHtmlEditor) {
    auto window = OpenWindow("html-editor-test.sdf");
    CQVDFile& site = window->Program().Document();
    site.SetValue("Default Layout.Extra Header", "<p>old</p>");
    // The value was written straight to the document, not through the panel. Showing another
    // section first makes the next step a real change of section.
    window->Sections().Properties_ShowSection("Site");
    QWidget* box = FocusProperty(*window, "Default Layout", "Default Layout.Extra Header");
    ASSERT_TRUE(box);

    std::string caption, shown;
    QSize size;
    // Queued before OpenEditor, which doesn't return until the editor has closed. The captured
    // locals outlive that call, so capturing them by reference holds.
    WhenModal([&](QWidget* modal) {
        auto* browser = qobject_cast<frmBrowser*>(modal);
        ASSERT_TRUE(browser);
        caption = browser->windowTitle().toStdString();
        shown = browser->Source()->toPlainText().toStdString();
        size = browser->size();
        browser->Source()->setPlainText("<p>Our <b>word</b> &amp; <%=Page.Title%></p>");
        QApplication::processEvents();
        // Fills the preview by hand for the screenshot, because by itself it may follow the source
        // only after a delay.
        browser->Page()->setHtml(browser->Source()->toPlainText());
        SaveScreenshot(*browser, "html-editor.png");
        browser->OKButton()->click();
    });
    // Returns only after the queued answer has pressed OK, so caption, text and size are filled in
    // from here on.
    window->TextEditors().OpenEditor(false);
    EXPECT_EQ(caption, "Editing \"Default Layout.Extra Header\"");
    EXPECT_EQ(shown, "<p>old</p>");
    EXPECT_EQ(size, QSize(800, 600));
    EXPECT_EQ(site.GetValue("Default Layout.Extra Header"),
              "<p>Our <b>word</b> &amp; <%=Page.Title%></p>");
    // Focus must return to the box the editor was opened from, and no override cursor may remain,
    // since that would apply to the whole application.
    EXPECT_EQ(window->focusWidget(), box);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Cancel and No in the close question keep the field.
    for (int way = 0; way < 2; ++way) {
        // FocusProperty below runs the event loop while no editor exists yet, so this order relies
        // on WhenModal waiting for a modal window and not just for the next turn of the loop.
        WhenModal([way](QWidget* modal) {
            auto* browser = qobject_cast<frmBrowser*>(modal);
            ASSERT_TRUE(browser) << "no HTML editor opened";
            browser->Source()->setPlainText("dropped");
            if (way == 0) {
                browser->CancelButton()->click();
            } else {
                // Set before close(), which asks through this callback.
                browser->AskSaveText = [] { return Answer::No; };
                browser->close();
            }
        });
        FocusProperty(*window, "Default Layout", "Default Layout.Extra Header");
        window->TextEditors().OpenEditor(false);
        // The expected text is the one confirmed in the first part; "dropped" must not reach the
        // document by either way.
        EXPECT_EQ(site.GetValue("Default Layout.Extra Header"),
                  "<p>Our <b>word</b> &amp; <%=Page.Title%></p>");
    }
    // Yes in the close question takes the text.
    WhenModal([](QWidget* modal) {
        auto* browser = qobject_cast<frmBrowser*>(modal);
        ASSERT_TRUE(browser);
        browser->Source()->setPlainText("<p>closed</p>");
        browser->AskSaveText = [] { return Answer::Yes; };
        browser->close();
    });
    FocusProperty(*window, "Default Layout", "Default Layout.Extra Header");
    window->TextEditors().OpenEditor(false);
    EXPECT_EQ(site.GetValue("Default Layout.Extra Header"), "<p>closed</p>");
}

TEST_F(HtmlEditorMainWindowTest, TheSettingAndTheAlternateKeyChooseTheEditor) {
    auto window = OpenWindow("html-editor-choice-test.sdf");
    enum class Opened { None, Html, Memo };
    struct Case {
        const char* section;
        const char* property;
        int32_t setting;
        bool alternate;
        Opened expected;
    };
    // For the HTML field the setting and the alternate flag work against each other: 0 without and
    // 1 with the flag give the HTML editor, while 0 with and 1 without it give the memo editor.
    // The other two properties get the same result whatever the setting and flag.
    const Case cases[] = {
        {"Default Layout", "Default Layout.Extra Header", 0, false, Opened::Html},
        {"Default Layout", "Default Layout.Extra Header", 0, true, Opened::Memo},
        {"Default Layout", "Default Layout.Extra Header", 1, false, Opened::Memo},
        {"Default Layout", "Default Layout.Extra Header", 1, true, Opened::Html},
        // Plain text fields always get the memo editor.
        {"Site", "Site.SubTitle", 0, false, Opened::Memo},
        {"Site", "Site.SubTitle", 0, true, Opened::Memo},
        {"Site", "Site.SubTitle", 1, true, Opened::Memo},
        // A password opens no editor at all.
        {"Publish", "Publish.Password", 0, false, Opened::None},
        {"Publish", "Publish.Password", 1, true, Opened::None},
    };
    for (const Case& c : cases) {
        window->Program().Preference_Store("HTML Editor", c.setting);
        ASSERT_TRUE(FocusProperty(*window, c.section, c.property)) << c.property;
        Opened opened = Opened::None;
        // Answers whichever editor appears and notes its kind, so a wrong choice ends in a failed
        // comparison and not in a window waiting for input. Both editors are cancelled, which
        // leaves the document alone between the rows. A null argument passes through both casts
        // and leaves the value at None.
        const auto answer = [&opened](QWidget* modal) {
            if (auto* browser = qobject_cast<frmBrowser*>(modal)) {
                opened = Opened::Html;
                browser->CancelButton()->click();
            } else if (auto* memo = qobject_cast<frmEditMemo*>(modal)) {
                opened = Opened::Memo;
                memo->Command("mnuFileCancel")->trigger();
            }
        };
        // A window that opens runs its own event loop, where the timer fires; when none
        // opens, the timer fires after the command returned and finds nothing.
        if (c.expected == Opened::None)
            QTimer::singleShot(0, [answer] { answer(QApplication::activeModalWidget()); });
        else
            WhenModal(answer);
        window->TextEditors().OpenEditor(c.alternate);
        // Lets the timer of a row that expects no editor fire now, while the local it writes to
        // through a reference still exists.
        QApplication::processEvents();
        EXPECT_EQ(opened, c.expected)
            << c.property << " setting " << c.setting << " alternate " << c.alternate;
    }
}

// F7 in an item dialog reaches the same editors: the HTML editor for a field with macro types.
TEST_F(HtmlEditorMainWindowTest, ItemDialogFieldsOpenTheHtmlEditor) {
    auto window = OpenWindow("html-editor-dialog-test.sdf");
    window->Program().Preference_Store("HTML Editor", CQVMemoOpener::SettingHtmlEditor);
    const ItemDialogContext& context = window->WindowItemDialogs().Dialogs().Context();
    // No item dialog is opened: the field is filled in by hand and passed to the callback that the
    // dialogs get from their context.
    ItemDialogContext::EditorField field;
    field.ToolTip = "Text";
    field.MacroTypes = "TS";
    field.Text = "<p>a < b & c</p>";
    std::string caption, shown;
    WhenModal([&](QWidget* modal) {
        auto* browser = qobject_cast<frmBrowser*>(modal);
        ASSERT_TRUE(browser);
        caption = browser->windowTitle().toStdString();
        shown = browser->Source()->toPlainText().toStdString();
        browser->Source()->setPlainText("<p><%=Page.Title%> &amp; more</p>");
        browser->OKButton()->click();
    });
    EXPECT_EQ(context.OpenEditor(field), "<p><%=Page.Title%> &amp; more</p>");
    EXPECT_EQ(caption, "Editing \"Text\"");
    EXPECT_EQ(shown, "<p>a < b & c</p>");

    WhenModal([](QWidget* modal) {
        auto* browser = qobject_cast<frmBrowser*>(modal);
        ASSERT_TRUE(browser);
        browser->CancelButton()->click();
    });
    // Cancel gives no value at all, which a caller can tell from a field that was emptied and
    // confirmed.
    EXPECT_EQ(context.OpenEditor(field), std::nullopt);
}

} // namespace
