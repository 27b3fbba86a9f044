// Y-DNA results on a DNA chart's grid: which boxes show kit numbers, the signatures of the
// varying markers, rows derived for untested ancestors (taken over from one line, merged from
// several, narrowed by the line above) and the marker tables of the tooltips.
#include "charts/CChartDNAResults.h"
#include "tests/support/TestText.h"
#include "tests/tmg/TestProject.h"
#include "tmg/CTMGDB.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path Catalogue =
    std::filesystem::path(QV_SOURCE_DIR) / "data" / "Scripts" / "DNA" / "dna-tests.xml";

const std::vector<std::string> Base = {"13", "24", "14", "11", "11", "14",
                                       "12", "12", "12", "13", "13", "29"};

std::vector<std::string> With(std::vector<std::string> values,
                              const std::vector<std::pair<int, std::string>>& changes) {
    for (const auto& [marker, value] : changes)
        values[static_cast<std::size_t>(marker - 1)] = value;
    return values;
}

std::string Result(const std::vector<std::string>& values, const std::string& extra = "") {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
        text += "mv" + std::to_string(i + 1) + "=" + values[i] + "\\n";
    return text + extra;
}

// 1 is the progenitor, 2 and 3 his sons, 4 (son of 2) and 5 (son of 3) his grandsons, 6 a
// son of 2 whose result has no values. 4 and 5 differ at markers 3 and 7 only; 1 has 14 at
// marker 3 and 12 at marker 7, like 4. 7 and 8 differ from each other at every marker.
std::string Description() {
    std::vector<std::string> other;
    for (const std::string& value : Base)
        other.push_back(std::to_string(std::stoi(value) + 1));
    std::ostringstream text;
    text << "table DNA\ncolumns ID_DNA | ID_PERSON | DSID | DNANAME | KITNUMBER | RESULT | "
            "COMMENTS\n"
         << "1 | 1 | 1 | Y-DNA 12 | K1 | " << Result(Base) << " | \n"
         << "2 | 4 | 1 | Y-DNA 12 | K4 | "
         << Result(Base, "f1=Predicted Haplogroup\\nfv1=R1b<U106>") << " | \n"
         << "3 | 5 | 1 | Y-DNA 12 | K5 | " << Result(With(Base, {{3, "15"}, {7, "13"}}))
         << " | [hid:]showname=TRUE[:hid]\n"
         << "4 | 6 | 1 | Y-DNA 12 | K6 | | \n"
         << "5 | 7 | 1 | Y-DNA 12 | K7 | " << Result(Base) << " | \n"
         << "6 | 8 | 1 | Y-DNA 12 | K8 | " << Result(other) << " | \n";
    return text.str();
}

class DnaResults : public testing::Test {
protected:
    void SetUp() override {
        project.Attach(db);
        ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
        db.DSID = 1;
    }
    // The grid of the lines (shared ancestors already left as 0), every box kept as the
    // chart's members mark them.
    CChartDNAResults& Chart(const std::vector<std::vector<int32_t>>& lines,
                            const std::vector<int32_t>& members, bool alphabetic = false,
                            CTMGDB* database = nullptr) {
        grid.Build(lines, members);
        results = std::make_unique<CChartDNAResults>(grid, "Haplogroup||Hap");
        results->SetAlphabeticDisplay(alphabetic);
        results->LoadResults(database ? database : &db, Catalogue, "FT-Y12");
        return *results;
    }
    // The cell of a person.
    const CChartDNAGrid::Cell& Box(int32_t person) const {
        for (int32_t i = 0; i < grid.LineCount(); ++i)
            for (int32_t g = 0; g < grid.Generations(); ++g)
                if (grid.At(i, g).PersonNo == person)
                    return grid.At(i, g);
        ADD_FAILURE() << "no box of " << person;
        return grid.At(0, 0);
    }
    std::string Signature(int32_t person) const {
        const std::string& summary = Box(person).SummaryHtml;
        const std::string open = "<div class=\"dnasig\">";
        if (summary.rfind(open, 0) != 0)
            return "(none: " + summary + ")";
        return summary.substr(open.size(), summary.size() - open.size() - 6);
    }

    TestProject project{TestProject::Parse(Description())};
    CTMGDB db;
    CChartDNAGrid grid;
    std::unique_ptr<CChartDNAResults> results;
};

// Two tested grandsons: their signatures are their values of markers 3 and 7; their boxes
// show the kit number unless the result allows the name. Without deriving, the untested
// sons get nothing.
TEST_F(DnaResults, TestedPeopleShowTheValuesOfTheVaryingMarkers) {
    CChartDNAResults& chart = Chart({{1, 2, 4}, {0, 3, 5}}, {1, 4, 5});
    chart.MakeSignatures(false);
    ASSERT_EQ(chart.VaryingMarkers().Count(), 2);
    EXPECT_EQ(chart.VaryingMarkers().Item(0), 2);
    EXPECT_EQ(chart.VaryingMarkers().Item(1), 6);
    EXPECT_EQ(Signature(4), "14,12");
    EXPECT_EQ(Signature(5), "15,13");
    EXPECT_EQ(Signature(1), "14,12");
    EXPECT_EQ(Box(4).RowKind, 1);
    EXPECT_FALSE(Box(4).ShowName);
    EXPECT_EQ(Box(4).BoxText, "K4");
    EXPECT_TRUE(Box(5).ShowName);
    EXPECT_TRUE(Box(2).ShowName);
    EXPECT_EQ(Box(2).MarkerRow, -1);
    EXPECT_EQ(Box(2).SummaryHtml, "");
    EXPECT_EQ(Box(2).TipHtml, "");

    // The tooltip table: numbers under each marker's heading, the varying ones marked, the
    // haplogroup (escaped) above it.
    const std::string& table = Box(4).TipHtml;
    EXPECT_EQ(table.rfind("<div>Haplogroup: <span class=\"dnahappre\">R1b&lt;U106&gt;</span>"
                          "</div><div class=\"dnatable\"><table class=\"dnatable\"><thead>\r\n"
                          "<tr><th class=\"mn\">1</th>",
                          0),
              0u)
        << table;
    EXPECT_EQ(Occurrences(table, "<th class=\"mn\">"), 12) << table;
    EXPECT_EQ(Occurrences(table, " vm\""), 2) << table;
    EXPECT_EQ(Occurrences(table, "<tr><td class=\"v\">"), 1) << table;
    EXPECT_TRUE(table.find("<td class=\"v\">13</td><td class=\"v\">24</td>") != std::string::npos)
        << table;
    EXPECT_TRUE(table.ends_with("29</td></tr></tbody></table></div>")) << table;
}

