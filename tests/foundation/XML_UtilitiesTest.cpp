/*
 * Exercises the XML helpers from loading through reading and building to XSLT transformation.
 * Documents come from scratch files or literal strings, pass through the helpers, and are checked
 * as node counts, texts or serialised output. Errors are caught as QVError and compared by source
 * and description, since parser, style-sheet and run-time failures share the number -1. The
 * transformation test adds an extension object whose functions the style sheet calls back.
 */
#include "foundation/XML_Utilities.h"
#include "foundation/XML_Transform.h"
#include "platform/base/QVError.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace XML_Utilities;

namespace {

// Hands the raised error back so that a test can check several of its parts. If nothing is raised,
// it records a failure and returns a dummy with number 0, so the test goes on and its later checks
// fail too.
QVError Caught(const std::function<void()>& run) {
    try {
        run();
    } catch (const QVError& e) {
        return e;
    }
    ADD_FAILURE() << "no error raised";
    return QVError(0, "");
}

// Supplies the functions that the style sheet calls under its "user" prefix. PageName builds a
// file name from its first argument, so the style sheet must pass one; Fail raises an error in the
// middle of a transformation.
class SiteFunctions : public XsltExtensionObject {
public:
    void RegisterMembers(XsltExtensions& extensions, const std::string& uri) const override {
        extensions.Register(uri, "PageName", [](std::span<const XsltValue> args) {
            return XsltValue("p" + XsltText(args[0]) + ".htm");
        });
        extensions.Register(uri, "Fail", [](std::span<const XsltValue>) -> XsltValue {
            throw QVError(13, "Type mismatch");
        });
    }
};

// Collects what XML_WriteValue emits as plain text. Name, value and attributes are kept as passed,
// so the check sees the arguments themselves rather than a serialiser's output.
struct RecordingBuilder {
    std::string text;
    void Element(std::string_view name, std::string_view value, const std::string& attributes) {
        text += "<" + std::string(name) + " " + attributes + ">" + std::string(value) + "</" +
                std::string(name) + ">";
    }
};

} // namespace

TEST(XML_Utilities, LoadErrorsNameTheFileAndThePlace) {
    ScratchFolder temp;
    std::filesystem::path path = temp.Path() / "bad.sdf";
    std::ofstream(path) << "<site>\n  <a>\n  </b>\n</site>\n";
    QVError e = Caught([&] { XML_LoadFile(path, false); });
    EXPECT_EQ(e.Number(), -1);
    EXPECT_EQ(e.Source(), "XML_LoadFile");
    const std::string& d = e.Description();
    std::string tail =
        " at line 3 near   </b>\r\nError loading document \r\n" + path.string() + "\r\n";
    // Only the end is compared exactly, because the parser's own wording comes first.
    EXPECT_TRUE(d.ends_with(tail)) << d;
    EXPECT_NE(d.find("mismatch"), std::string::npos) << d;
    EXPECT_NE(d.find("\r\n at line 3"), std::string::npos) << "the reason ends with CR LF";

    e = Caught([&] { XML_LoadFile(temp.Path() / "missing.sdf", true); });
    EXPECT_EQ(e.Number(), -1);
    EXPECT_EQ(e.Description(), "The system cannot locate the object specified.\r\n at line 0 "
                               "near \r\nError loading document \r\n" +
                                   (temp.Path() / "missing.sdf").string() + "\r\n");

    // Text loaded from a string has no path, so the message ends after "Error loading XML".
    e = Caught([] { XML_LoadString("<a><b></a>"); });
    EXPECT_EQ(e.Source(), "XML_LoadString");
    EXPECT_TRUE(e.Description().ends_with(" at line 1 near <a><b></a>\r\nError loading XML \r\n"))
        << e.Description();
    // A document type declaration is refused even when the document is otherwise well formed.
    e = Caught([] { XML_LoadString("<!DOCTYPE a><a/>"); });
    EXPECT_NE(e.Description().find("DTD is prohibited."), std::string::npos) << e.Description();
}

