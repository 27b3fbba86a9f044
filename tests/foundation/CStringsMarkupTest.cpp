#include "foundation/CStrings.h"
#include "platform/base/Utf8.h"
#include "platform/base/Windows1252.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::string in, out;
};

const CStrings strings;

TEST(CStringsMarkup, HTMLEncodeEscapesBracketsAndQuotesOnly) {
    const Case cases[] = {
        {"a<<b>c&d", "a&lt;b&gt;c&d"}, // a doubled bracket is one escaped bracket
        {"<<<", "&lt;&lt;"},
        {"say \"hi\" 'x'", "say &quot;hi&quot; 'x'"},
        {U(u8"Ærø <b>"), U(u8"Ærø &lt;b&gt;")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strings.HTMLEncode(c.in), c.out) << c.in;
}

// Names and places of a project are text wherever they are written; TMG keeps characters
// outside its code page as references, which stay as they are, and so does escaped text.
TEST(CStringsMarkup, HTMLTextEscapesMarkupOnceAndKeepsReferences) {
    const Case cases[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"\"><img src=x onerror=alert(1)>", "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
        {"Smith & Sons", "Smith &amp; Sons"},
        {"Ren&#233; &#xE9; &eacute; &amp; &lt;", "Ren&#233; &#xE9; &eacute; &amp; &lt;"},
        {"&#; &#x; &; &#12a; a&b;c &", "&amp;#; &amp;#x; &amp;; &amp;#12a; a&b;c &amp;"},
        {U(u8"Öberg 'O'"), U(u8"Öberg 'O'")},
        {"<<", "&lt;&lt;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strings.HTMLText(c.in), c.out) << c.in;
        EXPECT_EQ(strings.HTMLText(c.out), c.out) << "escaped twice: " << c.in;
    }
}

// Regression: control characters of a file or an image's texts went into the person-entry
// XML as "&#7;" and "&#129;", which XML does not allow and pages do not need. They are
// dropped, all but TAB, LF and CR.
TEST(CStringsMarkup, XMLTextDropsControlCharactersButTabAndLineEnds) {
    const Case cases[] = {
        {"a\ab\x1b"
         "c",
         "abc"},
        {std::string("nul\0 end", 8), "nul end"},
        {"\a\x1b", ""},
        {"bell\a & \xC2\x81"
         " x",
         "<![CDATA[bell &  x]]>"},
        {"t\tab\r\n", "<![CDATA[t&#9;ab\r\n]]>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strings.XMLText(c.in), c.out) << c.in;
}

TEST(CStringsMarkup, XMLEncodeEscapesQuotesOnlyWhenAsked) {
    EXPECT_EQ(strings.XMLEncode("a&b<c>", false), "a&amp;b&lt;c&gt;");
    EXPECT_EQ(strings.XMLEncode("\"x\" 'y'", false), "\"x\" 'y'");
    EXPECT_EQ(strings.XMLEncode("\"x\" 'y'", true), "&quot;x&quot; 'y'");
    EXPECT_EQ(strings.XMLEncode("&amp;", false), "&amp;amp;");
}

TEST(CStringsMarkup, AttributeTextKeepsTheValueInsideItsQuotes) {
    EXPECT_EQ(strings.AttributeText("alt", "x<y>z"), "alt=\"xyz\"");
    EXPECT_EQ(strings.AttributeText("title", "The \"Old\" Farm"), "title=\"The 'Old' Farm\"");
}

TEST(CStringsMarkup, EscapeBlanksAndPercents) {
    EXPECT_EQ(strings.EscapeBlanksAndPercents("my 100% photo.jpg"), "my%20100%25%20photo.jpg");
    EXPECT_EQ(strings.EscapeBlanksAndPercents(U(u8"Zoë 中.jpg")), U(u8"Zoë%20中.jpg"));
}

TEST(CStringsMarkup, XMLTextWrapsMarkupAndReferencesEveryNonAsciiCharacter) {
    const Case cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"a > b", "a > b"}, // ">" alone is fine as content
        {"a & b", "<![CDATA[a & b]]>"},
        {"<i>x</i>", "<![CDATA[<i>x</i>]]>"},
        {U(u8"café"), "<![CDATA[caf&#233;]]>"},
        {"a\tb", "<![CDATA[a&#9;b]]>"},
        {"a\r\nb", "a\r\nb"},
        {"del\x7F", "<![CDATA[del&#127;]]>"},
        {U(u8"中가"), "<![CDATA[&#20013;&#44032;]]>"},
        {U(u8"Straße"), "<![CDATA[Stra&#223;e]]>"},
        // A character above U+FFFF is one reference, never two references to surrogates.
        {U(u8"a😀b"), "<![CDATA[a&#128512;b]]>"},
        {U(u8"𠀋"), "<![CDATA[&#131083;]]>"},
        // Windows-1252 letters that Unicode places above 255.
        {U(u8"Œuvre €5"), "<![CDATA[&#338;uvre &#8364;5]]>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strings.XMLText(c.in), c.out) << c.in;
}

TEST(CStringsMarkup, XMLTextOutputIsAsciiSoAnyOutputEncodingCarriesIt) {
    std::string out = strings.XMLText(U(u8"Łódź – 東京 😀"));
    EXPECT_TRUE(Utf8::IsAscii(out));
    // And so it survives a Windows-1252 file unchanged.
    EXPECT_EQ(Windows1252::ToUtf8(Windows1252::FromUtf8Lossy(out)), out);
}

// Regression: "]]>" inside a value used to end the CDATA section early and leave the rest of
// the value as broken markup.
TEST(CStringsMarkup, XMLTextSplitsCdataTerminatorInsideAValue) {
    EXPECT_EQ(strings.XMLText("a]]>b & c"), "<![CDATA[a]]]]><![CDATA[>b & c]]>");
    EXPECT_EQ(strings.XMLText("]]>"), "<![CDATA[]]]]><![CDATA[>]]>");
    EXPECT_EQ(strings.XMLText("x]]>]]>"), "<![CDATA[x]]]]><![CDATA[>]]]]><![CDATA[>]]>");
    EXPECT_EQ(strings.XMLText("a]]b > c"), "a]]b > c");
}

TEST(CStringsMarkup, URLEncodeUsesUtf8BytesAndPlusForBlanks) {
    const Case cases[] = {
        {"St. Mary's Lane", "St.+Mary%27s+Lane"},
        {U(u8"é"), "%C3%A9"},
        {U(u8"中"), "%E4%B8%AD"},
        {U(u8"😀"), "%F0%9F%98%80"},
        {"a/b:c?d&e=f#g+h%i", "a%2Fb%3Ac%3Fd%26e%3Df%23g%2Bh%25i"},
        {"!$()*,-.[^]_{|}~", "!$()*,-.[^]_{|}~"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strings.URLEncode(c.in), c.out) << c.in;
}

TEST(CStringsMarkup, JSEscapeGivesADoubleQuotedLiteral) {
    const Case cases[] = {
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\dir", "C:\\x5Cdir"},
        {"a\nb\rc\td", "a\\x0Ab\\x0Dc\\x09d"},
        {"it's", "it's"},
        {"\x7F", "\\x7F"},
        {U(u8"\u0085"), "\\u0085"},
        {U(u8"é"), "\\xE9"},
        {U(u8"€"), "\\u20AC"},
        {U(u8"가"), "\\uAC00"},
        {U(u8"\u2028"), "\\u2028"},
        // JavaScript strings are UTF-16: a character above U+FFFF is a surrogate pair.
        {U(u8"😀"), "\\uD83D\\uDE00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strings.JSEscape(c.in), c.out) << c.in;
}

// Regression: a value holding "</script>" ended the script element that carried the data.
TEST(CStringsMarkup, JSEscapeCannotCloseAScriptElement) {
    std::string out = strings.JSEscape("x</script><script>alert(1)</script><!--");
    EXPECT_EQ(out.find("</"), std::string::npos);
    EXPECT_EQ(out.find("<!--"), std::string::npos);
    EXPECT_EQ(out, "x\\x3C/script>\\x3Cscript>alert(1)\\x3C/script>\\x3C!--");
}

TEST(CStringsMarkup, DecodeDecimalReferences) {
    const Case cases[] = {
        {"a&#233;b&amp;c&#x41;", U(u8"aéb&amp;c&#x41;")},
        {"&#;", "&#;"},
        {"x&#65", "x&#65"},
        {"&#44032;", U(u8"가")},
        {"&&#65;", "&A"},
        {"&#000065;", "A"},
        // Characters above U+FFFF: one reference, or the surrogate pair older output wrote.
        {"&#128512;", U(u8"😀")},
        {"&#55357;&#56832;", U(u8"😀")},
        // A lone surrogate or a number beyond Unicode names no character and stays.
        {"&#55357;x", "&#55357;x"},
        {"&#99999999999999999999;", "&#99999999999999999999;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strings.DecodeDecimalReferences(c.in), c.out) << c.in;
}

TEST(CStringsMarkup, DecodeCharReferences) {
    const Case cases[] = {
        {"&#65;&#x42;&#65;", "ABA"},
        {"&#X42;", "&#X42;"},
        {"&#x4e2d;&#x4E2D;", U(u8"中中")},
        {"no refs & such", "no refs & such"},
        {"M&#252;ller &amp; S&#xF6;hne", U(u8"Müller &amp; Söhne")},
        {"&#xD83D;&#xDE00;", U(u8"😀")},
        // Regression: a reference above U+FFFF stopped the decoding of every later one.
        {"&#x1F600; &#66;", U(u8"😀 B")},
        {"&#xD800; &#66;", "&#xD800; B"},
        {"&#x110000; &#66;", "&#x110000; B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strings.DecodeCharReferences(c.in), c.out) << c.in;
}

TEST(CStringsMarkup, RemoveSupNumbers) {
    const Case cases[] = {
        {"Born<sup>1</sup> in Leeds<SUP>2,3</Sup>.", "Born in Leeds."},
        {"x<sup></sup>y", "x<sup></sup>y"},
        {"x<sup>a1</sup>y", "x<sup>a1</sup>y"},
        {"<sup><sup>4</sup>", "<sup>"},
        {"x<sup>12", "x<sup>12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strings.RemoveSupNumbers(c.in), c.out) << c.in;
}

TEST(CStringsMarkup, StripTagsAndTruncateVisible) {
    EXPECT_EQ(strings.StripTags("  <b>bold</b> text "), "bold text");
    EXPECT_EQ(strings.StripTags("a > b"), "a > b");
    EXPECT_EQ(strings.StripTags(" a < b"), "a");                // text after an unclosed "<" goes
    EXPECT_EQ(strings.StripTags(" untouched "), " untouched "); // trimmed only when cut
    EXPECT_EQ(strings.TruncateVisible("<b>abcdef</b>", 3), "<b>abc</b>");
    EXPECT_EQ(strings.TruncateVisible(U(u8"<i>Łódź</i> é"), 3), U(u8"<i>Łód</i>"));
    EXPECT_EQ(strings.TruncateVisible(U(u8"中文字"), 2), U(u8"中文"));
    EXPECT_EQ(strings.TruncateVisible("abc", 5), "abc");
}

TEST(CStringsMarkup, BodyContentAndContainsHTML) {
    EXPECT_EQ(strings.BodyContent("<html><BODY class=x>hi</body></html>"), "hi");
    EXPECT_EQ(strings.BodyContent("<body></body>"), "");
    EXPECT_EQ(strings.BodyContent("no body here"), "no body here");
    EXPECT_EQ(strings.BodyContent("<body unclosed"), "<body unclosed");
    EXPECT_EQ(strings.BodyContent("<body>open to the end"), "open to the end");
    EXPECT_TRUE(strings.ContainsHTML("one<BR>two"));
    EXPECT_TRUE(strings.ContainsHTML("<Div class=x>"));
    EXPECT_FALSE(strings.ContainsHTML("<i>x</i> <bold>"));
    EXPECT_FALSE(strings.ContainsHTML(""));
}

TEST(CStringsMarkup, MemoToHTML) {
    // a CR LF b \\ c \d
    EXPECT_EQ(strings.MemoToHTML("a\r\nb\\\\c\\d", false, ">"), "a\r\n<br>b\\cd");
    EXPECT_EQ(strings.MemoToHTML("a\r\nb", false, "/>"), "a\r\n<br/>b");
    // An escape before a line end carries on to the character after it.
    EXPECT_EQ(strings.MemoToHTML("a\\\r\n\\b", false, ">"), "a\r\n<br>\\b");
    // In HTML mode line ends are copied and an escape applies to them.
    EXPECT_EQ(strings.MemoToHTML("a\r\n\\\\b\\", true, ">"), "a\r\n\\b");
    std::string longMemo(1000, 'x');
    EXPECT_EQ(strings.MemoToHTML(longMemo + "\r\n" + longMemo, false, ">"),
              longMemo + "\r\n<br>" + longMemo);
}

TEST(CStringsMarkup, InvalidUtf8NeverBreaksTheEscapers) {
    const std::string bad[] = {"\xFF", "a\xC3", "\xED\xA0\x80", "\xF0\x9F\x98", "\xC0\xAF<"};
    for (const auto& text : bad) {
        std::string xml = strings.XMLText(text);
        EXPECT_TRUE(Utf8::IsValid(xml)) << xml;
        EXPECT_NE(xml.find("&#65533;"), std::string::npos) << xml;
        EXPECT_TRUE(Utf8::IsValid(strings.URLEncode(text)));
        EXPECT_NE(strings.URLEncode(text).find("%EF%BF%BD"), std::string::npos);
        EXPECT_NE(strings.JSEscape(text).find("\\uFFFD"), std::string::npos);
        // The others pass bytes through; they must simply not fail.
        strings.HTMLEncode(text);
        strings.StripTags(text);
        strings.TruncateVisible(text, 1);
        strings.DecodeCharReferences(text + "&#65;");
        strings.MemoToHTML(text, false, ">");
    }
}

} // namespace
