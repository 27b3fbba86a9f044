/*
 * Exercises the page object that layouts and scripts draw on: its numbers and frame, the links to
 * neighbouring pages, script and style tags, feeds, the canonical link, fonts and images. A page
 * is given a PageServices object, and the tests replace its settings and callbacks to decide which
 * graphics, feeds and fonts exist. Page values are set first, and the methods that return markup
 * then work from them. Several tests also check that text from the user is escaped where it enters
 * an attribute.
 */
#include "TemplatingTestSupport.h"

#include "templating/CScriptPage.h"
#include "templating/PageText.h"

#include <gtest/gtest.h>

using namespace TemplatingTest;

namespace {
// Makes a new object on each call, so a test can change its services without touching another's.
std::shared_ptr<PageServices> Services() {
    auto services = std::make_shared<PageServices>();
    services->TagClose = "/>";
    return services;
}
} // namespace

TEST(PageObject, ResetState) {
    CScriptPage page(Services());
    page.SetPageSetNumber(3);
    page.SetPageSet("Person Indexes");
    page.PageNumber = 2;
    page.NextNumber = 3;
    page.AddScript("x();");
    page.AddStyleSheet("a.css");
    page.AddWebFont("Lato");
    page.SetFileSpec("p1.htm");
    page.SiteIsFramed = true;
    // Clears the page's numbers, scripts, styles and fonts, but not the file name or the framed
    // flag, which the Frame check below relies on.
    page.Reset();
    // Without a page number the text is empty and not "0".
    EXPECT_EQ(page.Number(), "");
    EXPECT_FALSE(page.HasPageNumber());
    EXPECT_EQ(page.PageSetNumber(), 0);
    EXPECT_EQ(page.Frame(), "qvmain"); // framed site, page set 0
    EXPECT_EQ(page.ScriptTags(), "");
    EXPECT_EQ(page.StyleTags, "");
    EXPECT_EQ(page.WebFontCSS(), "");
    EXPECT_EQ(page.FileSpec(), "p1.htm"); // not reset
    // In a framed site page set 0 belongs to the main frame and page set 2 to the index frame; an
    // unframed site has no frame name.
    page.SetPageSetNumber(2);
    EXPECT_EQ(page.Frame(), "qvindex");
    page.SiteIsFramed = false;
    EXPECT_EQ(page.Frame(), "");
}

TEST(PageObject, PreviousAndNextLinks) {
    CScriptPage page(Services());
    page.PreviousTitle = "Back";
    page.NextTitle = "On";
    page.InitPageItems(false);
    page.BaseName = "i";
    // Set after InitPageItems and still used, so the address follows the current values. No
    // previous number was given, which leaves that link empty.
    page.NextNumber = 3;
    EXPECT_EQ(page.NextPageItem()->HRef, "i3.htm");
    EXPECT_EQ(page.NextPageItem()->Title, "On");
    EXPECT_EQ(page.PreviousPageItem()->HRef, "");

    page.BaseName = "gallery";
    page.PageNumberSeparator = "-";
    // Page 1 then drops both number and separator and gives gallery.htm, while page 2 gives
    // gallery-2.htm.
    page.FirstPageUnnumbered = true;
    page.PreviousNumber = 1;
    EXPECT_EQ(page.PreviousPageItem()->HRef, "gallery.htm");
    page.PreviousNumber = 2;
    EXPECT_EQ(page.PreviousPageItem()->HRef, "gallery-2.htm");
}

TEST(PageObject, NamesAndExtensions) {
    CScriptPage page(Services());
    page.SetPageSet("Surname Index");
    EXPECT_EQ(page.PageSetID(), "surnameindex");
    // SetFileSpec takes the complete name and SetFileName adds the extension, so "s5" becomes
    // s5.htm. The extension is returned in lower case, but the canonical suffix keeps the
    // capitals.
    page.SetFileSpec("p12.HTM");
    EXPECT_EQ(page.FileExtension(), "htm");
    EXPECT_EQ(page.CanonicalSuffix, "p12.HTM");
    // A leading dot starts the name and is not an extension.
    page.SetFileSpec(".htaccess");
    EXPECT_EQ(page.FileExtension(), "");
    page.SetFileName("s5");
    EXPECT_EQ(page.FileSpec(), "s5.htm");
    // A property that was never set reads as False.
    EXPECT_EQ(page.StringProperty("HasMap"), "False");
    page.SetBooleanProperty("HasMap", true);
    EXPECT_EQ(page.StringProperty("HasMap"), "True");
    EXPECT_TRUE(page.BooleanProperty("HasMap"));
}

