#include "foundation/CFileChoice.h"
#include "pages/CQVPersonEntryMapLinks.h"
#include "pages/CQVPlaceMapLinks.h"
#include "tests/support/ProjectText.h"
#include "tests/support/ScratchFolder.h"
#include "tests/tmg/TestProject.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGStyleFormatter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Places 20 and up, added to the names project: parts are "number | text" pairs (L1 = 1).
struct TestPlace {
    int recNo;
    std::string comment;
    std::map<int, std::string> parts;
};

const std::vector<TestPlace>& TestPlaces() {
    static const std::vector<TestPlace> places = {
        {20, "", {{3, "Boston"}, {5, "Massachusetts"}, {6, "USA"}, {9, "42.35 -71.06"}}},
        {21, "", {{3, "Springfield"}, {5, "Illinois"}}}, // city and state
        {22, "", {{2, "Main Street"}, {5, "Ohio"}}},     // detail and state only
        {23, "", {{5, "Ohio"}, {6, "USA"}}},             // state and country only
        {24, "", {{3, "Lund"}}},                         // no state, no country
        {25, "[:NO-PLACE-MAP-LINK:]", {{3, "Malmo"}, {6, "Sweden"}, {9, "55.6 13.0"}}},
        {26, "[:PLACE-MAP-LINK:]", {{3, "Ystad"}}}, // the map-link code
        {27,
         "",
         {{2, "Farm [GEO-PLACE:]Farm, , Ystad, , Skane, Sweden[:GEO-PLACE]"},
          {9, "55.4 13.8"}}},                                     // a geographic place
        {28, "", {{3, "Nowhere"}, {6, "USA"}, {9, "95.0 10.0"}}}, // position off the globe
        {29, "", {{3, "Say \"<script>x</script>\" [L6]"}, {5, "[CITY]"}, {6, "Canada"}}},
    };
    return places;
}

std::string PlaceRows(std::string text) {
    std::string p, pd, ppv;
    int uid = 100;
    for (const TestPlace& place : TestPlaces()) {
        p += std::to_string(place.recNo) + " | 2 | | " + place.comment + " | 1\n";
        for (const auto& [type, value] : place.parts) {
            pd += std::to_string(uid) + " | " + value + "\n";
            ppv += std::to_string(place.recNo) + " | " + std::to_string(uid) + " | " +
                   std::to_string(type) + "\n";
            ++uid;
        }
    }
    text = AddRows(std::move(text), "P", p);
    text = AddRows(std::move(text), "PD", pd);
    return AddRows(std::move(text), "PPV", ppv);
}

class MapLinksTest : public ::testing::Test {
protected:
    MapLinksTest()
        : project(TestProject::Parse(PlaceRows(
              ReadText(std::filesystem::path(QV_SOURCE_DIR) / "tests/fixtures/names.tmgdesc")))) {
        project.Attach(db);
        if (!db.OpenDataset())
            throw db.LastOpenError().value();
        db.DSID = 1;
        formatter->LoadStyles(db);
        places.OpenTable(db);
    }

    CFileChoice Settings(const std::string& ini) {
        scratch.Write("quorvel.ini", ini);
        return CFileChoice::ProgramIni((scratch.Path() / "").string(), "");
    }

    CTMGPlaceLoader& Place(int recNo) {
        EXPECT_TRUE(places.LoadPlace(recNo)) << recNo;
        return places;
    }

    ScratchFolder scratch;
    TestProject project;
    CTMGDB db;
    std::shared_ptr<CTMGStyleFormatter> formatter = std::make_shared<CTMGStyleFormatter>();
    CTMGPlaceLoader places{formatter};
};

constexpr const char* SitesIni = R"([Map Any]
LinkText=a
HRefLatLong=ll
HRefPlace=pl

[Map Point]
LinkText=pt
TitleText=  Point map  
LinkTarget= mapwin 
HRefLatLong=https://p.example/?at=[LATDEC],[LONGDEC]&dms=[LATDEG]/[LATMIN]/[LATSEC]/[LONGDEG]/[LONGMIN]/[LONGSEC]

[Map Search]
LinkText=<b>s</b>
HRefPlace=https://s.example/?q=[L3+L5]&again=[L3+L5]&c=[L6]&open=[L3

[Map USA]
LinkText=u
Condition=[L6] = "USA" And Len([L3]) > 0
HRefLatLong=https://u.example/ll
HRefPlace=https://u.example/pl

[Map Broken]
LinkText=b
Condition=[L6] = = 1
HRefLatLong=https://b.example/
HRefPlace=https://b.example/

[Map NoText]
TitleText=never
HRefPlace=https://n.example/
)";

