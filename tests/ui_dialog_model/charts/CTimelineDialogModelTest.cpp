/*
 * Tests the timeline chart dialog and the smaller dialog that edits one of its entries. The chart
 * model holds the frame values, the chart options and a list of entries with a selected row;
 * entries are added, replaced and deleted in that list and reach the item's XML at OK. The entry
 * model works on a TimelineEntry value instead of XML: SetEntry loads it, the type chosen decides
 * which text box counts, and GetEntry puts the value together again.
 */
#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/charts/CTimelineDialogModel.h"
#include "ui/dialogs/charts/CTimelineEntryDialogModel.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class TimelineDialogModel : public DialogModelFixture<CTimelineDialogModel> {
protected:
    // Supplies only the file name proposal and the date formats; a test that needs more sets it on
    // the context itself.
    TimelineDialogModel() {
        context.ProposeName = [] { return std::string("ui12"); };
        context.DateFormats = [] { return std::string("d Mmm yyyy||yyyy"); };
    }
};

// The fields are title, colour, entry type, text, start year and end year, in the order in which
// OK writes them as elements.
const TimelineEntry Kings{"Kings", "#c00", "Subject IDs", "1; 2", "", ""};

TEST_F(TimelineDialogModel, NewItemStartsWithTheDefaults) {
    CTimelineDialogModel& timeline =
        LoadNew("<item t='Chart' st='Timeline'><root-item>1</root-item></item>");
    const auto& chart = timeline.Chart();
    EXPECT_EQ(timeline.Caption(), "Edit Timeline Chart");
    EXPECT_EQ(timeline.HelpPage(), "charttime.htm");
    EXPECT_EQ(timeline.Frame().Url, "ui12");
    EXPECT_EQ(timeline.Frame().Menu, "MenuBar");
    EXPECT_EQ(chart.NameOption, "Name (Middle Initials)");
    EXPECT_EQ(chart.LifespanOption, "Lifespan on subject line");
    EXPECT_EQ(chart.LifespanFormat, "bbb date, ddd date");
    EXPECT_EQ(chart.DateFormat, "d Mmm yyyy");
    EXPECT_EQ(chart.BoxHeight, "31");
    EXPECT_EQ(chart.Legend, "Bottom");
    EXPECT_TRUE(timeline.Entries().empty());
    // A new chart lacks both a title and an entry. The title alone is not enough, and the first
    // entry completes it because the start box height of 31 is already valid.
    EXPECT_FALSE(timeline.CanOK());
    timeline.Frame().Title = "Kings";
    EXPECT_FALSE(timeline.CanOK());
    timeline.AddEntry(Kings);
    EXPECT_TRUE(timeline.CanOK());
}

// The item has a title, a file name and one entry, so the height alone decides. The height is text
// as typed: blanks around a number are ignored, so " 40 " passes, while blanks only, an empty box
// and "4a" are refused. The limit lies between 10 and 11.
TEST_F(TimelineDialogModel, OkNeedsABoxTallerThanTen) {
    CTimelineDialogModel& timeline = Load("<item t='Chart' st='Timeline'><title>T</title>"
                                          "<url>t</url><entry><title>A</title></entry></item>");
    const struct {
        const char* Height;
        bool CanOK;
    } cases[] = {{"10", false}, {"11", true},   {"", false},
                 {"  ", false}, {" 40 ", true}, {"4a", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Height);
        timeline.Chart().BoxHeight = c.Height;
        EXPECT_EQ(timeline.CanOK(), c.CanOK);
    }
}

// Follows the list through A, B, B, D. Deleting row 1 leaves A, B, D with row 1 still selected,
// now on the second B. Deleting row 2, the last one, leaves no entry at that position, so the
// selection becomes -1 and editing is off. Rows are found by position, since titles may repeat.
TEST_F(TimelineDialogModel, EntryListKeepsItsRow) {
    CTimelineDialogModel& timeline = Load("<item t='Chart' st='Timeline'><title>T</title>"
                                          "<url>t</url></item>");
    for (const char* title : {"A", "B", "B", "D"})
        timeline.AddEntry({title, "red", "Subject IDs", "1", "", ""});
    timeline.SelectRow(1);
    timeline.DeleteSelectedEntry();
    // The same row now shows the next entry; two entries may share a title.
    EXPECT_EQ(timeline.SelectedRow(), 1);
    EXPECT_EQ(timeline.Entries()[1].Title, "B");
    timeline.SelectRow(2);
    timeline.DeleteSelectedEntry();
    EXPECT_EQ(timeline.SelectedRow(), -1);
    EXPECT_FALSE(timeline.CanEditEntry());
    timeline.SelectRow(0);
    // Replacing keeps both the number of entries and the selection, so the delete that follows
    // removes this same row without selecting it again.
    timeline.ReplaceSelectedEntry(Kings);
    EXPECT_EQ(timeline.Entries().size(), 2u);
    EXPECT_EQ(timeline.Entries()[0], Kings);
    timeline.DeleteSelectedEntry();
    timeline.SelectRow(0);
    timeline.DeleteSelectedEntry();
    EXPECT_FALSE(timeline.CanOK());
}

