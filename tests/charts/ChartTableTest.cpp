/*
 * Checks how the chart table records which person sits in which chart, and how that record becomes
 * the list of chart links for a person. Chart makes a chart item, and Begin registers it and makes
 * it current, so the rows a test adds afterwards belong to it. The table tests read those rows
 * back by chart and person. The membership tests pass a filled table through Membership and
 * compare the whole XML string, so a change in markup, order or escaping shows up as a failure.
 */
#include "charts/CQVChartItem.h"
#include "charts/CQVChartMembership.h"
#include "charts/CQVChartTable.h"
#include "foundation/CStringBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The defaults describe the common case: a chart that person entries may list and that has a
// single page.
std::shared_ptr<CQVChartItem> Chart(const std::string& title, const std::string& file,
                                    bool listed = true, bool subCharts = false) {
    auto chart = std::make_shared<CQVChartItem>();
    chart->SetTitle(title);
    chart->ChartFile = file;
    chart->ShowInPECL = listed;
    chart->SubCharts = subCharts;
    return chart;
}

// Starts a chart the way a maker does: registers it and makes it the table's current chart.
int32_t Begin(CQVChartTable& table, std::shared_ptr<CQVChartItem> chart, const std::string& type) {
    // The chart is passed by copy because it is still needed below. Its number is known only once
    // it is registered: the registry's size after the append, so the first chart is 1.
    const int32_t number = table.RegisterChart(chart);
    chart->Number = number;
    // AddRow is given no chart, so rows take these two values from the table. Begin must therefore
    // run before the rows of its chart are added.
    table.ChartNo = number;
    table.ChartType = type;
    return number;
}

// An empty chartType asks for charts of every type.
std::string Membership(const CQVChartTable& table, int32_t personNo,
                       const std::string& chartType = "") {
    CQVChartMembership membership(table, "In charts", LinkSettings{});
    CStringBuilder xml;
    membership.Charts_WriteMembership(xml, personNo, chartType);
    return xml.Text();
}

TEST(ChartTable, RowsCarryTheCurrentChartAndAreFoundByPerson) {
    CQVChartTable table;
    const int32_t first = Begin(table, Chart("One", "c1"), "lp");
    // The accent flag is trimmed and cut to one character: " B " is kept as "B", "xyz" as "x", and
    // blanks as an empty flag.
    table.AddRow(7, 0, 0, 0, 1, " B ", true, "<b>Seven</b>");
    table.AddRow(8, 0, 1, 1, 2, "", true, "Eight");
    table.AddRow(7, 0, 2, 2, 3, "   ", false, "Seven again");
    const int32_t second = Begin(table, Chart("Two", "c2"), " id ");
    table.AddRow(7, 3, 0, 5, 1, "xyz", true, "Seven in two");

    // Person 7 has two boxes in this chart. The first one added is found, hence generation 1 and
    // not 3.
    const CQVChartTable::Row* row = table.FindRow(first, 7);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ChartNo, first);
    EXPECT_EQ(row->ChartType, "lp");
    EXPECT_EQ(row->AccentFlag, "B");
    EXPECT_EQ(row->Contents, "<b>Seven</b>");
    EXPECT_EQ(row->Generation, 1);

    row = table.FindRow(second, 7);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ChartType, "id");
    EXPECT_EQ(row->SubChart, 3);
    EXPECT_EQ(row->AnchorNumber, 5);
    EXPECT_EQ(row->AccentFlag, "x");

    EXPECT_EQ(table.FindRow(second, 8), nullptr);
    EXPECT_EQ(table.FindRow(first, 9), nullptr);

    // Rows come back in the order they were added, across charts and including those that may not
    // be linked.
    const auto rows = table.PersonRows(7);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1]->Contents, "Seven again");
    EXPECT_EQ(rows[1]->AccentFlag, "");
    EXPECT_FALSE(rows[1]->Link);
    EXPECT_EQ(rows[2]->ChartNo, second);
    EXPECT_TRUE(table.PersonRows(9).empty());
}

