// Charts imported from Visual Chartform exports: the chart file's properties, the safe names,
// the image map, the area markup and the import into a chart item.
#include "charts/CQVChartTable.h"
#include "charts/CQVVcfImport.h"
#include "charts/CQVVcfQuality.h"
#include "charts/VcfChartImport.h"
#include "foundation/XML_Utilities.h"
#include "platform/base/QVError.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const fs::path Fixtures = fs::path(QV_SOURCE_DIR) / "tests/fixtures/vcf";

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

XmlDocument ChartItem(const std::string& children = "") {
    return XML_Utilities::XML_LoadString("<item t=\"Chart\" st=\"VCF\">" + children + "</item>");
}

std::vector<std::string> Members(XmlNode item) {
    std::vector<std::string> members;
    for (XmlNode member : item.SelectNodes("member"))
        members.push_back(member.Attribute("id").value_or("") + "|" +
                          member.Attribute("anchor").value_or("") + "|" +
                          member.Attribute("coords").value_or("") + "|" + member.Text());
    return members;
}

// The block is read from the end of files over 500 bytes only; the last project named wins,
// and NUL bytes inside the searched tail are dropped.
TEST(VcfImport, PropertyBlockAndProject) {
    const ScratchFolder folder;
    const std::string block = "[START VCF PROPERTIES]|buildDATABASEname=C:\\A\\old_|"
                              "BuildDatabaseName=C:\\TMG\\family_|Author=Me";
    struct Case {
        std::string Name;
        std::string Bytes;
        std::string Project;
    };
    const std::vector<Case> cases = {
        {"small", std::string(400, 'x') + block, ""},
        {"exactly500", std::string(500 - block.size(), 'x') + block, ""},
        {"large", std::string(900, '\0') + block, "C:\\TMG\\family_"},
        {"nuls", std::string(900, 'x') + "[START VCF\0 PROPERTIES]|BuildDatabaseName=P\0Q"s, "PQ"},
        // The marker must lie in the last 500 · k + 1 bytes below the length: the first bytes of
        // a 1,200-byte file are never searched.
        {"head", block + std::string(1200 - block.size(), 'x'), ""},
        {"none", std::string(3000, 'x'), ""},
    };
    for (const Case& c : cases) {
        const fs::path path = folder.Path() / (c.Name + ".vc2");
        Write(path, c.Bytes);
        CQVVcfImport import;
        import.SetChartFile(path.string());
        EXPECT_EQ(import.Project(), c.Project) << c.Name;
    }
    CQVVcfImport fixture;
    fixture.SetChartFile((Fixtures / "Berg Family.vc2").string());
    EXPECT_EQ(fixture.Project(), "C:\\TMG\\Projects\\pedigree_");
}

TEST(VcfImport, SafeFileNames) {
    EXPECT_EQ(CQVVcfImport::SafeFileName("My Family.Tree.vc2"), "myfamilytree.vc2");
    EXPECT_EQ(CQVVcfImport::SafeFileName("/home/u/My Family.Tree.jpg"), "myfamilytree.jpg");
    EXPECT_EQ(CQVVcfImport::SafeFileName("C:\\Charts\\Smith Family"), "smithfamily");
    EXPECT_EQ(CQVVcfImport::SafeFileName("Ölund.JPG"), "ölund.jpg");
}

TEST(VcfImport, MapTitle) {
    EXPECT_EQ(CQVVcfImport::ReadMapTitle("<html><head><title>Smith_Family.vc2</title>"),
              "Smith Family");
    EXPECT_EQ(CQVVcfImport::ReadMapTitle("<TITLE></TITLE><title>C:\\x\\My_Tree</title>"),
              "My Tree");
    EXPECT_EQ(CQVVcfImport::ReadMapTitle("<map></map>"), "");
}

// Two areas written directly after each other both become members (an extra token skip after
// each area used to lose the second); links without digits give id 0; the first other tag
// ends the map.
TEST(VcfImport, ImageMapMembers) {
    const XmlDocument doc = ChartItem();
    CQVVcfImport::ParseImageMap(
        "<p><area coords=\"0,0,1,1\" alt=\"before map\"></p><MAP name=m>"
        "<area coords=\"1,2,3,4\" href=\"p12.htm\" alt=\"A\"><area coords=\"5,6,7,8\" "
        "href=\"#x\" title=\"B\"/>\r\n<area href=\"i7_99999999999\" alt=\"C\" title=\"T\"></area>"
        "<area coords=\"9,9,9,9\"></map><area alt=\"after\">",
        doc.Root());
    EXPECT_EQ(Members(doc.Root()), (std::vector<std::string>{"12|1|1,2,3,4|A", "0|2|5,6,7,8|B",
                                                             "0|3||C", "0|4|9,9,9,9|"}));
}

