/*
 * Tests the dialog for a chart that an import has already written into the item. The dialog edits
 * the frame, the placement and the page parts around the chart, and OK must leave the imported
 * elements as they are. Reload runs the import callback again and, if it succeeds, takes over the
 * new title and image in place of what was typed.
 */
#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/charts/CVcfChartDialogModel.h"

#include <gtest/gtest.h>

namespace {

class VcfChartDialogModel : public DialogModelFixture<CVcfChartDialogModel> {
protected:
    VcfChartDialogModel() {
        context.ProposeName = [] { return std::string("ui20"); };
    }
};

// What the import wrote: the dialog never changes it.
const std::string Imported = "<title>Smiths</title><chart-image>smiths.jpg</chart-image>"
                             "<chart-width>800</chart-width><chart-height>600</chart-height>"
                             "<quality>80</quality><member><id>3</id></member>";

TEST_F(VcfChartDialogModel, NewImportOpensWithTheDefaults) {
    // The import fills the new item before the dialog opens.
    CVcfChartDialogModel& chart =
        LoadNew("<item t='Chart' st='VCF'>" + Imported + "<root-item>0</root-item></item>");
    EXPECT_EQ(chart.Caption(), "Edit VCF Chart");
    EXPECT_EQ(chart.HelpPage(), "chartvcf.htm");
    EXPECT_EQ(chart.Frame().Title, "Smiths");
    EXPECT_EQ(chart.Frame().Url, "ui20");
    EXPECT_EQ(chart.Frame().ItemClass, "Page Item");
    // The item has root-item 0 here; the menu bar is not among the choices, and the start value is
    // "None".
    EXPECT_EQ(chart.MenuChoices(), (std::vector<std::string>{"SubMenu", "None"}));
    EXPECT_EQ(chart.Frame().Menu, "None");
    EXPECT_EQ(chart.Chart().Align, "Left");
    EXPECT_EQ(chart.Chart().Clear, "Both");
    EXPECT_TRUE(chart.Chart().ShowTitle);
    EXPECT_TRUE(chart.Chart().ShowInChartList);
    EXPECT_EQ(chart.Chart().ChartImage, "smiths.jpg");
    EXPECT_TRUE(chart.CanOK());
}

TEST_F(VcfChartDialogModel, OkRules) {
    CVcfChartDialogModel& chart = Load("<item t='Chart' st='VCF'>" + Imported + "</item>");
    // The item is a page when no class is stored, so a blank file name blocks OK. A blank title
    // blocks it for both classes.
    chart.Frame().Url = " ";
    EXPECT_FALSE(chart.CanOK());
    // A content item needs no file name.
    chart.Frame().ItemClass = "Content Item";
    EXPECT_TRUE(chart.CanOK());
    chart.Frame().Title = "  ";
    EXPECT_FALSE(chart.CanOK());
}

TEST_F(VcfChartDialogModel, OkKeepsTheImportAndHiddenValues) {
    CVcfChartDialogModel& chart =
        Load("<item t='Chart' st='VCF' id='ui8'>" + Imported +
             "<url>smiths</url><menu>Top</menu><image>home</image><clear>right</clear>"
             "<keep>x</keep><root-item>1</root-item></item>");
    // Stored as "right" and shown as "Right"; the saved text keeps the stored spelling because the
    // choice is not changed.
    EXPECT_EQ(chart.Chart().Clear, "Right");
    chart.Frame().ItemClass = "Content Item";
    chart.Chart().Align = "Justify";
    chart.Chart().ShowTitle = false;
    chart.Chart().ShowInChartList = false;
    chart.PageProperties().SelectRow(0);
    // The first page part is saved as the description, with the blanks around "Family" removed.
    chart.PageProperties().StorePart(" Family ");
    chart.OK();
    // The import's values stay; a value the item lacked follows the one written before it.
    EXPECT_EQ(Saved(), "<item t=\"Chart\" st=\"VCF\" id=\"ui8\"><title>Smiths</title>"
                       "<item-class>Content Item</item-class>"
                       "<chart-image>smiths.jpg</chart-image><chart-width>800</chart-width>"
                       "<chart-height>600</chart-height><quality>80</quality>"
                       "<member><id>3</id></member><url>smiths</url><menu>Top</menu>"
                       "<show-title>0</show-title><image>home</image><align>Justify</align>"
                       "<clear>right</clear>"
                       "<pecl>0</pecl><description>Family</description><keep>x</keep></item>");
}

// The callback stands in for the import and writes into the item it is given. Its failure must
// leave the typed title alone, while its success replaces "Mine" with the imported "Jones".
TEST_F(VcfChartDialogModel, ReloadTakesTheNewChart) {
    bool succeed = false;
    // Holds succeed by reference, so one callback plays both the failed and the successful import.
    context.ImportVcfChart = [&succeed](XmlNode item) {
        if (!succeed)
            return false;
        item.FirstChildElement("title").SetText("Jones");
        item.FirstChildElement("chart-image").SetText("jones.jpg");
        return true;
    };
    CVcfChartDialogModel& chart = Load("<item t='Chart' st='VCF'>" + Imported + "</item>");
    chart.Frame().Title = "Mine";
    EXPECT_FALSE(chart.Reload());
    EXPECT_EQ(chart.Frame().Title, "Mine");
    succeed = true;
    EXPECT_TRUE(chart.Reload());
    EXPECT_EQ(chart.Frame().Title, "Jones");
    EXPECT_EQ(chart.Chart().ChartImage, "jones.jpg");
}

TEST_F(VcfChartDialogModel, CancelLeavesTheItem) {
    CVcfChartDialogModel& chart = Load("<item t='Chart' st='VCF'>" + Imported + "</item>");
    const std::string before = Saved();
    chart.Frame().Title = "Changed";
    chart.Cancel();
    EXPECT_EQ(Saved(), before);
}

} // namespace