// Feed boxes are filled by the build (no feed script on the page); the address and class are
// escaped as attribute text.
TEST(PageObject, FeedsAndScriptTags) {
    auto services = std::make_shared<PageServices>(*Services());
    std::vector<std::string> asked;
    // Notes the arguments: the callback has to receive the address as given, with its plain
    // ampersand, since escaping is meant for the link in the page.
    services->FeedEntries = [&](const std::string& url, int32_t maximum,
                                const std::string& format) {
        asked.push_back(url + " " + std::to_string(maximum) + " " + format);
        return std::string("<ul class=\"feed-entries\"><li>e</li></ul>");
    };
    CScriptPage page(services);
    page.AddScriptFile("first.js", true);
    page.AddReadyScriptLast("last();");
    // The box ids count up within a page, feed0 and then feed1, so that each box can be addressed.
    std::string feed0 = page.GetFeed("News", "https://example.org/rss", 5, "RSS", "");
    std::string feed1 =
        page.GetFeed("More", "https://example.org/b?a=1&b='2'", 3, "Short", "mine\"x");
    page.AddScript("plain();");
    EXPECT_EQ(feed0, "<div class=\"feed\" id=\"feed0\"><ul class=\"feed-entries\"><li>e</li>"
                     "</ul><a class=\"feed-link ext\" href=\"https://example.org/rss\">News</a>"
                     "</div>");
    EXPECT_NE(feed1.find("class=\"feed mine&quot;x\" id=\"feed1\""), std::string::npos) << feed1;
    // The ampersand is escaped, while single quotes may stay because the attribute is in double
    // quotes.
    EXPECT_NE(feed1.find("href=\"https://example.org/b?a=1&amp;b='2'\""), std::string::npos)
        << feed1;
    EXPECT_EQ(asked, (std::vector<std::string>{"https://example.org/rss 5 RSS",
                                               "https://example.org/b?a=1&b='2' 3 Short"}));
    std::string tags = page.ScriptTags();
    EXPECT_EQ(tags.find("getFeed"), std::string::npos) << tags;
    EXPECT_EQ(tags.find("jsapi"), std::string::npos) << tags;
    // One ready block after the whole field, then the plain script.
    EXPECT_LT(tags.find("last();"), tags.find("<script>plain();</script>"));
    EXPECT_EQ(tags.substr(tags.size() - 2), "\r\n");

    CScriptPage plain(Services());
    plain.AddScript("p();");
    EXPECT_EQ(plain.ScriptTags(), "<script>p();</script>\r\n");
}

TEST(PageObject, CanonicalLinkAndWebFonts) {
    auto services = Services();
    services->CanonicalBaseURL = "https://example.org/fam/";
    CScriptPage page(services);
    // An index page in any letter case is represented by the bare base address, so the site's
    // start page has one canonical form.
    page.SetFileSpec("Index.HTM");
    EXPECT_EQ(page.GetCanonicalLink(),
              " <link rel=\"canonical\" href=\"https://example.org/fam/\" />\r\n");
    page.SetFileSpec("p1.htm");
    EXPECT_EQ(PageText::GetCanonicalUrl(services->CanonicalBaseURL, "p1.htm"),
              "https://example.org/fam/p1.htm");
    // Without a base address there is no canonical URL.
    EXPECT_EQ(PageText::GetCanonicalUrl("", "p1.htm"), "");
    // The base URL is the user's text and stays inside its attribute.
    services->CanonicalBaseURL = "https://example.org/\"><script>x()</script>?a=1&b=2/";
    EXPECT_EQ(page.GetCanonicalLink(),
              " <link rel=\"canonical\" href=\"https://example.org/&quot;&gt;&lt;script&gt;x()"
              "&lt;/script&gt;?a=1&amp;b=2/p1.htm\" />\r\n");

    // The font name given twice is written twice: names are joined in the order they were added,
    // with no check for duplicates.
    for (const char* font : {"Lato", "Lato", "Open Sans", "Roboto"}) {
        page.AddWebFont(font);
    }
    EXPECT_EQ(page.WebFontCSS(), " <link type=\"text/css\" rel=\"stylesheet\" "
                                 "href=\"https://fonts.googleapis.com/css?family=Lato|Lato|Open "
                                 "Sans|Roboto\"/>\r\n");
}

