/*
 * Checks the XML element that TMG_XML::ExhibitXML writes for one exhibit. The fixture fills a
 * loader by hand, without a database, and Write passes it on with a mode, ready-made attributes
 * and inner markup; the mode decides whether values, markup, both or neither appear inside the
 * element.
 */
#include "tmg/TMG_XML.h"

#include "foundation/CStringBuilder.h"
#include "tmg/CTMGExtExhibitLoader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An image exhibit with a map, as the exhibit writer hands it over.
class ExhibitXMLTest : public testing::Test {
protected:
    void SetUp() override {
        loader.RecNo = 8;
        loader.ExhType = CTMGExtExhibitLoader::TypeImage;
        loader.Primary = true;
        loader.IsAlternate = true;
        loader.XName = "Lund";
        loader.Caption = "Map & key";
        loader.FilePath = "lund.png";
        loader.Width = 30;
        loader.Height = 20;
        loader.MapName = "lund";
        loader.MapHTML = "<map name=\"lund\"></map>";
    }
    std::string Write(int32_t mode, const std::string& inner) {
        CStringBuilder builder;
        // The attribute text is put into the opening tag as it is, so it has to bring its own
        // leading blank.
        TMG_XML::ExhibitXML(loader, builder, mode, " type=\"image\" pos=\"embed\"", inner);
        return builder.Text();
    }
    CTMGExtExhibitLoader loader;
};

const std::string Open =
    "<exhibit type=\"image\" pos=\"embed\" p=\"1\" id=\"8\" isalt=\"1\" isdoc=\"0\">";
// Caption and map HTML are wrapped in CDATA, which lets & and < stand unescaped; the other values
// are written plainly. The order of the values is part of the expected text.
const std::string Values = "<v t=\"type\">Image</v><v t=\"name\">Lund</v>"
                           "<v t=\"caption\"><![CDATA[Map & key]]></v>"
                           "<v t=\"filename\">lund.png</v><v t=\"width\">30</v>"
                           "<v t=\"height\">20</v><v t=\"mapname\">lund</v>"
                           "<v t=\"maphtml\"><![CDATA[<map name=\"lund\"></map>]]></v>";

} // namespace

TEST_F(ExhibitXMLTest, ModesChooseValuesAndMarkup) {
    const std::string markup = "<img src=\"lund.png\">";
    // Mode 0 writes the markup alone, 1 the values and then the markup, 2 the values alone, and 3
    // just the element with its attributes.
    const std::string inner = "<![CDATA[" + markup + "]]>";
    EXPECT_EQ(Write(0, markup), Open + inner + "</exhibit>");
    EXPECT_EQ(Write(1, markup), Open + Values + inner + "</exhibit>");
    EXPECT_EQ(Write(2, markup), Open + Values + "</exhibit>");
    EXPECT_EQ(Write(3, markup), Open + "</exhibit>");
}

TEST_F(ExhibitXMLTest, EmptyValuesAndSizesOfZeroAreLeftOut) {
    // Height is still 20 and MapHTML is still set, yet neither is expected: a width of 0 drops
    // both sizes, and an empty map name drops the map's HTML too.
    loader.Width = 0;
    loader.Caption.clear();
    loader.MapName.clear();
    loader.LinkDocument = "doc.htm";
    EXPECT_EQ(Write(2, ""), Open + "<v t=\"type\">Image</v><v t=\"name\">Lund</v>"
                                   "<v t=\"filename\">lund.png</v><v t=\"htmldoc\">doc.htm</v>"
                                   "</exhibit>");
    // Only images have sizes and maps.
    loader.ExhType = CTMGExtExhibitLoader::TypeText;
    // Size and map name are filled again, so their absence below is due to the text type and not
    // to empty values.
    loader.Width = 30;
    loader.MapName = "lund";
    loader.IsDocument = true;
    const std::string text = Write(2, "");
    EXPECT_NE(text.find("isdoc=\"1\""), std::string::npos);
    EXPECT_EQ(text.find("width"), std::string::npos);
    EXPECT_EQ(text.find("mapname"), std::string::npos);
}
