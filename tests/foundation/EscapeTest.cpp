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
