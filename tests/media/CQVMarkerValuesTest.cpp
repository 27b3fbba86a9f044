/*
 * Checks how a table of DNA marker values is filled, merged, compared and shown. The fixture
 * parses a small project from text, attaches it to a database object and opens the DNA table
 * through the loader. Table() joins loader, test catalogue and test id, and AddRow then fetches a
 * stored result, converting it when it belongs to another test. Rows and markers count from zero
 * in the calls, so "marker 6" in the notes is index 5. The rules for merging, narrowing and
 * reading texts are tried without a project.
 */
#include "media/CQVMarkerValues.h"
#include "media/CDNATests.h"
#include "platform/base/QVError.h"
#include "tests/support/ScratchFolder.h"
#include "tests/tmg/TestProject.h"
#include "tmg/CTMGDNALoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path DnaFolder =
    std::filesystem::path(QV_SOURCE_DIR) / "data" / "Scripts" / "DNA";

// A result text as TMG keeps it: "mv<n>=value" lines.
std::string Result(const std::vector<std::string>& values, const std::string& extra = "") {
    std::string text;
    // The doubled backslash writes a backslash and an n, not a line break, because a row of the
    // described table has to stay on one line.
    for (std::size_t i = 0; i < values.size(); ++i)
        text += "mv" + std::to_string(i + 1) + "=" + values[i] + "\\n";
    return text + extra;
}

const std::vector<std::string> Base = {"13", "24", "14", "11", "11", "14",
                                       "12", "12", "12", "13", "13", "29"};

// The list is taken by copy, so Base stays unchanged and calls can be nested. The index must lie
// within the list.
std::vector<std::string> With(std::vector<std::string> values, std::size_t marker,
                              const std::string& value) {
    values[marker] = value;
    return values;
}

// People 1 to 7, each with one result: 2 differs from 1 at markers 6 and 9, 3 took the 25
// marker test and differs at marker 6, 4 has only "0" values, 5 has no values, 6 holds sets
// and texts of every kind.
std::string Description() {
    std::vector<std::string> y25 = With(Base, 5, "15");
    for (const char* value :
         {"17", "9", "10", "11", "11", "25", "15", "19", "29", "15", "15", "17", "17"})
        y25.push_back(value);
    // Ten values for a twelve-marker test, so the last two are missing. 26, 27, 52 and 53 sit at
    // the edges of the letter display tested below.
    const std::vector<std::string> odd = {"15",      "0", "{13,14}", "52", "53",
                                          "{13,60}", "x", "1",       "26", "27"};
    std::ostringstream text;
    text << "table DNA\ncolumns ID_DNA | ID_PERSON | DSID | DNANAME | KITNUMBER | RESULT | "
            "COMMENTS\n"
         << "1 | 1 | 1 | Y-DNA 12 | K1 | "
         << Result(Base,
                   "f1=Predicted Haplogroup\\nfv1=R1b\\nf2=CONFIRMED HAPLOGROUP\\nfv2=R1b-M269")
         << " | Tested 2010\n"
         << "2 | 2 | 1 | Y-DNA 12 | K2 | " << Result(With(With(Base, 5, "15"), 8, "13")) << " | \n"
         << "3 | 3 | 1 | Y-DNA 25 | K3 | " << Result(y25, "f1=Predicted Haplogroup\\nfv1=I1")
         << " | \n"
         << "4 | 4 | 1 | Y-DNA 12 | K4 | " << Result(std::vector<std::string>(12, "0")) << " | \n"
         << "5 | 5 | 1 | Y-DNA 12 | K5 | | \n"
         << "6 | 6 | 1 | Y-DNA 12 | K6 | " << Result(odd) << " | \n";
    return text.str();
}