TEST_F(TimelineDialogModel, OkWritesValuesPagePartsAndEntriesInOrder) {
    // A title-less item still loads all it holds; children the dialog does not know stay.
    CTimelineDialogModel& timeline =
        Load("<item t='Chart' st='Timeline' id='ui5'><keep>x</keep><url>kings</url>"
             "<name-option>SURNAME ONLY</name-option><box-date-format>gone</box-date-format>"
             "<legend-position>Top</legend-position><header>Head</header>"
             "<entry><title>Kings</title><entry-type>Subject IDs</entry-type>"
             "<text>1;2</text></entry><root-item>0</root-item></item>");
    // Shown in the list's spelling, but saved below as "SURNAME ONLY" because the user leaves it
    // alone. The menu is likewise shown as "None" and no menu element is written for it.
    EXPECT_EQ(timeline.Chart().NameOption, "Surname Only");
    EXPECT_EQ(timeline.Frame().Menu, "None");
    EXPECT_EQ(timeline.Entries().size(), 1u);
    // What the chart maker assumes for what the item does not say: no lifespan, no box
    // height.
    EXPECT_EQ(timeline.Chart().LifespanOption, "No lifespan in box");
    // Missing names one problem at a time, the title before the box height.
    EXPECT_EQ(timeline.Missing(), "Enter a title.");
    timeline.Frame().Title = "Kings";
    EXPECT_EQ(timeline.Missing(), "Enter a box height above 10.");
    timeline.Frame().Title = "Kings";
    timeline.Chart().StartYear = "1066";
    timeline.Chart().BoxHeight = "40";
    timeline.AddEntry({"Wars", "blue", "Timeline File", "C:\\TL\\wars.dbf", "1100", "1500"});
    timeline.OK();
    EXPECT_EQ(timeline.ReturnCode(), CItemDialogModel::ReturnOK);
    // Values the item lacked are inserted at their place in the dialog's order: title before url,
    // start-year after it, box-height before legend-position. Entries are written out in full, so
    // the untouched Kings entry gains empty color, start-year and end-year elements, while its
    // text "1;2" keeps its form. The root-item element is gone after OK.
    EXPECT_EQ(Saved(),
              "<item t=\"Chart\" st=\"Timeline\" id=\"ui5\"><keep>x</keep><title>Kings</title>"
              "<url>kings</url><start-year>1066</start-year>"
              "<name-option>SURNAME ONLY</name-option><box-date-format>gone</box-date-format>"
              "<box-height>40</box-height><legend-position>Top</legend-position>"
              "<header>Head</header>"
              "<entry><title>Kings</title><color/><entry-type>Subject IDs</entry-type>"
              "<text>1;2</text><start-year/><end-year/></entry>"
              "<entry><title>Wars</title><color>blue</color><entry-type>Timeline File"
              "</entry-type><text>C:\\TL\\wars.dbf</text><start-year>1100</start-year>"
              "<end-year>1500</end-year></entry></item>");
}

// Deletes a stored entry and adds another before Cancel, which shows that the list is a working
// copy and that the item's entry elements are not touched while editing.
TEST_F(TimelineDialogModel, CancelLeavesTheItem) {
    CTimelineDialogModel& timeline =
        Load("<item t='Chart' st='Timeline'><title>T</title><url>t</url><entry><title>A"
             "</title></entry><root-item>1</root-item></item>");
    const std::string before = Saved();
    timeline.SelectRow(0);
    timeline.DeleteSelectedEntry();
    timeline.AddEntry(Kings);
    timeline.Cancel();
    EXPECT_EQ(Saved(), before);
}

