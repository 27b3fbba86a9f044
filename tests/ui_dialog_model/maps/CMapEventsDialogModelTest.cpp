/*
 * Checks the model behind a single map-events entry by loading XML, editing and comparing the XML
 * that OK leaves. LoadEditOk carries most tests: it builds the document, binds a model to the
 * entry, hands that model to the test's callback and then presses OK. The callback therefore does
 * two jobs, checking the state as loaded and making the changes whose result the returned text
 * shows. Cancel is tested apart, on a model built by hand, since LoadEditOk always ends in OK.
 */
#include "ui/dialogs/maps/CMapEventsDialogModel.h"

#include "sitedef/XmlDoc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class MapEventsDialogModel : public ::testing::Test {
protected:
    MapEventsDialogModel() {
        context.ProgramFolder = std::filesystem::path(QV_SOURCE_DIR) / "data";
        // The order matters: ticked types are expected back in this order, both in CheckedText and
        // in the saved event-types.
        context.EventTagTypes = [] { return std::vector<std::string>{"Birth", "Census", "Death"}; };
        // The second string is what FlagValuesHint returns once the flag "Living" is chosen.
        context.Flags = [] { return std::vector<ItemDialogFlag>{{"Living", "?NY"}}; };
    }
    // Loads the entry, lets edit change the model, presses OK and answers the entry's XML.
    // A stored entry inside its list; a new one (isNew) the root of its own document.
    template <class Edit>
    std::string LoadEditOk(const std::string& entryXml, Edit edit, bool isNew = false) {
        XmlDoc document =
            XmlDoc::FromString(isNew ? entryXml : "<subitems>" + entryXml + "</subitems>", "test");
        // This node points into document, so OK's changes can be read back through it after the
        // model has written.
        const XmlNode entry = isNew ? document.Root() : document.Root().FirstChildElement();
        CMapEventsDialogModel model(context);
        model.SetItem(entry);
        edit(model);
        // The callback has to leave the entry in a state that OK accepts, which includes a title
        // that is not blank.
        EXPECT_TRUE(model.CanOK());
        model.OK();
        EXPECT_EQ(model.ReturnCode(), 1);
        return XmlDoc::OuterXml(entry);
    }

    ItemDialogContext context;
};

// What a new entry receives after its title and icon. Flag, event filter and place filters are
// absent, since they are not written while they hold nothing to store.
constexpr const char* NewEntryDefaults =
    "<show-coordinates>1</show-coordinates><show-comment>0</show-comment><add-line>0</add-line>"
    "<line-color>blue</line-color><line-width>3</line-width><primary-only>0</primary-only>"
    "<show-label>1</show-label>";

TEST_F(MapEventsDialogModel, NewEntryKeepsDefaultsAndHasNoIcon) {
    const std::string saved = LoadEditOk(
        "<map-item t='events'/>",
        [](CMapEventsDialogModel& m) {
            EXPECT_EQ(m.Caption(), "Edit Map Events");
            EXPECT_FALSE(m.CanOK());
            m.Frame().Title = "   ";
            EXPECT_FALSE(m.CanOK());
            m.Frame().Title = "Births";
            EXPECT_EQ(m.Entry().Icon, "");
            // The model reports "All" for an entry without a filter, and the saved text below has
            // no event-filter child for it.
            EXPECT_EQ(m.Entry().EventFilter, "All");
            EXPECT_FALSE(m.TagTypesEnabled());
            EXPECT_FALSE(m.LineEnabled());
            EXPECT_FALSE(m.FlagChosen());
        },
        true);
    EXPECT_EQ(saved, std::string("<map-item t=\"events\"><title>Births</title><icon/>") +
                         NewEntryDefaults + "</map-item>");
}

