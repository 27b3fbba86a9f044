/*
 * Exercises XML loading, XPath lookup, editing, saving and XSLT on small documents, built in
 * memory or written to a scratch folder. Several tests feed input that must be refused: there the
 * load or transform has to throw, and the error's fields are then checked for reason, line or
 * number. The XSLT tests compile a parsed stylesheet first and then transform a separate input
 * document, with C++ functions handed in at the transform.
 */
#include "platform/base/QVError.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XsltStylesheet.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

class XmlTest : public testing::Test {
protected:
    fs::path Write(const std::string& name, const std::string& content) {
        fs::path path = m_folder / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned. Binary mode keeps line ends as given.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Must stay declared before m_folder, which is initialised from it: members are set up in the
    // order of their declaration.
    ScratchFolder m_scratch;
    const fs::path& m_folder = m_scratch.Path();
};

// Joins the nodes in order as name=text with commas between, so one comparison checks count, order
// and content together. For an attribute the text is its value, as in "id=2"; no nodes give an
// empty string.
std::string Names(const std::vector<XmlNode>& nodes) {
    std::string names;
    for (const XmlNode& node : nodes)
        names += (names.empty() ? "" : ",") + node.Name() + "=" + node.Text();
    return names;
}

} // namespace

TEST_F(XmlTest, ExternalEntitiesAndDtdsAreNeverRead) {
    Write("secret.txt", "SECRET");
    Write("secret.dtd", "<!ENTITY leak \"SECRET\">");
    std::string secretUrl = "file://" + (m_folder / "secret.txt").string();
    // One entity names the file relative to the document and the other by absolute URL, so both
    // ways of resolving it are covered.
    fs::path path = Write("doc.xml", "<?xml version=\"1.0\"?>\n"
                                     "<!DOCTYPE r [\n"
                                     "  <!ENTITY rel SYSTEM \"secret.txt\">\n"
                                     "  <!ENTITY abs SYSTEM \"" +
                                         secretUrl +
                                         "\">\n"
                                         "]>\n"
                                         "<r>a&rel;b&abs;c</r>\n");
    XmlDocument document = XmlDocument::LoadFile(path);
    // Both references add nothing: "a&rel;b&abs;c" reads as "abc", and the document still loads.
    EXPECT_EQ(document.Root().Text(), "abc");
    // The search minds case, so the lower-case file name in a declaration would not count as
    // leaked content.
    EXPECT_EQ(document.ToText().find("SECRET"), std::string::npos) << document.ToText();

    // An entity declared in an external file stays undeclared: the document is refused.
    fs::path viaDtd = Write("dtd.xml", "<!DOCTYPE r [<!ENTITY % dtd SYSTEM \"secret.dtd\"> %dtd;]>"
                                       "<r>&leak;</r>");
    try {
        XmlDocument::LoadFile(viaDtd);
        ADD_FAILURE() << "an undeclared entity loaded";
    } catch (const XmlParseError& e) {
        // The reason has to name the entity, which shows that the load failed on the undeclared
        // reference and not on something else.
        EXPECT_NE(e.reason.find("leak"), std::string::npos) << e.reason;
    }

    // An external DTD on the network is not fetched (nothing listens there anyway).
    XmlDocument remote =
        XmlDocument::LoadText("<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/r.dtd\"><r>&amp;ok</r>");
    // The document loads without its DTD; &amp; is predefined in XML and needs no declaration.
    EXPECT_EQ(remote.Root().Text(), "&ok");
}

