/*
 * Checks the calendar events dialog model by the XML it reads and writes. Load parses an entry and
 * gives its root to a new model; the test edits that model, and OK writes into the same document,
 * which Saved prints. The expected strings are compared as text, so they also pin the order of the
 * elements and which ones are left out.
 */
#include "ui/dialogs/model/CCalendarEventsDialogModel.h"

#include "sitedef/XmlDoc.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CalendarEventsDialogModel : public ::testing::Test {
protected:
    // The lists are in place before any Load, since Load builds the model from this context. The
    // second text of a flag is what FlagValuesHint answers once that flag is chosen.
    CalendarEventsDialogModel() {
        context.EventTagTypes = [] {
            return std::vector<std::string>{"Birth", "Burial", "Census", "Death"};
        };
        context.Flags = [] {
            return std::vector<ItemDialogFlag>{{"Living", "?NY"}, {"Print", "NY"}};
        };
    }
    // A second Load in one test replaces both document and model, so a reference returned by the
    // first must not be used afterwards.
    CCalendarEventsDialogModel& Load(const std::string& entryXml) {
        document = XmlDoc::FromString(entryXml, "test");
        model = std::make_unique<CCalendarEventsDialogModel>(context);
        model->SetItem(document.Root());
        return *model;
    }
    std::string Saved() const { return XmlDoc::OuterXml(document.Root()); }

    // Members are destroyed in reverse order, so the model goes before the document whose root it
    // was given and the context it was built from.
    ItemDialogContext context;
    XmlDoc document;
    std::unique_ptr<CCalendarEventsDialogModel> model;
};

TEST_F(CalendarEventsDialogModel, NewEntryGetsTheStartingValues) {
    CCalendarEventsDialogModel& events = Load("<cal-item t='events'/>");
    EXPECT_EQ(events.Caption(), "Edit Calendar Events");
    EXPECT_EQ(events.HelpPage(), "usercalendar.htm");
    // All is the filter of an entry that stores none. It is not written back either: the saved
    // text below has no event-filter.
    EXPECT_EQ(events.Events().EventFilter, "All");
    EXPECT_FALSE(events.TagTypesEnabled());
    EXPECT_FALSE(events.FlagChosen());
    // The index is the number kept in flag-include: a stored flag without that element is saved
    // with 1, and SetIncludeIndex(0) writes 0.
    EXPECT_EQ(events.IncludeIndex(), 1);
    EXPECT_FALSE(events.CanOK());
    // A title of blanks is no title here.
    events.Frame().Title = "  ";
    EXPECT_FALSE(events.CanOK());
    events.Frame().Title = "All events";
    events.OK();
    EXPECT_EQ(Saved(), "<cal-item t=\"events\"><title>All events</title>"
                       "<primary-only>0</primary-only><show-label>1</show-label></cal-item>");
}

