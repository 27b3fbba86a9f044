// Charts imported from Visual Chartform exports in whole site builds: the chart picture with
// its linked person areas as a chart page and placed on a custom page, and the person pages
// that list the chart.
#include "charts/VcfChartImport.h"
#include "foundation/XML_Utilities.h"
#include "platform/base/QVError.h"
#include "tests/charts/ChartsSiteFixture.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace ChartsSiteFixture;

const std::filesystem::path Exports = std::filesystem::path(QV_SOURCE_DIR) / "tests/fixtures/vcf";

std::string VcfItem(const std::string& id, const std::string& url, const std::string& more = "") {
    return "<item t=\"Chart\" st=\"VCF\" id=\"" + id + "\"><menu>None</menu><url>" + url +
           "</url><enabled>1</enabled>" + more + "</item>";
}

// The site is opened, its chart items get the fixture export as the item editor would import
// it, and the site is built.
TEST_F(ChartsSite, ImportedChartPageAndContent) {
    site =
        SiteWithItems(VcfItem("berg", "berg", "<contents>Drawn in Visual Chartform.</contents>") +
                      "<item t=\"SubPage\" id=\"cp\"><title>Charts</title><menu>None</menu>"
                      "<url>mycharts</url><enabled>1</enabled>" +
                      VcfItem("placed", "",
                              "<title>Placed chart</title><item-class>Content Item</item-class>"
                              "<description>From the export</description>") +
                      "</item>");
    ASSERT_TRUE(site->Open()) << site->Out();
    for (XmlNode item : site->Site().SelectUserItems("Chart", true, false, "")) {
        VcfChartImport::Request request;
        request.ChartPath = (Exports / "Berg Family.vc2").string();
        request.ProjectPath = "C:\\TMG\\Projects\\pedigree__.pjc";
        request.InputFolder = site->Input();
        request.ReportError = [](const QVError& e) { ADD_FAILURE() << e.Description(); };
        std::filesystem::create_directories(site->Input());
        ASSERT_TRUE(VcfChartImport::Chart_ImportVCF(item, request));
    }
    outcome = site->Build().MakeSite(true, true);
    log = site->Log();
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << log;

    const std::string page = Content(site->Output() / "berg.htm");
    ExpectGolden(page, "vcf-berg.htm");
    EXPECT_TRUE(Contains(page, "Drawn in Visual Chartform.")) << page;
    EXPECT_TRUE(Contains(page, "background-image:url('bergfamily.jpg')")) << page;
    EXPECT_EQ(Occurrences(page, "class=\"vcfa\""), 4) << page;
    EXPECT_TRUE(Contains(page, "id=\"a1\"")) << page;
    EXPECT_TRUE(Contains(page, "title=\"Notes &amp; &quot;more&quot;\"></a>")) << page;
    EXPECT_TRUE(Exists("bergfamily.jpg"));
    EXPECT_TRUE(Contains(log, "Making chart Berg Family (berg.htm)")) << log;

    const std::string placed = Content(site->Output() / "mycharts.htm");
    EXPECT_TRUE(Contains(placed, "<div style=\"width:320px\"><div class=\"charttitle\">Placed "
                                 "chart</div><div class=\"chartdesc\">From the export</div>"))
        << placed;
    // A custom page starts its anchors at 1: the areas go on from 2.
    EXPECT_TRUE(Contains(placed, "id=\"a2\"")) << placed;
    EXPECT_TRUE(Contains(placed, "id=\"a5\"")) << placed;

    // The people of the linked areas share one person page, whose entries list both charts.
    const std::string entries = Page("g0/p1.htm");
    EXPECT_TRUE(Contains(entries, "Berg Family")) << entries;
    EXPECT_TRUE(Contains(entries, "Placed chart")) << entries;
}

} // namespace
