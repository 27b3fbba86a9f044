/*
 * Checks the order in which map places and events are listed, the text of an event's popup, and
 * the filter that decides whether a place passes. The sort functions return indexes into the
 * caller's vector and leave the vector as it is. The filter is built from the root node of a small
 * XML document. It then asks for the parts of a place through a callback, which answers a token
 * such as "[L3]" with text, so no database or page is needed.
 */
#include "media/CQVMapPlaceFilter.h"
#include "media/CQVUMapEvent.h"
#include "media/CQVUMapPlace.h"

#include "sitedef/XmlDoc.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Turns an index order into names, so that a failure prints names. Each index must be below
// places.size(), as operator[] does not check it.
std::vector<std::string> Names(const std::vector<CQVUMapPlace>& places,
                               const std::vector<std::size_t>& order) {
    std::vector<std::string> names;
    for (std::size_t i : order)
        names.push_back(places[i].Name);
    return names;
}

TEST(MapPlacesTest, PlacesSortByNameOrFirstEventDateByCharacterCode) {
    std::vector<CQVUMapPlace> places(4);
    places[0].Name = "boston";
    places[0].SortDate = "118500101030000000000";
    places[1].Name = "Zwolle";
    places[1].SortDate = "119000101030000000000";
    places[2].Name = "Amsterdam";
    places[3].Name = "Zwolle"; // no event date yet: first by date
    // Upper-case letters have lower codes than lower-case ones, so "Zwolle" comes before "boston".
    // The two places named Zwolle look alike here, so this line says nothing about their order.
    EXPECT_EQ(Names(places, CQVUMapPlace::SortOrder(places, true)),
              (std::vector<std::string>{"Amsterdam", "Zwolle", "Zwolle", "boston"}));
    // An empty date sorts before any digits, so places 2 and 3 come first and keep their input
    // order. Then "1185..." comes before "1190...".
    EXPECT_EQ(CQVUMapPlace::SortOrder(places, false), (std::vector<std::size_t>{2, 3, 0, 1}));
    EXPECT_TRUE(CQVUMapPlace::SortOrder({}, true).empty());
}

TEST(MapPlacesTest, EventPopupJoinsOnlyThePartsItHas) {
    const auto link = [](int32_t person, int32_t eventNo) -> std::string {
        if (person == 9)
            return {}; // cannot be loaded
        return "<a href=\"p" + std::to_string(person) + ".htm\">P" + std::to_string(person) + "/" +
               std::to_string(eventNo) + "</a>";
    };
    CQVUMapEvent event;
    event.GRecNo = 5;
    event.Per1 = 3;
    // The second number given to the link function is GRecNo, hence "P3/5". With no label, date or
    // second person, no comma may be left over.
    EXPECT_EQ(event.PopupText("", link), "<a href=\"p3.htm\">P3/5</a>");
    event.Label = "Birth & <Baptism>";
    event.Per2 = 4;
    // The label is escaped for HTML, while the links go in as they are, because they are markup
    // already.
    EXPECT_EQ(event.PopupText("1 Jan 1900", link),
              "Birth &amp; &lt;Baptism&gt;, 1 Jan 1900, <a href=\"p3.htm\">P3/5</a>, "
              "<a href=\"p4.htm\">P4/5</a>");
    event.Per1 = 9;
    event.Per2 = 0;
    // Person 9 gives an empty link and person 0 stands for nobody; both vanish together with their
    // commas.
    EXPECT_EQ(event.PopupText("", link), "Birth &amp; &lt;Baptism&gt;");
}

TEST(MapPlacesTest, EventsSortByDate) {
    std::vector<CQVUMapEvent> events(3);
    events[0].SortDate = "119000000";
    events[1].SortDate = "118000000";
    events[2].SortDate = "119000000";
    // Events 0 and 2 have the same date and keep their input order behind the earlier event 1.
    EXPECT_EQ(CQVUMapEvent::SortOrder(events), (std::vector<std::size_t>{1, 0, 2}));
}

