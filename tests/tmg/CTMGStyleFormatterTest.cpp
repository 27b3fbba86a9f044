/*
 * Checks how style templates are compiled into tokens and how names and places are formatted from
 * them. Row and StyleProject write a small project as text, Styles opens it, and LoadStyles
 * compiles its templates into one token list. FormatName and FormatPlace then pick a template by
 * style and sub-style and fill it from an array of parts. LoadStyles has to come first, and
 * SurnamePart always refers to the latest FormatName call. Errors arrive as QVError, whose number,
 * text and source are checked as well.
 */
#include "tests/tmg/TestProject.h"

#include "tmg/CTMGStyleFormatter.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using NameParts = std::array<std::string, 9>;
using PlaceParts = std::array<std::string, 10>;
// Nine empty wraps: every part is printed bare.
const NameParts NoWraps{};

// The position of a label in this list is its index in NameParts: Title is 0, GivenName 2, Surname
// 4, Suffix 5. The Name helper below relies on this order.
const char* const NameLabels = "Title, Prefix, GivenName, SurnamePrefix, Surname, Suffix, "
                               "OtherName, SortSurname, SortGiven";

// A TMG 9 project with the given style rows (columns STYLEID | STYLENAME | GROUP | ST_OUTPUT |
// SRNAMESORT | SRNAMEDISP | DSID | ST_DISPLAY) and short place template.
TMGFixture::Project StyleProject(const std::string& rows, const std::string& shortPlace) {
    return TestProject::Parse(
        "project styles\nversion 9.05\nformat vfp\npjc Advanced SPTemplate=" + shortPlace +
        "\ntable ST\ncolumns STYLEID | STYLENAME | GROUP | ST_OUTPUT | SRNAMESORT | SRNAMEDISP "
        "| DSID | ST_DISPLAY\n" +
        rows);
}

// Opens the project but leaves LoadStyles to the caller, so that a test can catch the errors it
// throws.
class Styles {
public:
    explicit Styles(const TMGFixture::Project& description, int32_t dsid = 1)
        : project(description) {
        project.Attach(db);
        if (!db.OpenDataset())
            throw db.LastOpenError().value();
        db.DSID = dsid;
    }
    TestProject project;
    CTMGDB db;
    CTMGStyleFormatter formatter;
};

// The output column is sub-style 0 and the surname display column is sub-style 2; the sort column
// between them stays empty. Rows belong to data set 0 by default and are still loaded when the
// database is set to data set 1.
std::string Row(int id, const std::string& group, const std::string& output,
                const std::string& display = NameLabels, const std::string& surnameDisplay = "",
                int dsid = 0) {
    return std::to_string(id) + " | style " + std::to_string(id) + " | " + group + " | " + output +
           " | | " + surnameDisplay + " | " + std::to_string(dsid) + " | " + display + "\n";
}

NameParts Name(const std::string& title, const std::string& given, const std::string& surname,
               const std::string& suffix = "") {
    NameParts parts;
    parts[0] = title;
    parts[2] = given;
    parts[4] = surname;
    parts[5] = suffix;
    return parts;
}

// Fills indexes 2 to 5, which templates name [L3] to [L6] or by the labels CITY to COUNTRY.
PlaceParts Place(const std::string& city, const std::string& county, const std::string& state,
                 const std::string& country = "") {
    PlaceParts parts;
    parts[2] = city;
    parts[3] = county;
    parts[4] = state;
    parts[5] = country;
    return parts;
}