class MarkerValues : public testing::Test {
protected:
    // Each step uses the one before: attach the project, open its dataset, then the loader's
    // table. DSID 1 matches the DSID column of the described rows. If the assertion fails,
    // googletest skips the test body.
    void SetUp() override {
        project.Attach(db);
        ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
        db.DSID = 1;
        loader.OpenTable(db);
        tests.Load(DnaFolder / "dna-tests.xml");
    }
    // A table of the test with the people's results of their own tests added.
    CQVMarkerValues Table(const std::string& testId) {
        // The table comes back without rows; the tests add their own. SetTests comes before
        // SetTest because the id is looked up in the catalogue. The table is handed pointers to
        // fixture members, so it must not outlive the test.
        CQVMarkerValues table;
        table.SetDnaLoader(&loader);
        table.SetTests(&tests);
        table.SetTest(testId);
        return table;
    }
    std::vector<std::string> Values(const CQVMarkerValues& table, int32_t row) {
        std::vector<std::string> values;
        for (int32_t marker = 0; marker < table.MarkerCount(); ++marker)
            values.push_back(table.GetValueText(row, marker));
        return values;
    }

    TestProject project{TestProject::Parse(Description())};
    CTMGDB db;
    CTMGDNALoader loader;
    CDNATests tests;
};

// AddRow returns the index of the new row, or -1 when it adds none.
TEST_F(MarkerValues, RowsHoldTheResultInTheTablesTest) {
    CQVMarkerValues table = Table("FT-Y12");
    ASSERT_EQ(table.MarkerCount(), 12);
    EXPECT_EQ(table.AddRow(1, "FT-Y12", true), 0);
    EXPECT_EQ(Values(table, 0), Base);
    EXPECT_EQ(table.KitNumber(0), "K1");
    EXPECT_EQ(table.Comments(0), "Tested 2010");
    EXPECT_EQ(table.PredictedHaplogroup(0), "R1b");
    EXPECT_EQ(table.ConfirmedHaplogroup(0), "R1b-M269"); // field names ignore case
    EXPECT_EQ(table.TestedMarkerCount(0), 12);

    // A 25-marker result in a 12-marker table: its first twelve values.
    EXPECT_EQ(table.AddRow(3, "FT-Y25", true), 1);
    EXPECT_EQ(Values(table, 1), With(Base, 5, "15"));
    // All values "0": a row all the same, every marker counted as tested.
    EXPECT_EQ(table.AddRow(4, "FT-Y12", false), 2);
    // A "0" in the result itself counts as tested; the zeros filled in for a longer test further
    // down do not.
    EXPECT_EQ(table.TestedMarkerCount(2), 12);
    // No values at all: no row.
    EXPECT_EQ(table.AddRow(5, "FT-Y12", true), -1);
    EXPECT_EQ(table.RowCount(), 3);

    // A 12-marker result in a 25-marker table: the later markers are "0" and not shown.
    CQVMarkerValues longer = Table("FT-Y25");
    ASSERT_EQ(longer.AddRow(1, "FT-Y12", true), 0);
    EXPECT_EQ(longer.GetValueText(0, 11), "29");
    EXPECT_EQ(longer.GetValueText(0, 12), "0");
    EXPECT_EQ(longer.TestedMarkerCount(0), 12);
    EXPECT_EQ(longer.PredictedHaplogroup(0), "R1b");
}

// Only the catalogue is copied to a folder of its own, without the style sheet, so a conversion
// has to fail with an error instead of giving unconverted values.
TEST_F(MarkerValues, AResultOfAnotherTestNeedsTheConversionStyleSheet) {
    ScratchFolder folder;
    std::ifstream in(DnaFolder / "dna-tests.xml", std::ios::binary);
    std::ostringstream catalogue;
    catalogue << in.rdbuf();
    CDNATests bare;
    bare.Load(folder.Write("dna-tests.xml", catalogue.str()));
    CQVMarkerValues table = Table("FT-Y12");
    table.SetTests(&bare);
    EXPECT_EQ(table.AddRow(1, "FT-Y12", true), 0); // the same test needs none
    // Caught by hand because number and text are both checked. rfind with position 0 can match
    // only at the beginning, so the rest of the message may vary.
    try {
        table.AddRow(3, "FT-Y25", true);
        FAIL() << "converted without a style sheet";
    } catch (const QVError& error) {
        EXPECT_EQ(error.Number(), -1);
        EXPECT_EQ(error.Description().rfind("Error creating XSL processor: ", 0), 0u)
            << error.Description();
    }
    EXPECT_THROW(Table("no-such-test"), QVError);
}