TEST(PageObject, WebFontItemsOfThePageSet) {
    auto site = NewSite();
    auto services = Services();
    services->AddWebFontItem = [](XmlNode item, CScriptPage& page) {
        page.AddWebFont(XmlDoc::ChildText(item, "family"));
    };
    XmlDoc& values = site->Documents().Values();
    XmlNode section = XmlDoc::AppendElement(values.Root(), "s", "");
    XmlDoc::AppendElement(section, "n", "Web Fonts");
    XmlNode property = XmlDoc::AppendElement(section, "p", "");
    XmlDoc::AppendElement(property, "n", "Fonts");
    // Builds items in the shape the page reads: a section named "Web Fonts" with a property
    // "Fonts" that holds one element per font.
    auto add = [&](const char* family, const char* pageSet, const char* enabled) {
        XmlNode item = XmlDoc::AppendElement(property, "item", "");
        XmlDoc::AppendElement(item, "enabled", enabled);
        XmlDoc::AppendElement(item, "page-set", pageSet);
        XmlDoc::AppendElement(item, "family", family);
    };
    add("A", "Person Pages", "1");
    add("B", "All", "1");
    add("C", "Person Pages", "0");
    add("D", "Main Page", "1");
    add("E", "Person Pages", "1");
    add("F", "Person Pages", "1");
    CScriptPage page(services, site);
    page.SetPageSet("Person Pages");
    // C is disabled and D belongs to another page set, so A, B, E and F remain in document order.
    // The closing quote in the search text proves that nothing follows F.
    EXPECT_NE(page.WebFontCSS().find("family=A|B|E|F\""), std::string::npos) << page.WebFontCSS();
}

TEST(PageObject, PageImagesAreLookedUpOncePerPageSet) {
    auto services = Services();
    int lookups = 0;
    services->FindGraphic = [&](const std::string& name) -> std::optional<PageGraphic> {
        ++lookups;
        if (name == "banner") {
            return PageGraphic{"/themes/x/Banner.png", 800, 120};
        }
        return std::nullopt;
    };
    CScriptPage page(services);
    page.SetPageSetNumber(4);
    EXPECT_EQ(page.GetPageImage("banner", "", "", ""),
              "<img class=\"qv-pageimage\" width=\"800\" height=\"120\" src=\"Banner.png\" "
              "alt=\"\"/>");
    // The scaled form leaves the height out, so the browser keeps the proportions when the width
    // shrinks.
    EXPECT_EQ(page.GetPageImageScaled("banner", "b", "Alt", "T"),
              "<img class=\"qv-pageimage\" width=\"800\" style=\"max-width:100%\" "
              "src=\"Banner.png\" id=\"b\" alt=\"Alt\" title=\"T\"/>");
    // Alt and title are texts, not markup.
    EXPECT_EQ(page.GetPageImage("banner", "", "Say \"hi\" <b>now</b>", "a>b"),
              "<img class=\"qv-pageimage\" width=\"800\" height=\"120\" src=\"Banner.png\" "
              "alt=\"Say &quot;hi&quot; now\" title=\"a&gt;b\"/>");
    EXPECT_EQ(page.GetPageImage("missing", "", "", ""), "");
    // Both names have been looked up by now. The counter must stand still afterwards, so a miss is
    // remembered as well as a hit.
    int before = lookups;
    EXPECT_EQ(page.GetPageImage("missing", "", "", ""), "");
    EXPECT_EQ(page.GetPageImage("banner", "", "", "").empty(), false);
    EXPECT_EQ(lookups, before);
}

TEST(PageObject, UserTextFormatting) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Breaks are added only to text without tags. An escaped \< loses its backslash and appears as
    // a plain sign.
    const Case cases[] = {
        {"", ""},
        {"one\r\ntwo", "one\r\n<br/>two"},
        {"one\r\n<b>two</b>", "one\r\n<b>two</b>"},
        {"one line", "one line"},
        {"a \\<b", "a <b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageText::FormatUserText(c.text, "/>"), c.expected) << c.text;
    }
}
