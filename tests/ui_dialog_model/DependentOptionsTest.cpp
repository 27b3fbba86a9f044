/*
 * Checks across many dialogs that values greyed by an option outlive the option being turned off.
 * Cases() lists the dialogs as data, and a single test runs them all alike: it loads the stored
 * item into a new model, sets the option, presses OK and compares the dependent elements, first
 * with the option off and then with it on. What passes from one round to the next is the stored
 * XML, so a value missing there is lost.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "ui/dialogs/calendar/CCalendarEventsDialogModel.h"
#include "ui/dialogs/charts/CChartDialogModel.h"
#include "ui/dialogs/exhibits/CExhibitGalleryDialogModel.h"
#include "ui/dialogs/exhibits/CPictureDialogModel.h"
#include "ui/dialogs/frame/CFlagFilterLists.h"
#include "ui/dialogs/lists/CLoPDialogModel.h"
#include "ui/dialogs/lists/CLoPEventsDialogModel.h"
#include "ui/dialogs/maps/CMapEventsDialogModel.h"
#include "ui/dialogs/settings/CTagGroupDialogModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One option that greys others while it is off: the dialog, a stored item with the option on
// and its dependents set away from their starting values, how the user turns the option off
// and on again, and the elements that must come back as they were.
struct DependentCase {
    const char* Name;
    // A factory and not a model, because each round needs a new one.
    std::function<std::unique_ptr<CItemDialogModel>(const ItemDialogContext&)> Make;
    std::string Item;
    // Called with true it must choose the value Item stores, or the second round would not return
    // to the starting state.
    std::function<void(CItemDialogModel&, bool)> SetParent;
    // Element names looked up directly under the item. At least one must occur in Item, or the
    // test stops.
    std::vector<std::string> Dependents;
};

// Serves models whose constructor needs nothing but the context; the list of people model takes a
// second argument and has a lambda of its own in the table.
template <class Model>
std::function<std::unique_ptr<CItemDialogModel>(const ItemDialogContext&)> Maker() {
    return [](const ItemDialogContext& context) { return std::make_unique<Model>(context); };
}

// Wraps a setter for one model so that all cases share a signature. The cast is to a reference, so
// a case whose Maker and Parent name different models throws std::bad_cast instead of editing the
// wrong object. Model has to be named at the call, since it cannot be deduced from a lambda.
template <class Model>
std::function<void(CItemDialogModel&, bool)> Parent(std::function<void(Model&, bool)> set) {
    return [set](CItemDialogModel& model, bool on) { set(dynamic_cast<Model&>(model), on); };
}

// Fills the list of people model's second constructor argument; the item in that case holds no
// columns, so null is enough.
std::unique_ptr<ISubItem> NoColumn(const std::string&, const std::string&) {
    return nullptr;
}

const std::string NoFlag = CFlagFilterLists::NoFlag;
// Include 0 and "Y?" differ from the 1 and the empty text that the calendar events model gives a
// flag stored without them, so a fall back to starting values would show.
const std::string Flag = "<flag-label>Living</flag-label><flag-include>0</flag-include>"
                         "<flag-values>Y?</flag-values>";
// What a box chart needs for OK.
const std::string Chart = "<title>T</title><url>t</url><subjectid>1</subjectid>"
                          "<box-width>90</box-width><box-height>20</box-height>";
const std::string Types = "<event-filter>Selected</event-filter>"
                          "<event-types><v>Death</v><v>Birth</v></event-types>";

std::vector<DependentCase> Cases() {
    return {
        {"ChartSpouseOptions",
         Maker<CChartDialogModel>(),
         "<item t='Chart' st='Descendant'>" + Chart +
             "<include-spouses>1</include-spouses><include-childless>1</include-childless>"
             "<include-marriage-date>1</include-marriage-date><spouse-link>0</spouse-link>"
             "<use-spouse-style>1</use-spouse-style></item>",
         Parent<CChartDialogModel>([](auto& m, bool on) { m.Chart().IncludeSpouses = on; }),
         {"include-childless", "include-marriage-date", "spouse-link", "use-spouse-style"}},
        {"ChartFlagFilter",
         Maker<CChartDialogModel>(),
         "<item t='Chart' st='Pedigree (Comp)'>" + Chart + Flag + "</item>",
         Parent<CChartDialogModel>([](auto& m, bool on) { m.ChooseFilterFlag(on ? 1 : 0); }),
         {"flag-include", "flag-values"}},
        {"ChartAccentRows",
         Maker<CChartDialogModel>(),
         "<item t='Chart' st='Pedigree (Comp)'>" + Chart +
             "<accent-flag>Adopted</accent-flag><accent><v>Y</v><n>Adopted</n></accent>"
             "<accent><v/><n/></accent><accent><v>N</v><n>Born to</n></accent></item>",
         Parent<CChartDialogModel>([](auto& m, bool on) { m.ChooseAccentFlag(on ? 2 : 0); }),
         {"accent"}},
        {"PictureLightbox",
         Maker<CPictureDialogModel>(),
         "<item t='Picture'><title>tree</title><thumb-option>Thumbnail link to "
         "image</thumb-option><enable-lightbox>1</enable-lightbox></item>",
         Parent<CPictureDialogModel>([](auto& m, bool on) {
             // The on value repeats the text stored in the item word for word.
             m.Picture().ThumbOption = on ? "Thumbnail link to image" : "None";
         }),
         {"enable-lightbox"}},
        {"ExhibitGalleryTextField",
         Maker<CExhibitGalleryDialogModel>(),
         "<item t='Exhibit Gallery'><title>G</title><url>g</url><text-field>Caption</text-field>"
         "<text-operator>Does not contain</text-operator><text-contains>x</text-contains>"
         "</item>",
         Parent<CExhibitGalleryDialogModel>(
             [](auto& m, bool on) { m.Gallery().TextField = on ? "Caption" : "None"; }),
         {"text-operator", "text-contains"}},
        {"ExhibitGalleryFlag",
         Maker<CExhibitGalleryDialogModel>(),
         "<item t='Exhibit Gallery'><title>G</title><url>g</url>"
         "<record-type>Person</record-type>" +
             Flag + "</item>",
         Parent<CExhibitGalleryDialogModel>(
             [](auto& m, bool on) { m.Gallery().FlagLabel = on ? "Living" : NoFlag; }),
         {"flag-include", "flag-values"}},
        {"ListOfPeopleFlag",
         [](const ItemDialogContext& context) {
             return std::make_unique<CLoPDialogModel>(context, NoColumn);
         },
         "<item t='LoP'><title>L</title>" + Flag + "</item>",
         Parent<CLoPDialogModel>(
             [](auto& m, bool on) { m.List().FlagLabel = on ? "Living" : NoFlag; }),
         {"flag-include", "flag-values"}},
        {"TagGroupFlag",
         Maker<CTagGroupDialogModel>(),
         "<item t='Tag Group'><title>G</title>" + Flag + "</item>",
         Parent<CTagGroupDialogModel>([](auto& m, bool on) { m.SetFlagIndex(on ? 1 : 0); }),
         {"flag-include", "flag-values"}},
        {"TagGroupEventTypes",
         Maker<CTagGroupDialogModel>(),
         "<item t='Tag Group'><title>G</title>" + Types + "</item>",
         Parent<CTagGroupDialogModel>(
             [](auto& m, bool on) { m.Group().EventFilter = on ? "Selected" : "All"; }),
         {"event-types"}},
        {"MapEventsFlagAndTypes",
         Maker<CMapEventsDialogModel>(),
         "<map-item t='events'><title>E</title>" + Flag + Types + "</map-item>",
         Parent<CMapEventsDialogModel>([](auto& m, bool on) {
             // This case moves two parents in one round, the flag and the event filter, and so
             // watches the dependents of both.
             m.Entry().FlagLabel = on ? "Living" : NoFlag;
             // Off is "BMDB Only" here where the other cases use "All": the types must survive
             // under either filter.
             m.Entry().EventFilter = on ? "Selected" : "BMDB Only";
         }),
         {"flag-include", "flag-values", "event-types"}},
        {"CalendarEventsFlagAndTypes",
         Maker<CCalendarEventsDialogModel>(),
         "<cal-item t='events'><title>E</title>" + Flag + Types + "</cal-item>",
         Parent<CCalendarEventsDialogModel>([](auto& m, bool on) {
             m.Events().FlagLabel = on ? "Living" : NoFlag;
             m.Events().EventFilter = on ? "Selected" : "All";
         }),
         {"flag-include", "flag-values", "event-types"}},
        {"ListOfPeopleEventTypes",
         Maker<CLoPEventsDialogModel>(),
         "<lop-item t='events'><title>E</title>" + Types + "</lop-item>",
         Parent<CLoPEventsDialogModel>(
             [](auto& m, bool on) { m.Events().EventFilter = on ? "Selected" : "All"; }),
         {"event-types"}},
    };
}

// Collects the elements name by name, and those of one name in document order. A dropped element
// shortens the text and a changed value alters it, while a move between elements of different
// names goes unnoticed. For the chart's accent rows all three elements count, so the blank one in
// the middle must keep its place.
std::string Markup(XmlNode item, const std::vector<std::string>& names) {
    std::string markup;
    for (const std::string& name : names)
        for (XmlNode child : XmlDoc::Children(item, name))
            markup += XmlDoc::OuterXml(child);
    return markup;
}

// Before this was fixed, turning an option off dropped the values it greys (or loaded them
// empty), so turning it on again in a later session brought back the starting values: a
// descendant chart lost its marriage years and spouse style.
TEST(DependentOptions, TurningAnOptionOffAndOnAgainKeepsTheValuesItGreys) {
    ItemDialogContext context;
    // The order matters to the cases that choose by index: 0 is no flag, 1 is Living for the
    // filters, and 2 is Adopted for the accent rows.
    context.Flags = [] {
        return std::vector<ItemDialogFlag>{{"Living", "?YN"}, {"Adopted", "NY"}};
    };
    context.EventTagTypes = [] { return std::vector<std::string>{"Birth", "Death"}; };
    // Copies the function just set, so this has to come after it.
    context.UserTagTypes = context.EventTagTypes;
    context.GraphicChoices = [] { return std::string("none||tree"); };
    for (const DependentCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        // The wrapping element gives the item a parent, as an entry in a list of sub-items has.
        XmlDoc document = XmlDoc::FromString("<subitems>" + c.Item + "</subitems>", "test");
        // A handle into the document, not a copy: what OK writes is seen through it in the checks
        // below.
        const XmlNode item = document.Root().FirstChildElement();
        const std::string before = Markup(item, c.Dependents);
        // Guards the comparison: with a misspelt dependent name, empty text would match empty text
        // and the case would pass without testing anything.
        ASSERT_FALSE(before.empty());

        // Off comes first because the item is stored with the option on; starting with on would
        // change nothing.
        for (const bool on : {false, true}) {
            // Taken anew in each round, as OK has rewritten the item since the last one.
            const std::string previous = XmlDoc::OuterXml(item);
            // A new model stands for a later session: nothing remembered by the previous one can
            // bring the values back.
            std::unique_ptr<CItemDialogModel> model = c.Make(context);
            model->SetItem(item);
            // Must follow SetItem, which loads the stored option and would undo the change.
            c.SetParent(*model, on);
            model->OK();
            // A refused OK would leave the item as it was and make the comparison below pass, so
            // this ends the test, remaining cases included, and prints what the dialog still
            // misses.
            ASSERT_EQ(model->ReturnCode(), CItemDialogModel::ReturnOK) << model->Missing();
            // Proves that SetParent took effect; otherwise unchanged dependents would say nothing.
            EXPECT_NE(XmlDoc::OuterXml(item), previous) << "the option did not change";
            // Both rounds compare with the text from before the first one, so the values must be
            // in the XML even while the option is off.
            EXPECT_EQ(Markup(item, c.Dependents), before) << (on ? "on again" : "off");
        }
    }
}

} // namespace