TEST_F(MapEventsDialogModel, EditEveryValue) {
    const std::string saved = LoadEditOk(
        "<map-item t='events'><title>Old</title></map-item>", [](CMapEventsDialogModel& m) {
            // The map writer draws a stored entry without an icon with none, and no line.
            EXPECT_EQ(m.Entry().Icon, "");
            EXPECT_EQ(m.Entry().LineColor, "");
            // A reference into the model, so the assignments through e are what OK later writes.
            CMapEventsDialogModel::EntryState& e = m.Entry();
            m.Frame().Title = "Census";
            // The name is matched without regard to case and stored in the list's spelling. The
            // unknown name in the next call returns false and leaves full-red in place.
            EXPECT_TRUE(m.ChooseIcon("Full-Red"));
            EXPECT_FALSE(m.ChooseIcon("no-such-icon"));
            EXPECT_EQ(e.Icon, "full-red");
            e.ShowCoordinates = false;
            e.ShowComment = true;
            e.AddLine = true;
            EXPECT_TRUE(m.LineEnabled());
            e.LineColor = "#f00";
            e.LineWidth = "5";
            e.FlagLabel = "Living";
            EXPECT_EQ(m.FlagValuesHint(), "?NY");
            m.SetIncludeIndex(0);
            e.FlagValues = "YN";
            e.PrimaryOnly = true;
            e.ShowLabel = false;
            e.EventFilter = "Selected";
            EXPECT_TRUE(m.TagTypesEnabled());
            // Ticked in the order Death, Birth, but saved as Birth, Death: the order of the
            // offered list decides, not that of the clicks.
            m.SetChecked("Death", true);
            m.SetChecked("Birth", true);
            // Slots 1 and 4 are filled and slot 0 stays blank. The saved entry holds just two
            // place-filter elements in a row, so blank slots leave no gap.
            e.PlaceFilters[1] = {"L3 - City", "Equals", "Paris||Lyon"};
            e.PlaceFilters[4] = {"L6 - Country", "Is Empty", "kept"};
            // Slot 0 has no field chosen, so there is nothing for an operator to act on.
            EXPECT_FALSE(m.OperatorEnabled(0));
            EXPECT_TRUE(m.ValueEnabled(1));
            EXPECT_TRUE(m.OperatorEnabled(4));
            // "Is Empty" compares with nothing, so its value is disabled. The text "kept" is still
            // written, and is there again if the operator changes back.
            EXPECT_FALSE(m.ValueEnabled(4));
        });
    EXPECT_EQ(saved, "<map-item t=\"events\"><title>Census</title><icon>full-red</icon>"
                     "<show-coordinates>0</show-coordinates><show-comment>1</show-comment>"
                     "<add-line>1</add-line><line-color>#f00</line-color><line-width>5</line-width>"
                     "<flag-label>Living</flag-label><flag-include>0</flag-include>"
                     "<flag-values>YN</flag-values><primary-only>1</primary-only>"
                     "<show-label>0</show-label><event-filter>Selected</event-filter>"
                     "<event-types><v>Birth</v><v>Death</v></event-types>"
                     "<place-filter><f>L3 - City</f><o>Equals</o><v>Paris||Lyon</v></place-filter>"
                     "<place-filter><f>L6 - Country</f><o>Is Empty</o><v>kept</v></place-filter>"
                     "</map-item>");
}

TEST_F(MapEventsDialogModel, StoredEntriesRoundTrip) {
    const struct {
        const char* Stored;
        const char* Expected; // nullptr: as stored
    } cases[] = {
        // Values load in the lists' spelling; unknown children, subject IDs, a flag the
        // project no longer has, a stored icon and types no longer offered are kept.
        {"<map-item t=\"events\"><x a=\"1\"/><title>E</title><icon>Full-05</icon>"
         "<subject-ids>1,2</subject-ids><flag-label>Gone</flag-label>"
         "<flag-include>1</flag-include><flag-values>Y</flag-values>"
         "<event-filter>selected</event-filter><event-types><v>census</v><v>Old</v>"
         "</event-types><place-filter><f>l3 - city</f><o>contains</o><v>a</v></place-filter>"
         "</map-item>",
         nullptr},
        {"<map-item t=\"events\"><title>B</title><icon/><event-filter>BMDB Only</event-filter>"
         "<event-types><v>Birth</v></event-types></map-item>",
         nullptr},
        // A stored entry with an empty title still loads its values.
        {"<map-item t=\"events\"><title/><icon/><line-width>9</line-width></map-item>",
         "<map-item t=\"events\"><title>T</title><icon/><line-width>9</line-width></map-item>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        EXPECT_EQ(LoadEditOk(c.Stored,
                             [](CMapEventsDialogModel& m) {
                                 // Gives a title to the third case alone, because OK refuses an
                                 // empty one. The other cases go through without any edit, which
                                 // makes them true round trips.
                                 if (m.Frame().Title.empty())
                                     m.Frame().Title = "T";
                             }),
                  c.Expected ? c.Expected : c.Stored);
    }
}

TEST_F(MapEventsDialogModel, FlagValuesAreDroppedWithoutAFlagAndCancelChangesNothing) {
    // FlagValues is set here without a FlagLabel, and the saved text must contain no flag child at
    // all. Ticking and unticking all types likewise leaves no event-types behind.
    EXPECT_EQ(LoadEditOk(
                  "<map-item t='events'/>",
                  [](CMapEventsDialogModel& m) {
                      m.Frame().Title = "N";
                      m.Entry().FlagValues = "Y";
                      m.CheckAll(true);
                      EXPECT_EQ(m.CheckedText(), "Birth, Census, Death");
                      m.CheckAll(false);
                      EXPECT_EQ(m.CheckedText(), "");
                  },
                  true),
              std::string("<map-item t=\"events\"><title>N</title><icon/>") + NewEntryDefaults +
                  "</map-item>");

    const std::string stored =
        "<map-item t=\"events\"><title>Keep</title><icon>x</icon></map-item>";
    // The entry is the root of its own document here, so the comparison at the end covers the
    // whole document.
    XmlDoc entry = XmlDoc::FromString(stored, "test");
    CMapEventsDialogModel model(context);
    model.SetItem(entry.Root());
    model.Frame().Title = "Changed";
    model.Entry().AddLine = true;
    model.Cancel();
    // Cancel gives 2, where LoadEditOk expects 1 after OK.
    EXPECT_EQ(model.ReturnCode(), 2);
    EXPECT_EQ(XmlDoc::OuterXml(entry.Root()), stored);
}

} // namespace