TEST(VcfImport, CoordsToStyle) {
    EXPECT_EQ(CQVVcfImport::CoordsToStyle("10,20,109,59"),
              "left:10px;top:20px;width:100px;height:40px;");
    EXPECT_EQ(CQVVcfImport::CoordsToStyle(" 5, 6 ,5,6"), "left:5px;top:6px;width:1px;height:1px;");
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,2,3,x", "1;2;3;4", "1,2,3,4px",
                            "0,0,\"1\",1", "1.5,2,3,4", "1,2,3,99999999999"})
        EXPECT_FALSE(CQVVcfImport::CoordsToStyle(bad)) << bad;
}

// Anchors continue from AnchorBase; a person with a page gets a link and a work-table row, one
// without only a tooltip; names and titles cannot break out of the style or title attribute;
// an area with bad coordinates is left out and reported.
TEST(VcfImport, ChartMarkup) {
    const XmlDocument doc = ChartItem(
        "<chart-image>o'b(r)\\\"x&amp;#39;.jpg</chart-image><chart-width>320</chart-width>"
        "<chart-height>120</chart-height>"
        "<member id=\"3\" anchor=\"1\" coords=\"10,10,100,50\">Tom &amp; \"Jerry\" "
        "&lt;b&gt;</member>"
        "<member id=\"4\" anchor=\"2\" coords=\"1,1,2,2\">No page</member>"
        "<member id=\"0\" anchor=\"3\" coords=\"1,1,2,x\">Bad</member>"
        "<member id=\"0\" anchor=\"4\" coords=\"0,0,9,9\"></member>");
    CQVChartTable table;
    table.ChartNo = 7;
    CQVVcfImport import;
    import.AnchorBase = 10;
    import.PersonPage_HREF = [](int32_t person) {
        return person == 3 ? std::string("g0/p3.htm#i3") : std::string();
};
std::vector<std::string> reported;
import.ReportError = [&reported](const QVError& e) { reported.push_back(e.Description());
}; // namespace
const std::string html = import.GetChartHtml(table, doc.Root());
EXPECT_EQ(html,
          "<div class=\"cf\" style=\"padding:0;width:320px;height:120px;background-repeat:"
          "no-repeat;background-image:url('o\\27 b\\28 r\\29 \\5c \\22 x\\26 #39;.jpg')\">\r\n"
          "\r\n<a class=\"vcfa\" id=\"a11\" style=\"left:10px;top:10px;width:91px;height:41px;\""
          " href=\"g0/p3.htm#i3\" title=\"Tom &amp; &quot;Jerry&quot; &lt;b&gt;\"></a>\r\n"
          "\r\n<a class=\"vcfa\" id=\"a12\" style=\"left:1px;top:1px;width:2px;height:2px;\""
          " title=\"No page\"></a>\r\n"
          "\r\n<a class=\"vcfa\" id=\"a14\" style=\"left:0px;top:0px;width:10px;height:10px;\">"
          "</a>\r\n</div>");
EXPECT_EQ(import.AnchorBase, 15);
EXPECT_EQ(import.Width(), 320);
ASSERT_EQ(reported.size(), 1u);
EXPECT_NE(reported[0].find("\"Bad\""), std::string::npos) << reported[0];
const std::vector<const CQVChartTable::Row*> rows = table.PersonRows(3);
ASSERT_EQ(rows.size(), 1u);
EXPECT_EQ(rows[0]->ChartNo, 7);
EXPECT_EQ(rows[0]->AnchorNumber, 11);
EXPECT_TRUE(rows[0]->Link);
EXPECT_TRUE(table.PersonRows(4).empty());
}

