/*
 * Checks the exact HTML text produced for attributes, links, image tags, captions and script
 * strings. LinkSettings carries the prefix and the tag ending into the link and image functions,
 * and FakeGraphics stands in for the graphics folder, so no image files are needed. Whole strings
 * are compared, so blanks, attribute order and quoting are part of what is fixed.
 */
#include "foundation/HtmlLinks.h"
#include "foundation/IGraphicSource.h"

#include <gtest/gtest.h>
#include <map>

using namespace modQuorvel;

namespace {

// Offers three outcomes: male has a path and a size, broken has a path but no readable size, and
// other names have no path.
class FakeGraphics : public IGraphicSource {
public:
    std::string GetFilePath(std::string_view name) const override {
        if (name == "male")
            return "/prog/Graphics/male.gif";
        if (name == "broken")
            return "/prog/Graphics/broken.png";
        return {};
    }
    bool GetImageSize(const std::string& path, int32_t& width, int32_t& height) const override {
        // Fails without touching width and height; the tag for broken is still expected, with both
        // as 0.
        if (path.find("broken") != std::string::npos)
            return false;
        width = 12;
        height = 9;
        return true;
    }
};

} // namespace

TEST(HtmlLinks, MakesAttributeValuesSafe) {
    struct Case {
        std::string name, value;
        bool always;
        std::string result;
    };
    // A <BR>, a CR LF pair and a lone CR turn into a blank and &#13;, while a lone LF stays. <br
    // /> with its blank is removed like an ordinary tag. A sup element goes together with its
    // content, &amp; is not escaped twice, and an unclosed < cuts off the rest. An empty name
    // returns the bare text.
    const Case cases[] = {
        {"title", "", false, ""},
        {"title", "", true, " title=\"\""},
        {"title", "one<BR>two\r\nthree\rfour\nfive", false,
         " title=\"one &#13;two &#13;three &#13;four\nfive\""},
        {"alt", "a <br/> b <br /> c", false, " alt=\"a  &#13; b  c\""},
        {"alt", "x > y &amp; \"q\"<sup>1,2</sup>", false, " alt=\"x &gt; y &amp; &quot;q&quot;\""},
        {"alt", "before <unclosed after", false, " alt=\"before\""},
        {"", "<b>bold</b> text", false, "bold text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HTMLAttribute(c.name, c.value, c.always), c.result) << c.value;
}

TEST(HtmlLinks, BuildsSiteLinks) {
    LinkSettings defaults;
    LinkSettings prefixed;
    prefixed.urlPrefix = "../";
    struct Case {
        std::string href, result;
    };
    // Links with a scheme, # or ?, a leading / or ., or a server tag pass unchanged. The others
    // get the prefix, and .htm as well unless their extension is known: PDF matches despite its
    // capitals, odt does not.
    const Case cases[] = {
        {"HTTPS://example.org/a", "HTTPS://example.org/a"},
        {"Mailto:me@example.org", "Mailto:me@example.org"},
        {"page#top", "page#top"},
        {"find?x=1", "find?x=1"},
        {"/abs/page", "/abs/page"},
        {"./here", "./here"},
        {"<%=Site.Home%>", "<%=Site.Home%>"},
        {"family", "../family.htm"},
        {"book.PDF", "../book.PDF"},
        {"notes.odt", "../notes.odt.htm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SiteHRef(c.href, prefixed), c.result) << c.href;
    EXPECT_EQ(SiteHRef("family", defaults), "family.htm");

    EXPECT_EQ(PageURL("p1", "", prefixed), "../p1.htm");
    EXPECT_EQ(HRefAttribute("p1", "i42", defaults), " href=\"p1.htm#i42\"");
    EXPECT_EQ(AnchorOpen("p1", "", defaults), "<a href=\"p1.htm\">");
}

TEST(HtmlLinks, BuildsImageTags) {
    LinkSettings xhtml;
    xhtml.tagClose = "/>";
    EXPECT_EQ(Preferences::ImgTag("a.jpg", "", LinkSettings()), "<img src=\"a.jpg\" alt=\"\">");
    EXPECT_EQ(Preferences::ImgTag("a.jpg", "class=\"x\"", xhtml),
              "<img src=\"a.jpg\" alt=\"\" class=\"x\"/>");

    FakeGraphics graphics;
    EXPECT_EQ(GraphicImgTag(graphics, xhtml, "none", "", "", ""), "");
    // Without an id that attribute is left out, but alt and title are written even when empty. The
    // src is the bare file name.
    EXPECT_EQ(GraphicImgTag(graphics, xhtml, "male", "", "", ""),
              "<img width=\"12\" height=\"9\" src=\"male.gif\" alt=\"\" title=\"\"/>");
    EXPECT_EQ(GraphicImgTag(graphics, LinkSettings(), "broken", "g1", "A<b>", "T"),
              "<img width=\"0\" height=\"0\" src=\"broken.png\" id=\"g1\" alt=\"A\" title=\"T\">");
}

TEST(HtmlLinks, SmallTextPieces) {
    EXPECT_EQ(AppendID(7, ""), "7");
    EXPECT_EQ(AppendID(7, "1; 2"), "1; 2; 7");
    // A list that already ends in a semicolon gets no second one, and the blank after it is not
    // supplied either.
    EXPECT_EQ(AppendID(7, "1; 2; "), "1; 2; 7");
    EXPECT_EQ(AppendID(7, "1;"), "1;7");

    EXPECT_EQ(Preferences::TrimLeadingSpace("&NBSP;<br/>&#160;\xC2\xA0<BR>text <br>"), "text <br>");
    // A plain blank is not among the pieces removed, so it stops the trimming at once. The same
    // holds for <br /> below.
    EXPECT_EQ(Preferences::TrimLeadingSpace(" &nbsp;text"), " &nbsp;text");
    EXPECT_EQ(Preferences::TrimLeadingSpace("<br />text"), "<br />text");
    EXPECT_EQ(Preferences::TrimLeadingSpace("&nbsp;"), "");

    EXPECT_EQ(ExhibitCaption("0", "", "C:\\pics\\a.jpg"), "");
    // The flag 1 asks for the file name, shown without folder and extension. With neither flag nor
    // caption there is no div at all.
    EXPECT_EQ(ExhibitCaption("1", "", "C:\\pics\\a.jpg"),
              "<div class=\"egic\"><div class=\"filename\">a</div></div>");
    EXPECT_EQ(ExhibitCaption("0", "Cap", "a.jpg"), "<div class=\"egic\">Cap</div>");
}

// A caption from the database once ended the script literal (and the script) it was put in.
TEST(HtmlLinks, ScriptStringsCannotBeEndedByTheirText) {
    EXPECT_EQ(ScriptString("O'Brien"), "'O\\'Brien'");
    EXPECT_EQ(ScriptString("C:\\x\r\nnext"), "'C:\\\\x\\r\\nnext'");
    // A browser ends a script at </script> even inside a string. The backslash breaks up that
    // sequence, and JavaScript still reads it as a plain slash.
    EXPECT_EQ(ScriptString("a</script><script>alert(1)"), "'a<\\/script><script>alert(1)'");
    // U+2028 ended a line inside older JavaScript strings. The literal is split because b would be
    // read as another hex digit of the escape.
    EXPECT_EQ(ScriptString("a\xE2\x80\xA8"
                           "b"),
              "'a\\u2028b'");
}