TEST(XML_Utilities, WhiteSpaceKeptByFilesDroppedByStrings) {
    ScratchFolder temp;
    std::filesystem::path path = temp.Path() / "a.xml";
    std::ofstream(path) << "<a>\n  <b>x</b>\n</a>";
    // The three children are the line break with its indentation, the element b and the last line
    // break. Loaded from a string, the same text keeps b alone.
    EXPECT_EQ(XML_LoadFile(path, false).Root().ChildCount(), 3u);
    EXPECT_EQ(XML_LoadString("<a>\n  <b>x</b>\n</a>").Root().ChildCount(), 1u);
}

TEST(XML_Utilities, ReadingTextsAndAttributes) {
    XmlDocument document =
        XML_LoadString("<item t=\"Link\" on=\"1\" off=\"0\" empty=\"\" word=\"false\">"
                       "<title>Home</title><empty/><memo>one\ntwo</memo>"
                       "<mixed>a<b>b</b><![CDATA[c]]></mixed><deep><b>x</b></deep></item>");
    XmlNode item = document.Root();
    EXPECT_EQ(XML_GetText(item, "title", "d"), "Home");
    // The default stands in for a missing node only; an element that exists but is empty gives
    // empty text.
    EXPECT_EQ(XML_GetText(item, "missing", "d"), "d");
    EXPECT_EQ(XML_GetText(item, "empty", "d"), "");
    EXPECT_EQ(XML_GetText(item, "@t", ""), "Link");
    // Line feeds from the document become CR LF, whereas the default is returned unchanged.
    EXPECT_EQ(XML_GetMultilineText(item, "memo", ""), "one\r\ntwo");
    EXPECT_EQ(XML_GetMultilineText(item, "none", "x\ny"), "x\ny");
    // Counts the element's own text and CDATA, not that of its children: "a" and "c" without the
    // "b" between them. An element with nothing but child elements gives the default.
    EXPECT_EQ(XML_GetInnerText(item, "mixed", "d"), "ac");
    EXPECT_EQ(XML_GetInnerText(item, "deep", "d"), "d");
    EXPECT_EQ(XML_GetAttribute(item, "t", "d"), "Link");
    EXPECT_EQ(XML_GetAttribute(item, "none", "d"), "d");
    // A malformed XPath raises an error instead of yielding the default.
    EXPECT_THROW(XML_GetText(item, "title[", ""), QVError);
}

