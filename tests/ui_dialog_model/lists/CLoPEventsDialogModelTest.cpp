/*
 * Tests the model of the events column in a list of people, which selects events by tag type, role
 * and memo text and says how to print them. Each test gives the model an XML node with SetItem,
 * works on its Frame and Events state, and lets OK write into the same node. The first test
 * compares the XML after OK for new and stored columns. The second sets values in sequence and
 * checks which controls they enable.
 */
#include "ui/dialogs/lists/CLoPEventsDialogModel.h"

#include "sitedef/XmlDoc.h"

#include <gtest/gtest.h>

namespace {

// The elements a new column receives after its title, in the order in which they are written. The
// angle brackets of the output template appear escaped because this is compared with XML text.
constexpr const char* StartValues =
    "<memo-operator>None</memo-operator><memo-value/><primary>Primary Only</primary>"
    "<witnessed>Principal Only</witnessed><min-tags>0</min-tags><max-tags>99999</max-tags>"
    "<heading>Date || Place</heading><output>&lt;[D]&gt; || &lt;[L]&gt;</output>"
    "<event-filter>Selected</event-filter><event-types/>";

TEST(LoPEventsDialogModel, LoadThenOk) {
    ItemDialogContext context;
    context.EventTagTypes = [] { return std::vector<std::string>{"Birth", "Census", "Death"}; };
    // New decides whether the column stands alone or below "subitems". An empty Expected means
    // that OK must leave the column exactly as given, so Column then also serves as the expected
    // text.
    const struct {
        const char* Column;
        bool New;
        const char* Title; // given before OK when not null
        std::string Expected;
    } cases[] = {
        // A new column shows the starting values and writes them.
        {"<lop-item t=\"events\"/>", true, "Events",
         std::string("<lop-item t=\"events\"><title>Events</title>") + StartValues + "</lop-item>"},
        // A stored column without a title still loads its values; a value it lacks is what
        // the column writer assumes.
        {"<lop-item t=\"events\"><title/><primary>Both</primary></lop-item>", false, "E",
         "<lop-item t=\"events\"><title>E</title><primary>Both</primary></lop-item>"},
        // Stored values load; a stored flag, types the project no longer has and unknown
        // children are kept; unchanged, the column stays as it was.
        {"<lop-item t=\"events\"><x/><title>Census</title><memo-operator>contains</memo-operator>"
         "<memo-value>farm</memo-value><primary>Both</primary><witnessed>Both</witnessed>"
         "<min-tags>1</min-tags><max-tags/><flag-label>Gone</flag-label>"
         "<flag-include>0</flag-include><flag-values>Y</flag-values><heading>H</heading>"
         "<output>a\nb</output><event-filter>Selected</event-filter>"
         "<event-types><v>Census</v><v>Old</v></event-types></lop-item>",
         false, nullptr, ""},
        {"<lop-item t=\"events\"><title>B</title><event-filter>BMDB Only</event-filter>"
         "<event-types><v>Birth</v></event-types></lop-item>",
         false, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Column);
        XmlDoc document = XmlDoc::FromString(
            c.New ? std::string(c.Column) : "<subitems>" + std::string(c.Column) + "</subitems>",
            "test");
        // The node refers into the document, so the changes made by OK can be read through it
        // afterwards.
        const XmlNode column = c.New ? document.Root() : document.Root().FirstChildElement();
        CLoPEventsDialogModel events(context);
        events.SetItem(column);
        if (c.Title)
            events.Frame().Title = c.Title;
        // Stops the test when OK is not possible, since a comparison of the XML would then say
        // nothing about writing.
        ASSERT_TRUE(events.CanOK());
        events.OK();
        EXPECT_EQ(XmlDoc::OuterXml(column), c.Expected.empty() ? c.Column : c.Expected);
    }
    // What the column writer assumes for a stored column that says nothing.
    XmlDoc document = XmlDoc::FromString(
        "<subitems><lop-item t='events'><title>T</title></lop-item></subitems>", "test");
    CLoPEventsDialogModel events(context);
    events.SetItem(document.Root().FirstChildElement());
    // These differ from the starting values of a new column, which has "Primary Only", "Principal
    // Only" and a heading. Filling an old column with those would change what it lists.
    EXPECT_EQ(events.Events().Primary, "Both");
    EXPECT_EQ(events.Events().Witnessed, "Both");
    EXPECT_EQ(events.Events().Heading, "");
    EXPECT_EQ(events.Events().EventFilter, "Selected");
}

TEST(LoPEventsDialogModel, EnablingRulesAndTypeChecks) {
    ItemDialogContext context;
    context.EventTagTypes = [] { return std::vector<std::string>{"Birth", "Census"}; };
    XmlDoc column = XmlDoc::FromString("<lop-item t='events'/>", "test");
    CLoPEventsDialogModel events(context);
    events.SetItem(column.Root());
    EXPECT_EQ(events.Caption(), "Edit List of People Events");
    // Blanks only are no title here.
    events.Frame().Title = "  ";
    EXPECT_FALSE(events.CanOK());
    // A new column starts with "Primary Only", and the choice of witnesses opens only when Primary
    // is set to "Both".
    EXPECT_FALSE(events.WitnessedEnabled());
    events.Events().Primary = "Both";
    EXPECT_TRUE(events.WitnessedEnabled());
    // These three operators compare with no text, so the memo value is locked. "Equals" needs one
    // and unlocks it.
    for (const char* op : {"None", "Is Empty", "Is Not Empty"}) {
        events.Events().MemoOperator = op;
        EXPECT_TRUE(events.MemoValueLocked()) << op;
    }
    events.Events().MemoOperator = "Equals";
    EXPECT_FALSE(events.MemoValueLocked());
    EXPECT_TRUE(events.TagTypesEnabled());
    // The tag types matter only to the "Selected" filter, which a new column starts with. Any
    // check of them is pointless under "BMDB Only", so the list is disabled.
    events.Events().EventFilter = "BMDB Only";
    EXPECT_FALSE(events.TagTypesEnabled());

    events.SetChecked("Census", true);
    events.SetChecked("Birth", true);
    events.SetChecked("Census", false);
    // Types are looked up without regard to case, while the text shows the project's spelling.
    // Census was checked and then unchecked again, so only Birth remains.
    EXPECT_TRUE(events.IsChecked("birth"));
    EXPECT_EQ(events.CheckedText(), "Birth");
    events.UncheckAll();
    EXPECT_EQ(events.CheckedText(), "");
}

} // namespace
