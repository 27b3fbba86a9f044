/*
 * Exercises the windows around a site's user items: the Add menu, Find Items, the memo editor, the
 * VCF chart import, the colour picker and the placement of dialogs. Each test opens the main
 * window on its own copy of the sample site. Items are created and their dialogs shown through two
 * replaceable functions of the window, which most of the item tests fill with scripted answers.
 * Other windows are answered by handlers set up before the command that opens them, because such a
 * command returns only after its window has closed.
 */
#include "ui/window/CSectionPanel.h"
#include "ui/window/CTextEditors.h"
#include "ui/window/CWindowItemDialogs.h"
#include "ui/window/CWindowUserItems.h"
#include "ui/window/frmEditMemo.h"
#include "ui/window/frmItemFind.h"
#include "ui/window/frmMain.h"
#include "ui/window/frmVCFChart.h"

#include "ui/controls/frmColorPicker.h"
#include "ui/dialogs/ItemDialogs.h"
#include "ui/dialogs/charts/frmUITimelineEntry.h"
#include "ui/window/frmBrowser.h"

#include "foundation/CUnattendedMessageSink.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfCommands.h"
#include "sitedef/XmlDoc.h"
#include "ui/model/CQVItemFind.h"
#include "ui/model/CQVMemoOpener.h"
#include "ui/model/CQVProgram.h"
#include "ui/model/CQVPropertyChange.h"
#include "ui/model/CSizeAndPosition.h"
#include "ui/window/CPropertyPanel.h"

#include "tests/support/SampleSiteCopy.h"
#include "tests/support/ScratchFolder.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/WhenShown.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// An item whose dialog answers as the test says and notes the title of every item it edits;
// a chart of a kind the program does not know has none, as with the program's factory.
class ScriptedItem : public IUserItem {
public:
    ScriptedItem(int32_t answer, std::vector<std::string>& edited)
        : m_answer(answer), m_edited(edited) {}
    int32_t ContentType(XmlNode) override { return FreeHtml; }
    std::string GetContent(XmlNode, CScriptPage&) override { return {}; }
    std::string GetSubPageContent(XmlNode, CScriptPage&, const std::string&) override { return {}; }
    bool IgnoreEmptyContent() override { return false; }
    // Notes the title as it stands when the dialog would open, so a test can see both which item
    // was edited and what had been filled in by then. The enabled element is added whatever the
    // answer is, so a cancelled item has been altered too when the caller drops it.
    int32_t ShowDialog(XmlNode item) override {
        m_edited.push_back(XmlDoc::ChildText(item, "title"));
        XmlDoc::AppendElement(item, "enabled", "1");
        return m_answer;
    }
    int32_t PreAddDialog(XmlNode) override { return 0; }

private:
    int32_t m_answer;
    // A reference to the fixture's list, so titles outlive the item, which may be destroyed as
    // soon as its dialog is done.
    std::vector<std::string>& m_edited;
};

class UserItemWindowsTest : public testing::Test {
protected:
    UserItemWindowsTest() : m_messages(m_out) {}