TEST(XML_Utilities, BuildingDocuments) {
    XmlDocument document;
    XmlNode root = document.Node().AddElement("site");
    XML_AddElement(root, "b", "1 < 2");
    // An empty text adds no text node, which is why the element is serialised as a single closed
    // tag.
    XmlNode empty = XML_AddElement(root, "c", "");
    EXPECT_EQ(empty.ChildCount(), 0u);
    XML_AddElement(root, "d", "");
    XML_AddAttribute(root, "v", "1");
    // Setting an attribute a second time replaces its value.
    XML_AddAttribute(root, "v", "2");
    EXPECT_EQ(document.ToText(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<site v=\"2\"><b>1 &lt; 2</b><c/><d/></site>\n");
    EXPECT_TRUE(XML_RemoveNode(root, "c"));
    EXPECT_FALSE(XML_RemoveNode(root, "c"));
    // The path finds a node, namely root itself, but that is no child of root. Finding nothing
    // merely returns false.
    EXPECT_THROW(XML_RemoveNode(root, "b/.."), QVError) << "not a child";
    EXPECT_EQ(root.ChildCount(), 2u);
}

TEST(XML_Utilities, LiteralsAndValues) {
    EXPECT_EQ(XML_Attribute(" id", "5"), " id=\"5\"");
    EXPECT_EQ(XML_Attribute(" t", "a&\"b"), " t=\"a&\"b\"");
    EXPECT_EQ(XML_QuoteXPath("Smith"), "'Smith'");
    EXPECT_EQ(XML_QuoteXPath("O'Brien"), "\"O'Brien\"");
    XmlDocument document = XML_LoadString("<items/>");
    // An XPath 1.0 literal cannot escape its own quotation mark, so texts holding both kinds need
    // more than one literal. The loop checks the effect, not the spelling: each expression must
    // find its own item among those added so far.
    for (const char* url : {"Smith", "O'Brien", "say \"hi\"", "it's \"x\"", "'\"'", "a''b\""}) {
        XmlNode item = XML_AddElement(document.Root(), "item", "");
        XML_AddElement(item, "url", url);
        EXPECT_EQ(XML_GetText(document.Root(), "item[url=" + XML_QuoteXPath(url) + "]/url", "?"),
                  url);
    }
    RecordingBuilder builder;
    XML_WriteValue(builder, "caption", "A & B");
    // An empty value writes no element at all, so only the caption is recorded.
    XML_WriteValue(builder, "empty", "");
    EXPECT_EQ(builder.text, "<v t=\"caption\">A & B</v>");
}

TEST(XML_Transform, RunsStyleSheetsWithTheSiteObject) {
    ScratchFolder temp;
    std::filesystem::path stylePath = temp.Path() / "format.xsl";
    // The raw string needs the delimiter X because the style sheet itself contains a closing
    // bracket followed by a quotation mark, which would end an undelimited one.
    std::ofstream(stylePath) << R"X(<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:user="urn:user"
    exclude-result-prefixes="user">
  <xsl:output method="html"/>
  <xsl:template match="person">
    <a href="{user:PageName(@id)}"><xsl:value-of select="name"/></a>
  </xsl:template>
  <xsl:template match="broken"><xsl:value-of select="user:Fail()"/></xsl:template>
</xsl:stylesheet>)X";
    XmlDocument style = XML_LoadFile(stylePath, true);
    XmlDocument person = XML_LoadString("<person id=\"12\"><name>Ann</name></person>");
    SiteFunctions site;
    // The id 12 goes through PageName and returns as p12.htm in the link. The declaration of the
    // user namespace stays out of the result because the style sheet excludes that prefix.
    EXPECT_EQ(XML_Transform::XML_TransformDoc(person, style, &site, "user"),
              "<a href=\"p12.htm\">Ann</a>\n");

    // The error raised inside Fail passes through the XSLT run: its text survives in the
    // description, while its number 13 gives way to -1.
    QVError e = Caught([&] {
        XML_Transform::XML_TransformDoc(XML_LoadString("<broken/>"), style, &site, "user");
    });
    EXPECT_EQ(e.Number(), -1);
    EXPECT_EQ(e.Source(), "XML_TransformDoc");
    EXPECT_EQ(e.Description(), "Error transforming XML to HTML: Type mismatch\r\n");

    // Without an object PageName is unknown, which surfaces while transforming, not while the
    // style sheet is prepared.
    e = Caught([&] { XML_Transform::XML_TransformDoc(person, style, nullptr, ""); });
    EXPECT_TRUE(e.Description().starts_with("Error transforming XML to HTML: ")) << e.Description();

    // Well-formed XML, so loading succeeds, but no valid style sheet. The different prefix of the
    // message shows that it fails before any transformation starts.
    XmlDocument notXslt = XML_LoadString("<xsl:stylesheet version=\"1.0\" "
                                         "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                                         "<xsl:template><xsl:bogus/></xsl:template>"
                                         "</xsl:stylesheet>");
    e = Caught([&] { XML_Transform::XML_TransformDoc(person, notXslt, &site, "user"); });
    EXPECT_EQ(e.Source(), "XML_TransformDoc");
    EXPECT_TRUE(e.Description().starts_with("Error creating XSL processor: ")) << e.Description();
    EXPECT_TRUE(e.Description().ends_with("\r\n"));
}