class CTMGStyleFormatterTest : public testing::Test {
protected:
    void SetUp() override { styles.formatter.LoadStyles(styles.db); }
    // In style 4 the backslash keeps the bar from being read as a column separator of the fixture
    // text. Style 11 is loaded but unusable, whereas style 12 belongs to data set 2 and is not
    // loaded, so 11 is the highest valid number.
    Styles styles{StyleProject(
        Row(1, "N", "[GIVENNAME] [SURNAME]") + Row(2, "N", "[TITLE] [GIVENNAME] [SURNAME]") +
            Row(3, "N", "[GIVENNAME]", NameLabels, "[SURNAME], [GIVENNAME] ([TITLE]) [SUFFIX]") +
            Row(4, "N", "([TITLE]) [SURNAME]\\|x> [SUFFIX]") +
            Row(5, "P", "<[CITY], ><[COUNTY], ><[STATE], >", "") +
            Row(6, "P", "<[CITY] [COUNTY]>, [STATE]> end", "") +
            Row(7, "P", "[L3], [L5]<, [L6]>", "") +
            // StyleID 8: the first row's output is empty, so the second row gives the style.
            Row(8, "N", "", NameLabels, "", 0) + Row(8, "N", "[SURNAME]", NameLabels, "", 1) +
            // StyleID 9: the first row wins.
            Row(9, "N", "[GIVENNAME]", NameLabels, "", 1) + Row(9, "N", "[SURNAME]") +
            Row(11, "X", "[SURNAME]") +                             // neither name nor place
            Row(12, "N", "[SURNAME]", NameLabels, "", 2) +          // another data set
            Row(10, "P", "<[TOWN]>, [DISTRICT]", "Town, District"), // its own part labels
        "<[CITY], ><[COUNTY], ><[STATE]>")};
    // Must stay below styles, because it is bound to a member of that object.
    CTMGStyleFormatter& f = styles.formatter;
};

TEST_F(CTMGStyleFormatterTest, NameTemplates) {
    struct Case {
        int style, subStyle;
        NameParts parts;
        std::string name, surnamePart;
    };
    // An empty part takes the blank after it along: style 2 without a given name gives "Dr. Smith"
    // with one blank. Other fixed text stays, hence ", John" when the surname is missing.
    // SurnamePart is filled for sub-style 2 only, and is empty again after a call that prints no
    // surname.
    const Case cases[] = {
        {1, 0, Name("", "", "Smith"), "Smith", ""},
        {2, 0, Name("Dr.", "", "Smith"), "Dr. Smith", ""},
        {2, 0, Name("", "", ""), "", ""},
        {3, 2, Name("", "John", "Smith"), "Smith, John", "Smith"},
        {3, 2, Name("Dr.", "John", "Smith", "Jr."), "Smith, John (Dr.) Jr.", "Smith"},
        {3, 2, Name("", "John", ""), ", John", ""},
        {3, 2, Name("", "", "Smith"), "Smith,", "Smith"},
        // Empty title: neither the parentheses nor the blank after them; "|" and a ">"
        // outside a group disappear.
        {4, 0, Name("", "", "Smith", "Sr."), "Smithx Sr.", ""},
        {4, 0, Name("Rev.", "", "Smith"), "(Rev.) Smithx", ""},
        {8, 0, Name("", "John", "Smith"), "Smith", ""},
        {9, 0, Name("", "John", "Smith"), "John", ""},
        {11, 0, Name("", "John", "Smith"), "", ""}, // no style: empty, no error
        {0, 0, Name("", "John", "Smith"), "", ""},
        {1, 3, Name("", "John", "Smith"), "", ""}, // empty template
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.FormatName(c.parts, NoWraps, c.style, c.subStyle), c.name) << c.style;
        EXPECT_EQ(f.SurnamePart(), c.surnamePart) << c.style;
    }
}

TEST_F(CTMGStyleFormatterTest, WrapsGoAroundPartsWithAValue) {
    NameParts wraps;
    // The text before the bar goes in front of the part and the text after it goes behind.
    wraps[4] = "<span class=\"s\">|</span>";
    // The title is empty in both calls, so its brackets must not appear.
    wraps[0] = "[|]";
    EXPECT_EQ(f.FormatName(Name("", "John", "Smith"), wraps, 2, 0),
              "John <span class=\"s\">Smith</span>");
    EXPECT_EQ(f.FormatName(Name("", "John", "Smith"), wraps, 3, 2),
              "<span class=\"s\">Smith</span>, John");
    // The surname is handed back with its wrap, exactly as it stands in the output.
    EXPECT_EQ(f.SurnamePart(), "<span class=\"s\">Smith</span>");
}

