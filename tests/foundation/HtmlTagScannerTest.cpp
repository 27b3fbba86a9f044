/*
 * Checks how HTML text is cut into tags and text, including text that breaks off in the middle.
 * Tokens walks a scanner from its first token to the end and turns what it meets into short
 * strings, so a case is one input and one expected list. The last test asks the scanner directly
 * for attributes.
 */
#include "foundation/HtmlTagScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every token as one line: "<name a=v ...>" for start tags ("/>" when self-closed), "</name>"
// for end tags, and the text of text tokens in quotes.
std::vector<std::string> Tokens(const std::string& html) {
    std::vector<std::string> tokens;
    // A new scanner already stands on its first token, so Next comes after the token is used;
    // calling it first would lose one.
    for (HtmlTagScanner scanner(html); !scanner.AtEnd(); scanner.Next()) {
        if (!scanner.IsTag()) {
            tokens.push_back("'" + std::string(scanner.Text()) + "'");
            continue;
        }
        if (scanner.IsEndTag()) {
            tokens.push_back("</" + scanner.TagName() + ">");
            continue;
        }
        std::string token = "<" + scanner.TagName();
        // An attribute without a value and one with an empty value both show as name=, so the
        // tables cannot tell them apart.
        for (std::size_t i = 0; i < scanner.AttributeCount(); ++i)
            token += " " + scanner.AttributeName(i) + "=" + scanner.AttributeValue(i);
        tokens.push_back(token + (scanner.IsSelfClosing() ? "/>" : ">"));
    }
    return tokens;
}

using Strings = std::vector<std::string>;

} // namespace

TEST(HtmlTagScanner, ReadsTagsAttributesAndText) {
    // Tag and attribute names come out in lower case, values unchanged. Comments, doctypes and
    // processing instructions give no token but still divide the text around them. A < not
    // followed by a letter is text and starts a new text token, so 1 < 2 <3 gives three.
    const struct {
        const char* html;
        Strings tokens;
    } cases[] = {
        {"<MAP Name=\"m\">x</map>", {"<map Name=m>", "'x'", "</map>"}},
        {"<area href='p#1' alt=\"a 'b'\" shape=rect>", {"<area href=p#1 alt=a 'b' shape=rect>"}},
        {"<area coords = \"1,2\" nohref>", {"<area coords=1,2 nohref=>"}},
        {"<area href=\"a\" />", {"<area href=a/>"}},
        {"<area/>", {"<area/>"}},
        {"a<!-- <area href=x> -->b<!DOCTYPE html><?x?>c", {"'a'", "'b'", "'c'"}},
        {"1 < 2 <3", {"'1 '", "'< 2 '", "'<3'"}},
        {"</map >", {"</map>"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokens(c.html), c.tokens) << c.html;
}

TEST(HtmlTagScanner, UnfinishedMarkupEndsAtTheEndOfTheText) {
    // An open quote takes the rest of the text as its value. <area / is not self-closing, since
    // the > never came.
    const struct {
        const char* html;
        Strings tokens;
    } cases[] = {
        {"<area href=\"p#1", {"<area href=p#1>"}},
        {"<area href=", {"<area href=>"}},
        {"<area href", {"<area href=>"}},
        {"<area /", {"<area>"}},
        {"<", {"'<'"}},
        {"</", {"</>"}},
        {"<!-- open", {}},
        {"<!", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokens(c.html), c.tokens) << c.html;
}

TEST(HtmlTagScanner, FindsAttributesByNameWithoutRegardToCase) {
    HtmlTagScanner scanner("<area HREF=\"one\" href=\"two\" Alt=\"\">");
    // Of two attributes with the same name the first wins.
    EXPECT_EQ(scanner.AttributeValue("href"), "one");
    EXPECT_EQ(scanner.AttributeValue("ALT"), "");
    EXPECT_EQ(scanner.AttributeValue("title"), "");
    EXPECT_EQ(scanner.AttributeName(7), "");
    // The explicit type selects the lookup by index instead of by name; an index past the end
    // gives an empty text.
    EXPECT_EQ(scanner.AttributeValue(std::size_t{7}), "");
    scanner.Next();
    EXPECT_TRUE(scanner.AtEnd());
    EXPECT_EQ(scanner.AttributeCount(), 0u);
}
