/*
 * Checks the model of the dialog for one events entry of a calendar: its title, flag filter, event
 * filter and ticked tag types. The fixture keeps the XML document, the model edits the entry
 * inside it, and the tests read the entry back from that document after OK. Where the entry stands
 * matters: as the root of its document it is new and gets starting values, under a "subitems"
 * element it is stored and shows what its XML says or what the build assumes.
 */
#include "ui/dialogs/calendar/CCalendarEventsDialogModel.h"

#include "sitedef/XmlDoc.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CalendarEventsDialogModel : public ::testing::Test {
protected:
    CalendarEventsDialogModel() {
        // Ticked types are shown and written in the order of this list, whatever order they were
        // ticked in.
        context.EventTagTypes = [] {
            return std::vector<std::string>{"Birth", "Burial", "Census", "Death"};
        };
        // Each flag comes with the letters it can have, which the dialog offers as the hint for
        // the flag's values: "?NY" for Living.
        context.Flags = [] {
            return std::vector<ItemDialogFlag>{{"Living", "?NY"}, {"Print", "NY"}};
        };
    }
    // A stored entry, as the calendar dialog's list hands over its copy.
    CCalendarEventsDialogModel& Load(const std::string& entryXml) {
        // The wrapping element gives the entry a parent, which is what sets a stored entry apart
        // from a new one in these tests.
        return LoadDocument(XmlDoc::FromString("<subitems>" + entryXml + "</subitems>", "test"));
    }
    // A new entry: the root of a document of its own.
    CCalendarEventsDialogModel& LoadNew(const std::string& entryXml) {
        return LoadDocument(XmlDoc::FromString(entryXml, "test"));
    }
    // The document is replaced first, since Entry looks the entry up in it. Making the new model
    // destroys the former one, so a reference returned by an earlier load must not be used after
    // this call.
    CCalendarEventsDialogModel& LoadDocument(XmlDoc loaded) {
        document = std::move(loaded);
        model = std::make_unique<CCalendarEventsDialogModel>(context);
        model->SetItem(Entry());
        return *model;
    }
    // Finds the entry in both shapes of document: the first child of "subitems", or else the root
    // itself.
    XmlNode Entry() const {
        const XmlNode root = document.Root();
        return root.Name() == "subitems" ? root.FirstChildElement() : root;
    }
    std::string Saved() const { return XmlDoc::OuterXml(Entry()); }

    // Members are destroyed in reverse order, so the model goes before the document and the
    // context it was given.
    ItemDialogContext context;
    XmlDoc document;
    std::unique_ptr<CCalendarEventsDialogModel> model;
};

TEST_F(CalendarEventsDialogModel, NewEntryGetsTheStartingValues) {
    CCalendarEventsDialogModel& events = LoadNew("<cal-item t='events'/>");
    EXPECT_EQ(events.Caption(), "Edit Calendar Events");
    EXPECT_EQ(events.HelpPage(), "usercalendar.htm");
    EXPECT_EQ(events.Events().EventFilter, "All");
    EXPECT_FALSE(events.TagTypesEnabled());
    EXPECT_FALSE(events.FlagChosen());
    // Index 1 stands for including the flag's values and 0 for excluding them, the same numbers
    // "flag-include" stores.
    EXPECT_EQ(events.IncludeIndex(), 1);
    EXPECT_FALSE(events.CanOK());
    // A title of blanks is no title here.
    events.Frame().Title = "  ";
    EXPECT_FALSE(events.CanOK());
    events.Frame().Title = "All events";
    events.OK();
    // No flag was chosen, so none of the flag elements are written.
    EXPECT_EQ(Saved(), "<cal-item t=\"events\"><title>All events</title>"
                       "<primary-only>0</primary-only><show-label>1</show-label></cal-item>");
}

TEST_F(CalendarEventsDialogModel, StoredEntryLoadsAndOkWithoutAChangeKeepsIt) {
    // Written just as the writer spells it, with double quotes and no blanks between elements,
    // because the saved text is compared with this string.
    const std::string stored =
        "<cal-item t=\"events\"><z>kept</z><title>Some</title><subject-ids>12,14</subject-ids>"
        "<flag-label>print</flag-label><flag-include>0</flag-include>"
        "<flag-values>Y</flag-values><primary-only>1</primary-only><show-label>0</show-label>"
        "<event-filter>selected</event-filter><event-types><v>Death</v><v>Gone</v>"
        "<v>birth</v></event-types></cal-item>";
    CCalendarEventsDialogModel& events = Load(stored);
    EXPECT_EQ(events.Events().FlagLabel, "Print");
    EXPECT_EQ(events.IncludeIndex(), 0);
    EXPECT_TRUE(events.Events().PrimaryOnly);
    EXPECT_FALSE(events.Events().ShowLabel);
    EXPECT_EQ(events.Events().EventFilter, "Selected");
    // Ticked types in the list's order, a type the project lost kept last.
    EXPECT_EQ(events.CheckedText(), "Birth, Death, Gone");
    events.OK();
    // The flag keeps its lower case "print" and the types keep their stored order Death, Gone,
    // birth, although the dialog showed "Print" and "Birth, Death, Gone".
    EXPECT_EQ(Saved(), stored);
}