TEST_F(CTMGStyleFormatterTest, PlaceTemplates) {
    struct Case {
        int style, subStyle;
        PlaceParts parts;
        std::string place;
    };
    // In style 5 each part sits in a group with its own comma. For Lund and Skåne the county group
    // vanishes, leaving "Lund, Skåne, ", and the comma at the end is removed. Sub-style 2 uses the
    // project's short template whatever the style, so style 6 gives "Lund" there. Style 10 brings
    // its own labels, which number the parts from 0 in the order listed.
    const Case cases[] = {
        {5, 0, Place("Lund", "", "Skåne"), "Lund, Skåne"},
        {5, 0, Place("Lund", "Malmöhus", "Skåne"), "Lund, Malmöhus, Skåne"},
        {5, 0, Place("", "", ""), ""},
        // A group with two parts of which only the first has a value is dropped whole.
        {6, 0, Place("Lund", "", "Skåne"), ", Skåne end"},
        {6, 0, Place("Lund", "Malmöhus", "Skåne"), "Lund Malmöhus, Skåne end"},
        {7, 0, Place("Lund", "", "Skåne", "Sweden"), "Lund, Skåne, Sweden"},
        {7, 0, Place("Lund", "", "Skåne"), "Lund, Skåne"},
        // The short place template of the project.
        {5, 2, Place("Lund", "Malmöhus", "Skåne"), "Lund, Malmöhus, Skåne"},
        {6, 2, Place("Lund", "", ""), "Lund"},
        {10, 0, PlaceParts{"Town", "District"}, "Town, District"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.FormatPlace(c.parts, c.style, c.subStyle), c.place)
            << c.style << "/" << c.subStyle;
}

TEST_F(CTMGStyleFormatterTest, CompilesShortPlaceTemplatesIntoCommaParts) {
    int32_t i = f.GetFirstTokenForStyle(5, 2, "place", {});
    std::vector<int32_t> kinds;
    for (; f.Tokens()[static_cast<size_t>(i)].Kind != CTMGStyleFormatter::KindEnd; ++i)
        kinds.push_back(f.Tokens()[static_cast<size_t>(i)].Kind);
    // The city and county groups, each one part followed by a comma, shrink to a single token of
    // kind 11. The state group has no comma and needs three tokens: 3 opens it, 6 is the part and
    // 4 closes it.
    EXPECT_EQ(kinds, (std::vector<int32_t>{11, 11, 3, 6, 4}));
    // i stands on the end token, so i - 2 steps back over the closing token to the part itself.
    // Its Extra is the index of the state in PlaceParts.
    const Token& state = f.Tokens()[static_cast<size_t>(i - 2)];
    EXPECT_EQ(state.Text, "STATE");
    EXPECT_EQ(state.Extra, 4);
    EXPECT_EQ(state.EndIndex, i); // the group's jump lands on the end token
    // The list begins with an end token, so formatting that starts at index 0 stops at once and
    // gives an empty string.
    EXPECT_EQ(f.Tokens()[0].Kind, CTMGStyleFormatter::KindEnd);
}

TEST_F(CTMGStyleFormatterTest, AStyleOutsideTheLoadedRangeIsAnError) {
    struct Case {
        int style, subStyle;
    };
    // Each case breaks one bound: a style above or below the range, then a sub-style above or
    // below it. Sub-style 3 is within the range and merely empty, as the name cases show.
    for (Case c : {Case{12, 0}, Case{-1, 0}, Case{1, 5}, Case{1, -1}}) {
        try {
            f.FormatPlace(Place("Lund", "", "Skåne"), c.style, c.subStyle);
            ADD_FAILURE() << c.style << "/" << c.subStyle;
        } catch (const QVError& e) {
            EXPECT_EQ(e.Number(), -1);
            // The message lists all ten parts with commas between them, empty ones included, so
            // the nine commas show which positions are filled.
            EXPECT_EQ(e.Description(), "Invalid StyleID " + std::to_string(c.style) +
                                           " formatting place (,,Lund,,Skåne,,,,,)");
            EXPECT_EQ(e.Source(), "CTMGStyleFormatter.GetFirstTokenForStyle");
        }
    }
    // Before any load even style 0 is an error; after a load it formats as an empty string.
    CTMGStyleFormatter unloaded;
    EXPECT_THROW(unloaded.FormatName(Name("", "", "X"), NoWraps, 0, 0), QVError);
}

TEST(CTMGStyleFormatterLoad, ReportsUnknownLabelsAfterLoadingEveryStyle) {
    // One unknown label is in a name style and the other in the project's short template. Both
    // must appear in a single error, which is thrown only once all styles are loaded.
    Styles styles(
        StyleProject(Row(1, "N", "[NICK], [SURNAME]") + Row(2, "P", "[CITY]", ""), "<[TOWN]>"));
    try {
        styles.formatter.LoadStyles(styles.db);
        FAIL() << "no error";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), -1);
        // The message quotes the template in its prepared form, where the comma has already become
        // \x06.
        EXPECT_EQ(e.Description(), "NICK is invalid in \"[NICK]\x06 [SURNAME]\" for style style 1"
                                   "\r\nTOWN is invalid in \"<[TOWN]>\" (short place template) "
                                   "for style style 2\r\n");
        EXPECT_EQ(e.Source(), "[CTMGStyleFormatter.LoadStyles]");
    }
    // The styles stay loaded; the unknown parts format as nothing.
    EXPECT_EQ(styles.formatter.FormatName(Name("", "", "Smith"), NoWraps, 1, 0), ", Smith");
    EXPECT_EQ(styles.formatter.FormatPlace(Place("Lund", "", ""), 2, 0), "Lund");
    EXPECT_EQ(styles.formatter.FormatPlace(Place("Lund", "", ""), 2, 2), "");
}

