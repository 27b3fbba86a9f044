/*
 * Loads DNA test catalogues from XML and checks the lookups by key, short name and id, the marker
 * counts and the errors of a failed load. The first test reads the catalogue in the source tree,
 * so an edit to that data file can fail it, while the others write small catalogues into a scratch
 * folder. Lookups answer from the loaded catalogue, so Load comes first.
 */
#include "media/CDNATests.h"
#include "platform/base/QVError.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// QV_SOURCE_DIR has to be defined by the build.
const std::filesystem::path Shipped =
    std::filesystem::path(QV_SOURCE_DIR) / "data" / "Scripts" / "DNA" / "dna-tests.xml";

// A catalogue of two tests sharing a key, a test without markers, and names with an
// apostrophe.
const char* SmallCatalogue = R"(<?xml version="1.0"?>
<tests>
  <test-definition id="A" organization="Lab"><key>Y 2</key><shortname>Lab's Y 2</shortname>
    <mr seq="1" mkid="M1"/><mr seq="2" mkid="M2"/></test-definition>
  <test-definition id="B"><key>Y 2</key><shortname>Other</shortname><mr seq="1" mkid="M1"/>
  </test-definition>
  <test-definition id="E"><key>It's empty</key></test-definition>
  <mp mkid="M1"><c>1</c></mp><mp mkid="M2"/>
</tests>
)";

TEST(DNACatalogue, ShippedCatalogueMapsTmgNamesToTestsWithTheirMarkers) {
    CDNATests tests;
    tests.Load(Shipped);
    // The template comes from a convert.xsl in the catalogue's own folder; the small catalogue
    // below has none beside it and gets null.
    ASSERT_NE(tests.ConvertTemplate(), nullptr);
    struct Case {
        const char* key;
        const char* id;
        int32_t markers;
    };
    // The last case is a test that exists but has no markers, so its count is 0 and no error.
    for (const Case& c : {Case{"Y-DNA 12", "FT-Y12", 12}, Case{"Y-DNA 25", "FT-Y25", 25},
                          Case{"Y-DNA 37", "FT-Y37", 37}, Case{"Y-DNA 67", "FT-Y67", 67},
                          Case{"mtDNA", "FT-MT1", 0}}) {
        EXPECT_EQ(tests.GetIdByKey(c.key), c.id) << c.key;
        EXPECT_EQ(tests.MarkerCount(c.id), c.markers) << c.key;
    }
    EXPECT_EQ(tests.GetIdByKey("y-dna 12"), ""); // exact text only
    EXPECT_EQ(tests.GetIdByShortName("FTDNA Y-DNA 37 markers"), "FT-Y37");

    // Every marker of every test has one presentation with its heading lines; the longer
    // tests begin with the markers of the shorter ones, in the same order.
    const XmlNode y67 = tests.FindById("FT-Y67");
    // Collects the marker ids of the longest test in document order, as the yardstick for the
    // shorter tests below.
    std::vector<std::string> order;
    for (XmlNode mr : y67.SelectNodes("mr")) {
        const std::string id = mr.Attribute("mkid").value_or("");
        const XmlNode presentation = tests.FindPresentation(id);
        ASSERT_TRUE(presentation) << id;
        EXPECT_TRUE(presentation.FirstChildElement("c")) << id;
        order.push_back(id);
    }
    EXPECT_EQ(order.front(), "DYS393");
    EXPECT_EQ(order[1], "DYS390");
    for (const char* shorter : {"FT-Y12", "FT-Y25", "FT-Y37"}) {
        // Walks through order in step with the shorter test, so the 12 markers of FT-Y12 must
        // equal the first 12 entries. This needs FT-Y67 to be the longest of them.
        int32_t seq = 0;
        for (XmlNode mr : tests.FindById(shorter).SelectNodes("mr"))
            EXPECT_EQ(mr.Attribute("mkid").value_or(""), order[seq++]) << shorter << seq;
    }
    // Only the presence of the attribute counts here, not its value.
    EXPECT_TRUE(tests.FindPresentation("DYS439").Attribute("volatile"));
    EXPECT_FALSE(tests.FindPresentation("DYS393").Attribute("volatile"));
}

TEST(DNACatalogue, FirstOfEqualKeysWinsAndApostrophesAreFound) {
    ScratchFolder folder;
    CDNATests tests;
    tests.Load(folder.Write("dna-tests.xml", SmallCatalogue));
    EXPECT_EQ(tests.ConvertTemplate(), nullptr); // no convert.xsl beside it
    // Tests A and B both have this key, and A stands first in the file.
    EXPECT_EQ(tests.GetIdByKey("Y 2"), "A");
    EXPECT_EQ(tests.FindByKey("Y 2"), tests.FindById("A"));
    EXPECT_EQ(tests.GetIdByShortName("Lab's Y 2"), "A");
    EXPECT_EQ(tests.GetIdByKey("It's empty"), "E");
    EXPECT_EQ(tests.MarkerCount("E"), 0);
    EXPECT_EQ(tests.GetIdByKey("Y 3"), "");
    EXPECT_FALSE(tests.FindByShortName("Y 2"));
    // An unknown id throws, unlike E above, which is known and has 0 markers.
    EXPECT_THROW(tests.MarkerCount("Z"), QVError);
    EXPECT_EQ(tests.Folder(), folder.Path());
}

TEST(DNACatalogue, LoadFailuresNameTheCause) {
    ScratchFolder folder;
    CDNATests tests;
    try {
        tests.Load(folder.Path() / "dna-tests.xml");
        FAIL() << "a missing catalogue loaded";
    } catch (const QVError& error) {
        EXPECT_NE(error.Description().find(" at line "), std::string::npos) << error.Description();
    }
    try {
        tests.Load(folder.Write("bad/dna-tests.xml", "<tests>\n<test-definition>\n</tests>"));
        FAIL() << "a malformed catalogue loaded";
    } catch (const QVError& error) {
        // The unclosed element is noticed only at the end tag of the root, which stands on the
        // third line of the text.
        EXPECT_NE(error.Description().find(" at line 3 near </tests>"), std::string::npos)
            << error.Description();
    }
    folder.Write("xsl/dna-tests.xml", SmallCatalogue);
    folder.Write("xsl/convert.xsl", "<xsl:stylesheet");
    try {
        tests.Load(folder.Path() / "xsl" / "dna-tests.xml");
        FAIL() << "a malformed convert.xsl loaded";
    } catch (const QVError& error) {
        // The catalogue itself is well formed here, so the error can only come from the stylesheet
        // beside it.
        EXPECT_EQ(error.Number(), -1);
        EXPECT_NE(error.Description().find("convert.xsl"), std::string::npos)
            << error.Description();
    }
}

} // namespace
