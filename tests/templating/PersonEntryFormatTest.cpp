/*
 * Loads a person entry format, an XSLT style sheet with an XML data file beside it, and checks its
 * settings, the HTML it makes and the errors it reports. FormatFolders lays out a scratch program
 * folder with one small format, and its CFileChoice is pointed at the folder where formats are
 * found by name. XML_SetFormat has to succeed before XML_Transform_Page can turn page XML into
 * output. Failures arrive as QVError, with the failing step as the source.
 */
#include "TemplatingTestSupport.h"

#include "foundation/CFileChoice.h"
#include "platform/base/QVError.h"
#include "templating/CQVPersonEntryFormat.h"
#include "templating/CQVProgramFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace TemplatingTest;

namespace {

// The processing instructions carry the format's settings, and the template writes one paragraph
// for each ppe element. The qv-html template is called but not defined here, so it must come from
// elsewhere; FormatFolders puts the shipped common.xsl in place for that.
const char* const Format = R"XSL(<?xml version="1.0"?>
<?qv-fields-lists value="1"?>
<?qv-parent-depth depth="2"?>
<?qv-output-format v='0'?>
<?qv-narrative value="0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:site="urn:site">
  <xsl:output method="html" encoding="UTF-8"/>
  <xsl:template match="/page">
    <xsl:for-each select="ppe"><p id="i{pref/@id}"><xsl:value-of select="site:GetValue('Site.Title')"/>:<xsl:call-template name="qv-html"><xsl:with-param name="value" select="pref/n"/></xsl:call-template></p></xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
)XSL";

struct FormatFolders {
    FormatFolders() {
        WriteFile(programFolder / "Scripts/Formats/Mine.xsl", Format);
        WriteFile(programFolder / "Scripts/Formats/Mine.xml", "<words><w>Born</w></words>");
        WriteFile(programFolder / "Scripts/Formats/includes/common.xsl", ReadCommon());
        choice.SetProgramFolder((programFolder / "Scripts/Formats").string());
    }
    static std::string ReadCommon() {
        std::ifstream in(DataFolder() / "Scripts/Formats/includes/common.xsl");
        // A file that cannot be opened gives an empty string here, not an error.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Declared first because programFolder is built from its path, and both must exist before the
    // constructor body writes the files.
    ScratchFolder temp;
    std::filesystem::path programFolder = temp.Path() / "program";
    CFileChoice choice;
};

} // namespace

TEST(PersonEntryFormat, ProcessingInstructionValues) {
    // The rows describe a plain cut, not attribute parsing. The value runs from the first equals
    // sign to the next one or the end, and quotes are dropped only when one directly follows the
    // equals sign. So a="x" b="y" gives x" b, while a blank after the equals sign keeps the blank
    // and both quotes.
    struct Case {
        const char* text;
        const char* value;
    } cases[] = {{"depth=\"2\"", "2"},         {"value='1'", "1"}, {" v=3 ", "3"},
                 {"a=\"x\" b=\"y\"", "x\" b"}, {"noequals", ""},   {"v=\"open", "open"},
                 {"depth = \"2\"", " \"2\""}};
    for (const Case& c : cases)
        EXPECT_EQ(CQVPersonEntryFormat::XML_GetPIValue(c.text), c.value) << c.text;
}