// Which places get links at all, and from which template.
TEST_F(MapLinksTest, PlacesGetLinksByPositionCodesAndParts) {
    CFileChoice settings = Settings(SitesIni);
    CQVPlaceMapLinks links;
    links.AddSite(settings, "Any");
    struct Case {
        int place;
        bool needLatLong;
        const char* expected; // "ll", "pl" or "" for no link
    };
    const Case cases[] = {
        {20, false, "ll"}, {20, true, "ll"}, // a valid position
        {21, false, "pl"}, {21, true, ""},   // city and state, no position
        {22, false, ""},                     // detail and state only
        {23, false, "pl"},                   // state and country only
        {24, false, ""},                     // neither state nor country
        {25, false, ""},   {25, true, ""},   // no-map-link code beats a valid position
        {26, true, "pl"},                    // map-link code
        {27, true, "pl"},                    // geographic place: its L9 part is not read
        {28, false, "pl"}, {28, true, ""},   // a position off the globe counts as none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.place) + (c.needLatLong ? " need" : ""));
        const std::string result = links.GetLinks(Place(c.place), c.needLatLong, ",");
        if (*c.expected == '\0')
            EXPECT_EQ(result, "");
        else
            EXPECT_NE(result.find(std::string(" href=\"") + c.expected + "\">a</a>"),
                      std::string::npos)
                << result;
    }
}

TEST_F(MapLinksTest, WritesLinksFromTheTemplates) {
    CFileChoice settings = Settings(SitesIni);
    CQVPlaceMapLinks links;
    for (const char* name : {"Point", "Search", "NoText", "Missing"})
        links.AddSite(settings, name);
    // Sites without link text are not added.
    ASSERT_EQ(links.SiteCount(), 2);
    EXPECT_EQ(links.Site(0).TitleText, "Point map");
    // Not framed: the target is dropped.
    EXPECT_EQ(links.Site(0).LinkTarget, "");

    // A valid position takes the position template only; the place template stays unused.
    EXPECT_EQ(links.GetLinks(Place(20), false, " "),
              "<a class=\"maplink\" title=\"Point map: Boston, Massachusetts, USA\" "
              "href=\"https://p.example/?at=42.35,-71.06&dms=42/21/0/-71/3/36\">pt</a>");
    // Without one the place template: groups URL-encoded, a repeated group filled each time,
    // an unclosed "[" kept as text; the link text is the settings file's markup, and the title
    // (which defaults to it) is escaped.
    EXPECT_EQ(links.GetLinks(Place(21), false, " "),
              "<a class=\"maplink\" title=\"&lt;b&gt;s&lt;/b&gt;: Springfield, Illinois\" "
              "href=\"https://s.example/?q=Springfield,+Illinois&again=Springfield,+Illinois"
              "&c=&open=[L3\"><b>s</b></a>");

    links.SetCssClass("");
    EXPECT_EQ(links.GetLinks(Place(21), false, " ").rfind("<a title=\"&lt;b&gt;", 0), 0u);
}

TEST_F(MapLinksTest, JoinsLinksAsTextOrIconsAndKeepsTargetsOnFramedSites) {
    CFileChoice settings = Settings(SitesIni);
    CQVPlaceMapLinks links;
    links.SiteIsFramed = true;
    links.AddSite(settings, "Any");
    links.AddSite(settings, "Point");
    EXPECT_EQ(links.Site(1).LinkTarget, " target=\"mapwin\"");
    const std::string text = links.GetLinks(Place(20), false, " | ");
    EXPECT_NE(text.find(">a</a> | <a "), std::string::npos) << text;
    EXPECT_NE(text.find("\" target=\"mapwin\">pt</a>"), std::string::npos) << text;

    links.UseLinkIcon = true;
    const std::string icon = CQVPlaceMapLinks::IconLink;
    const std::string icons = links.GetLinks(Place(20), false, " | ");
    EXPECT_EQ(icons.find(" | "), std::string::npos) << icons;
    EXPECT_NE(icons.find(icon + "</a><a "), std::string::npos) << icons;
    EXPECT_EQ(icons.find(">a</a>"), std::string::npos) << icons;
}

TEST_F(MapLinksTest, ConditionsSeePlaceValuesAsValues) {
    CFileChoice settings = Settings(SitesIni);
    CQVPlaceMapLinks links;
    links.AddSite(settings, "USA");
    links.AddSite(settings, "Broken");
    // The broken condition never holds; the other decides per place.
    EXPECT_EQ(links.GetLinks(Place(20), false, ","),
              "<a class=\"maplink\" title=\"u: Boston, Massachusetts, USA\" "
              "href=\"https://u.example/ll\">u</a>");
    EXPECT_EQ(links.GetLinks(Place(23), false, ","), ""); // USA, but no city
    EXPECT_EQ(links.GetLinks(Place(29), false, ","), ""); // Canada
}

