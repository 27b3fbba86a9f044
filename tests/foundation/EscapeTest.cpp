#include "foundation/Escape.h"

#include <gtest/gtest.h>

#include <functional>

// One text with every character some variant escapes, through every variant: the table shows
// side by side what each leaves alone.
TEST(Escape, EachVariantEscapesOnlyItsCharacters) {
    const std::string text = "a<<b>c\"d'e&f&#233;g&amp;\\";
    struct Case {
        const char* name;
        std::function<std::string(std::string_view)> escape;
        std::string result;
    };
    const Case cases[] = {
        {"HtmlKeepingReferences", Escape::HtmlKeepingReferences,
         "a&lt;&lt;b&gt;c&quot;d'e&amp;f&#233;g&amp;\\"},
        {"HtmlAttribute", Escape::HtmlAttribute, "a&lt;&lt;b&gt;c&quot;d'e&f&#233;g&amp;\\"},
        {"TmgBrackets", Escape::TmgBrackets, "a&lt;b&gt;c\"d'e&f&#233;g&amp;\\"},
        {"Quotes", Escape::Quotes, "a<<b>c&quot;d'e&f&#233;g&amp;\\"},
        {"AmpersandsAndQuotes", Escape::AmpersandsAndQuotes,
         "a<<b>c&quot;d'e&amp;f&amp;#233;g&amp;amp;\\"},
        {"XmlText", Escape::XmlText, "a&lt;&lt;b&gt;c\"d'e&amp;f&amp;#233;g&amp;amp;\\"},
        {"XmlAttribute", Escape::XmlAttribute,
         "a&lt;&lt;b&gt;c&quot;d'e&amp;f&amp;#233;g&amp;amp;\\"},
        {"Url", Escape::Url, "a%3C%3Cb%3Ec%22d%27e%26f%26%23233%3Bg%26amp%3B%5C"},
        {"JavaScriptString", Escape::JavaScriptString, "a\\x3C\\x3Cb>c\\\"d'e&f&#233;g&amp;\\x5C"},
        {"ScriptArgumentInAttribute", Escape::ScriptArgumentInAttribute,
         "a\\x3C\\x3Cb>c\\'d\\'e&amp;f&amp;#233;g&amp;amp;\\\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.escape(text), c.result) << c.name;
}

TEST(Escape, CharactersBeyondAsciiAndTheEmptyText) {
    const std::string accented = "Caf\xC3\xA9 \xF0\x9F\x98\x80";
    EXPECT_EQ(Escape::HtmlKeepingReferences(accented), accented);
    EXPECT_EQ(Escape::XmlAttribute(accented), accented);
    EXPECT_EQ(Escape::Url(accented), "Caf%C3%A9+%F0%9F%98%80");
    EXPECT_EQ(Escape::JavaScriptString(accented), "Caf\\xE9 \\uD83D\\uDE00");
    for (auto escape : {Escape::HtmlKeepingReferences, Escape::HtmlAttribute, Escape::TmgBrackets,
                        Escape::XmlText, Escape::Url, Escape::JavaScriptString})
        EXPECT_EQ(escape(""), "");
}

// Decoding reads each reference once, as a browser reads an attribute: what a reference stands
// for is never read again, and anything that is not a reference stays as written.
TEST(Escape, DecodeReferencesReadsEachReferenceOnce) {
    using Escape::References;
    struct Case {
        std::string text;
        References which;
        std::string result;
    };
    const Case cases[] = {
        {"a&amp;b &lt;i&gt; &quot;q&quot; &apos;", References::NumericAndXml, "a&b <i> \"q\" '"},
        {"&amp;lt; &#38;lt; &amp;#65;", References::NumericAndXml, "&lt; &lt; &#65;"},
        {"M&#252;ller &#xF6; &#X42;", References::NumericAndXml, "M\xC3\xBCller \xC3\xB6 &#X42;"},
        {"&#xD83D;&#xDE00;&#128512;", References::NumericAndXml,
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
        // Not references, or references that name no character: as written.
        {"&nbsp; & &am; &amp &#; &#x; &#65 &#xD800; &#1114112;", References::NumericAndXml,
         "&nbsp; & &am; &amp &#; &#x; &#65 &#xD800; &#1114112;"},
        {"&&amp;&", References::NumericAndXml, "&&&"},
        {"", References::NumericAndXml, ""},
        // The narrower kinds leave what they do not read.
        {"&#65;&#x42;&amp;", References::Numeric, "AB&amp;"},
        {"&#65;&#x42;&amp;", References::Decimal, "A&#x42;&amp;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Escape::DecodeReferences(c.text, c.which), c.result) << c.text;
}