TEST(MapPlaceFilterTest, RowsTestPlacePartsNatively) {
    const std::map<std::string, std::string> boston{{"[L3]", "Boston"}, {"[L5]", "Massachusetts"}};
    const std::map<std::string, std::string> leiden{
        {"[L3]", "Leiden"}, {"[L5]", "Zuid-Holland"}, {"[L10]", "The Hague"}};
    // The returned function refers to the map, which must outlive it. A part the place lacks reads
    // as empty text, just like a part that is present but blank.
    const auto parts = [](const std::map<std::string, std::string>& place) {
        return [&place](const std::string& token) {
            auto found = place.find(token);
            return found == place.end() ? std::string() : found->second;
        };
    };
    const auto row = [](const char* f, const char* o, const char* v) {
        return std::string("<place-filter><f>") + f + "</f><o>" + o + "</o><v>" + v +
               "</v></place-filter>";
    };
    struct Case {
        std::string Rows;
        bool Boston;
        bool Leiden;
    };
    // "||" separates alternatives: a positive operator needs one of them to match, a negative one
    // needs none to match. "Holl||chuse" therefore fails both places, since Massachusetts contains
    // "chuse" and Zuid-Holland contains "Holl". An empty value with Contains passes only where the
    // part has text. Several rows must all pass.
    const Case cases[] = {
        {"", true, true},
        {row("L3 - City", "Equals", "Leiden||Boston"), true, true},
        {row("L3 - City", "Equals", "boston"), false, false}, // case matters
        {row("L3 - City", "Does Not Equal", "Leiden||Delft"), true, false},
        {row("L5 - State", "Contains", "Holl"), false, true},
        {row("L5 - State", "Does Not Contain", "Holl||chuse"), false, false},
        {row("L5 - State", "Starts With", "Mass"), true, false},
        {row("L5 - State", "Ends With", "land"), false, true},
        {row("L10 - Temple", "Is Empty", "ignored"), true, false},
        {row("l10 - Temple", "Is Not Empty", ""), false, true},
        {row("L3 - City", "Contains", ""), true, true},
        {row("L10 - Temple", "Contains", ""), false, true},
        {row("L3 - City", "Equals", "Boston") + row("L5 - State", "Equals", "Ohio"), false, false},
        {row("L3 - City", "Is Like", "Boston"), false, false}, // unknown operator
        // Text that would be script elsewhere is only ever compared.
        {row("L3 - City", "Equals", "\") Or (1=1) Or (\""), false, false},
    };
    for (const Case& c : cases) {
        XmlDoc doc = XmlDoc::FromString("<map-item t=\"events\">" + c.Rows + "</map-item>", "test");
        CQVMapPlaceFilter filter(doc.Root());
        // A row with an unknown operator still counts as a row: the filter is not empty, and it
        // passes nobody.
        EXPECT_EQ(filter.Empty(), c.Rows.empty());
        EXPECT_EQ(filter.Passes(parts(boston)), c.Boston) << c.Rows;
        EXPECT_EQ(filter.Passes(parts(leiden)), c.Leiden) << c.Rows;
    }
}

TEST(MapPlaceFilterTest, KeepsAtMostSixtyFourValuesAndAsksEachPartOnce) {
    std::string values;
    for (int i = 1; i <= 65; ++i)
        values += (i > 1 ? "||" : "") + std::to_string(i);
    XmlDoc doc = XmlDoc::FromString(
        "<map-item><place-filter><f>L3 - City</f><o>Equals</o><v>" + values +
            "</v></place-filter><place-filter><f>L3 - City</f><o>Is Not Empty</o></place-filter>"
            "</map-item>",
        "test");
    CQVMapPlaceFilter filter(doc.Root());
    int asked = 0;
    const auto part = [&](const std::string& text) {
        return [&, text](const std::string&) {
            ++asked;
            return text;
        };
    };
    EXPECT_TRUE(filter.Passes(part("64")));
    // Both rows test [L3], yet the callback runs once for the whole Passes call.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(filter.Passes(part("65")));
    // Cutting at the last "||" removes 65, the one value beyond the limit, so the expected list
    // ends with 64.
    EXPECT_EQ(filter.Describe(), "([L3] Equals \"" + values.substr(0, values.rfind("||")) +
                                     "\") And ([L3] Is Not Empty)");
}

} // namespace