// The last argument of AddRow marks a row as a genetic descendant. Other rows are shown but have
// no say in the results here.
TEST_F(MarkerValues, OnlyGeneticDescendantsDecideVaryingAndModalValues) {
    CQVMarkerValues table = Table("FT-Y12");
    table.AddRow(1, "FT-Y12", true);  // row 0
    table.AddRow(3, "FT-Y25", true);  // row 1: marker 6 is 15
    table.AddRow(2, "FT-Y12", false); // row 2: markers 6 and 9 differ, not a descendant
    table.AddRow(4, "FT-Y12", true);  // row 3: "0" never varies nor counts
    // At index 5 rows 0 and 1 hold 14 and 15, so it varies. At index 8 only row 2 differs, and it
    // does not count.
    const CSetLong varying = table.GetVaryingMarkers();
    ASSERT_EQ(varying.Count(), 1);
    EXPECT_EQ(varying.Item(0), 5);
    EXPECT_EQ(table.GetAllMarkers().Count(), 12);

    // Row 2 also has 15 at index 5; if it counted, 15 would win by two to one instead of tying
    // with 14.
    const int32_t modal = table.AddModalRow();
    EXPECT_EQ(table.GetValueText(modal, 5), "{14,15}"); // a tie: both, ascending
    EXPECT_EQ(table.GetValueText(modal, 8), "12");
    EXPECT_FALSE(table.IsDescendant(modal));
    // The set picks rows 0 and 2, but row 2 is still left out as no descendant. Otherwise 14 and
    // 15 would tie again.
    CSetLong first;
    first.Add(0);
    first.Add(2);
    EXPECT_EQ(table.GetValueText(table.AddModalRow(first), 5), "14");
    // The modal rows added since count for nothing.
    EXPECT_EQ(table.GetVaryingMarkers().Count(), 1);

    CQVMarkerValues none = Table("FT-Y12");
    none.AddRow(1, "FT-Y12", false);
    EXPECT_EQ(Values(none, none.AddModalRow()), std::vector<std::string>(12, "0"));
    EXPECT_EQ(none.GetVaryingMarkers().Count(), 0);
}

// The first call appends a row with the merged values. The second, with the third argument true,
// changes the row it is given and returns that row's index.
TEST_F(MarkerValues, ComparedRowsMergeAndNarrowTheirSets) {
    CQVMarkerValues table = Table("FT-Y12");
    table.AddRow(1, "FT-Y12", true);
    table.AddRow(2, "FT-Y12", true);
    const int32_t merged = table.CompareRows(0, 1, false, 0);
    EXPECT_EQ(merged, 2);
    EXPECT_EQ(table.GetValueText(merged, 0), "13");
    EXPECT_EQ(table.GetValueText(merged, 5), "{14,15}");
    EXPECT_EQ(table.GetValueText(merged, 8), "{12,13}");
    // Narrowed in place by the row above it.
    EXPECT_EQ(table.CompareRows(merged, 0, true, 1), merged);
    EXPECT_EQ(table.GetValueText(merged, 5), "14");
    EXPECT_EQ(table.GetValueText(merged, 8), "12");
    EXPECT_EQ(table.RowCount(), 3);
}

