/*
 * Checks three outputs of the map item: the frame markup MapHtml returns for an item and a
 * service, the scripts GetSubPageContent adds to a page, and the icon name for a marker number.
 * Items are built from small pieces of markup, so each case sets just the child elements it is
 * about. In the script test one page goes through three calls and is read once at the end, so the
 * expected text depends on the order of those calls.
 */
#include "items/CQVUMap.h"

#include "tests/items/ItemTestSupport.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The id and the children go in as raw markup, so a caller has to escape them as XML; the title is
// fixed because the expected frames repeat it.
XmlNode MapItem(ItemMarkup& markup, const std::string& id, const std::string& children) {
    return markup.Item("<item t=\"Map\" id=\"" + id + "\"><title>Where they lived</title>" +
                       children + "</item>");
}

TEST(MapItemTest, FrameHoldsTitleListMapAndCaption) {
    struct Case {
        const char* Children;
        const char* Service;
        const char* Html;
    };
    // With a list the outer width is the map width plus the 180 of the list and 10 more: 400 gives
    // 590 and 200 gives 390. Without a list nothing is added. A width that is no number and a
    // missing height both come out as 0px.
    const Case cases[] = {
        {"<width>400</width><height>300</height><list-position>Left</list-position>"
         "<caption>From the &lt;i&gt;family&lt;/i&gt; papers</caption><map-class>Center</map-class>"
         "<clear>Both</clear>",
         "google-v3",
         "<div style=\"clear:both;width:590px;\" class=\"smco smcocenter smco-google-v3\">"
         "<div class=\"smtitle\">Where they lived</div>"
         "<ul class=\"smil\" id=\"listui7\" style=\"width:180px;max-height:300px;float:left;\">"
         "</ul><div class=\"smmap\" id=\"mapui7\" style=\"width:400px;height:300px;\"></div>"
         // The caption, like the title, is text (its markup was once written as it stood).
         "<div class=\"smcaption\">From the &lt;i&gt;family&lt;/i&gt; papers</div>"
         "<div class=\"stretch\"></div></div>"},
        {"<show-title>0</show-title><width>wide</width><list-position>None</list-position>"
         "<clear>None</clear>",
         "virtual-earth",
         "<div style=\"width:0px;\" class=\"smco smco-virtual-earth\">"
         "<div class=\"smmap\" id=\"mapui7\" style=\"width:0px;height:0px;\"></div>"
         "<div class=\"stretch\"></div></div>"},
        {"<width>200</width><list-position>Right</list-position>"
         "<map-class>x\" onclick=\"y</map-class>",
         "google-v3",
         "<div style=\"width:390px;\" class=\"smco smcox&quot; onclick=&quot;y smco-google-v3\">"
         "<div class=\"smtitle\">Where they lived</div>"
         "<ul class=\"smil\" id=\"listui7\" style=\"width:180px;max-height:0px;float:right;\">"
         "</ul><div class=\"smmap\" id=\"mapui7\" style=\"width:200px;height:0px;\"></div>"
         "<div class=\"stretch\"></div></div>"},
    };
    ItemMarkup markup;
    for (const Case& c : cases)
        EXPECT_EQ(CQVUMap::MapHtml(MapItem(markup, "ui7", c.Children), c.Service), c.Html)
            << c.Children;
}

TEST(MapItemTest, PageLoadsEachLibraryOnceAndStartsEveryMap) {
    ItemMarkup markup;
    CScriptPage page = NewPage();
    CQVUMap map{UserItemServices{}};
    const std::string point = "<point><coord>55.6,13.0</coord></point>";
    // The first and third maps share a service with the second between them, which shows that a
    // library is not added again after a change of service.
    map.GetSubPageContent(MapItem(markup, "ui1",
                                  point + "<map-service>Google</map-service>"
                                          "<map-script>map.extra();</map-script>"),
                          page, "");
    map.GetSubPageContent(MapItem(markup, "ui2", point + "<map-service>Bing</map-service>"), page,
                          "");
    map.GetSubPageContent(MapItem(markup, "ui3", point + "<map-service>Google</map-service>"), page,
                          "");
    const std::string tags = page.ScriptTags();
    EXPECT_EQ(Occurrences(tags, "<script src=\"map-view.js\">"), 1) << tags;
    EXPECT_EQ(Occurrences(tags, "maps.googleapis.com/maps/api/js"), 1) << tags;
    EXPECT_EQ(Occurrences(tags, "callback=addBingMaps\" async defer"), 1) << tags;
    // map-view.js comes before the libraries that its functions use.
    EXPECT_LT(tags.find("map-view.js"), tags.find("maps.googleapis.com")) << tags;
    // The item's own script runs at the end of its map function, before the function is called.
    // Map 3 follows directly, although map 2 was added between them, so the two services collect
    // their functions apart.
    EXPECT_NE(tags.find("mapType:'Road'});map.extra();\r\n}\r\naddmapui1();\r\n"
                        "function addmapui3()"),
              std::string::npos)
        << tags;
    EXPECT_NE(tags.find("<script>function addmapui2() {"), std::string::npos) << tags;
    // The Bing library loads asynchronously and reports through a callback, so its map functions
    // are queued for later instead of being called at once.
    EXPECT_NE(tags.find("qv.bingMaps.push(addmapui2);"), std::string::npos) << tags;
    // Outside a build there are no markers and no key.
    EXPECT_EQ(tags.find("addMarker"), std::string::npos) << tags;
    EXPECT_EQ(tags.find("key"), std::string::npos) << tags;
}

TEST(MapItemTest, NumberedMarkersWrapAfterThirty) {
    // The cases fit a number kept as it is up to 30 and taken modulo 30 above that: 31 gives 01
    // and 59 gives 29, but 60 gives 00 while 30 stays 30.
    const std::pair<std::size_t, const char*> cases[] = {{1, "full-01"},  {9, "full-09"},
                                                         {30, "full-30"}, {31, "full-01"},
                                                         {59, "full-29"}, {60, "full-00"}};
    for (const auto& [k, icon] : cases)
        EXPECT_EQ(CQVUMap::NumberedIcon(k), icon) << k;
}

} // namespace