// Deriving: the sons each take over their son's row unchanged (shown under the kept box, no
// table of their own); the progenitor, tested himself, keeps his own result.
TEST_F(DnaResults, UntestedAncestorsTakeOverOrMergeTheirDescendantsRows) {
    CChartDNAResults& chart = Chart({{1, 2, 4}, {0, 3, 5}}, {1, 4, 5});
    chart.MakeSignatures(true);
    EXPECT_EQ(Box(2).RowKind, 2);
    EXPECT_EQ(Box(2).MarkerRow, Box(4).MarkerRow);
    EXPECT_EQ(Signature(2), "14,12");
    EXPECT_EQ(Signature(3), "15,13");
    EXPECT_EQ(Box(2).TipHtml, "");
    EXPECT_EQ(Box(1).RowKind, 1);
    EXPECT_EQ(Signature(1), "14,12");

    // An untested progenitor gets the two lines merged, with a table; persons with results
    // outside the grid make no marker vary.
    CChartDNAResults& merged = Chart({{9, 2, 4}, {0, 3, 5}}, {9, 4, 5});
    merged.MakeSignatures(true);
    EXPECT_EQ(Box(9).RowKind, 3);
    EXPECT_EQ(Signature(9), "{14,15},{12,13}");
    EXPECT_NE(Box(9).TipHtml.find("<td class=\"v\">{14,15}</td>"), std::string::npos);
}

// A merged row under a tested ancestor is narrowed to his values where its set holds them.
TEST_F(DnaResults, MergedRowsAreNarrowedByTheRowAbove) {
    CChartDNAResults& chart = Chart({{1, 2, 4}, {0, 0, 5}}, {1, 4, 5});
    chart.MakeSignatures(true);
    EXPECT_EQ(Box(2).RowKind, 3);
    EXPECT_EQ(Signature(2), "14,12");
    EXPECT_EQ(Signature(5), "15,13");
}

// Letters: signatures without separators, and each table gets a second row of letters.
TEST_F(DnaResults, AlphabeticDisplay) {
    CChartDNAResults& chart = Chart({{9, 2, 4}, {0, 3, 5}}, {9, 4, 5}, true);
    chart.MakeSignatures(true);
    EXPECT_EQ(Signature(4), "nl");
    EXPECT_EQ(Signature(5), "om");
    EXPECT_EQ(Signature(9), "{no}{lm}");
    const std::string& table = Box(4).TipHtml;
    EXPECT_EQ(Occurrences(table, "<tr><td class=\"v\">"), 2) << table;
    EXPECT_NE(table.find("<td class=\"v\">13</td><td class=\"v\">24</td>"), std::string::npos);
    EXPECT_NE(table.find("<td class=\"v\">m</td><td class=\"v\">x</td>"), std::string::npos);
    // The setting is back after each table.
    EXPECT_TRUE(chart.MarkerValues().AlphabeticDisplay);
}

// When every marker varies, none is marked in the heading.
TEST_F(DnaResults, NoMarkerIsMarkedWhenAllVary) {
    CChartDNAResults& chart = Chart({{9, 7}, {0, 8}}, {9, 7, 8});
    chart.MakeSignatures(false);
    EXPECT_EQ(chart.VaryingMarkers().Count(), 12);
    EXPECT_EQ(Occurrences(Box(7).TipHtml, "<th class=\"mi"), 12);
    EXPECT_EQ(Occurrences(Box(7).TipHtml, "vm"), 0) << Box(7).TipHtml;
}

// A result without values: the box shows the kit number and gets no signature. A project
// without a DNA table: no results, every box shows its name.
TEST_F(DnaResults, ResultsWithoutValuesAndProjectsWithoutResults) {
    CChartDNAResults& chart = Chart({{1, 2, 6}}, {1, 6});
    chart.MakeSignatures(true);
    EXPECT_EQ(Box(6).MarkerRow, -1);
    EXPECT_FALSE(Box(6).ShowName);
    EXPECT_EQ(Box(6).BoxText, "K6");
    EXPECT_EQ(Box(6).SummaryHtml, "");
    EXPECT_EQ(Box(2).RowKind, 0);

    TestProject bare{TestProject::Parse("table D\ncolumns DSID | DSNAME\n1 | Bare\n")};
    CTMGDB other;
    bare.Attach(other);
    CChartDNAResults& none = Chart({{1, 2, 4}}, {1, 4}, false, &other);
    none.MakeSignatures(true);
    EXPECT_EQ(none.MarkerValues().RowCount(), 0);
    EXPECT_TRUE(Box(4).ShowName);
    EXPECT_EQ(Box(4).SummaryHtml, "");
    results.reset(); // its loader goes before the database it read
}

} // namespace