TEST(CTMGStyleFormatterLoad, TooManyTokensStopsLoading) {
    std::string huge;
    // Each round adds a piece of text and a part. At two tokens a round, 2100 rounds make 4200,
    // just above the limit of 4095.
    for (int i = 0; i < 2100; ++i)
        huge += "a[SURNAME]";
    Styles styles(StyleProject(Row(1, "N", huge), "<[CITY]>"));
    try {
        styles.formatter.LoadStyles(styles.db);
        FAIL() << "no error";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Description(), "Token limit exceeded 4095");
        // The source names the inner step as well. Unlike an unknown label, a full token list ends
        // the load at once.
        EXPECT_EQ(e.Source(), "[CTMGStyleFormatter.LoadStyles] Tokens_Add");
    }
    EXPECT_EQ(styles.db.TableCount(), 0); // the style table is closed again
}

TEST(CTMGStyleFormatterLoad, ProjectsBeforeTmg5HaveTwoBuiltInStyles) {
    Styles styles(TMGFixture::ReadDescription(std::string(QV_SOURCE_DIR) +
                                              "/tests/fixtures/oldproject.tmgdesc"));
    CTMGStyleFormatter& f = styles.formatter;
    f.LoadStyles(styles.db);
    NameParts name = Name("Dr.", "John", "Smith", "Jr.");
    // Sub-style 1 prints the sort forms at indexes 7 and 8 in place of the ordinary names.
    // Capitals make it visible which pair was used.
    name[7] = "SMITH";
    name[8] = "JOHN";
    EXPECT_EQ(f.FormatName(name, NoWraps, 2, 0), "Dr. John Smith Jr.");
    EXPECT_EQ(f.FormatName(name, NoWraps, 2, 1), "SMITH, JOHN Jr. Dr.");
    EXPECT_EQ(f.FormatName(name, NoWraps, 2, 2), "Smith, John (Dr.) Jr.");
    // Built-in sub-style 2 compiles as: label; Surname; marker and blank; GivenName with its
    // blank; Title in parentheses with its blank; Suffix; end.
    int32_t i = f.GetFirstTokenForStyle(2, 2, "name", {});
    std::vector<int32_t> kinds;
    for (; f.Tokens()[static_cast<size_t>(i)].Kind != CTMGStyleFormatter::KindEnd; ++i)
        kinds.push_back(f.Tokens()[static_cast<size_t>(i)].Kind);
    EXPECT_EQ(kinds, (std::vector<int32_t>{5, 1, 8, 10, 5}));

    PlaceParts place{"Town Hall", "", "Springfield", "", "Illinois", "USA", "", "", "", "Temple"};
    // The empty second and fourth parts vanish with their commas, and the tenth part, "Temple", is
    // not in the built-in output.
    EXPECT_EQ(f.FormatPlace(place, 1, 0), "Town Hall, Springfield, Illinois, USA");
    EXPECT_EQ(f.FormatPlace(place, 1, 2), "Springfield, Illinois"); // the default template
    // Only styles 1 and 2 are built in, so 3 lies outside the range.
    EXPECT_THROW(f.FormatPlace(place, 3, 0), QVError);
}

} // namespace