TEST_F(MapLinksTest, PlaceTextStaysTextInAddressesAndTitles) {
    CFileChoice settings = Settings(R"([Map Q]
LinkText=q
HRefPlace=https://q.example/?city=[L3]&state=[L5]
Condition=[L3] <> ""
)");
    CQVPlaceMapLinks links;
    links.AddSite(settings, "Q");
    const std::string link = links.GetLinks(Place(29), false, ",");
    // The city holds quotes, markup and "[L6]", the state "[CITY]": both are encoded once and
    // never read again as placeholders or as script.
    EXPECT_EQ(link,
              "<a class=\"maplink\" title=\"q: Say &quot;&lt;script&gt;x&lt;/script&gt;&quot; "
              "[L6], [CITY], Canada\" href=\"https://q.example/"
              "?city=Say+%22%3Cscript%3Ex%3C%2Fscript%3E%22+[L6]&state=[CITY]\">q</a>");
}

TEST_F(MapLinksTest, WarnsOnceOfAnUnreadablePosition) {
    CFileChoice settings = Settings(SitesIni);
    CQVPlaceMapLinks links;
    links.AddSite(settings, "Any");
    std::vector<std::string> warnings;
    links.Warn = [&](const std::string& text) { warnings.push_back(text); };
    for (int place : {28, 20, 21, 28})
        links.GetLinks(Place(place), true, ",");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"95.0 10.0\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("Nowhere, USA"), std::string::npos) << warnings[0];
}

// ---- the map links of person entries

std::string ServicesIni(int count) {
    std::string choices = "[WebMapChoices]\n", sections;
    for (int i = 1; i <= count; ++i) {
        const std::string name = "S" + std::to_string(i);
        choices += "WebMap" + std::to_string(i) + "=" + name + "\n";
        sections += "[Map " + name + "]\nLinkText=" + name +
                    "\nLinkTarget=w\nHRefLatLong=https://" + name + ".example/[LATDEC]\n";
    }
    return choices + "\n" + sections;
}

TEST_F(MapLinksTest, PersonEntriesFollowTheSiteSwitches) {
    CFileChoice settings = Settings(ServicesIni(2));
    std::map<std::string, std::string> site = {{"Places.Use Icon for Links", "0"},
                                               {"Default Layout.Frames", "None"}};
    const auto value = [&](const std::string& name) {
        const auto found = site.find(name);
        return found == site.end() ? std::string() : found->second;
    };
    {
        // Missing switches count as on; a text row is one superscript joined by ",".
        CQVPersonEntryMapLinks links(value, settings);
        EXPECT_TRUE(links.NeedLatLong);
        EXPECT_EQ(links.GetMapLinks(Place(20)),
                  "<sup class=\"msvlinks\"><a class=\"msvlink\" title=\"S1: Boston, Massachusetts, "
                  "USA\" href=\"https://S1.example/42.35\">S1</a>,<a class=\"msvlink\" title=\"S2: "
                  "Boston, Massachusetts, USA\" href=\"https://S2.example/42.35\">S2</a></sup>");
        // No links, no empty superscript.
        EXPECT_EQ(links.GetMapLinks(Place(21)), "");
    }
    site["Places.Use Icon for Links"] = "";
    site["Places.S1"] = "0";
    site["Default Layout.Frames"] = "Standard";
    {
        CQVPersonEntryMapLinks links(value, settings);
        EXPECT_EQ(links.GetMapLinks(Place(20)),
                  "<a class=\"msvlink\" title=\"S2: Boston, Massachusetts, USA\" "
                  "href=\"https://S2.example/42.35\" target=\"w\">" +
                      std::string(CQVPlaceMapLinks::IconLink) + "</a>");
    }
    site["Places.S2"] = "0";
    EXPECT_EQ(CQVPersonEntryMapLinks(value, settings).GetMapLinks(Place(20)), "");
}

TEST_F(MapLinksTest, PersonEntriesTakeAtMost64Services) {
    CFileChoice settings = Settings(ServicesIni(65));
    const auto value = [](const std::string&) { return std::string(); };
    CQVPersonEntryMapLinks links(value, settings);
    EXPECT_EQ(links.Links().SiteCount(), CQVPersonEntryMapLinks::MaxServices);
    const std::string text = links.GetMapLinks(Place(20));
    EXPECT_NE(text.find("title=\"S64: "), std::string::npos);
    EXPECT_EQ(text.find("title=\"S65: "), std::string::npos);

    CFileChoice none = Settings("");
    EXPECT_EQ(CQVPersonEntryMapLinks(value, none).GetMapLinks(Place(20)), "");
}

} // namespace
