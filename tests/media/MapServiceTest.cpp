/*
 * Checks how a map point is read from and written to XML, and what script and library tags the
 * Google and Bing map services produce for a map item. The helpers build an item from XML text and
 * run MapOpen and MapClose on one builder, because the two calls each write half of a single start
 * function. Most results are compared character by character, so a change in quoting, property
 * order or line ends shows up here. On a page, PageInitialization adds the library tag first, and
 * AddScriptToPage later adds the finished script.
 */
#include "media/CQVMapBing.h"
#include "media/CQVMapGoogle.h"
#include "media/CQVMapPoint.h"

#include "foundation/CStringBuilder.h"
#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"
#include "templating/PageServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The id returns in the script as addmapui7, mapui7 and #listui7. Both arguments go into the XML
// unescaped, so they must already be well formed, and the id may not contain a double quote.
XmlDoc Item(const std::string& children, const std::string& id = "ui7") {
    return XmlDoc::FromString("<item t=\"Map\" id=\"" + id + "\">" + children + "</item>", "test");
}

CScriptPage NewPage() {
    return CScriptPage(std::make_shared<PageServices>());
}

// MapOpen leaves the function body open and MapClose ends it, so they must run in this order on
// the same builder. The empty line between them supplies the line break that the expected texts
// contain.
std::string Script(IMapService& service, XmlNode item) {
    CStringBuilder sb;
    service.MapOpen(sb, item);
    sb.AppendLine("");
    service.MapClose(sb, item);
    return sb.Text();
}

TEST(MapPointTest, ReadsCoordinatesInEveryTypedForm) {
    struct Case {
        const char* Coord;
        const char* Coordinates;
        const char* Latitude;
        const char* Longitude;
        const char* Script;
    };
    // The text splits at the first separator, whether comma, tilde or a run of spaces. "1 2 3"
    // gives latitude "1" and longitude "2 3"; the latter is no number, so x becomes null while y
    // stays 1. Without a separator both parts are empty, though Coordinates still returns the
    // typed text. A tilde comes back as a comma.
    const Case cases[] = {
        {"52.133488,5.29541", "52.133488,5.29541", "52.133488", "5.29541",
         "{'y':52.133488,'x':5.29541}"},
        {"52.1 ~ 5.3", "52.1 , 5.3", "52.1", "5.3", "{'y':52.1,'x':5.3}"},
        {"-33.9   151.2", "-33.9   151.2", "-33.9", "151.2", "{'y':-33.9,'x':151.2}"},
        {"52.1", "52.1", "", "", "{'y':null,'x':null}"},
        {"1 2 3", "1 2 3", "1", "2 3", "{'y':1,'x':null}"},
        // Typed text reaches the script as a number or not at all.
        {"1,2});alert(1", "1,2});alert(1", "1", "2});alert(1", "{'y':1,'x':null}"},
    };
    for (const Case& c : cases) {
        XmlDoc doc = Item(std::string("<point><coord>") + c.Coord + "</coord></point>");
        CQVMapPoint point;
        ASSERT_TRUE(point.ReadFrom(doc.Root())) << c.Coord;
        EXPECT_EQ(point.Coordinates(), c.Coordinates) << c.Coord;
        EXPECT_EQ(point.Latitude, c.Latitude) << c.Coord;
        EXPECT_EQ(point.Longitude, c.Longitude) << c.Coord;
        EXPECT_EQ(point.JSPoint(), c.Script) << c.Coord;
    }
}