TEST(ChartTable, RegistryNumbersChartsFromOne) {
    CQVChartTable table;
    auto a = Chart("A", "a");
    auto b = Chart("B", "b");
    EXPECT_EQ(table.RegisterChart(a), 1);
    EXPECT_EQ(table.RegisterChart(b), 2);
    EXPECT_EQ(table.ChartCount(), 2);
    EXPECT_EQ(table.GetChart(1), a);
    EXPECT_EQ(table.GetChart(2), b);
    // Numbers run from 1 to the chart count, so 0 and 3 lie just outside either end and give null.
    EXPECT_EQ(table.GetChart(0), nullptr);
    EXPECT_EQ(table.GetChart(3), nullptr);
}

TEST(ChartMembership, EveryBoxOfThePersonIsLinkedAndRepeatsAreNumbered) {
    CQVChartTable table;
    Begin(table, Chart("Ancestors of \"Ann\" & Bob", "anc"), "lp");
    table.AddRow(7, 0, 3, 3, 2, "", true, "");
    table.AddRow(7, 0, 9, 9, 4, "", true, "");
    Begin(table, Chart("Tree", "tree"), "id");
    table.AddRow(7, 0, 0, 0, 1, "", true, "");

    // The anchor comes from AddRow's fourth argument. A title with markup characters is escaped
    // and wrapped in CDATA, while a plain one is written as it is. Only a chart holding the person
    // more than once gets (#1), (#2).
    EXPECT_EQ(Membership(table, 7),
              "<list t=\"cm\">"
              "<v t=\"label\">In charts</v>"
              "<item href=\"anc.htm#a3\"><![CDATA[Ancestors of &quot;Ann&quot; &amp; Bob "
              "(#1)]]></item>"
              "<item href=\"anc.htm#a9\"><![CDATA[Ancestors of &quot;Ann&quot; &amp; Bob "
              "(#2)]]></item>"
              "<item href=\"tree.htm#a0\">Tree</item>"
              "</list>");
    // Only the charts of the type asked for.
    EXPECT_EQ(Membership(table, 7, "id"), "<list t=\"cm\"><v t=\"label\">In charts</v>"
                                          "<item href=\"tree.htm#a0\">Tree</item></list>");
}

TEST(ChartMembership, PagesOfAChartOfSeveralPagesAreLinked) {
    CQVChartTable table;
    Begin(table, Chart("Paged", "ped", true, true), "bp");
    table.AddRow(7, 0, 4, 4, 5, "", true, "");
    table.AddRow(7, 12, 13, 13, 6, "", true, "");
    // With SubCharts set, the row's subchart number joins the file name, even when it is 0.
    // Repeats are counted through the whole chart, not per page.
    EXPECT_EQ(Membership(table, 7), "<list t=\"cm\"><v t=\"label\">In charts</v>"
                                    "<item href=\"ped-0.htm#a4\">Paged (#1)</item>"
                                    "<item href=\"ped-12.htm#a13\">Paged (#2)</item></list>");
}

TEST(ChartMembership, NothingIsWrittenWithoutAListedLinkedBox) {
    CQVChartTable table;
    Begin(table, Chart("Hidden", "hidden", false), "lp");
    table.AddRow(1, 0, 0, 0, 1, "", true, "");
    Begin(table, Chart("Shown", "shown"), "lp");
    table.AddRow(2, 0, 0, 0, 1, "", false, "");
    table.AddRow(3, 0, 0, 1, 1, "", true, "");

    struct Case {
        const char* what;
        int32_t person;
        const char* chartType;
    } cases[] = {
        {"only in a chart not listed in person entries", 1, ""},
        {"only in a box that may not be linked", 2, ""},
        {"no box at all", 4, ""},
        {"in charts of another type only", 3, "id"},
    };
    // Empty text is expected, so not even the list element or its label may be written.
    for (const Case& c : cases)
        EXPECT_EQ(Membership(table, c.person, c.chartType), "") << c.what;
}

TEST(ChartMembership, ChartsNotListedDoNotSplitAListedChartsItems) {
    CQVChartTable table;
    Begin(table, Chart("Listed", "l"), "lp");
    table.AddRow(5, 0, 0, 1, 1, "", true, "");
    Begin(table, Chart("Not listed", "n", false), "lp");
    table.AddRow(5, 0, 0, 0, 1, "", true, "");
    // The box in the unlisted chart adds no item and does not count as a repeat, so the title
    // carries no (#1).
    EXPECT_EQ(Membership(table, 5), "<list t=\"cm\"><v t=\"label\">In charts</v>"
                                    "<item href=\"l.htm#a1\">Listed</item></list>");
}

} // namespace