TEST_F(XmlTest, InternalEntitiesAreExpandedButCannotExplode) {
    // The entities are nested: two stands for "&co;/&co;", and each co for the name with an
    // escaped ampersand. The expansion must work in attribute values as well as in content.
    XmlDocument document = XmlDocument::LoadText(
        "<!DOCTYPE r [<!ENTITY co \"Harvelin &amp; Co\"><!ENTITY two \"&co;/&co;\">]>"
        "<r a=\"&two;\"><e>&two;</e><f>&lt;&co;&gt;</f></r>");
    EXPECT_EQ(document.Root().Attribute("a"), "Harvelin & Co/Harvelin & Co");
    EXPECT_EQ(document.Root().SelectSingleNode("e").Text(), "Harvelin & Co/Harvelin & Co");
    // The escaped angle brackets around the entity stay text and do not turn into markup.
    EXPECT_EQ(document.Root().SelectSingleNode("f").Text(), "<Harvelin & Co>");

    // Builds entities that each repeat the one before ten times. lol1 holds 10 copies of "lol",
    // lol2 holds 100, and lol9 would hold 10^9 copies, about 3 GB, from a document of a few
    // hundred bytes.
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
    for (int level = 1; level <= 9; ++level) {
        // Level 1 refers to the plain "lol"; from level 2 on the name carries the number below, so
        // lol2 is made of lol1.
        std::string previous = level == 1 ? "lol" : "lol" + std::to_string(level - 1);
        laughs += "<!ENTITY lol" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i)
            laughs += "&" + previous + ";";
        laughs += "\">\n";
    }
    std::string inContent = laughs + "]>\n<lolz>&lol9;</lolz>\n";
    std::string inAttribute = laughs + "]>\n<lolz a=\"&lol9;\"/>\n";
    // Content and attribute values are tried separately, since a limit on one need not hold for
    // the other.
    for (const std::string& text : {inContent, inAttribute}) {
        try {
            XmlDocument exploded = XmlDocument::LoadText(text);
            ADD_FAILURE() << "loaded " << exploded.ToText().size() << " bytes";
        } catch (const XmlParseError& e) {
            EXPECT_GT(e.line, 0);
        }
    }
}

TEST_F(XmlTest, ParseErrorsTellReasonLineAndSource) {
    try {
        XmlDocument::LoadText("<a>\n  <b>\n  </c>\n</a>");
        ADD_FAILURE();
    } catch (const XmlParseError& e) {
        // The wrong end tag stands on the third line, and the source text is that whole line with
        // its indentation but without the line break.
        EXPECT_EQ(e.line, 3);
        EXPECT_EQ(e.sourceText, "  </c>");
        EXPECT_TRUE(e.reason.ends_with("\r\n")) << e.reason;
        EXPECT_NE(e.reason.find("mismatch"), std::string::npos) << e.reason;
    }
    try {
        XmlDocument::LoadFile(m_folder / "missing.xml");
        ADD_FAILURE();
    } catch (const XmlParseError& e) {
        EXPECT_EQ(e.line, 0);
        EXPECT_EQ(e.reason, "The system cannot locate the object specified.\r\n");
    }
    // This document is well formed, so it is the option that makes its DOCTYPE an error.
    EXPECT_THROW(XmlDocument::LoadText("<!DOCTYPE r><r/>", {.prohibitDtd = true}), XmlParseError);
    EXPECT_THROW(XmlDocument::LoadText(""), XmlParseError);
}

TEST_F(XmlTest, XPathSelectsFromAnyNode) {
    XmlDocument document = XmlDocument::LoadText(
        "<site><item id=\"1\"><url>a.htm</url></item><item id=\"2\"><url>b.htm</url></item>"
        "<item id=\"3\"/></site>");
    XmlNode root = document.Root();
    EXPECT_EQ(Names(root.SelectNodes("item/url")), "url=a.htm,url=b.htm");
    EXPECT_EQ(Names(root.SelectNodes("item[url='b.htm']/@id")), "id=2");
    EXPECT_EQ(Names(document.Node().SelectNodes("//item[not(url)]/@id")), "id=3");
    XmlNode second = root.SelectSingleNode("item[2]");
    // The path climbs from the second item to its parent and down to the first, so a selection is
    // not confined to the subtree of its node.
    EXPECT_EQ(Names(second.SelectNodes("../item[1]/url")), "url=a.htm");
    EXPECT_FALSE(root.SelectSingleNode("nothing"));
    // "item[" and "///" are malformed, while count(item) is valid XPath that gives a number
    // instead of nodes. All three must end in the same error number.
    for (const char* bad : {"item[", "count(item)", "///"}) {
        try {
            root.SelectNodes(bad);
            ADD_FAILURE() << bad;
        } catch (const QVError& e) {
            EXPECT_EQ(e.Number(), XmlDomError) << bad;
        }
    }
}