TEST(MapPointTest, WithoutPointKeepsValuesAndWritesBackWhatItRead) {
    XmlDoc none = Item("<zoom>3</zoom>");
    CQVMapPoint point;
    point.Latitude = "1";
    // When the item has no point the result is false and the old values stay, so a caller reusing
    // a point has to look at the result.
    EXPECT_FALSE(point.ReadFrom(none.Root()));
    EXPECT_EQ(point.Latitude, "1");

    XmlDoc doc = Item("<point><coord>1,2</coord><description>a\nb</description>"
                      "<icon>full-red</icon></point>");
    ASSERT_TRUE(point.ReadFrom(doc.Root()));
    // A line feed read from XML becomes a carriage return and line feed. On writing, the carriage
    // return needs the form &#13;, since an XML reader would turn a bare pair back into a single
    // line feed.
    EXPECT_EQ(point.Description, "a\r\nb");
    EXPECT_EQ(point.Title, "");
    XmlDoc saved = XmlDoc::WithRoot("item");
    point.WriteTo(saved.Root());
    EXPECT_EQ(XmlDoc::OuterXml(XmlDoc::FirstChild(saved.Root(), "point")),
              "<point><coord>1,2</coord><description>a&#13;\nb</description>"
              "<icon>full-red</icon></point>");

    CQVMapPoint empty;
    XmlDoc emptySaved = XmlDoc::WithRoot("item");
    empty.WriteTo(emptySaved.Root());
    // Empty fields are left out, so a point without values is written as an element with no
    // children.
    EXPECT_EQ(XmlDoc::OuterXml(XmlDoc::FirstChild(emptySaved.Root(), "point")), "<point/>");
}

TEST(MapServiceTest, GoogleWritesStartFunctionCalledAtOnce) {
    XmlDoc doc = Item("<point><coord>42.5,-71.25</coord></point><map-style>Terrain</map-style>"
                      "<list-position>Right</list-position>");
    CQVMapGoogle google("", "en");
    // The item has no zoom, so 14 is used. The function is called right after its definition.
    EXPECT_EQ(Script(google, doc.Root()),
              "function addmapui7() { var map = new qvGoogleMap({elementID:'mapui7',"
              "center:{'y':42.5,'x':-71.25},zoom:14,mapType:'Terrain'});\r\n"
              "map.mapItems.refreshList('#listui7');}\r\naddmapui7();\r\n");
}

TEST(MapServiceTest, BingQueuesStartFunctionWithKeyBeforeMapType) {
    XmlDoc doc = Item("<point><coord>42.5,-71.25</coord></point><zoom>9</zoom>");
    CQVMapBing bing("K3y");
    // The start function is only queued, because the Bing library tag loads asynchronously and may
    // not have arrived when this script runs. Without a map style the type is Road, and without a
    // list position there is no list refresh.
    EXPECT_EQ(Script(bing, doc.Root()),
              "function addmapui7() { var map = new qvBingMap({elementID:'mapui7',"
              "center:{'y':42.5,'x':-71.25},zoom:9,key:'K3y',mapType:'Road'});\r\n"
              "};\r\nqv.bingMaps.push(addmapui7);\r\n");
    CQVMapBing noKey("");
    EXPECT_EQ(Script(noKey, doc.Root()).find("key:"), std::string::npos);
}

TEST(MapServiceTest, ListRefreshUnlessPositionIsExactlyNone) {
    struct Case {
        const char* Children;
        bool Refresh;
    };
    // A missing element and an empty one differ: the first gives no refresh, the second does.
    // "none" in lower case refreshes too, because the comparison is exact.
    const Case cases[] = {{"", false},
                          {"<list-position>None</list-position>", false},
                          {"<list-position>none</list-position>", true},
                          {"<list-position>Left</list-position>", true},
                          {"<list-position/>", true}};
    for (const Case& c : cases) {
        XmlDoc doc = Item(c.Children);
        CQVMapGoogle google("", "");
        CQVMapBing bing("");
        for (IMapService* service :
             {static_cast<IMapService*>(&google), static_cast<IMapService*>(&bing)})
            EXPECT_EQ(Script(*service, doc.Root()).find("refreshList('#listui7')") !=
                          std::string::npos,
                      c.Refresh)
                << c.Children << " " << service->ServiceCode();
    }
}

