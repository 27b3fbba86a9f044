#include "foundation/XmlTreeBuilder.h"
#include "foundation/CStringBuilder.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Calls = std::function<void(CStringBuilder&)>;

// What a builder in tree mode holds against what a parser reads from the text the same calls
// write in text mode: both documents written out the same way.
struct Built {
    std::string text;
    bool faithful = false;
    std::string fromTree;
};

Built Build(const Calls& calls) {
    CStringBuilder text;
    calls(text);
    CStringBuilder tree;
    tree.BuildTree(true);
    calls(tree);
    Built built;
    built.text = text.Text();
    built.faithful = tree.Tree()->Faithful();
    if (built.faithful)
        built.fromTree = tree.Tree()->Tree().ToDocument().ToText();
    // The tree's builder writes the text the text builder wrote.
    EXPECT_EQ(tree.Text(), built.text);
    return built;
}

std::string Parsed(const std::string& text) {
    return XmlDocument::LoadText(text).ToText();
}

TEST(XmlTreeBuilder, HoldsWhatAParserReadsFromTheText) {
    const Calls cases[] = {
        [](CStringBuilder& b) {
            b.OpenElement("page");
            b.Append("\r\n");
            b.OpenElement("ppe");
            b.Element("pref", "", "id=\"12\" g=\"m\"");
            b.Element("n", U(u8"Anna <b>Öberg</b> & co]]>x\r\nnext"), "t=\"name\"");
            b.Element("v", "plain text\rwith a lone CR", "t='memo' id=\"3\"");
            b.Element("v", "tab\there \x01 control");
            b.CloseElement("ppe");
            b.CloseElement("page");
        },
        // Raw markup: a run of text with references, CDATA, nested and empty elements,
        // attributes with white space and references, an open tag closed by a call.
        [](CStringBuilder& b) {
            b.OpenElement("page");
            b.Append("a &amp; b &#233;&#x41; &lt;x&gt;<![CDATA[c\r\n&d]]><e/>");
            b.Append("<f x=\"1\r\n2\tz &quot;q&quot;\" y='it&apos;s'>t</f >");
            b.Append("<cit n=\"1\">");
            b.Append(CStrings().XMLText(U(u8"Källa, s. 12")));
            b.CloseElement("cit");
            b.Append("<g a=\"&#10;\"/>\r\n");
            b.CloseElement("page");
        },
        // Text after text of another kind, and texts that join.
        [](CStringBuilder& b) {
            b.OpenElement("page");
            b.Append("one ");
            b.Append("two");
            b.Append("<![CDATA[three]]><![CDATA[four]]>five");
            b.Element("x", "a]]>b");
            b.CloseElement("page");
        },
    };
    for (const Calls& calls : cases) {
        const Built built = Build(calls);
        EXPECT_TRUE(built.faithful) << built.text;
        EXPECT_EQ(built.fromTree, Parsed(built.text)) << built.text;
    }
}

// What the tree cannot hold the way a parser reads it leaves the page to the parser, which
// then fails it (or passes it) as before.
TEST(XmlTreeBuilder, LeavesToTheParserWhatItDoesNotRead) {
    const Calls cases[] = {
        [](CStringBuilder& b) { // an attribute value with a bare "&"
            b.Element("page", "", "t=\"a & b\"");
        },
        [](CStringBuilder& b) { // a quote inside a value of the user's
            b.Element("page", "", "c=\"say \"hi\"\"");
        },
        [](CStringBuilder& b) { // an attribute twice
            b.Element("page", "", "a=\"1\" a=\"2\"");
        },
        [](CStringBuilder& b) { // attributes run together
            b.Element("page", "", "a=\"1\"b=\"2\"");
        },
        [](CStringBuilder& b) { // an entity no document declares
            b.OpenElement("page");
            b.Append("&nbsp;");
            b.CloseElement("page");
        },
        [](CStringBuilder& b) { // tags that do not match
            b.OpenElement("page");
            b.OpenElement("a");
            b.CloseElement("page");
        },
        [](CStringBuilder& b) { // a page never closed
            b.OpenElement("page");
        },
        [](CStringBuilder& b) { // a comment, and a name with a prefix
            b.OpenElement("page");
            b.Append("<!-- x --><q:x/>");
            b.CloseElement("page");
        },
        [](CStringBuilder& b) { // a second root, and text after the root
            b.Element("page", "");
            b.Element("page", "");
        },
        [](CStringBuilder& b) { // a control character as raw text
            b.OpenElement("page");
            b.Append("a\x02");
            b.CloseElement("page");
        },
    };
    for (const Calls& calls : cases) {
        const Built built = Build(calls);
        EXPECT_FALSE(built.faithful) << built.text;
    }
    // Some of these are well-formed after all (a comment): the parser, not the tree, says so.
    EXPECT_THROW(Parsed("<page t=\"a & b\"/>"), XmlParseError);
}

TEST(XmlTreeBuilder, NodesReadAsParsedNodesDo) {
    CStringBuilder b;
    b.BuildTree(true);
    b.OpenElement("page");
    b.Element("v", "x & y", "t=\"label\"");
    b.Element("v", "", "t=\"date\"");
    b.Append("<w>a<i>b</i>c</w>");
    b.CloseElement("page");
    ASSERT_TRUE(b.Tree()->Faithful());
    const XmlTree::Node page = b.Tree()->Tree().Root();
    const XmlTree::Node label = page.FirstChildElement("v");
    EXPECT_EQ(label.Attribute("t"), "label");
    EXPECT_TRUE(label.AttributeIs("t", "label"));
    EXPECT_FALSE(label.Attribute("id").has_value());
    EXPECT_EQ(label.Text(), "x & y");
    EXPECT_EQ(label.FirstChild().NodeType(), 4); // a CDATA section
    EXPECT_EQ(label.NextSiblingElement("v").Text(), "");
    EXPECT_EQ(page.FirstChildElement("w").Text(), "abc");
    EXPECT_FALSE(page.Parent());
    EXPECT_FALSE(page.FirstChildElement("missing").IsElement("v"));
}

} // namespace