// A remembered lookup must never hand back a node that a change moved, renamed or freed.
TEST_F(XmlTest, RememberedLookupsAreForgottenAtEveryChange) {
    XmlDocument document =
        XmlDocument::LoadText("<site><item><n>a</n></item><item><n>b</n></item></site>");
    XmlDocument other = XmlDocument::LoadText("<item><n>a</n></item>");
    // Counts how often the lookup really runs; a remembered answer leaves it unchanged.
    int walks = 0;
    auto findA = [&] {
        return document.Remembered("a", [&] {
            ++walks;
            return document.Root().SelectSingleNode("item[n='a']");
        });
    };
    XmlNode first = findA();
    EXPECT_EQ(first.SelectSingleNode("n").Text(), "a");
    EXPECT_EQ(findA(), first);
    EXPECT_EQ(walks, 1);

    // The order matters, as every step works on the tree the last one left. "copy" appends a
    // second item with n = a, so after "text" renames the first one the lookup finds the copy.
    // "removal" then takes that copy away, leaving no match.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"forget", [&] { document.ForgetRemembered(); }}, // no change, asked for
        {"attribute", [&] { document.Root().SetAttribute("v", "1"); }},
        {"element", [&] { document.Root().AddElement("item", "x"); }},
        {"copy", [&] { document.Root().AppendCopy(other.Root()); }},
        {"text", [&] { findA().SelectSingleNode("n").SetText("renamed"); }},
        {"removal", [&] { document.Root().RemoveChild(findA()); }},
    };
    for (const auto& [what, change] : changes) {
        // Fills the memory again, so that the change has something to forget. The findA calls
        // inside "text" and "removal" are then answered from memory and add no walk, which keeps
        // the count at exactly one more.
        findA();
        const int before = walks;
        change();
        XmlNode found = findA();
        EXPECT_EQ(walks, before + 1) << what;
        // After "removal" the lookup gives an empty node, which must not be asked for its
        // children.
        if (found) {
            EXPECT_EQ(found.SelectSingleNode("n").Text(), "a") << what;
        }
    }
    EXPECT_FALSE(findA()) << "the copied item was removed last";
}