// An empty item still gives the div, with an empty picture address.
TEST(VcfImport, EmptyChartMarkup) {
    const XmlDocument doc = ChartItem();
    CQVChartTable table;
    CQVVcfImport import;
    EXPECT_EQ(import.GetChartHtml(table, doc.Root()),
              "<div class=\"cf\" style=\"padding:0;width:0px;height:0px;background-repeat:"
              "no-repeat;background-image:url('')\">\r\n</div>");
    EXPECT_EQ(import.AnchorBase, 1);
}

TEST(VcfImport, QualityEntries) {
    CQVVcfQuality quality;
    EXPECT_EQ(quality.Quality(), 80);
    EXPECT_EQ(CQVVcfQuality::Entries[quality.Selected()].Label, " 8 - High");
    EXPECT_EQ(CQVVcfQuality::Entries.front().Label, " 1 - Lowest");
    EXPECT_EQ(CQVVcfQuality::Entries.back().Value, 100);
    quality.SetQuality(30);
    EXPECT_EQ(quality.Selected(), 2);
    quality.SetQuality(75);
    EXPECT_EQ(quality.Selected(), CQVVcfQuality::NoEntry);
    EXPECT_EQ(quality.Quality(), 75);
    quality.Choose(9);
    EXPECT_EQ(quality.Quality(), 100);
    quality.Choose(10);
    EXPECT_EQ(quality.Quality(), 100);
}

// The fixture export: a chart file with its picture and map beside it, as the user leaves them.
class VcfImportFiles : public ::testing::Test {
protected:
    void SetUp() override {
        charts = scratch.Path() / "charts";
        input = scratch.Path() / "input";
        fs::create_directories(charts);
        fs::create_directories(input);
        for (const char* name : {"Berg Family.vc2", "Berg Family.jpg", "Berg Family.htm"})
            fs::copy_file(Fixtures / name, charts / name);
    }
    VcfChartImport::Request
    Request(const std::string& project = "C:\\TMG\\Projects\\pedigree__.pjc") {
        VcfChartImport::Request request;
        request.ChartPath = (charts / "Berg Family.vc2").string();
        request.Quality = 60;
        request.ProjectPath = project;
        request.InputFolder = input;
        request.AskOkCancel = [this](const std::string& text, const std::string& title) {
            questions.push_back(title + ": " + text);
            return answer;
        };
        request.Inform = [this](const std::string& text, const std::string&) { informed = text; };
        request.ReportError = [this](const QVError& e) { errors.push_back(e.Description()); };
        return request;
    }

    ScratchFolder scratch;
    fs::path charts, input;
    bool answer = true;
    std::vector<std::string> questions, errors;
    std::string informed;
};

// The import copies the picture under its safe name, takes the map's title and areas, and
// leaves the user's export untouched; a reimport keeps the title the user typed, replaces the
// members and the earlier copy.
TEST_F(VcfImportFiles, ImportAndReimport) {
    const XmlDocument doc = ChartItem("<quality>90</quality><url>berg</url>");
    XmlNode item = doc.Root();
    ASSERT_TRUE(VcfChartImport::Chart_ImportVCF(item, Request()))
        << ::testing::PrintToString(errors);
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(errors.empty());
    EXPECT_NE(informed.find("Imported VCF Chart\r\n"), std::string::npos);
    EXPECT_EQ(XML_Utilities::XML_GetText(item, "quality", ""), "60");
    EXPECT_EQ(XML_Utilities::XML_GetText(item, "title", ""), "Berg Family");
    EXPECT_EQ(XML_Utilities::XML_GetText(item, "chart-image", ""), "bergfamily.jpg");
    EXPECT_EQ(XML_Utilities::XML_GetText(item, "chart-width", ""), "320");
    EXPECT_EQ(XML_Utilities::XML_GetText(item, "chart-height", ""), "120");
    EXPECT_EQ(Members(item),
              (std::vector<std::string>{"1|1|10,10,100,50|Adam Berg", "2|2|120,10,210,50|Eva Lund",
                                        "3|3|65,70,155,110|Karl Berg",
                                        "0|4|230,70,310,110|Notes &amp; &quot;more&quot;"}));
    EXPECT_EQ(ReadText(input / "bergfamily.jpg"), ReadText(Fixtures / "Berg Family.jpg"));
    for (const char* name : {"Berg Family.vc2", "Berg Family.jpg", "Berg Family.htm"})
        EXPECT_EQ(ReadText(charts / name), ReadText(Fixtures / name)) << name;

    XML_Utilities::XML_RemoveNode(item, "title");
    XML_Utilities::XML_AddElement(item, "title", "My own title");
    Write(input / "bergfamily.jpg", "an earlier copy");
    ASSERT_TRUE(VcfChartImport::Chart_ImportVCF(item, Request()));
    EXPECT_EQ(XML_Utilities::XML_GetText(item, "title", ""), "My own title");
    EXPECT_EQ(item.SelectNodes("title").size(), 1u);
    EXPECT_EQ(Members(item).size(), 4u);
    EXPECT_EQ(ReadText(input / "bergfamily.jpg"), ReadText(Fixtures / "Berg Family.jpg"));
}