TEST(MarkerValueTexts, MergeAndResolve) {
    // A "0" gives way to the other value. Two different single values become a sorted set. Once a
    // set is involved, the common members are kept, or all members if none are common: {13,14}
    // with 14 gives 14, but with 15 gives {13,14,15}. Numbers sort by size, 9 before 10, while
    // 13.0 and 13 stay apart as different texts.
    struct Case {
        const char *x, *y, *merged;
    };
    for (const Case& c : {Case{"0", "14", "14"}, Case{"14", "0", "14"}, Case{"14", "13", "{13,14}"},
                          Case{"{13,14}", "14", "14"}, Case{"{13,14}", "15", "{13,14,15}"},
                          Case{"{13,14}", "{14,15}", "14"}, Case{"b", "A", "{A,b}"},
                          Case{"9", "10", "{9,10}"}, Case{"13.0", "13", "{13,13.0}"}})
        EXPECT_EQ(CQVMarkerValues::MergeValues(c.x, c.y), c.merged) << c.x << " " << c.y;
    // The reference replaces a "0" and picks its own number out of a set, but does not overrule a
    // single value. A set as reference narrows nothing: {13,14} leaves {13,15} whole, though
    // merging the two would give 13.
    struct Narrow {
        const char *reference, *value, *result;
    };
    for (const Narrow& c : {Narrow{"13", "{13,14}", "13"}, Narrow{"15", "{13,14}", "{13,14}"},
                            Narrow{"14", "13", "13"}, Narrow{"0", "{13,14}", "{13,14}"},
                            Narrow{"13", "0", "13"}, Narrow{"{13,14}", "{13,15}", "{13,15}"}})
        EXPECT_EQ(CQVMarkerValues::ResolveValue(c.reference, c.value), c.result)
            << c.reference << " " << c.value;
    for (const char* number : {"13", " 13 ", "12.5", "13.5", "1.3e1"})
        EXPECT_TRUE(CQVMarkerValues::ReadNumber(number)) << number;
    EXPECT_EQ(CQVMarkerValues::ReadNumber("12.5"), 12); // a half goes to the even neighbour
    EXPECT_EQ(CQVMarkerValues::ReadNumber("13.5"), 14);
    for (const char* text : {"", "x", "{13,14}", "1 3", ".", "13a"})
        EXPECT_FALSE(CQVMarkerValues::ReadNumber(text)) << text;
}

TEST_F(MarkerValues, LettersAndModalAgreement) {
    CQVMarkerValues table = Table("FT-Y12");
    ASSERT_EQ(table.AddRow(6, "FT-Y12", true), 0);
    const std::vector<std::string> numbers = {"15", "0", "{13,14}", "52", "53", "{13,60}",
                                              "x",  "1", "26",      "27", "",   ""};
    EXPECT_EQ(Values(table, 0), numbers);
    EXPECT_EQ(table.TestedMarkerCount(0), 12); // missing values are not numbers
    table.AlphabeticDisplay = true;
    // Letters run from a for 1 to z for 26, then from A for 27 to Z for 52. A number past 52 or a
    // text is put in braces, so the set {13,60} becomes {m{60}}.
    const std::vector<std::string> letters = {"o",   "_", "{mn}", "Z", "{53}", "{m{60}}",
                                              "{x}", "a", "z",    "A", "",     ""};
    EXPECT_EQ(Values(table, 0), letters);

    CSetString modal; // as shown in letters
    for (const char* text : {"{no}", "m", "m", "Y", "{53}", "{MN}", "x", "b", "", "", "", ""})
        modal.Add(text);
    // A value agrees when the modal set contains it, as o in {no}, or when it is the underscore
    // for "0". The reverse does not hold: a plain m does not cover {mn}.
    const std::vector<bool> agrees = {true,  true,  false, false, true, false,
                                      false, false, false, false, true, true};
    for (int32_t marker = 0; marker < 12; ++marker)
        EXPECT_EQ(table.MatchesModal(modal, 0, marker), agrees[marker]) << marker;
    EXPECT_TRUE(table.MatchesModal(CSetString(), 0, 2)); // no modal values: all agree

    table.AlphabeticDisplay = false;
    // Members are compared whole, so 52 is not found in {51,520}, and x differs from X.
    CSetString numeric;
    for (const char* text : {"{14,15}", "13", "{13,14}", "{51,520}", "{53}", "13", "X"})
        numeric.Add(text);
    const std::vector<bool> numericAgrees = {true, true, true, false, true, false, false};
    for (int32_t marker = 0; marker < 7; ++marker)
        EXPECT_EQ(table.MatchesModal(numeric, 0, marker), numericAgrees[marker]) << marker;
}