// The calendar writer excludes the flag's values when "flag-include" is missing, and takes
// the listed types when "event-filter" is.
TEST_F(CalendarEventsDialogModel, SettingsAStoredEntryLacksShowWhatTheBuildAssumes) {
    CCalendarEventsDialogModel& events =
        Load("<cal-item t='events'><title/><flag-label>Old</flag-label>"
             "<event-types><v>Death</v></event-types></cal-item>");
    // The project offers Living and Print, not this flag, and its label is shown all the same.
    EXPECT_EQ(events.Events().FlagLabel, "Old");
    EXPECT_EQ(events.IncludeIndex(), 0);
    EXPECT_EQ(events.Events().EventFilter, "Selected");
    EXPECT_TRUE(events.IsChecked("Death"));
    EXPECT_FALSE(events.Events().PrimaryOnly);
    EXPECT_TRUE(events.Events().ShowLabel);
    EXPECT_EQ(events.Missing(), "Enter a title.");
    events.Frame().Title = "T";
    events.OK();
    // Filling in the title adds none of the assumed settings.
    EXPECT_EQ(Saved(), "<cal-item t=\"events\"><title>T</title><flag-label>Old</flag-label>"
                       "<event-types><v>Death</v></event-types></cal-item>");
}

TEST_F(CalendarEventsDialogModel, EditsOfTheFiltersAreWritten) {
    CCalendarEventsDialogModel& events =
        Load("<cal-item t='events'><title>E</title><flag-label>Living</flag-label>"
             "<flag-values>N</flag-values><event-filter>Selected</event-filter>"
             "<event-types><v>Census</v></event-types></cal-item>");
    EXPECT_TRUE(events.TagTypesEnabled());
    EXPECT_EQ(events.FlagValuesHint(), "?NY");
    EXPECT_TRUE(events.IsChecked("Census"));
    // All four types get ticked, then Birth is taken out, which leaves Burial, Census, Death.
    events.CheckAll(true);
    events.SetChecked("Birth", false);
    EXPECT_EQ(events.CheckedText(), "Burial, Census, Death");
    events.CheckAll(false);
    EXPECT_EQ(events.CheckedText(), "");
    // Death is ticked before Burial, but the saved list has Burial first.
    events.SetChecked("Death", true);
    events.SetChecked("Burial", true);
    // Without a flag the values are greyed and kept.
    events.Events().FlagLabel = CCalendarEventsDialogModel::NoFlag;
    events.OK();
    EXPECT_EQ(Saved(), "<cal-item t=\"events\"><title>E</title><flag-values>N</flag-values>"
                       "<event-filter>Selected</event-filter>"
                       "<event-types><v>Burial</v><v>Death</v></event-types></cal-item>");

    // Saved returns a string of its own before the load replaces the document, so the entry can be
    // read from its own output. The former model is gone afterwards.
    CCalendarEventsDialogModel& all = Load(Saved());
    EXPECT_EQ(all.Events().EventFilter, "Selected");
    all.Events().EventFilter = "All";
    all.Events().FlagLabel = "Print";
    all.SetIncludeIndex(0);
    all.Cancel();
    EXPECT_EQ(all.ReturnCode(), 2);
    // Cancel sets the return code and leaves the edits in the model, so an OK on the same model
    // still writes them. The new flag label and include setting land ahead of the stored flag
    // values, in the writer's order and not at the end.
    all.OK();
    // Under "All" the ticks are greyed and kept, with the filter written out.
    EXPECT_EQ(Saved(), "<cal-item t=\"events\"><title>E</title><flag-label>Print</flag-label>"
                       "<flag-include>0</flag-include><flag-values>N</flag-values>"
                       "<event-filter>All</event-filter>"
                       "<event-types><v>Burial</v><v>Death</v></event-types></cal-item>");
}

} // namespace