// Another project asks first, and Cancel stops with the item as it was but for the confirmed
// quality; no open project is a clear error, not a failure to shorten the path.
TEST_F(VcfImportFiles, ProjectCheck) {
    const XmlDocument doc = ChartItem();
    XmlNode item = doc.Root();
    answer = false;
    EXPECT_FALSE(VcfChartImport::Chart_ImportVCF(item, Request("/home/u/other__.pjc")));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0],
              "Chart Data Mismatch: " + (charts / "Berg Family.vc2").string() +
                  " was built from \r\n\r\nC:\\TMG\\Projects\\pedigree_\r\n\r\nbut the current "
                  "project is \r\n\r\n/home/u/other_\r\n\r\nClick OK to continue, or Cancel to "
                  "stop importing the chart.");
    EXPECT_EQ(XML_Utilities::XML_GetText(item, "quality", ""), "60");
    EXPECT_FALSE(item.SelectSingleNode("member"));
    answer = true;
    EXPECT_TRUE(VcfChartImport::Chart_ImportVCF(item, Request("/home/u/other__.pjc")));

    // A project kept relative to the site file, the Windows way, is named as this system
    // names its file.
    fs::create_directories(scratch.Path() / "sample");
    Write(scratch.Path() / "sample" / "sample__.pjc", "");
    VcfChartImport::Request relative = Request("sample\\SAMPLE__.PJC");
    relative.SiteFolder = scratch.Path();
    answer = false;
    EXPECT_FALSE(VcfChartImport::Chart_ImportVCF(item, relative));
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_NE(questions[2].find("project is \r\n\r\n" + (scratch.Path() / "sample").string() +
                                "/sample_\r\n"),
              std::string::npos)
        << questions[2];
    answer = true;

    EXPECT_FALSE(VcfChartImport::Chart_ImportVCF(item, Request("a.pj")));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("No TMG project is open", 0), 0u) << errors[0];
}

// A missing export or chart file ends the import with a report and leaves the earlier chart.
TEST_F(VcfImportFiles, MissingFiles) {
    const XmlDocument doc =
        ChartItem("<member id=\"1\" anchor=\"1\" coords=\"1,1,2,2\">Old</member>");
    XmlNode item = doc.Root();
    fs::remove(charts / "Berg Family.htm");
    EXPECT_FALSE(VcfChartImport::Chart_ImportVCF(item, Request()));
    fs::copy_file(Fixtures / "Berg Family.htm", charts / "Berg Family.htm");
    fs::remove(charts / "Berg Family.jpg");
    EXPECT_FALSE(VcfChartImport::Chart_ImportVCF(item, Request()));
    VcfChartImport::Request missing = Request();
    missing.ChartPath = (charts / "Gone.vc2").string();
    EXPECT_FALSE(VcfChartImport::Chart_ImportVCF(item, missing));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("Berg Family.htm (image map)"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Berg Family.jpg (picture)"), std::string::npos) << errors[1];
    EXPECT_EQ(errors[2], "File " + missing.ChartPath + " does not exist");
    EXPECT_EQ(Members(item), (std::vector<std::string>{"1|1|1,1,2,2|Old"}));
    EXPECT_FALSE(VcfChartImport::Chart_ImportVCF(item, VcfChartImport::Request()));
}

TEST(VcfImport, StoredQuality) {
    EXPECT_EQ(VcfChartImport::StoredQuality(ChartItem().Root()), 80);
    EXPECT_EQ(VcfChartImport::StoredQuality(ChartItem("<quality>30</quality>").Root()), 30);
    EXPECT_THROW(VcfChartImport::StoredQuality(ChartItem("<quality>high</quality>").Root()),
                 QVError);
}

} // namespace