TEST_F(MarkerValues, HeadingsAndHaplogroupCells) {
    CQVMarkerValues table = Table("FT-Y12");
    EXPECT_EQ(table.HeadingVertical(0, "th", false),
              "<th class=\"mi\" title=\"DYS393\">3<br>9<br>3</th>");
    table.SetLineBreak("<br/>");
    EXPECT_EQ(table.HeadingVertical(8, "th", true),
              "<th class=\"mi vv vm\" title=\"DYS439\">4<br/>3<br/>9</th>");
    EXPECT_EQ(table.HeadingVertical(4, "", false), "3<br/>8<br/>5<br/>a");
    EXPECT_EQ(table.HeadingVertical(12, "th", false), ""); // no such marker

    table.AddRow(1, "FT-Y12", true); // both haplogroups
    table.AddRow(3, "FT-Y25", true); // predicted only
    // BEST prefers the confirmed haplogroup and falls back to the predicted one, while CONFIRMED
    // has no fallback. Case counts for BEST, but "both" and "BOTH" are both accepted. An unknown
    // mode gives an empty text, not an error.
    struct Case {
        int32_t row;
        const char *mode, *cell;
    };
    for (const Case& c :
         {Case{0, "BEST", "<div class=\"dnahapcon\">R1b-M269</div>"},
          Case{1, "BEST", "<div class=\"dnahappre\">I1</div>"},
          Case{0, "both",
               "<div class=\"dnahapcon\">R1b-M269</div><div class=\"dnahappre\">R1b</div>"},
          Case{1, "BOTH", "<div class=\"dnahappre\">I1</div>"},
          Case{0, "PREDICTED", "<div class=\"dnahappre\">R1b</div>"}, Case{1, "CONFIRMED", ""},
          Case{0, "best", ""}, Case{0, "NONSENSE", ""}})
        EXPECT_EQ(table.HaplogroupCell(c.row, "div", c.mode), c.cell) << c.row << c.mode;
}

TEST(MarkerHeadings, PresentationsFromTheCatalogue) {
    ScratchFolder folder;
    CDNATests tests;
    // Four cases in one test: a full presentation, one without text, a marker with no id, and an
    // id with no presentation.
    tests.Load(folder.Write("dna-tests.xml",
                            "<t><test-definition id=\"A\"><mr seq=\"1\" mkid=\"M1\"/>"
                            "<mr seq=\"2\" mkid=\"M2\"/><mr seq=\"3\"/><mr seq=\"4\" mkid=\"M4\"/>"
                            "</test-definition><mp mkid=\"M1\" volatile=\"\"><c>A&amp;B</c></mp>"
                            "<mp mkid=\"M2\"/></t>"));
    CQVMarkerValues table;
    table.SetTests(&tests);
    table.SetTest("A");
    EXPECT_EQ(table.HeadingVertical(0, "th", false), "<th class=\"mi\" title=\"M1\">A&amp;B</th>");
    // The presentation of M2 holds no text, so the marker's number is shown.
    EXPECT_EQ(table.HeadingVertical(1, "td", false), "<td class=\"mi\" title=\"M2\">2</td>");
    EXPECT_EQ(table.HeadingVertical(2, "th", false), ""); // a marker without an id
    // A missing id only gives an empty heading, but an id that leads to no presentation is an
    // error.
    try {
        table.HeadingVertical(3, "th", false);
        FAIL() << "a marker without a presentation got a heading";
    } catch (const QVError& error) {
        EXPECT_EQ(error.Number(), -1);
        EXPECT_EQ(error.Description(), "mp element for mkid=\"M4\" not found");
    }
}

} // namespace