// Values of the site file go into the script as literals that no text can end early.
TEST(MapServiceTest, SiteValuesCannotBreakOutOfTheScript) {
    // A zoom that is no number is written as a quoted string instead of a bare value. The id keeps
    // only its letters and digits, so "ui7'); alert(3); ('" becomes "ui7alert3".
    XmlDoc doc = Item("<zoom>1});alert(1);//</zoom><map-style>Road'});alert(2);//</map-style>",
                      "ui7'); alert(3); ('");
    // A browser ends a script block at "</script" even inside a JavaScript string, so the slash
    // gets a backslash there, as the single quote does.
    CQVMapBing bing("k'});</script><script>alert(4)//");
    const std::string script = Script(bing, doc.Root());
    EXPECT_EQ(script,
              "function addmapui7alert3() { var map = new qvBingMap({elementID:'mapui7alert3',"
              "center:{'y':null,'x':null},zoom:'1});alert(1);//',"
              "key:'k\\'});<\\/script><script>alert(4)//',"
              "mapType:'Road\\'});alert(2);//'});\r\n};\r\nqv.bingMaps.push(addmapui7alert3);\r\n");
}

TEST(MapServiceTest, GoogleLibraryAddressCarriesLanguageAndEncodedKey) {
    // An empty key leaves its parameter out, while an empty language still leaves "language=". The
    // ampersands are already written as &amp; because the address goes into an HTML attribute.
    EXPECT_EQ(CQVMapGoogle("", "").LibraryURL(),
              "https://maps.googleapis.com/maps/api/js?v=3&amp;language=");
    EXPECT_EQ(CQVMapGoogle("ab\"c&d", "nl-NL").LibraryURL(),
              "https://maps.googleapis.com/maps/api/js?v=3&amp;language=nl-NL&amp;key=ab%22c%26d");
}

TEST(MapServiceTest, ServicesPlaceLibraryAndScriptWhereTheyRun) {
    XmlDoc doc = Item("<point><coord>1,2</coord></point>");
    CScriptPage page = NewPage();
    CQVMapGoogle google("", "en");
    CQVMapBing bing("");
    CStringBuilder googleScript, bingScript;
    google.PageInitialization(googleScript, doc.Root(), page);
    bing.PageInitialization(bingScript, doc.Root(), page);
    EXPECT_EQ(page.ScriptTagsField,
              " <script src=\"https://maps.googleapis.com/maps/api/js?v=3&amp;language=en\">"
              "</script>\r\n <script src=\"https://www.bing.com/api/maps/mapcontrol?"
              "callback=addBingMaps\" async defer></script>\r\n");
    google.MapOpen(googleScript, doc.Root());
    google.MapClose(googleScript, doc.Root());
    google.AddScriptToPage(page, googleScript, doc.Root());
    bing.MapOpen(bingScript, doc.Root());
    bing.MapClose(bingScript, doc.Root());
    bing.AddScriptToPage(page, bingScript, doc.Root());
    const std::string tags = page.ScriptTags();
    // Both scripts define addmapui7, as they come from the same item, so only the text in front of
    // the name tells them apart: Google's waits for the document to be ready, Bing's runs in a
    // plain script block.
    const std::size_t ready = tags.find("$(document).ready(function(){function addmapui7()");
    const std::size_t plain = tags.find("<script>function addmapui7()");
    // These must hold before going on, because the positions serve as starting points for the
    // searches below.
    ASSERT_NE(ready, std::string::npos);
    ASSERT_NE(plain, std::string::npos);
    EXPECT_NE(tags.find("qvGoogleMap", ready), std::string::npos);
    EXPECT_NE(tags.find("qv.bingMaps.push", plain), std::string::npos);
}

TEST(MapServiceTest, KeyComesFromTheFirstSitePropertyOfItsName) {
    XmlDoc values = XmlDoc::FromString(
        "<values><s><n>Places</n><p><n>Other</n><v>x</v></p></s><s><n>Maps</n>"
        "<p><n>Google API Key</n><v>g1</v></p><p><n>Google API Key</n><v>g2</v></p></s></values>",
        "test");
    // Two entries have this name and the first in document order wins. An absent property gives
    // empty text, which the Bing service treats as having no key.
    EXPECT_EQ(IMapService::SiteProperty(values, CQVMapGoogle::KeyProperty), "g1");
    EXPECT_EQ(IMapService::SiteProperty(values, CQVMapBing::KeyProperty), "");
}

} // namespace
