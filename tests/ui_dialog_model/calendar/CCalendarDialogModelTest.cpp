/*
 * Checks the calendar dialog's model by the XML it leaves behind. A test loads an item as new or
 * as stored, edits the state the model exposes, calls OK or Cancel, and compares the whole item as
 * text, so the order and spelling of the elements count as much as their values. Calendar entries
 * are added and deleted through a list that reaches the item on OK, with a fake in place of the
 * entry's own dialog. New items are expected to come out with their settings written in full,
 * stored ones with just the changed values replaced.
 */
#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/calendar/CCalendarDialogModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An events entry whose dialog names it "Added" and answers OK.
struct FakeEventsEntry : ISubItem {
    // Add hands the new element in here. The title written into it becomes the text of its row,
    // and 1 is the same code the calendar dialog itself returns for OK.
    int32_t ShowDialog(XmlNode element) override {
        XmlDoc::AppendElement(element, "title", "Added");
        return 1;
    }
};

class CalendarDialogModel : public DialogModelFixture<CCalendarDialogModel> {
protected:
    CalendarDialogModel() {
        // The formats come as one string with "||" between them. The first is also what the tests
        // expect for a new calendar and for a stored one without a format, so the stored-value
        // test uses the second to tell the two cases apart.
        context.DateFormats = [] { return std::string("Aaaa d Mmm yyy||dd.mm.yyyy"); };
    }
    // Makes the dialog for an entry by element name and subtype, and gives null for other pairs.
    // The Delete commands below pass an empty subtype, which has no dialog here, and still remove
    // the selected row.
    static std::unique_ptr<ISubItem> NewEntry(const std::string& elementName,
                                              const std::string& subType) {
        return elementName == "cal-item" && subType == "events"
                   ? std::make_unique<FakeEventsEntry>()
                   : nullptr;
    }
    // Hides the fixture's Load so that the tests need not pass the entry factory; the qualified
    // call reaches the hidden one.
    CCalendarDialogModel& Load(const std::string& itemXml) {
        return DialogModelFixture::Load(itemXml, NewEntry);
    }
    CCalendarDialogModel& LoadNew(const std::string& itemXml) {
        return DialogModelFixture::LoadNew(itemXml, NewEntry);
    }
};

// The first entry has a setting beside its title, so comparing the saved text shows that an entry
// is carried over whole and not rebuilt from its row.
constexpr const char* Entries =
    "<subitems><cal-item t='events'><title>Births</title><event-filter>BMDB Only</event-filter>"
    "</cal-item><cal-item t='events'><title>Weddings</title></cal-item></subitems>";

TEST_F(CalendarDialogModel, NewItemGetsTheStartingValuesAndAnyTitleEnablesOk) {
    CCalendarDialogModel& calendar =
        LoadNew("<item t='Calendar' id='ui3'><root-item>0</root-item></item>");
    EXPECT_EQ(calendar.Caption(), "Edit Calendar");
    EXPECT_EQ(calendar.HelpPage(), "usercalendar.htm");
    EXPECT_FALSE(calendar.CanOK());
    EXPECT_TRUE(calendar.Entries().Rows().empty());
    EXPECT_EQ(calendar.Calendar().DateFormat, "Aaaa d Mmm yyy");
    // Blanks only are a title here.
    calendar.Frame().Title = " ";
    // The test stops here if OK is refused, as the checks after it would tell nothing.
    ASSERT_TRUE(calendar.CanOK());
    calendar.OK();
    EXPECT_EQ(calendar.ReturnCode(), 1);
    // A new item gets its settings written even where nobody touched them, with the empty caption
    // and the empty entry list as empty elements.
    EXPECT_EQ(Saved(), "<item t=\"Calendar\" id=\"ui3\"><title> </title><enabled>1</enabled>"
                       "<show-title>1</show-title><ps>0</ps><caption/><range>Month</range>"
                       "<name-option>Name (Middle Initials)</name-option>"
                       "<date-format>Aaaa d Mmm yyy</date-format><subitems/></item>");
}