// Each entry type has its own text box, and OK looks only at the box of the chosen type. "4" typed
// for subject ids therefore does not satisfy the person type, yet it is still there when the user
// switches back. The colour is free text, so "nocolour" is accepted.
TEST(TimelineEntryDialogModel, TypesKeepTheirBoxes) {
    ItemDialogContext context;
    CTimelineEntryDialogModel entry(context);
    EXPECT_EQ(entry.ChosenType(), CTimelineEntryDialogModel::SubjectIds);
    EXPECT_FALSE(entry.CanOK());
    entry.Title = "Kings";
    entry.Color = "nocolour";
    entry.SubjectIdsText = "4";
    EXPECT_TRUE(entry.CanOK());
    entry.ChooseType(CTimelineEntryDialogModel::TimelinePerson);
    EXPECT_EQ(entry.TypeLabel(), "Subject &ID:");
    EXPECT_FALSE(entry.CanOK());
    entry.ChooseType(CTimelineEntryDialogModel::TimelineFile);
    entry.StartYear = "1800";
    // The full path is kept as the value, and the name shown is the part after the last separator,
    // here a backslash.
    entry.SetTimelineFile("C:\\Timelines\\wars.dbf");
    EXPECT_EQ(entry.TimelineFileName(), "wars.dbf");
    EXPECT_TRUE(entry.ShowsYears());
    entry.ChooseType(CTimelineEntryDialogModel::SubjectIds);
    EXPECT_TRUE(entry.CanOK());
    // The text comes from the box of the chosen type, so the file path is left out. The start year
    // typed under the file type stays in the entry although the type has changed.
    EXPECT_EQ(entry.GetEntry(),
              (TimelineEntry{"Kings", "nocolour", "Subject IDs", "4", "1800", ""}));

    int32_t answer = 9;
    // Set after the dialog was built and still used by it, so the dialog reads the context at the
    // time of the search; the context must outlive it. The answer is captured by reference to let
    // the test change it later.
    context.SearchByName = [&answer] { return answer; };
    EXPECT_TRUE(entry.FindSubject());
    EXPECT_TRUE(entry.FindSubject());
    // Each subject found is appended after "; " and is not checked for duplicates: "4" becomes "4;
    // 9" and then "4; 9; 9".
    EXPECT_EQ(entry.SubjectIdsText, "4; 9; 9");
    answer = 0;
    EXPECT_FALSE(entry.FindPerson());
}

// Loads an entry and reads it straight back. The type is matched in any letter case and returned
// in the dialog's spelling. An empty type counts as subject ids, but an unknown one such as
// "Other" gives NoType and an empty type, with the text "x" preserved.
TEST(TimelineEntryDialogModel, LoadsEachStoredType) {
    ItemDialogContext context;
    const struct {
        TimelineEntry Stored;
        int32_t Type;
        TimelineEntry Expected;
    } cases[] = {
        {{"A", "red", "TIMELINE PERSON", "12", "", ""},
         CTimelineEntryDialogModel::TimelinePerson,
         {"A", "red", "Timeline Person", "12", "", ""}},
        {{"A", "red", "Timeline File", "/tl/a.dbf", "1", "2"},
         CTimelineEntryDialogModel::TimelineFile,
         {"A", "red", "Timeline File", "/tl/a.dbf", "1", "2"}},
        {{"A", "red", "Other", "x", "", ""},
         CTimelineEntryDialogModel::NoType,
         {"A", "red", "", "x", "", ""}},
        {{"A", "red", "", "1", "", ""},
         CTimelineEntryDialogModel::SubjectIds,
         {"A", "red", "Subject IDs", "1", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored.EntryType);
        CTimelineEntryDialogModel entry(context);
        entry.SetEntry(c.Stored);
        EXPECT_EQ(entry.ChosenType(), c.Type);
        EXPECT_EQ(entry.GetEntry(), c.Expected);
    }
    CTimelineEntryDialogModel entry(context);
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    // The file itself need not exist: the chooser opens in its folder as long as that folder does.
    // A folder that is missing gives an empty text instead.
    entry.SetTimelineFile((folder / "none.dbf").string());
    EXPECT_EQ(entry.ChooserFolder(), folder.string());
    entry.SetTimelineFile("Q:\\missing\\a.dbf");
    EXPECT_EQ(entry.ChooserFolder(), "");
}

} // namespace