TEST_F(XmlTest, SaveWritesTheTreeAsItIs) {
    XmlDocument document;
    XmlNode root = document.Node().AddElement("site");
    root.AddElement("title", "Smith & <Jones>");
    root.SetAttribute("version", "8.4");
    // The last argument is the child the new element goes in front of, so first comes before title
    // in the saved text although it was added later.
    XmlNode first = root.AddElement("first", {}, root.Children().front());
    EXPECT_EQ(first.Name(), "first");
    // A document has a single root element, and site already holds that place.
    EXPECT_THROW(document.Node().AddElement("second"), QVError);
    EXPECT_THROW(root.AddElement("bad name"), QVError);
    fs::path path = m_folder / "out.xml";
    document.Save(path);
    XmlDocument loaded = XmlDocument::LoadFile(path);
    EXPECT_EQ(loaded.ToText(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<site version=\"8.4\"><first/><title>Smith &amp; "
                               "&lt;Jones&gt;</title></site>\n");
    EXPECT_EQ(loaded.Root().SelectSingleNode("title").Text(), "Smith & <Jones>");
}

TEST_F(XmlTest, XsltCallsRegisteredFunctions) {
    // The raw string begins with a line break, which XML allows here because no XML declaration
    // follows it.
    XmlDocument style = XmlDocument::LoadText(R"X(
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:user="urn:user" exclude-result-prefixes="user">
  <xsl:output method="text" encoding="UTF-8"/>
  <xsl:strip-space elements="*"/>
  <xsl:template match="/people">
    <xsl:value-of select="user:Greeting(string(person[1]/@name), count(person))"/>
    <xsl:text>|</xsl:text>
    <xsl:value-of select="user:Join(person/@name)"/>
    <xsl:text>|</xsl:text>
    <xsl:for-each select="user:Pick(person)"><xsl:value-of select="@name"/></xsl:for-each>
  </xsl:template>
</xsl:stylesheet>)X");
    XmlDocument input = XmlDocument::LoadText(
        "<people>\n  <person name=\"Ann\"/>\n  <person name=\"Bj\xC3\xB8rn\"/>\n</people>");
    XsltExtensions extensions;
    extensions.Register("urn:user", "Greeting", [](std::span<const XsltValue> args) {
        return XsltValue("Hello " + XsltText(args[0]) + " of " + XsltText(args[1]));
    });
    // A node set arrives as a vector of nodes, here the name attributes, so Text gives their
    // values. std::get throws if the argument holds another kind of value.
    extensions.Register("urn:user", "Join", [](std::span<const XsltValue> args) {
        std::string joined;
        for (const XmlNode& node : std::get<std::vector<XmlNode>>(args[0]))
            joined += node.Text() + ";";
        return XsltValue(joined);
    });
    // Returns a node set with the last person alone. The for-each therefore runs once, and @name
    // is read from that node of the input.
    extensions.Register("urn:user", "Pick", [](std::span<const XsltValue> args) {
        return XsltValue(std::vector<XmlNode>{std::get<std::vector<XmlNode>>(args[0]).back()});
    });
    XsltStylesheet compiled = XsltStylesheet::Compile(style);
    EXPECT_EQ(compiled.Transform(input, &extensions),
              "Hello Ann of 2|Ann;Bj\xC3\xB8rn;|Bj\xC3\xB8rn");
    // Two person elements and the three runs of whitespace around them make five children.
    // Stripping them from the input itself would leave two.
    EXPECT_EQ(input.Root().ChildCount(), 5u) << "strip-space leaves the input alone";

    // Registering the same name again replaces Join for the stylesheet already compiled. The
    // exception thrown inside it must come out of Transform as an XsltError with its message
    // unchanged.
    extensions.Register("urn:user", "Join", [](std::span<const XsltValue>) -> XsltValue {
        throw QVError(5, "Invalid procedure call or argument");
    });
    try {
        compiled.Transform(input, &extensions);
        ADD_FAILURE();
    } catch (const XsltError& e) {
        EXPECT_STREQ(e.what(), "Invalid procedure call or argument");
    }
    // Compiling succeeded without the functions; their absence shows when the transform calls
    // them.
    EXPECT_THROW(compiled.Transform(input), XsltError) << "functions not registered";
}

TEST_F(XmlTest, XsltCannotWriteFilesOrUseTheNetwork) {
    fs::path target = m_folder / "written.txt";
    XmlDocument writer = XmlDocument::LoadText(
        R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:exsl="http://exslt.org/common" extension-element-prefixes="exsl">
  <xsl:template match="/"><exsl:document href=")X" +
        target.string() + R"X(" method="text">x</exsl:document></xsl:template>
</xsl:stylesheet>)X");
    XmlDocument input = XmlDocument::LoadText("<r/>");
    // Compile and Transform stand in one expression, so a refusal at either stage passes.
    EXPECT_THROW(XsltStylesheet::Compile(writer).Transform(input), XsltError);
    EXPECT_FALSE(fs::exists(target));

    XmlDocument reader = XmlDocument::LoadText(
        R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><xsl:copy-of select="document('http://127.0.0.1:9/x.xml')"/>
  </xsl:template></xsl:stylesheet>)X");
    // A document that may not be loaded has to stop the transform, not count as an empty node set.
    EXPECT_THROW(XsltStylesheet::Compile(reader).Transform(input), XsltError);
}