TEST(PersonEntryFormat, LoadsSettingsDataAndTransformsWithTheSiteObject) {
    FormatFolders folders;
    CQVPersonEntryFormat format(folders.programFolder);
    PersonEntryFormatSettings settings;
    format.XML_SetFormat(folders.choice, "Mine", false, settings);
    EXPECT_EQ(settings.ParentDepth, 2);
    EXPECT_FALSE(settings.GroupByKind);
    EXPECT_FALSE(settings.Narrative);
    EXPECT_EQ(settings.DetailFormat, 2); // no instruction: unchanged
    // The expected text ends in a line break that the string written to Mine.xml does not have.
    EXPECT_EQ(format.DataText(), "<words><w>Born</w></words>\r\n");

    auto site = NewSite();
    site->SetValue("Site.Title", "Smiths");
    // The name is in CDATA, so the style sheet sees its tags as characters. The expected result
    // has them as real markup and the ampersand escaped just once, which is the work of the
    // qv-html template; a plain value-of would escape them again.
    const std::string html =
        format.XML_Transform_Page("<page><ppe><pref id=\"7\" g=\"m\"><n><![CDATA[<b>Karl</b> &amp; "
                                  "co]]></n></pref></ppe></page>",
                                  site.get());
    EXPECT_EQ(html, "<p id=\"i7\">Smiths:<b>Karl</b> &amp; co</p>\n");
}

TEST(PersonEntryFormat, RefusesAFormatWithoutItsMarker) {
    FormatFolders folders;
    // The instruction is present, but in upper case. XML names are case-sensitive, so it does not
    // count as the marker.
    WriteFile(folders.programFolder / "Scripts/Formats/Old.xsl",
              "<?QV-FIELDS-LISTS value=\"1\"?><xsl:stylesheet version=\"1.0\" "
              "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"/>");
    CQVPersonEntryFormat format(folders.programFolder);
    PersonEntryFormatSettings settings;
    // Caught by hand because the number, source and description are all checked. FAIL reports the
    // case where nothing is thrown.
    try {
        format.XML_SetFormat(folders.choice, "Old", false, settings);
        FAIL() << "loaded";
    } catch (const QVError& error) {
        EXPECT_EQ(error.Number(), -1);
        EXPECT_EQ(error.Source(), "XML_LoadXSL");
        EXPECT_NE(error.Description().find("not valid with this version of Quorvel."),
                  std::string::npos);
        EXPECT_NE(error.Description().find("Error loading XSLT stylesheet: "), std::string::npos);
    }
    // A format name is never a path.
    EXPECT_THROW(format.XML_SetFormat(folders.choice, "../Old", false, settings), QVError);
}

TEST(PersonEntryFormat, XhtmlSitesGetTheXmlOutputMethod) {
    FormatFolders folders;
    std::string text = Format;
    // 13 is the length of method="html" with its quotes. The replacement spells the method in
    // upper case.
    text.replace(text.find("method=\"html\""), 13, "method=\"HTML\"");
    WriteFile(folders.programFolder / "Scripts/Formats/Mine.xsl", text);
    CQVPersonEntryFormat format(folders.programFolder);
    PersonEntryFormatSettings settings;
    format.XML_SetFormat(folders.choice, "Mine", true, settings);
    const std::string out = format.XML_Transform_Page(
        "<page><ppe><pref id=\"1\" g=\"f\"><n>Anna</n></pref></ppe></page>", NewSite().get());
    // rfind with position 0 looks only at the start of the text. The XML output method writes a
    // declaration by default, so switching to it has to suppress that as well.
    EXPECT_EQ(out.rfind("<?xml", 0), std::string::npos) << out; // no declaration
}

TEST(PersonEntryFormat, ABadPageIsDumpedAsErrorXml) {
    FormatFolders folders;
    CQVPersonEntryFormat format(folders.programFolder);
    PersonEntryFormatSettings settings;
    format.XML_SetFormat(folders.choice, "Mine", false, settings);
    format.SetDumpFolder(folders.temp.Path());
    try {
        // The ppe element is never closed, so the call fails while loading the data. The text must
        // then be found unchanged in error.xml in the dump folder.
        format.XML_Transform_Page("<page><ppe></page>", nullptr);
        FAIL() << "transformed";
    } catch (const QVError& error) {
        EXPECT_EQ(error.Source(), "XML_Transform_Page");
        EXPECT_NE(error.Description().find("Error loading data: "), std::string::npos);
    }
    std::ifstream dump(folders.temp.Path() / "error.xml");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(dump), {}), "<page><ppe></page>");
}