TEST_F(CalendarEventsDialogModel, StoredEntryRoundTripsAndKeepsWhatItDoesNotShow) {
    // In the first case Death, Gone, birth becomes Birth, Death, Gone: stored types are matched to
    // the project's list without regard to case, and Gone, which is not in that list, follows. The
    // same matching turns "print" into "Print" and "BMDB ONLY" into "BMDB Only". The z element is
    // not the dialog's own, so it stays, ahead of the rewritten ones.
    const struct {
        const char* Name;
        const char* Stored;
        const char* Saved;
    } cases[] = {
        {"ticked types in list order and spelling, a type the project lost kept last",
         "<cal-item t='events'><z>kept</z><title>Some</title><subject-ids>12,14</subject-ids>"
         "<flag-label>print</flag-label><flag-include>0</flag-include>"
         "<flag-values>Y</flag-values><primary-only>1</primary-only><show-label>0</show-label>"
         "<event-filter>selected</event-filter><event-types><v>Death</v><v>Gone</v>"
         "<v>birth</v></event-types></cal-item>",
         "<cal-item t=\"events\"><z>kept</z><title>Some</title><subject-ids>12,14</subject-ids>"
         "<flag-label>Print</flag-label><flag-include>0</flag-include>"
         "<flag-values>Y</flag-values><primary-only>1</primary-only><show-label>0</show-label>"
         "<event-filter>Selected</event-filter><event-types><v>Birth</v><v>Death</v>"
         "<v>Gone</v></event-types></cal-item>"},
        {"a flag the project no longer has is kept; types only count for Selected",
         "<cal-item t='events'><title>B</title><flag-label>Old</flag-label>"
         "<event-filter>BMDB ONLY</event-filter><event-types><v>Death</v></event-types>"
         "</cal-item>",
         "<cal-item t=\"events\"><title>B</title><flag-label>Old</flag-label>"
         "<flag-include>1</flag-include><flag-values/><primary-only>0</primary-only>"
         "<show-label>1</show-label><event-filter>BMDB Only</event-filter></cal-item>"},
        {"an entry without a title still loads its values",
         "<cal-item t='events'><title/><primary-only>1</primary-only>"
         "<event-filter>All</event-filter></cal-item>",
         "<cal-item t=\"events\"><title>T</title><primary-only>1</primary-only>"
         "<show-label>1</show-label></cal-item>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CCalendarEventsDialogModel& events = Load(c.Stored);
        // CanOK is false without a title, so the entry that stores an empty one is given T before
        // OK.
        if (events.Frame().Title.empty())
            events.Frame().Title = "T";
        events.OK();
        EXPECT_EQ(Saved(), c.Saved);
    }
}

TEST_F(CalendarEventsDialogModel, EditsOfTheFiltersAreWritten) {
    CCalendarEventsDialogModel& events =
        Load("<cal-item t='events'><title>E</title><flag-label>Living</flag-label>"
             "<flag-values>N</flag-values><event-filter>Selected</event-filter>"
             "<event-types><v>Census</v></event-types></cal-item>");
    EXPECT_TRUE(events.TagTypesEnabled());
    EXPECT_EQ(events.FlagValuesHint(), "?NY");
    EXPECT_TRUE(events.IsChecked("Census"));
    events.CheckAll(true);
    // All four types are ticked at this point, so clearing Birth leaves three, joined in list
    // order.
    events.SetChecked("Birth", false);
    EXPECT_EQ(events.CheckedText(), "Burial, Census, Death");
    events.CheckAll(false);
    EXPECT_EQ(events.CheckedText(), "");
    // Ticked in reverse on purpose of the check: Burial still comes before Death in the saved
    // entry, because the list decides the order and not the clicks.
    events.SetChecked("Death", true);
    events.SetChecked("Burial", true);
    events.Events().FlagLabel = CCalendarEventsDialogModel::NoFlag;
    events.OK();
    EXPECT_EQ(Saved(), "<cal-item t=\"events\"><title>E</title><primary-only>0</primary-only>"
                       "<show-label>1</show-label><event-filter>Selected</event-filter>"
                       "<event-types><v>Burial</v><v>Death</v></event-types></cal-item>");

    // Saved() is copied to a string before Load replaces the document it came from. From here on
    // the earlier events reference is dead.
    CCalendarEventsDialogModel& all = Load(Saved());
    EXPECT_EQ(all.Events().EventFilter, "Selected");
    all.Events().EventFilter = "All";
    all.Events().FlagLabel = "Print";
    all.SetIncludeIndex(0);
    // Cancel sets the return code but does not discard the edits or close the model for use: the
    // OK that follows still writes Print and the 0 set above.
    all.Cancel();
    EXPECT_EQ(all.ReturnCode(), 2);
    all.OK();
    EXPECT_EQ(Saved(), "<cal-item t=\"events\"><title>E</title><flag-label>Print</flag-label>"
                       "<flag-include>0</flag-include><flag-values/>"
                       "<primary-only>0</primary-only><show-label>1</show-label></cal-item>");
}

} // namespace
