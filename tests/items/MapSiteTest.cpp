/*
 * Builds whole sites over a small family project and checks the map on the home page, with Google,
 * with Bing, and with a flag label the project does not know. FamilyWithPositions makes the
 * project text and MapItem the item markup; the fixture puts the item into the site file, runs the
 * build and keeps its outcome and log. A test has to call Build before it reads the outcome, the
 * log or the home page. Golden files hold the expected content and scripts, and direct checks
 * cover how the keys are written and that they stay out of the log.
 */
#include "tests/sitebuild/BuildFixture.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The family project with positions for its three places: Malmö, Lund and Minneapolis.
std::string FamilyWithPositions() {
    // The coordinates are separated by a space in two rows and by a comma in the other, so the
    // build has to read both forms.
    std::string text = AddRows(FamilyDescriptionText(), "PD",
                               "8 | 55.605 13.0038 | 0\n9 | 55.7047,13.191 | 0\n"
                               "10 | 44.98 -93.265 | 0\n");
    // The second column repeats the first column of the rows above, 8, 9 and 10, so the two tables
    // have to be kept in step.
    return AddRows(std::move(text), "PPV", "1 | 8 | 9 | 0\n2 | 9 | 9 | 0\n3 | 10 | 9 | 0\n");
}

// The strings go in unescaped and must be valid XML text. Alternative values are passed as one
// string with two bars between them, as in Sweden||USA.
std::string PlaceFilter(const std::string& f, const std::string& o, const std::string& v) {
    return "<place-filter><f>" + f + "</f><o>" + o + "</o><v>" + v + "</v></place-filter>";
}

// Two events entries: the births and deaths of Sweden and the USA, numbered and joined by a
// line in date order; and every event of an emigrant outside Lund, with a red marker, without
// labels and coordinates.
std::string MapItem(const std::string& service) {
    // The golden files depend on this text, and the flag label test searches it for the label
    // Emigrant. The last entry has a type other than events and carries no icon or filter, and a
    // build has to get past it to complete.
    return "<item t=\"Map\" id=\"ui90\"><enabled>1</enabled><title>Where the family lived</title>"
           "<show-title>1</show-title><caption>Places of the &lt;b&gt;family&lt;/b&gt;</caption>"
           "<width>500</width><height>400</height><list-position>Right</list-position>"
           "<map-class>Left</map-class><clear>Both</clear><map-service>" +
           service +
           "</map-service><place-format>Use Place SubFields</place-format><zoom>5</zoom>"
           "<map-style>Terrain</map-style><point><coord>55.6,13.0</coord></point><subitems>"
           "<map-item t=\"events\"><title>Births and deaths</title><icon>numbered</icon>"
           "<show-coordinates>1</show-coordinates><show-comment>0</show-comment>"
           "<add-line>1</add-line><line-color>#a03</line-color><line-width>3</line-width>"
           "<primary-only>0</primary-only><show-label>1</show-label>"
           "<event-filter>BMDB Only</event-filter>" +
           PlaceFilter("L6 - Country", "Equals", "Sweden||USA") +
           "</map-item><map-item t=\"events\"><title>Emigrants</title><icon>full-red</icon>"
           "<show-coordinates>0</show-coordinates><flag-label>Emigrant</flag-label>"
           "<flag-include>1</flag-include><flag-values>Y</flag-values>"
           "<show-label>0</show-label>" +
           PlaceFilter("L3 - City", "Does Not Equal", "Lund") +
           "</map-item><map-item t=\"other\"><title>Not an events entry</title></map-item>"
           "</subitems></item>";
}

// A page's own content and its script elements, where the map's script stands.
std::string ContentAndScripts(const std::filesystem::path& page) {
    // The cut runs from the map's first script to the end of the last script on the page; the 9 is
    // the length of the closing script tag. When the map script is missing, the expectation fails
    // but the function goes on, so the condition keeps npos out of substr, which would throw.
    const std::string text = ReadText(page);
    const std::size_t scripts = text.find("<script src=\"map-view.js\"");
    const std::size_t end = text.rfind("</script>");
    EXPECT_NE(scripts, std::string::npos) << text;
    return Content(page) + "\n" +
           (scripts == std::string::npos ? "" : text.substr(scripts, end + 9 - scripts)) + "\n";
}

class MapSite : public ::testing::Test {
protected:
    void Build(const std::string& items, const std::string& places = "") {
        // The replacement ends with the closing tag of the home page item, so the new item becomes
        // its last child.
        std::map<std::string, std::string> edits{
            {HomeEnd, "<page-set>Main Page</page-set>" + items + "</item>"}};
        // The given settings are placed directly after the name of the Places section, ahead of
        // whatever the section already holds.
        if (!places.empty())
            edits.emplace("<s><n>Places</n>", "<s><n>Places</n>" + places);
        site.EditSdf(edits);
        // A failed assertion leaves only this helper, not the test. The outcome then stays
        // NotStarted and the log empty, so the checks in the calling test fail too.
        ASSERT_TRUE(site.Open()) << site.Out();
        outcome = site.Build().MakeSite(true, true);
        log = site.Log();
    }
    std::string Home() const { return ReadText(site.Output() / "index.htm"); }

    BuildSite site{"proj\\family__.pjc", "1", FamilyWithPositions()};
    CQVBuild::Outcome outcome = CQVBuild::Outcome::NotStarted;
    std::string log;
};

TEST_F(MapSite, GoogleMapWithMarkersLineAndFilters) {
    // Parsed, the first value reads site-key&1. In the library address its ampersand becomes %26,
    // which gives site-key%261, while the ampersand that separates the parameters is escaped for
    // HTML. With both settings present the API key is used and the other one stays off the page.
    Build(MapItem("Google"), "<p><n>Google API Key</n><v>site-key&amp;1</v></p>"
                             "<p><n>Google Maps Key</n><v>other-key</v></p>");
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    ExpectGolden(ContentAndScripts(site.Output() / "index.htm"), "map-item-google.htm");
    const std::string home = Home();
    EXPECT_TRUE(Contains(home, "&amp;key=site-key%261\"")) << home;
    EXPECT_FALSE(Contains(home, "other-key")) << home;
    EXPECT_TRUE(Contains(log, "Making map Where the family lived")) << log;
    EXPECT_TRUE(Contains(log, "PlaceFilter=([L3] Does Not Equal &quot;Lund&quot;)")) << log;
    EXPECT_FALSE(Contains(log, "site-key")) << log;
}

TEST_F(MapSite, BingMapWithMarkersLineAndFilters) {
    // The apostrophe would end the script string that holds the key, so the page must show it with
    // a backslash in front.
    Build(MapItem("Bing"), "<p><n>Bing Maps Key</n><v>bing'key</v></p>");
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;
    ExpectGolden(ContentAndScripts(site.Output() / "index.htm"), "map-item-bing.htm");
    EXPECT_TRUE(Contains(Home(), "key:'bing\\'key'")) << Home();
    EXPECT_FALSE(Contains(log, "bing'key")) << log;
}

TEST_F(MapSite, UnknownFlagLabelFailsTheItemNamingMapAndEntry) {
    std::string item = MapItem("Google");
    // The search text includes the closing tag, so it finds the flag label and not the title
    // Emigrants that stands earlier; 8 is the length of Emigrant.
    item.replace(item.find("Emigrant</flag-label>"), 8, "Wanderer");
    Build(item);
    EXPECT_TRUE(Contains(log, "Flag Label 'Wanderer' not found for Map 'Where the family "
                              "lived' and Events entry 'Emigrants'"))
        << log;
}

} // namespace
