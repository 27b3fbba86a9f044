/*
 * Drives the calendar form and its events form by keys, clicks and choices, then compares the
 * item's whole XML with the expected text. The events form is opened both from the calendar's Add
 * button and on its own. Entries added or deleted in the calendar's list reach the item with the
 * calendar's OK, while Escape leaves the item as it was.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/ItemDialogs.h"
#include "ui/dialogs/calendar/frmUICalendar.h"
#include "ui/dialogs/calendar/frmUICalendarEvents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CalendarDialog : public ItemDialogFixture {
protected:
    // Open hands the context to the form it makes, so the lists have to be in place before a test
    // opens one.
    CalendarDialog() {
        // As the program's list: without the format a calendar starts with.
        context.DateFormats = [] { return std::string("Aaaa d Mmm yyyy||dd.mm.yyyy"); };
        context.Flags = [] { return std::vector<ItemDialogFlag>{{"Living", "?NY"}}; };
        // The tests address these by row: 0 is Birth, 1 is Census, 2 is Death.
        context.EventTagTypes = [] { return std::vector<std::string>{"Birth", "Census", "Death"}; };
    }
};

// Holds no range, date format or enabled setting, so the form has to show its own starting values
// for them.
constexpr const char* Item =
    "<item t='Calendar' id='ui9'><title>Dates</title><subitems>"
    "<cal-item t='events'><title>Births</title><event-filter>BMDB Only</event-filter></cal-item>"
    "</subitems><root-item>0</root-item></item>";

// Fills the events dialog that Add opens and presses its OK.
void AnswerEventsDialog() {
    // This just queues the answer, so call it before the click on Add: that click does not return
    // until the events form has closed.
    OnNextDialog<frmUICalendarEvents>([](frmUICalendarEvents& events) {
        QTest::keyClicks(events.findChild<QLineEdit*>("txtProps0"), "Deaths");
        events.OKButton()->click();
    });
}

TEST_F(CalendarDialog, EditFieldsAndEntriesThenOk) {
    frmUICalendar& calendar = Open<frmUICalendar>(Item);
    EXPECT_EQ(calendar.windowTitle(), "Edit Calendar");
    EXPECT_EQ(Get<QListWidget>("lstEntries")->count(), 1);
    // Before this was fixed the list showed nothing here, though OK wrote this format: the
    // program's date formats do not hold it.
    EXPECT_EQ(Get<QComboBox>("cmbDateFormat")->currentText(), "Aaaa d Mmm yyy");
    EXPECT_EQ(Get<QComboBox>("cmbRange")->currentText(), "Month");
    // Edit needs a selected entry; it becomes available below once row 0 is current.
    EXPECT_FALSE(Get<QPushButton>("cmdEdit")->isEnabled());
    EXPECT_FALSE(Get<QToolButton>("cmdMoveUp")->isVisible());

    Type("txtProps0", "Anniversaries");
    Get<QCheckBox>("chkEnabled")->click();
    Get<QCheckBox>("chkShowTitle")->click();
    Choose("cmbPageSection", "Extra");
    // Type works on line boxes, so this box gets its focus and keys directly. It starts empty, and
    // nothing has to be cleared first.
    Get<QPlainTextEdit>("txtProps1")->setFocus();
    QTest::keyClicks(Get<QPlainTextEdit>("txtProps1"), "Family days");
    Choose("cmbRange", "Day");
    Choose("cmbNameOptions", "Full Name");
    Choose("cmbDateFormat", "dd.mm.yyyy");
    AnswerEventsDialog();
    Get<QPushButton>("cmdAdd")->click();
    EXPECT_EQ(Get<QListWidget>("lstEntries")->count(), 2);
    // Row 0 is Births, the stored entry. Deleting it after the screenshot leaves Deaths as the one
    // entry to be saved.
    Get<QListWidget>("lstEntries")->setCurrentRow(0);
    EXPECT_TRUE(Get<QPushButton>("cmdEdit")->isEnabled());
    SaveSettledScreenshot(calendar, "calendar.png");
    Get<QPushButton>("cmdDelete")->click();

    QTest::mouseClick(calendar.OKButton(), Qt::LeftButton);
    EXPECT_EQ(calendar.ReturnCode(), 1);
    // The order of the elements counts too, as the whole text is compared. Deaths carries
    // primary-only 0 and show-label 1 although the answer typed just a title, and the root-item of
    // the stored item is gone.
    EXPECT_EQ(Saved(), "<item t=\"Calendar\" id=\"ui9\"><title>Anniversaries</title>"
                       "<enabled>1</enabled><show-title>1</show-title><ps>2</ps>"
                       "<caption>Family days</caption><range>Day</range>"
                       "<name-option>Full Name</name-option><date-format>dd.mm.yyyy</date-format>"
                       "<subitems><cal-item t=\"events\"><title>Deaths</title>"
                       "<primary-only>0</primary-only><show-label>1</show-label></cal-item>"
                       "</subitems></item>");
}

TEST_F(CalendarDialog, CancelAfterEntryCommandsKeepsTheItem) {
    frmUICalendar& calendar = Open<frmUICalendar>(Item);
    // Taken before the first command, so the comparison at the end covers the added entry, the
    // deleted one and the retyped title.
    const std::string before = Saved();
    AnswerEventsDialog();
    Get<QPushButton>("cmdAdd")->click();
    Get<QListWidget>("lstEntries")->setCurrentRow(0);
    Get<QPushButton>("cmdDelete")->click();
    // One stored entry plus Deaths makes two, less the deleted Births makes one. The count equals
    // the starting one, but the entry is a different one.
    EXPECT_EQ(Get<QListWidget>("lstEntries")->count(), 1);
    // A single blank is enough of a title for a calendar, while an empty box disables OK. The
    // events form is stricter and refuses the blank as well.
    Type("txtProps0", " ");
    EXPECT_TRUE(calendar.OKButton()->isEnabled());
    Type("txtProps0", "");
    EXPECT_FALSE(calendar.OKButton()->isEnabled());
    QTest::keyClick(&calendar, Qt::Key_Escape);
    EXPECT_EQ(calendar.ReturnCode(), 2);
    EXPECT_EQ(Saved(), before);
}

TEST_F(CalendarDialog, EventsEntry) {
    // The z element means nothing to the form; it is there to show that OK keeps content it does
    // not know and adds its own elements after it.
    frmUICalendarEvents& events = Open<frmUICalendarEvents>("<cal-item t='events'><z/></cal-item>");
    EXPECT_EQ(events.windowTitle(), "Edit Calendar Events");
    EXPECT_FALSE(events.OKButton()->isEnabled());
    EXPECT_EQ(Get<QComboBox>("cmbEventFilter")->currentText(), "All");
    // The tag list and its buttons wait for the Selected filter, and the flag values and Include
    // box wait for a flag label.
    EXPECT_FALSE(Get<QListWidget>("lstEventTypes")->isEnabled());
    EXPECT_FALSE(Get<QPushButton>("cmdCheckTags0")->isEnabled());
    EXPECT_FALSE(Get<QLineEdit>("txtFlagValues")->isEnabled());
    EXPECT_FALSE(Get<QComboBox>("cmbInclude")->isEnabled());
    EXPECT_EQ(Get<QComboBox>("cmbInclude")->currentText(), "Include");
    EXPECT_TRUE(Get<QCheckBox>("chkShowLabel")->isChecked());

    Type("txtProps0", " ");
    EXPECT_FALSE(events.OKButton()->isEnabled());
    Type("txtProps0", "Census days");
    EXPECT_TRUE(events.OKButton()->isEnabled());
    Choose("cmbEventFilter", "Selected");
    auto* types = Get<QListWidget>("lstEventTypes");
    EXPECT_TRUE(types->isEnabled());
    Get<QPushButton>("cmdCheckTags0")->click();
    // The last row stands for the whole list after the first button checks the tags; row 0 does
    // the same after the second button clears them.
    EXPECT_EQ(types->item(2)->checkState(), Qt::Checked);
    Get<QPushButton>("cmdCheckTags1")->click();
    EXPECT_EQ(types->item(0)->checkState(), Qt::Unchecked);
    types->item(1)->setCheckState(Qt::Checked);
    // Setting the check state in code does not emit itemClicked, so the signal is sent by hand as
    // a user's click would send it.
    emit types->itemClicked(types->item(1));
    EXPECT_EQ(types->toolTip(), "Census");
    Get<QCheckBox>("chkPrimaryOnly")->click();
    Get<QCheckBox>("chkShowLabel")->click();
    Choose("cmbFlagLabels", "Living");
    EXPECT_TRUE(Get<QLineEdit>("txtFlagValues")->isEnabled());
    EXPECT_EQ(Get<QLabel>("lblFlagValues")->text(), "?NY");
    Choose("cmbInclude", "Exclude");
    Type("txtFlagValues", " y");
    // The typed blank is dropped and the letter becomes a capital: \" y\" gives \"Y\".
    EXPECT_EQ(Get<QLineEdit>("txtFlagValues")->text(), "Y");
    SaveSettledScreenshot(events, "calendar-events.png");

    QTest::mouseClick(events.OKButton(), Qt::LeftButton);
    EXPECT_EQ(events.ReturnCode(), 1);
    // Exclude is stored as flag-include 0. Birth and Death were cleared by the second button, so
    // Census is the single value under event-types.
    EXPECT_EQ(Saved(), "<cal-item t=\"events\"><z/><title>Census days</title>"
                       "<flag-label>Living</flag-label><flag-include>0</flag-include>"
                       "<flag-values>Y</flag-values><primary-only>1</primary-only>"
                       "<show-label>0</show-label><event-filter>Selected</event-filter>"
                       "<event-types><v>Census</v></event-types></cal-item>");
}

TEST_F(CalendarDialog, IsTheDialogOfCalendarItems) {
    // The test registers nothing itself, so the entry has to come from the ItemDialogs
    // constructor.
    EXPECT_TRUE(ItemDialogs(nullptr, context).Has("Calendar", ""));
}

} // namespace
