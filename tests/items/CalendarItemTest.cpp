// The calendar item's container and script call, outside a build: with no project there are
// no events, and the page still gets a valid call of the calendar script.
#include "tests/items/ItemTestSupport.h"

#include "items/CQVUCalendar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CalendarItem, ContainerMarkupByRangeTitleAndCaption) {
    struct Case {
        std::string values, markup;
    };
    const Case cases[] = {
        {"", "<div class=\"calendar\" id=\"ui7\"><div class=\"caltable\"></div></div>"},
        // Title and caption are text: markup in them is shown, not run (it once was).
        {"<range>Day</range><title>T</title><caption>On &lt;b&gt;this&lt;/b&gt; day</caption>",
         "<div class=\"caldayonly\" id=\"ui7\"><div class=\"calday\"></div>"
         "<div class=\"calcaption\">On &lt;b&gt;this&lt;/b&gt; day</div></div>"},
        // Only "Day" exactly makes a day calendar.
        {"<range>day</range><show-title>1</show-title><title>Family "
         "&lt;i&gt;days&lt;/i&gt; &amp; more</title>",
         "<div class=\"calendar\" id=\"ui7\"><div class=\"caltitle\">Family "
         "&lt;i&gt;days&lt;/i&gt; &amp; more</div><div class=\"caltable\"></div></div>"},
    };
    ItemMarkup markup;
    for (const Case& c : cases) {
        CScriptPage page = NewPage();
        CQVUCalendar calendar{UserItemServices{}};
        EXPECT_EQ(calendar.GetSubPageContent(
                      markup.Item("<item t=\"Calendar\" id=\"ui7\">" + c.values + "</item>"), page,
                      "div"),
                  c.markup)
            << c.values;
    }
}

TEST(CalendarItem, ScriptLoadsOncePerPageAndEveryValueIsEscaped) {
    ItemMarkup markup;
    CScriptPage page = NewPage();
    UserItemServices services;
    services.PageSuffix = "";
    CQVUCalendar calendar{services};
    calendar.GetSubPageContent(markup.Item("<item t=\"Calendar\" id=\"ui7\"><subitems/></item>"),
                               page, "div");
    calendar.GetSubPageContent(
        markup.Item("<item t=\"Calendar\" id=\"a&quot;&lt;/script&gt;\"><range>M\"&lt;\\"
                    "</range></item>"),
        page, "div");
    const std::string scripts = page.ScriptTags();
    EXPECT_EQ(scripts.find("<script src=\"calendar.js\"></script>"),
              scripts.rfind("<script src=\"calendar.js\"></script>"))
        << scripts;
    EXPECT_NE(scripts.find("<script src=\"calendar.js\"></script>"), std::string::npos) << scripts;
    EXPECT_NE(scripts.find("initCalendar(\"ui7\",{\"range\":\"Month\",\"filetype\":\"\","
                           "\"stringNoEvents\":\"\",\"days\":["),
              std::string::npos)
        << scripts;
    EXPECT_NE(scripts.find("'events':[]});initCalendar(\"a\\\"\\x3C/script>\",{\"range\":"
                           "\"M\\\"\\x3C\\x5C\","),
              std::string::npos)
        << scripts;
}

} // namespace