    std::unique_ptr<frmMain> OpenWindow(const std::string& name) {
        const fs::path sdf = SampleSiteCopy(name);
        // Settings are kept in the scratch folder of the test, so preferences and window places do
        // not carry over from one test to the next.
        auto window = std::make_unique<frmMain>(fs::path(QV_SOURCE_DIR) / "data",
                                                m_scratch.Path() / "settings", m_messages,
                                                sdf.string(), m_out);
        EXPECT_TRUE(window->Load()) << m_out.str();
        window->resize(1000, 700);
        window->show();
        // Loading finishes only while events are being handled, so the test waits for the document
        // here before it touches any item.
        EXPECT_TRUE(
            QTest::qWaitFor([&window] { return window->Program().Document().IsLoaded(); }, 10000))
            << m_out.str();
        return window;
    }
    void AnswerDialogs(frmMain& window, int32_t answer) {
        // The answer is copied into the function, so a test changes it by calling this helper
        // again. For Chart.Fan no item is made and the null pointer goes back to the window, which
        // has to report it.
        window.UserItems().New = [this, answer](const std::string& t, const std::string& st) {
            std::unique_ptr<IUserItem> item;
            if (t != "Chart" || st != "Fan")
                item = std::make_unique<ScriptedItem>(answer, m_edited);
            return item;
        };
        // The scripted items answer for themselves; no item dialog opens.
        window.UserItems().ShowDialog = [](IUserItem& object, XmlNode item) {
            return object.ShowDialog(item);
        };
    }
    static std::vector<XmlNode> TopItems(frmMain& window) {
        // Counts the items directly under the site's user items; items nested inside others are
        // not among them.
        return XmlDoc::Children(window.Program().Document().UserItemsElement(), "item");
    }
    bool Reported(const std::string& part) const {
        // Looks through the messages of the whole test, not just the last one, so a text that was
        // reported earlier still counts.
        for (const auto& answer : m_messages.Answers())
            if (answer.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    ScratchFolder m_scratch;
    std::ostringstream m_out;
    CUnattendedMessageSink m_messages;
    std::vector<std::string> m_edited;
};

} // namespace

TEST_F(UserItemWindowsTest, AddMenuAddsAnItemToTheSiteItems) {
    auto window = OpenWindow("add-menu-test.sdf");
    CQVDFile& site = window->Program().Document();
    auto* add = window->findChild<QMenu*>("mnuAdd");
    ASSERT_TRUE(add);
    EXPECT_TRUE(add->menuAction()->isEnabled());
    // The numbers are those of the entries in each submenu, separators included, so they have to
    // be changed along with the menu.
    for (auto [name, count] : {std::pair{"mnuAddChart", 11}, std::pair{"mnuAddLink", 5},
                               std::pair{"mnuAddSubPageItem", 15}}) {
        auto* menu = window->findChild<QMenu*>(name);
        ASSERT_TRUE(menu) << name;
        EXPECT_EQ(menu->actions().size(), count) << name;
    }

    // Confirmed: the item goes to the end of the list with its starting values.
    AnswerDialogs(*window, IUserItem::DialogOK);
    // The new link takes its title from this page string. A word of its own shows that the title
    // is read from the site and is not fixed.
    site.SetValue("Page Strings.Master Index Name", "Register");
    // Setting the page string has changed the file, so the mark is taken back here; the check
    // after the command then speaks for the added item alone.
    site.SetChanged(false);
    const std::size_t before = TopItems(*window).size();
    // The command adds a link of subtype Locked that leads to master_index, and the scripted
    // dialog confirms it.
    window->Command("mnuAddLinks(1)")->trigger();
    std::vector<XmlNode> items = TopItems(*window);
    ASSERT_EQ(items.size(), before + 1);
    XmlNode added = items.back();
    EXPECT_EQ(XmlDoc::Attr(added, "t"), "Link");
    EXPECT_EQ(XmlDoc::Attr(added, "st"), "Locked");
    EXPECT_EQ(XmlDoc::ChildText(added, "title"), "Register");
    EXPECT_EQ(XmlDoc::ChildText(added, "url"), "master_index");
    EXPECT_EQ(XmlDoc::ChildText(added, "enabled"), "1");
    EXPECT_TRUE(site.Changed());
    EXPECT_TRUE(window->Sections().PropertyChanges()->NeedsMakeSite());
    // The command shows the user items.
    EXPECT_NE(window->windowTitle().toStdString().find("User Items"), std::string::npos);

    // Cancelled: nothing changes.
    AnswerDialogs(*window, IUserItem::DialogCancel);
    site.SetChanged(false);
    window->Command("mnuAddText")->trigger();
    EXPECT_EQ(TopItems(*window).size(), before + 1);
    EXPECT_FALSE(site.Changed());

    // A chart of a kind nobody knows is reported; the window and the file carry on.
    AnswerDialogs(*window, IUserItem::DialogOK);
    // Turns the item just added into the one kind the scripted factory does not make. The
    // attributes are set on the element directly, which does not mark the file as changed, so the
    // last check still holds.
    XmlDoc::SetAttr(added, "t", "Chart");
    XmlDoc::SetAttr(added, "st", "Fan");
    window->UserItems().Edit(XmlDoc::Attr(added, "id"));
    EXPECT_TRUE(Reported("Unrecognized type: Chart.Fan"));
    EXPECT_FALSE(site.Changed());
}

TEST_F(UserItemWindowsTest, FindItemsFindsAndOpensTheItemItFound) {
    auto window = OpenWindow("find-items-test.sdf");
    CQVDFile& site = window->Program().Document();
    // The dialogs answer Cancel: this test only wants to know which item was opened, and the items
    // must stay as they are.
    AnswerDialogs(*window, IUserItem::DialogCancel);
    // A disabled action ignores trigger, so the command is enabled by hand first.
    window->Command("mnuEditItemEdit(8)")->setEnabled(true);
    window->Command("mnuEditItemEdit(8)")->trigger();
    frmItemFind* find = window->UserItems().FindWindow();
    ASSERT_TRUE(find);
    ASSERT_TRUE(find->isVisible());
    auto* findButton = find->findChild<QPushButton*>("cmdFind");
    EXPECT_FALSE(findButton->isEnabled());

    // Enter in the text box searches; the first result is selected.
    QTest::keyClicks(find->FindWhat(), "DESCENDANTS");
    EXPECT_TRUE(findButton->isEnabled());
    QTest::keyClick(find->FindWhat(), Qt::Key_Return);
    ASSERT_EQ(find->Items()->count(), 2);
    EXPECT_EQ(find->Items()->item(0)->text(), "Descendants of [P]");
    EXPECT_EQ(find->Items()->currentRow(), 0);
    SaveScreenshot(*find, "find-items.png");

    // Enter in the list and F7 open the item found.
    find->Items()->setCurrentRow(1);
    QTest::keyClick(find->Items(), Qt::Key_Return);
    QTest::keyClick(find, Qt::Key_F7);
    // The title appears twice, once for Enter in the list and once for F7, and both times it is
    // that of the selected second row.
    EXPECT_EQ(m_edited, (std::vector<std::string>{"Descendants of [P] (indented)",
                                                  "Descendants of [P] (indented)"}));

    // The results are not refreshed: an item deleted since opens nothing, not the item the
    // tree happens to have selected.
    m_edited.clear();
    // Removes the item behind the selected result from the document, while its row stays in the
    // list.
    XmlNode gone =
        site.UserItemsElement().SelectSingleNode(".//item[title='Descendants of [P] (indented)']");
    XmlDoc::Remove(gone);
    QTest::keyClick(find, Qt::Key_F7);
    EXPECT_TRUE(m_edited.empty());

    // Both kinds of quote cannot be searched.
    find->FindWhat()->setText("Mary's \"best\"");
    QTest::keyClick(find->FindWhat(), Qt::Key_Return);
    EXPECT_TRUE(Reported(CQVItemFind::BothQuotesMessage));
    // The refused search also empties the list, so older results cannot be taken for an answer to
    // this text.
    EXPECT_EQ(find->Items()->count(), 0);

    // Escape hides the window; closing the file forgets its results.
    QTest::keyClick(find, Qt::Key_Escape);
    EXPECT_FALSE(find->isVisible());
    window->Command("mnuFileClose")->trigger();
    // The window is only hidden and the pointer to it stays good, so the test can still read its
    // text box after the file was closed.
    EXPECT_TRUE(find->FindWhat()->text().isEmpty());
}

TEST_F(UserItemWindowsTest, MemoEditorEditsAPropertyAndNeverShowsAPassword) {
    auto window = OpenWindow("memo-test.sdf");
    // The memo editor is the user's editor for HTML properties too.
    window->Program().Preference_Store("HTML Editor", CQVMemoOpener::SettingMemoEditor);
    CQVDFile& site = window->Program().Document();
    window->Sections().Properties_ShowSection("Default Layout");
    QWidget* box = window->Sections().PropertyPanel()->Control("Default Layout.Extra Header");
    ASSERT_TRUE(box);
    box->setFocus();
    // The command edits the property whose box has the focus, so the change of focus has to be
    // dealt with before the command is triggered.
    QApplication::processEvents();

    // In the editor: type, wrap the word in the Bold macro (Ctrl+B), save and close.
    std::string caption;
    bool macroShown = false;
    // The handler must be waiting before the command is triggered, since the editor is modal and
    // holds the test until it is closed.
    WhenModal([&](QWidget* modal) {
        auto* editor = qobject_cast<frmEditMemo*>(modal);
        ASSERT_TRUE(editor);
        caption = editor->windowTitle().toStdString();
        macroShown = editor->findChild<QMenu*>("mnuMacro")->menuAction()->isVisible();
        QPlainTextEdit* area = editor->TextArea();
        area->setPlainText("Our word ");
        QTextCursor cursor = area->textCursor();
        // In "Our word " position 4 is before the w and 9 is after the last space, so "word " is
        // selected with its space. The macro leaves that space outside its tags: the text becomes
        // "Our <b>word</b> " and only "word" stays selected.
        cursor.setPosition(4);
        cursor.setPosition(9, QTextCursor::KeepAnchor);
        area->setTextCursor(cursor);
        QTest::keyClick(area, Qt::Key_B, Qt::ControlModifier);
        EXPECT_EQ(area->textCursor().selectedText(), "word");
        SaveScreenshot(*editor, "memo-editor.png");
        editor->Command("mnuFileSaveAndClose")->trigger();
    });
    window->Command("mnuEditMemo")->setEnabled(true);
    window->Command("mnuEditMemo")->trigger();
    EXPECT_EQ(caption, "Editing \"Default Layout.Extra Header\"");
    EXPECT_TRUE(macroShown);
    EXPECT_EQ(site.GetValue("Default Layout.Extra Header"), "Our <b>word</b> ");

    // A password box opens nothing.
    window->Sections().Properties_ShowSection("Publish");
    QWidget* password = window->Sections().PropertyPanel()->Control("Publish.Password");
    ASSERT_TRUE(password);
    password->setFocus();
    QApplication::processEvents();
    bool opened = false;
    // Both ways of opening an editor are tried, the usual one and the alternate one, since either
    // could show the password as plain text.
    for (bool alternate : {false, true}) {
        // A window that did open would hold the test for ever, so the timer closes it and notes
        // that it was there.
        QTimer::singleShot(0, [&opened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        window->TextEditors().OpenEditor(alternate);
        // When no window opens, nothing has handled events yet, so this call lets the timer run
        // before its result is read and before the next round.
        QApplication::processEvents();
    }
    EXPECT_FALSE(opened);
}

// Add > Chart > VCF Chart asks for the chart file, then for the JPEG quality, and imports the
// chart's export into the new item before its dialog opens; cancelling either question adds
// nothing.
TEST_F(UserItemWindowsTest, AddingAVcfChartImportsTheChosenChart) {
    auto window = OpenWindow("vcf-add-test.sdf");
    CQVDFile& site = window->Program().Document();
    // The import writes its picture into the input folder, so the folder has to exist beforehand.
    fs::create_directories(window->Program().Commands().InputFolder());
    const fs::path chart =
        fs::path(QV_SOURCE_DIR) / "tests" / "fixtures" / "vcf" / "Berg Family.vc2";
    std::vector<std::string> dialogTitles;
    // Only the showing of the dialog is replaced here. The window still makes the real chart item,
    // and the title noted is the one it has when its dialog would open.
    window->UserItems().ShowDialog = [&dialogTitles](IUserItem&, XmlNode item) {
        dialogTitles.push_back(XmlDoc::ChildText(item, "title"));
        return IUserItem::DialogOK;
    };
    const std::size_t before = TopItems(*window).size();
    // The quality question is answered once the file dialog has closed.
    auto answerQuality = [](const QString& entry, bool ok) {
        WhenModal([entry, ok](QWidget* shown) {
            auto* quality = qobject_cast<frmVCFChart*>(shown);
            ASSERT_TRUE(quality);
            EXPECT_EQ(quality->windowTitle(), "VCF Chart Properties");
            EXPECT_EQ(quality->findChild<QLineEdit*>("txtChart")->text(), "Berg Family.vc2");
            auto* list = quality->findChild<QComboBox*>("cmbQuality");
            EXPECT_EQ(list->count(), 10);
            // The entries are padded to line up, so " 8 - High" starts with a space, and the texts
            // given to findText below have to match it exactly.
            EXPECT_EQ(list->currentText(), " 8 - High");
            SaveScreenshot(*quality, "vcf-chart-properties.png");
            const int index = list->findText(entry);
            list->setCurrentIndex(index);
            // A combo box reports activated only for a choice made by the user, not for
            // setCurrentIndex, so the signal is raised by hand.
            emit list->activated(index);
            if (!ok)
                return QTest::keyClick(quality, Qt::Key_Escape);
            quality->findChild<QPushButton*>("cmdOK")->click();
        });
    };
    auto chooseChart = [&chart, answerQuality](bool choose, const QString& entry = {},
                                               bool ok = false) {
        // The handler runs after this helper has returned, so it takes copies of the choices; the
        // chart's path belongs to the test body and may be held by reference.
        WhenShown([&chart, answerQuality, choose, entry, ok](QWidget& shown) {
            auto* files = qobject_cast<QFileDialog*>(&shown);
            ASSERT_TRUE(files);
            EXPECT_EQ(files->windowTitle(), "Choose Visual Chartform File");
            if (!choose)
                return files->reject();
            files->selectFile(QString::fromStdString(chart.string()));
            // QFileDialog keeps its accept protected; through QDialog it checks the choice.
            static_cast<QDialog*>(files)->accept();
            // Set up only after the file dialog was accepted, so that the next modal window it
            // meets is the quality question and not the file dialog.
            answerQuality(entry, ok);
        });
    };

    chooseChart(false);
    window->Command("mnuAddCharts(10)")->trigger();
    QApplication::processEvents();
    // The second try gets as far as the quality question and leaves it with Escape. Like the
    // cancelled file dialog before it, it must add no item and open no item dialog.
    chooseChart(true, " 3 - Low", false);
    window->Command("mnuAddCharts(10)")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(TopItems(*window).size(), before);
    EXPECT_TRUE(dialogTitles.empty());

    site.SetChanged(false);
    chooseChart(true, "10 - Highest", true);
    window->Command("mnuAddCharts(10)")->trigger();
    QApplication::processEvents();
    const std::vector<XmlNode> items = TopItems(*window);
    ASSERT_EQ(items.size(), before + 1) << m_out.str();
    XmlNode added = items.back();
    EXPECT_EQ(XmlDoc::Attr(added, "st"), "VCF");
    // The entry "10 - Highest" is stored as quality 100.
    EXPECT_EQ(XmlDoc::ChildText(added, "quality"), "100");
    // The picture is named after the chart file, in lower case and without the space: "Berg
    // Family.vc2" gives "bergfamily.jpg".
    EXPECT_EQ(XmlDoc::ChildText(added, "chart-image"), "bergfamily.jpg");
    EXPECT_FALSE(XmlDoc::Children(added, "member").empty());
    // Exactly one title was noted and it is the final one, so the dialog opened once and after the
    // import had filled in the item.
    EXPECT_EQ(dialogTitles, std::vector<std::string>{XmlDoc::ChildText(added, "title")});
    EXPECT_TRUE(fs::exists(window->Program().Commands().InputFolder() / "bergfamily.jpg"));
    EXPECT_TRUE(Reported("Imported VCF Chart"));
    EXPECT_TRUE(site.Changed());
}

TEST_F(UserItemWindowsTest, MemoEditorAsksBeforeDroppingAnEdit) {
    auto window = OpenWindow("memo-close-test.sdf");
    using Answer = CQVMemoEditor::CloseAnswer;
    frmEditMemo editor(window->Program(), window.get());
    editor.SetText("old");
    Answer answer = Answer::Cancel;
    int asked = 0;
    // Stands in for the question about unsaved changes, so no message box opens, and counts how
    // often it is asked.
    editor.AskSaveChanges = [&] {
        ++asked;
        return answer;
    };
    editor.show();
    editor.TextArea()->setPlainText("new");
    // Cancel keeps the window open; then Save and Close returns the edited text.
    QTest::keyClick(editor.TextArea(), Qt::Key_Escape);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(editor.isVisible());
    editor.Command("mnuFileSaveAndClose")->trigger();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.Result(), CQVMemoEditor::ResultSaved);
    EXPECT_EQ(editor.Text(), "new");
    // Without an edit, Escape closes without a question and leaves the field alone.
    editor.SetText("old");
    editor.show();
    QTest::keyClick(editor.TextArea(), Qt::Key_Escape);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(editor.isVisible());
}

// A macro's key may be a function key: Ctrl with it runs the macro, the key alone types nothing.
TEST_F(UserItemWindowsTest, MemoEditorRunsAMacroOnCtrlAndAFunctionKey) {
    auto window = OpenWindow("memo-keys-test.sdf");
    frmEditMemo editor(window->Program(), window.get());
    // The bar in the macro marks the place of the selected text, so "title" becomes
    // "<h2>title</h2>".
    editor.AddMacro("&Heading", "F5", "<h2>|</h2>");
    editor.SetText("a title");
    editor.show();
    QPlainTextEdit* area = editor.TextArea();
    QTextCursor cursor = area->textCursor();
    // In "a title" the positions 2 to 7 enclose the word "title".
    cursor.setPosition(2);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    area->setTextCursor(cursor);
    QTest::keyClick(area, Qt::Key_F5);
    EXPECT_EQ(area->toPlainText(), "a title");
    QTest::keyClick(area, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(area->toPlainText(), "a <h2>title</h2>");
    // The word stays selected inside its new tags, so a further macro would wrap it again.
    EXPECT_EQ(area->textCursor().selectedText(), "title");
    editor.Command("mnuFileCancel")->trigger();
}

TEST_F(UserItemWindowsTest, ItemDialogPlacementIsKeptUnderTheWindowsKey) {
    auto window = OpenWindow("placement.sdf");
    const ItemDialogContext& context = window->WindowItemDialogs().Dialogs().Context();
    ASSERT_TRUE(context.KeepPlacement);
    const QRect moved(40, 50, 420, 330);
    {
        // KeepPlacement comes before show, so it can watch the dialog from the start. The place to
        // be kept is set afterwards, as if the user had moved the window, and is stored when the
        // dialog is done.
        QDialog dialog;
        dialog.resize(300, 200);
        context.KeepPlacement(dialog, "Edit Heading");
        dialog.show();
        dialog.setGeometry(moved);
        dialog.done(QDialog::Accepted);
    }
    CSizeAndPosition stored(window->Program().Settings());
    // The dialog's name is the last part of the key, so each kind of dialog keeps its own place.
    stored.SetRegistryKey("Software\\Harvelin\\Quorvel 8\\Windows\\Edit Heading");
    EXPECT_TRUE(stored.HasStoredPosition());

    QDialog reopened;
    reopened.resize(300, 200);
    context.KeepPlacement(reopened, "Edit Heading");
    // The stored place is applied by KeepPlacement itself: the dialog has not been shown yet and
    // already has the moved geometry.
    EXPECT_EQ(reopened.geometry(), moved);
    QDialog other;
    other.resize(300, 200);
    context.KeepPlacement(other, "Edit Text");
    // Nothing is stored under this name yet, so the dialog keeps the size it was given.
    EXPECT_EQ(other.size(), QSize(300, 200));

    // A place kept from a larger screen comes back wholly on this one.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    {
        QDialog dialog;
        context.KeepPlacement(dialog, "Edit Text");
        dialog.show();
        // On a screen of 1920 by 1080 the dialog would start at x 1819 and, being 520 wide, run
        // far over the right edge, and over the bottom edge as well.
        dialog.setGeometry(available.right() - 100, available.bottom() - 80, 520, 420);
        dialog.done(QDialog::Accepted);
    }
    QDialog offScreen;
    offScreen.resize(300, 200);
    context.KeepPlacement(offScreen, "Edit Text");
    EXPECT_TRUE(available.contains(offScreen.geometry()));
    // The dialog is moved back, not made smaller: the kept size of 520 by 420 replaces the 300 by
    // 200 set before.
    EXPECT_EQ(offScreen.size(), QSize(520, 420));
}

// The Find Items window (as the memo editor) came back where it was stored, even off the
// screen.
TEST_F(UserItemWindowsTest, FindItemsComesBackWhollyOnTheScreen) {
    auto window = OpenWindow("find-placement.sdf");
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    WindowPlacement stored;
    // Only some 60 pixels of the width and 30 of the height would be on the screen at this place.
    stored.Left = available.right() - 60;
    stored.Top = available.bottom() - 30;
    stored.Width = 360;
    stored.Height = 240;
    // The place is written to the settings before the window is first shown, so the window finds
    // it there as if left by an earlier run.
    window->Program().Placement_Store(stored, frmItemFind::PlacementKey);
    window->UserItems().Find_Show();
    frmItemFind* find = window->UserItems().FindWindow();
    ASSERT_TRUE(find);
    EXPECT_TRUE(available.contains(find->geometry()));
    // The stored size has to survive the move back onto the screen.
    EXPECT_EQ(find->size(), QSize(360, 240));
}

// F7 in an item dialog opens the window's editor of the field's kind. The colour picker once
// opened for the property panel only: a colour field of an item dialog opened nothing.
TEST_F(UserItemWindowsTest, EveryEditorAnItemDialogAsksForOpens) {
    auto window = OpenWindow("item-editors.sdf");
    window->Program().Preference_Store("HTML Editor", CQVMemoOpener::SettingHtmlEditor);
    const ItemDialogContext& context = window->WindowItemDialogs().Dialogs().Context();
    enum class Opened { None, Picker, Memo, Html };
    // One field of an item dialog and the editor expected for it: a Color field opens the picker,
    // a field with macro types the HTML editor and other text the memo editor. Alternate leads to
    // the memo editor in each case tried, and a locked field opens nothing.
    struct Case {
        const char* toolTip;
        const char* macroTypes;
        bool alternate;
        bool locked;
        Opened expected;
        std::string caption;
    };
    const Case cases[] = {
        {"Color", "", false, false, Opened::Picker, "Editing \"Color\""},
        {"Color", "", true, false, Opened::Memo, "Editing \"Color\""},
        {"Title", "", false, false, Opened::Memo, "Editing \"Title\""},
        {"Text", "TS", false, false, Opened::Html, "Editing \"Text\""},
        {"Text", "TS", true, false, Opened::Memo, "Editing \"Text\""},
        {"Color", "", false, true, Opened::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.toolTip) + (c.alternate ? " alternate" : ""));
        ItemDialogContext::EditorField field;
        field.ToolTip = c.toolTip;
        field.MacroTypes = c.macroTypes;
        field.Alternate = c.alternate;
        field.Locked = c.locked;
        // All cases start from the same text, although only the picker looks at its value, which
        // it shows without the number sign.
        field.Text = "#336699";
        Opened opened = Opened::None;
        std::string caption;
        // Notes which window has opened and closes it again. Only the picker is confirmed; the
        // other editors are cancelled, so they must give back no text.
        const auto answer = [&opened, &caption](QWidget* modal) {
            if (!modal)
                return;
            caption = modal->windowTitle().toStdString();
            if (auto* picker = qobject_cast<frmColorPicker*>(modal)) {
                opened = Opened::Picker;
                auto* hex = picker->findChild<QLineEdit*>("txtHexColor");
                EXPECT_EQ(hex->text(), "336699");
                hex->selectAll();
                QTest::keyClicks(hex, "abc");
                picker->findChild<QPushButton*>("cmdOK")->click();
            } else if (auto* memo = qobject_cast<frmEditMemo*>(modal)) {
                opened = Opened::Memo;
                memo->Command("mnuFileCancel")->trigger();
            } else if (auto* browser = qobject_cast<frmBrowser*>(modal)) {
                opened = Opened::Html;
                browser->CancelButton()->click();
            }
        };
        // Where no window is expected, a plain timer looks once and finds none. If one does open
        // after all, the handler notes and closes it, and the test fails instead of hanging.
        if (c.expected == Opened::None)
            QTimer::singleShot(0, [answer] { answer(QApplication::activeModalWidget()); });
        else
            WhenModal(answer);
        const std::optional<std::string> text = context.OpenEditor(field);
        // With no modal window no events have been handled yet, so the timer gets its turn here,
        // while the variables it refers to still exist.
        QApplication::processEvents();
        EXPECT_EQ(opened, c.expected);
        EXPECT_EQ(caption, c.caption);
        // The typed "abc" comes back in capitals and with the number sign, as "#ABC". Cancelled
        // and locked fields give no value at all, which differs from an empty text.
        EXPECT_EQ(text,
                  c.expected == Opened::Picker ? std::optional<std::string>("#ABC") : std::nullopt);
    }
}

// The Timeline Entry dialog's colour button and F7 in its Color box choose the colour in the
// window's colour picker.
TEST_F(UserItemWindowsTest, TimelineEntryChoosesItsColourInThePicker) {
    auto window = OpenWindow("timeline-colour.sdf");
    const ItemDialogContext& context = window->WindowItemDialogs().Dialogs().Context();
    frmUITimelineEntry entry(context, window.get());
    entry.SetEntry(TimelineEntry{});
    entry.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&entry));
    auto* color = entry.findChild<QLineEdit*>("txtColor");
    auto* choose = entry.findChild<QToolButton*>("cmdChooseColor");
    ASSERT_TRUE(color && choose);
    EXPECT_TRUE(choose->isEnabled());
    EXPECT_EQ(choose->toolTip(), "Choose a color (F7)");
    // Sets up the answer for the next picker and must be called before each action that opens one.
    // The old number is selected first, so that the typed one replaces it.
    auto pick = [](const char* hex) {
        WhenModal([hex](QWidget* modal) {
            auto* picker = qobject_cast<frmColorPicker*>(modal);
            ASSERT_TRUE(picker) << "no colour picker opened";
            auto* box = picker->findChild<QLineEdit*>("txtHexColor");
            box->selectAll();
            QTest::keyClicks(box, hex);
            SaveScreenshot(*picker, "timeline-entry-colour-picker.png");
            picker->findChild<QPushButton*>("cmdOK")->click();
        });
    };
    pick("336699");
    choose->click();
    // Each pair of equal digits is shortened to one: 33, 66 and 99 give "#369", and further down
    // CC, 33 and 00 give "#C30".
    EXPECT_EQ(color->text(), "#369");
    color->setFocus();
    pick("CC3300");
    // F7 goes to the colour box itself, which has the focus, so this takes the keyboard's way to
    // the picker and not the button's.
    QTest::keyClick(color, Qt::Key_F7);
    EXPECT_EQ(color->text(), "#C30");
    // The colour must also be in the entry that the dialog hands back, not just in its text box.
    EXPECT_EQ(entry.GetEntry().Color, "#C30");
    SaveScreenshot(entry, "timeline-entry-coloured.png");
}
