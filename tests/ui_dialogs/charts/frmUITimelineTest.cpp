/*
 * Tests the timeline chart dialog and the window that edits one of its entries. In most chart
 * tests the fixture replaces the entry window and the delete question with recorded answers, so
 * list handling is checked without nested windows; one test leaves the real entry window in place.
 * The last two tests build that window directly and check its type-dependent boxes, file chooser
 * and colour box. Entries travel as TimelineEntry values from the editor to the list and end up as
 * entry elements in the saved item.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/charts/frmUITimeline.h"
#include "ui/dialogs/charts/frmUITimelineEntry.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Adds scripted answers to the common fixture. A test sets nextEntry or answerDelete before a
// click and afterwards reads edited or asked to see what the dialog passed on.
class TimelineDialog : public ItemDialogTest<frmUITimeline> {
protected:
    TimelineDialog() {
        context.ProposeName = [] { return std::string("ui12"); };
        context.DateFormats = [] { return std::string("d Mmm yyyy||yyyy"); };
    }
    // The entry editor and the delete question answer from the fixture.
    frmUITimeline& Open(const std::string& itemXml) {
        // Hides the base method of the same name so that the hooks are installed on forms opened
        // through it. A test that wants the real entry window must name ItemDialogTest::Open
        // explicitly.
        return ItemDialogTest::Open(itemXml, Hooks());
    }
    frmUITimeline& OpenNew(const std::string& itemXml) {
        return ItemDialogTest::OpenNew(itemXml, Hooks());
    }
    // The callbacks capture the fixture and read its fields when they are called, so an answer can
    // be changed between two clicks on the same form.
    std::function<void(frmUITimeline&)> Hooks() {
        return [this](frmUITimeline& form) {
            form.SetEntryEditor([this](const TimelineEntry& entry) -> std::optional<TimelineEntry> {
                // Keeps the entry the dialog offered for editing, then returns the prepared
                // result; an empty optional acts as a cancelled window.
                edited.push_back(entry);
                return nextEntry;
            });
            form.SetDeleteQuestion([this](const std::string& title) {
                asked.push_back(title);
                return answerDelete;
            });
        };
    }
    void Click(const char* button) { QTest::mouseClick(Get<QPushButton>(button), Qt::LeftButton); }

    // Starts empty, so until a test assigns it, Add and Edit behave as if the user had cancelled.
    std::optional<TimelineEntry> nextEntry;
    std::vector<TimelineEntry> edited;
    std::vector<std::string> asked;
    bool answerDelete = true;
};

TEST_F(TimelineDialog, NewChartNeedsTitleAndEntry) {
    frmUITimeline& dialog =
        OpenNew("<item t='Chart' st='Timeline' id='ui12'><root-item>1</root-item></item>");
    EXPECT_EQ(dialog.windowTitle(), "Edit Timeline Chart");
    EXPECT_EQ(Get<QLineEdit>("txtFilename")->text(), "ui12");
    EXPECT_EQ(Get<QComboBox>("cmbNameOptions")->currentText(), "Name (Middle Initials)");
    EXPECT_EQ(Get<QComboBox>("cmbLegend")->currentText(), "Bottom");
    EXPECT_EQ(Get<QLineEdit>("txtBoxHeight")->text(), "31");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    EXPECT_FALSE(Get<QPushButton>("cmdEdit")->isEnabled());

    // A title alone is not enough: OK stays disabled until the list also holds an entry.
    Type("txtTitle", "Kings");
    // A cancelled entry dialog adds nothing.
    Click("cmdAdd");
    EXPECT_EQ(Get<QListWidget>("lstEntries")->count(), 0);
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    nextEntry = TimelineEntry{"Kings", "red", "Subject IDs", "1; 2", "", ""};
    Click("cmdAdd");
    // Add hands the editor a default entry, not the values of an earlier one.
    EXPECT_EQ(edited.back(), TimelineEntry{});
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    // Tests both sides of the lower limit for the box height: 10 is refused and 11 accepted.
    Type("txtBoxHeight", "10");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    Type("txtBoxHeight", "11");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    Choose("cmbLegend", "Top");
    Choose("cmbBoxDateFormat", "yyyy");
    // The trailing letter does not survive; the saved start-year is 1066.
    Type("txtStartYear", "1066x");
    SaveSettledScreenshot(dialog, "frmUITimeline.png");
    Click("cmdOK");
    EXPECT_EQ(dialog.ReturnCode(), 1);
    // The whole item is compared, so element order and the defaults of untouched fields are fixed
    // here too. The id attribute stays and root-item does not.
    EXPECT_EQ(Saved(), "<item t=\"Chart\" st=\"Timeline\" id=\"ui12\"><title>Kings</title>"
                       "<enabled>1</enabled><url>ui12</url><menu>MenuBar</menu><image>none</image>"
                       "<start-year>1066</start-year><end-year/><name-option>Name (Middle Initials)"
                       "</name-option><box-lifespan-option>Lifespan on subject line"
                       "</box-lifespan-option><box-lifespan-format>bbb date, ddd date"
                       "</box-lifespan-format><box-date-format>yyyy</box-date-format>"
                       "<box-height>11</box-height><truncate-at>0</truncate-at><pad-pixels>0"
                       "</pad-pixels><pad-years>0</pad-years><legend-position>Top</legend-position>"
                       "<entry><title>Kings</title><color>red</color><entry-type>Subject IDs"
                       "</entry-type><text>1; 2</text><start-year/><end-year/></entry></item>");
}

TEST_F(TimelineDialog, EditAndDeleteAskFirst) {
    frmUITimeline& dialog = Open("<item t='Chart' st='Timeline'><title>T</title><url>t</url>"
                                 "<entry><title>A</title></entry><entry><title>B</title></entry>"
                                 "<root-item>1</root-item></item>");
    auto* list = Get<QListWidget>("lstEntries");
    list->setCurrentRow(0);
    EXPECT_TRUE(Get<QPushButton>("cmdDelete")->isEnabled());
    nextEntry = TimelineEntry{"A2", "blue", "Timeline Person", "7", "", ""};
    // Edit replaces the entry in its row: the editor receives A, and row 0 then shows A2 while the
    // list keeps its length.
    Click("cmdEdit");
    EXPECT_EQ(edited.back().Title, "A");
    EXPECT_EQ(list->item(0)->text(), "A2");

    answerDelete = false;
    Click("cmdDelete");
    // The question names the entry by its edited title, and a refusal must leave both rows.
    EXPECT_EQ(asked, (std::vector<std::string>{"A2"}));
    EXPECT_EQ(list->count(), 2);
    answerDelete = true;
    Click("cmdDelete");
    EXPECT_EQ(list->count(), 1);
    // With row 0 of two deleted, B moves up to row 0 and becomes current, so the next Delete needs
    // no new selection.
    EXPECT_EQ(list->currentRow(), 0);
    Click("cmdDelete");
    // Deleting the last entry clears the selection, which disables Edit, and the empty list blocks
    // OK.
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_FALSE(Get<QPushButton>("cmdEdit")->isEnabled());
    EXPECT_FALSE(dialog.OKButton()->isEnabled());

    // Cancel leaves the item as it was given.
    const std::string before = Saved();
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 2);
    EXPECT_EQ(Saved(), before);
}

// Add opens the entry dialog itself; its OK adds the entry.
TEST_F(TimelineDialog, AddOpensTheEntryDialog) {
    // The qualified call bypasses the fixture's hooks, so Add runs the dialog's own entry editor.
    ItemDialogTest::Open("<item t='Chart' st='Timeline'><title>T</title><url>t</url>"
                         "<box-height>31</box-height><root-item>1</root-item></item>");
    // Queued before the click because the entry window keeps control until it is closed; the timer
    // fires inside its event loop, fills it in and presses OK.
    QTimer::singleShot(0, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* entry = qobject_cast<frmUITimelineEntry*>(window);
                entry && entry->isVisible()) {
                entry->SetEntry({"Kings", "red", "Timeline Person", "4", "", ""});
                entry->OKButton()->click();
            }
    });
    Click("cmdAdd");
    // Looks at the model and not the list widget, to show that the full entry arrived and not just
    // its title.
    ASSERT_EQ(Dialog().Model().Entries().size(), 1u);
    EXPECT_EQ(Dialog().Model().Entries()[0],
              (TimelineEntry{"Kings", "red", "Timeline Person", "4", "", ""}));
    EXPECT_TRUE(Dialog().OKButton()->isEnabled());
}

TEST(TimelineEntryWindow, TypeBoxesFileChooserAndOk) {
    ItemDialogContext context;
    context.SearchByName = [] { return 8; };
    frmUITimelineEntry dialog(context, nullptr);
    std::vector<std::string> folders;
    // The chooser captures this by reference, so clearing it later turns the next choice into a
    // cancelled one.
    std::string picked = "/data/timelines/wars.dbf";
    dialog.SetFileChooser([&](const std::string& folder) {
        folders.push_back(folder);
        return picked;
    });
    // The type is matched without regard to case and shown in its standard spelling. The colour is
    // a word that is no known colour name; it does not block OK and is returned unchanged at the
    // end.
    dialog.SetEntry({"Kings", "nocolour", "SUBJECT IDS", "1", "", ""});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto get = [&dialog](const char* name) { return dialog.findChild<QWidget*>(name); };
    EXPECT_EQ(static_cast<QComboBox*>(get("cmbType"))->currentText(), "Subject IDs");
    EXPECT_TRUE(get("txtSubjectIDs")->isVisible());
    EXPECT_FALSE(get("txtStartYear")->isVisible());
    EXPECT_FALSE(get("cmdChooseTimeline")->isEnabled());
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    QTest::mouseClick(static_cast<QToolButton*>(get("picFindSubject")), Qt::LeftButton);
    // A found person is appended to the list of numbers and does not replace it: "1" and the
    // search result 8 give "1; 8".
    EXPECT_EQ(static_cast<QLineEdit*>(get("txtSubjectIDs"))->text(), "1; 8");

    auto* type = static_cast<QComboBox*>(get("cmbType"));
    // setCurrentIndex() does not emit activated, which Qt sends for a choice by the user, so the
    // test emits it after moving the index.
    type->setCurrentIndex(2);
    emit type->activated(2);
    // The numbers typed for the former type do not count for the new one, so OK is blocked again.
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    type->setCurrentIndex(1);
    emit type->activated(1);
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    QTest::mouseClick(static_cast<QPushButton*>(get("cmdChooseTimeline")), Qt::LeftButton);
    // The box shows the file name alone, while the entry returned at the end carries the full
    // path.
    EXPECT_EQ(static_cast<QLineEdit*>(get("txtTimelineFile"))->text(), "wars.dbf");
    picked.clear();
    // An empty answer from the chooser means no choice, and the file picked before must remain.
    QTest::mouseClick(static_cast<QPushButton*>(get("cmdChooseTimeline")), Qt::LeftButton);
    EXPECT_EQ(static_cast<QLineEdit*>(get("txtTimelineFile"))->text(), "wars.dbf");
    QTest::keyClicks(static_cast<QLineEdit*>(get("txtStartYear")), "1800");
    SaveSettledScreenshot(dialog, "frmUITimelineEntry.png");
    QTest::mouseClick(dialog.OKButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnCode(), 1);
    EXPECT_EQ(dialog.GetEntry(), (TimelineEntry{"Kings", "nocolour", "Timeline File",
                                                "/data/timelines/wars.dbf", "1800", ""}));
}

// Before this was fixed OK stayed disabled without a word, the empty colour box was painted
// black as if a colour were set, and only a typed colour could be given.
TEST(TimelineEntryWindow, ColourBoxSaysWhatIsMissingAndOpensThePicker) {
    ItemDialogContext context;
    std::vector<std::string> asked;
    // Records the request as tooltip, current text and an optional mark for the alternate editor,
    // joined by bars, so one string comparison checks all three.
    context.OpenEditor = [&asked](const ItemDialogContext::EditorField& field) {
        asked.push_back(field.ToolTip + "|" + field.Text + (field.Alternate ? "|alternate" : ""));
        return std::optional<std::string>("#336699");
    };
    frmUITimelineEntry dialog(context, nullptr);
    dialog.SetEntry({"Kings", "", "Subject IDs", "1", "", ""});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* color = dialog.findChild<QLineEdit*>("txtColor");
    auto* missing = dialog.findChild<QLabel*>("lblMissing");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    EXPECT_EQ(missing->text(), "Choose a color.");
    // An empty colour must look like an ordinary box, so its background is compared with that of
    // the title box and not with a fixed colour.
    EXPECT_EQ(color->palette().color(QPalette::Base),
              dialog.findChild<QLineEdit*>("txtTitle")->palette().color(QPalette::Base));

    QTest::mouseClick(dialog.findChild<QToolButton*>("cmdChooseColor"), Qt::LeftButton);
    // The part after the bar is empty because no colour was set when the editor was asked for.
    ASSERT_EQ(asked, (std::vector<std::string>{"Color|"}));
    EXPECT_EQ(color->text(), "#336699");
    // The picked value serves twice: as the text of the box and as its background.
    EXPECT_EQ(color->palette().color(QPalette::Base), QColor(0x33, 0x66, 0x99));
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    EXPECT_EQ(missing->text(), "");
    // F7 in the box does the same; Shift+F7 asks for the other editor.
    QTest::keyClick(color, Qt::Key_F7, Qt::ShiftModifier);
    // The request now carries the colour chosen by the first click, so the editor starts from the
    // current value.
    EXPECT_EQ(asked.back(), "Color|#336699|alternate");
}

} // namespace