TEST_F(CalendarDialogModel, StoredValuesLoadAndOkWritesTheChangedOnesInPlace) {
    // The range and the name option are stored in lower case. The dialog shows them in the
    // spelling of its lists, yet the saved text below still has "day" and "full name", because a
    // value nobody changed is not rewritten.
    CCalendarDialogModel& calendar = Load(
        std::string("<item t='Calendar' id='ui4'>") + Entries +
        "<note>kept</note><title>Days</title><enabled>0</enabled><show-title>0</show-title>"
        "<ps>2</ps><caption>Below</caption><range>day</range><name-option>full name</name-option>"
        "<date-format>dd.mm.yyyy</date-format><root-item>0</root-item></item>");
    EXPECT_EQ(calendar.Entries().Rows(), (std::vector<std::string>{"Births", "Weddings"}));
    EXPECT_EQ(calendar.PageSection().Index(), 2);
    EXPECT_EQ(calendar.Calendar().Range, "Day");
    EXPECT_EQ(calendar.Calendar().NameOption, "Full Name");
    EXPECT_EQ(calendar.Calendar().DateFormat, "dd.mm.yyyy");
    // XML parsers turn a plain CR LF into LF, so the carriage return has to be saved as a
    // character reference to survive the next load.
    calendar.Calendar().Caption = "Under\r\nit";
    calendar.PageSection().SetIndex(1);
    calendar.OK();
    EXPECT_EQ(Saved(), std::string("<item t=\"Calendar\" id=\"ui4\">") +
                           "<subitems><cal-item t=\"events\"><title>Births</title>"
                           "<event-filter>BMDB Only</event-filter></cal-item>"
                           "<cal-item t=\"events\"><title>Weddings</title></cal-item></subitems>"
                           "<note>kept</note><title>Days</title><enabled>0</enabled>"
                           "<show-title>0</show-title><ps>1</ps><caption>Under&#13;\nit</caption>"
                           "<range>day</range><name-option>full name</name-option>"
                           "<date-format>dd.mm.yyyy</date-format></item>");
}

// The calendar writer shows the title and takes the item only when they say "1", and
// assumes a month's calendar in the usual date format.
TEST_F(CalendarDialogModel, SettingsAStoredItemLacksShowWhatTheBuildAssumes) {
    CCalendarDialogModel& calendar = Load("<item t='Calendar'><title>Cal</title></item>");
    EXPECT_FALSE(calendar.Frame().Enabled);
    EXPECT_FALSE(calendar.Calendar().ShowTitle);
    EXPECT_EQ(calendar.Calendar().Range, "Month");
    EXPECT_EQ(calendar.Calendar().DateFormat, "Aaaa d Mmm yyy");
    calendar.Frame().Enabled = true;
    calendar.OK();
    // The ticked box is the one addition. The range and date format the dialog showed were
    // assumed, not chosen, so they stay out of the item.
    EXPECT_EQ(Saved(), "<item t=\"Calendar\"><title>Cal</title><enabled>1</enabled></item>");
}

// Values the lists do not offer (date formats match only in exact letter case) are kept as
// they were.
TEST_F(CalendarDialogModel, ValuesTheListsDoNotOfferAreKept) {
    CCalendarDialogModel& calendar =
        Load("<item t='Calendar'><title/><ps>7</ps><range>Week</range>"
             "<name-option>Nick</name-option><date-format>DD.MM.YYYY</date-format></item>");
    EXPECT_EQ(calendar.Calendar().DateFormat, "DD.MM.YYYY");
    EXPECT_EQ(calendar.Calendar().Range, "Week");
    // Position 7 is not in the list, so no row is selected; the stored 7 is still there after OK.
    EXPECT_EQ(calendar.PageSection().Index(), -1);
    EXPECT_EQ(calendar.Missing(), "Enter a title.");
    calendar.Frame().Title = "Cal";
    calendar.OK();
    EXPECT_EQ(Saved(), "<item t=\"Calendar\"><title>Cal</title><ps>7</ps><range>Week</range>"
                       "<name-option>Nick</name-option><date-format>DD.MM.YYYY</date-format>"
                       "</item>");
}

TEST_F(CalendarDialogModel, EntryCommandsReachTheItemOnlyOnOk) {
    const std::string item = std::string("<item t='Calendar'><title>Cal</title>") + Entries +
                             "<root-item>0</root-item></item>";
    CCalendarDialogModel& calendar = Load(item);
    // Taken after loading, so the comparison covers what the dialog did and not how the parser
    // respells the text, such as its quotes.
    const std::string before = Saved();
    modSubItems& entries = calendar.Entries();
    EXPECT_TRUE(entries.DoCommand(modSubItems::Add, "cal-item", "events"));
    // The rows are now Births, Weddings, Added; deleting row 0 leaves Weddings, Added.
    entries.Select(0);
    EXPECT_TRUE(entries.DoCommand(modSubItems::Delete, "cal-item", ""));
    EXPECT_EQ(entries.Rows(), (std::vector<std::string>{"Weddings", "Added"}));
    calendar.Cancel();
    EXPECT_EQ(calendar.ReturnCode(), 2);
    EXPECT_EQ(Saved(), before);

    // Loading the same text again starts from the two stored entries. After Add, row 1 is
    // Weddings, so OK has to leave Births and Added.
    CCalendarDialogModel& again = Load(item);
    again.Entries().DoCommand(modSubItems::Add, "cal-item", "events");
    again.Entries().Select(1);
    again.Entries().DoCommand(modSubItems::Delete, "cal-item", "");
    again.OK();
    EXPECT_EQ(Saved(), "<item t=\"Calendar\"><title>Cal</title><subitems>"
                       "<cal-item t=\"events\"><title>Births</title>"
                       "<event-filter>BMDB Only</event-filter></cal-item>"
                       "<cal-item t=\"events\"><title>Added</title></cal-item></subitems></item>");
}

} // namespace
