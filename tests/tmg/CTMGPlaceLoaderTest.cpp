/*
 * Checks how places are loaded, split into parts and turned into text, using small fixture
 * projects opened through a real CTMGDB. PlaceProject does the set-up, in a fixed order: attach
 * the project, open it, choose the data set, load the styles, then open the place table. The tests
 * load a place by number and compare its views: the raw parts, the parts wanted for display, the
 * geographic parts and the formatted strings. The loader keeps its settings and its current place
 * between calls, so the order of loads and setting changes within a test matters. The last test
 * runs the same loader on a project in the older format.
 */
#include "tests/support/ProjectText.h"
#include "tests/tmg/TestProject.h"

#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGStyleFormatter.h"

#include <gtest/gtest.h>

namespace {

using P = CTMGPlaceLoader;

// Members are built in the order declared and destroyed in reverse. The project therefore outlives
// the database attached to it, and the formatter exists before the loader that shares it.
class PlaceProject {
public:
    explicit PlaceProject(const std::string& fixture, int32_t dsid = 1)
        : PlaceProject(TMGFixture::ReadDescription(std::string(QV_SOURCE_DIR) + "/tests/fixtures/" +
                                                   fixture + ".tmgdesc"),
                       dsid) {}
    // The data set must be chosen before the styles are loaded, because style rows of other data
    // sets are left out. The loader holds the same formatter object, so the styles loaded here are
    // the ones FormatPlace uses.
    PlaceProject(const TMGFixture::Project& description, int32_t dsid) : project(description) {
        project.Attach(db);
        // A constructor cannot use the ASSERT macros, which return from the function. Throwing the
        // stored open error makes the test fail with the cause.
        if (!db.OpenDataset())
            throw db.LastOpenError().value();
        db.DSID = dsid;
        formatter->LoadStyles(db);
        places.OpenTable(db);
    }
    TestProject project;
    CTMGDB db;
    std::shared_ptr<CTMGStyleFormatter> formatter = std::make_shared<CTMGStyleFormatter>();
    CTMGPlaceLoader places{formatter};
};

TEST(CTMGPlaceLoader, ReadsPartsFromTheDictionary) {
    PlaceProject p("names");
    ASSERT_TRUE(p.places.LoadPlace(1));
    const std::vector<std::string> expected = {"Town Hall",
                                               "Main Street||back door",
                                               "Springfield",
                                               "Sangamon",
                                               "Illinois",
                                               "United States of America",
                                               "62701",
                                               "",
                                               "",
                                               ""};
    // Raw and wanted parts agree here because no part has been switched off. The index counts from
    // 0, while template labels count from 1: index 3 is "[L4]".
    for (int i = 0; i < P::PartCount; ++i) {
        EXPECT_EQ(p.places.GetPart(i), expected[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(p.places.GetRawPart(i), expected[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(p.places.StyleID(), 2);
    EXPECT_EQ(p.places.DerivedCountry, "USA");
    EXPECT_FALSE(p.places.SuppressLinks || p.places.AllowLinks || p.places.HaveGeoPlace);
    // Detail shows only its first sub-part; "||" never reaches the output.
    EXPECT_EQ(p.places.FormatPlace(),
              "Town Hall, Main Street, Springfield, Sangamon, Illinois, United States of America");
    // The join takes every part that has a value, the postal code included. The styled form above
    // lacks it because the style of this place does not ask for it.
    EXPECT_EQ(p.places.JoinParts(), "Town Hall, Main Street, Springfield, Sangamon, Illinois, "
                                    "United States of America, 62701");
    // The key runs from the last part to the first, with \x01 between parts and empty parts left
    // out. A hex escape takes in all hex digits that follow it, so a part starting with 0-9 or A-F
    // would need a string literal of its own.
    EXPECT_EQ(p.places.SortKeyReversed(), "62701\x01United States of America\x01Illinois\x01"
                                          "Sangamon\x01Springfield\x01Main Street\x01Town Hall");
    p.places.UsePlaceStyles = false;
    EXPECT_EQ(p.places.FormatPlace(), p.places.JoinParts());
}

// A part that begins with a dash was taken for a hidden memo and dropped: "Frankfurt",
// "-am-Main" showed as "Frankfurt" on every page. Parts are kept as stored; only brace groups go.
TEST(CTMGPlaceLoader, APartBeginningWithADashIsKept) {
    std::string text = FamilyDescriptionText();
    text = AddRows(text, "P", "4 | 2 | | | 1\n");
    text = AddRows(text, "PD", "8 | Frankfurt | 0\n9 | -am-Main | 0\n10 | {check}Hessen | 0\n");
    // The third column is the part number counted from 1: 3, 4 and 5 put the texts into City,
    // County and State.
    text = AddRows(text, "PPV", "4 | 8 | 3 | 0\n4 | 9 | 4 | 0\n4 | 10 | 5 | 0\n");
    PlaceProject p(TMGFixture::ParseDescription(text, "family"), 1);
    for (const int16_t mode : {0, 1, 2}) {
        p.db.Text.MemoMode = mode;
        // Loading the place that is already current reads nothing. Without Clear, modes 1 and 2
        // would only check again what mode 0 had loaded.
        p.places.Clear();
        ASSERT_TRUE(p.places.LoadPlace(4));
        EXPECT_EQ(p.places.GetPart(P::PartCounty), "-am-Main") << mode;
        EXPECT_EQ(p.places.JoinParts(), "Frankfurt, -am-Main, Hessen") << mode;
        EXPECT_NE(p.places.FormatPlace().find("Frankfurt, -am-Main, Hessen"), std::string::npos)
            << mode;
        EXPECT_EQ(p.places.GeoParts()[P::PartCounty], "-am-Main") << mode;
    }
}

TEST(CTMGPlaceLoader, OmittedPartsLeaveTheOutput) {
    PlaceProject p("names");
    ASSERT_TRUE(p.places.LoadPlace(1));
    const std::string full = "Town Hall, Main Street, Springfield, Sangamon, Illinois, "
                             "United States of America";
    const std::string noCounty = "Town Hall, Main Street, Springfield, Illinois, "
                                 "United States of America";
    // Omitting works on the place already loaded, with no new load. The postal code is omitted
    // too, so that the join gives the same text as the styled form.
    p.places.OmitPart(P::PartCounty);
    p.places.OmitPart(P::PartZip);
    EXPECT_TRUE(p.places.PartsOmitted());
    EXPECT_EQ(p.places.FormatPlace(), noCounty);
    EXPECT_EQ(p.places.JoinParts(), noCounty);
    EXPECT_EQ(p.places.SortKeyReversed().find("Sangamon"), std::string::npos);

    // With PartsOmitted off the styled form shows County again; the joins do not.
    p.places.SetPartsOmitted(false);
    EXPECT_EQ(p.places.FormatPlace(), full);
    EXPECT_EQ(p.places.JoinParts(), noCounty);
    EXPECT_EQ(p.places.SortKeyReversed().find("Sangamon"), std::string::npos);
    // Without styles FormatPlace goes through the join, which heeds the omitted parts even while
    // PartsOmitted is off.
    p.places.UsePlaceStyles = false;
    EXPECT_EQ(p.places.FormatPlace(), noCounty);

    p.places.ClearOmittedParts();
    EXPECT_EQ(p.places.JoinParts(), full + ", 62701");
    EXPECT_NE(p.places.SortKeyReversed().find("Sangamon"), std::string::npos);
}

TEST(CTMGPlaceLoader, UnwantedPartsStayOutOfTheDisplayButNotOfTemplates) {
    PlaceProject p("names");
    // Wanted parts are applied at the load, so they are set before LoadPlace. The text is hidden
    // from GetPart only; the raw part keeps it, and templates read the raw part.
    p.places.SetPartWanted(P::PartCounty, 0);
    p.places.SetPartWanted(P::PartCity, 7); // any non-zero value means on
    ASSERT_TRUE(p.places.LoadPlace(1));
    EXPECT_EQ(p.places.GetPart(P::PartCounty), "");
    EXPECT_EQ(p.places.GetRawPart(P::PartCounty), "Sangamon");
    EXPECT_EQ(p.places.FormatByTemplate("[L4]"), "Sangamon");
}

TEST(CTMGPlaceLoader, PlaceCodesAndGeographicBlocks) {
    PlaceProject p("names");
    ASSERT_TRUE(p.places.LoadPlace(2));
    EXPECT_TRUE(p.places.SuppressLinks); // written in lower case
    EXPECT_EQ(p.places.GetPart(P::PartCity), "Lund");
    // Raw parts are also free of place codes. Raw means without regard to the wanted parts, not
    // the text exactly as stored.
    EXPECT_EQ(p.places.GetRawPart(P::PartCity), "Lund");
    EXPECT_EQ(p.places.ShortPlace, "Lund (short)");

    ASSERT_TRUE(p.places.LoadPlace(3));
    EXPECT_FALSE(p.places.SuppressLinks); // reset at every load
    EXPECT_TRUE(p.places.AllowLinks);     // from the comment
    // The code that sets AllowLinks is cut out of the comment, so it does not show up as text.
    EXPECT_EQ(p.places.Comment.find("MAP-LINK"), std::string::npos);
    EXPECT_TRUE(p.places.HaveGeoPlace);
    // The block leaves the part; the character after it stays.
    EXPECT_EQ(p.places.GetRawPart(P::PartDetail), "Old farm x");
    // A comma after a backslash does not split the block, so "Malmö\\, city" stays one part, and
    // the backslash stays in it.
    EXPECT_EQ(p.places.GeoParts(), (P::Parts{"", "Farm", "Malmö\\, city", "Malmöhus", "Skåne",
                                             "Sweden", "", "", "", ""}));
    EXPECT_EQ(p.places.DerivedCountry, "SWEDEN");
    // With a geographic block "L3L4" always means City and County.
    EXPECT_EQ(p.places.FormatByTemplate("[L3L4]"), "Malmö\\, city, Malmöhus");
}

// Short blocks are read from the country backwards. Three values skip County: "Lund, Skåne,
// Sweden" fills City, State and Country, and only a fourth value fills County. With seven values
// the sixth part takes all the rest, "f, g".
TEST(CTMGPlaceLoader, GeographicBlocksFillPartsFromTheEnd) {
    PlaceProject p("names");
    const std::pair<std::string, P::Parts> cases[] = {
        {"Sweden", {"", "", "", "", "", "Sweden"}},
        {"Skåne, Sweden", {"", "", "", "", "Skåne", "Sweden"}},
        {"Lund, Skåne, Sweden", {"", "", "Lund", "", "Skåne", "Sweden"}},
        {"Lund, Malmöhus, Skåne, Sweden", {"", "", "Lund", "Malmöhus", "Skåne", "Sweden"}},
        {"a, b, c, d, e, f, g", {"a", "b", "c", "d", "e", "f, g"}},
    };
    for (const auto& [block, parts] : cases) {
        p.places.SetGeoParts(block);
        EXPECT_EQ(p.places.GeoParts(), parts) << block;
        EXPECT_TRUE(p.places.HaveGeoPlace);
    }
    // Without a closing marker the text comes back unchanged. With one, in any mix of case, the
    // block is cut out and its values become the geographic parts.
    EXPECT_EQ(p.places.ReadGeoPlace("x [geo-place:]Lund, Sweden"), "x [geo-place:]Lund, Sweden");
    EXPECT_EQ(p.places.ReadGeoPlace("x [geo-place:]Oslo, Norway[:Geo-Place]."), "x .");
    EXPECT_EQ(p.places.GeoParts()[P::PartCountry], "Norway");
}

TEST(CTMGPlaceLoader, TemplatesAndDerivedCountries) {
    PlaceProject p("names");
    struct Case {
        int32_t place;
        std::string placeTemplate, value;
    };
    // Labels joined by "+" come out with a comma between them, and empty ones drop out: place 4
    // has no country, so "[L6+dc]" gives only "USA". Templates keep the "||" sub-parts that
    // FormatPlace cuts off. Empty or unclosed brackets give an empty string.
    const Case cases[] = {
        {1, "[L3L4]", "Springfield"}, // derived "USA": the city
        {4, "[L3L4]", "Cook"},        // ... or the county when there is no city
        {7, "[L3L4]", "Moncton"},     // any other country: city and county
        {1, "[L6+DC]", "United States of America, USA"},
        {4, "[L6+dc]", "USA"}, // from the state IL
        {7, "[DC]", "CANADA"}, // from the state Nouveau-Brunswick
        {1, "[L1+L2+L7]", "Town Hall, Main Street||back door, 62701"},
        {1, "[L0+L11+X5+Lx+]", "Springfield, Illinois"},
        {1, "[]", ""},
        {1, "[", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(p.places.LoadPlace(c.place));
        EXPECT_EQ(p.places.FormatByTemplate(c.placeTemplate), c.value) << c.placeTemplate;
    }
}

// A country decides whenever there is one: known spellings map to a short code, others are put in
// capitals without blanks, as in "NEWZEALAND". Only without a country is the state looked up, and
// an unknown state such as "Atlantis" gives an empty string.
TEST(CTMGPlaceLoader, DerivedCountry) {
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"", "U.S.A.", "USA"},
        {"", "United States", "USA"},
        {"", "United States of America", "USA"},
        {"", "Great Britain", "UK"},
        {"Texas", "Mexico", "MEXICO"}, // the country decides
        {"", "New Zealand", "NEWZEALAND"},
        {"Ontario", "", "CANADA"},
        {"Nouveau-Brunswick", "", "CANADA"},
        {"Île-du-Prince-Édouard", "", "CANADA"},
        {"Commonwealth of Massachusetts", "", "USA"},
        {"N.S.W.", "", "AUSTRALIA"},
        {"Western Australia", "", "AUSTRALIA"},
        {"wa", "", "USA"}, // the United States are tried first
        {"Atlantis", "", ""},
        {"", "", ""},
    };
    for (const auto& [state, country, derived] : cases)
        EXPECT_EQ(P::GetDerivedCountry(state, country), derived) << state << "/" << country;
}

TEST(CTMGPlaceLoader, LoadsAndWalks) {
    PlaceProject p("names");
    ASSERT_TRUE(p.places.LoadPlace(1));
    EXPECT_TRUE(p.places.LoadPlace(1)); // the current place: nothing read
    // A failed load resets RecNo but leaves the old parts in place. Callers have to test the
    // result, or they would show the previous place.
    EXPECT_FALSE(p.places.LoadPlace(99));
    EXPECT_EQ(p.places.RecNo, 0);
    EXPECT_EQ(p.places.GetPart(P::PartCity), "Springfield"); // the earlier parts remain
    // LoadPlace finds place 5 by its number, although the walk below passes over it.
    EXPECT_TRUE(p.places.LoadPlace(5));                      // no data-set test here

    // Short places: the stored short form, else the project's short template, else the full
    // output template.
    p.places.UseShortPlace = true;
    ASSERT_TRUE(p.places.LoadPlace(2));
    EXPECT_EQ(p.places.FormatPlace(), "Lund (short)");
    ASSERT_TRUE(p.places.LoadPlace(4));
    EXPECT_EQ(p.places.FormatPlace(), "Cook, IL");
    // Place 3 has its text in Detail, which the short template does not yield, so the full output
    // is used.
    ASSERT_TRUE(p.places.LoadPlace(3));
    EXPECT_EQ(p.places.FormatPlace(), "Old farm x");

    std::vector<int32_t> walked;
    // MoveFirst only gets the walk ready; the first MoveNext delivers place 1. Calling MoveNext
    // before reading RecNo is what keeps the first row from being lost.
    ASSERT_TRUE(p.places.MoveFirst());
    while (p.places.MoveNext())
        walked.push_back(p.places.RecNo);
    EXPECT_EQ(walked, (std::vector<int32_t>{1, 2, 3, 4, 7, 8}));
}

// A place loaded again comes from the loader's memory: whole, and as the settings of the time
// of the load want it.
TEST(CTMGPlaceLoader, PlacesLoadedAgainComeBackWholeAndFollowTheSettings) {
    PlaceProject p("names");
    ASSERT_TRUE(p.places.LoadPlace(3));
    const std::string comment = p.places.Comment;
    // Another place has to come in between, since loading the current place again does nothing.
    // Place 2 also sets SuppressLinks, which must not carry over to place 3.
    ASSERT_TRUE(p.places.LoadPlace(2));
    ASSERT_TRUE(p.places.LoadPlace(3));
    EXPECT_FALSE(p.places.SuppressLinks);
    EXPECT_TRUE(p.places.AllowLinks && p.places.HaveGeoPlace);
    EXPECT_EQ(p.places.Comment, comment);
    EXPECT_EQ(p.places.ShortPlace, "");
    EXPECT_EQ(p.places.GetRawPart(P::PartDetail), "Old farm x");
    EXPECT_EQ(p.places.GeoParts()[P::PartCity], "Malmö\\, city");
    EXPECT_EQ(p.places.DerivedCountry, "SWEDEN");
    // The other direction: the flags, comment and geographic parts of place 3 must not remain when
    // place 2 comes back.
    ASSERT_TRUE(p.places.LoadPlace(2));
    EXPECT_TRUE(p.places.SuppressLinks);
    EXPECT_FALSE(p.places.AllowLinks || p.places.HaveGeoPlace);
    EXPECT_EQ(p.places.ShortPlace, "Lund (short)");
    EXPECT_EQ(p.places.Comment, "");
    EXPECT_EQ(p.places.GeoParts()[P::PartDetail], "");
    EXPECT_EQ(p.places.GetPart(P::PartCity), "Lund");

    ASSERT_TRUE(p.places.LoadPlace(1));
    ASSERT_TRUE(p.places.LoadPlace(2));
    // The setting changes while place 1 is remembered but not current. The next load must apply it
    // to the remembered raw parts instead of returning the earlier display parts.
    p.places.SetPartWanted(P::PartCounty, 0);
    ASSERT_TRUE(p.places.LoadPlace(1));
    EXPECT_EQ(p.places.GetPart(P::PartCounty), "");
    EXPECT_EQ(p.places.GetRawPart(P::PartCounty), "Sangamon");
}

TEST(CTMGPlaceLoaderOld, PackedPlaceMemos) {
    PlaceProject p("oldproject", 0);
    ASSERT_TRUE(p.places.LoadPlace(1));
    EXPECT_EQ(p.places.StyleID(), 1);
    EXPECT_EQ(p.places.GetPart(P::PartAddressee), "");
    EXPECT_EQ(p.places.GetPart(P::PartCity), "Springfield");
    EXPECT_EQ(p.places.GetPart(P::PartZip), "62701");
    EXPECT_EQ(p.places.DerivedCountry, "USA"); // "U.S.A."
    EXPECT_EQ(p.places.FormatPlace(), "Springfield, Sangamon, Illinois, U.S.A., 62701");
    // UseShortPlace is read when the place is formatted, so the change takes effect without a new
    // load.
    p.places.UseShortPlace = true;
    EXPECT_EQ(p.places.FormatPlace(), "Springfield, Sangamon, Illinois");
    p.places.UseShortPlace = false;

    ASSERT_TRUE(p.places.LoadPlace(2));
    p.places.UsePlaceStyles = false;
    EXPECT_EQ(p.places.FormatPlace(), "Town Hall, Main Street, Lund");
    // The second sub-part is cut only in the output; the loaded part keeps it.
    EXPECT_EQ(p.places.GetPart(P::PartDetail), "Main Street||back door");
    ASSERT_TRUE(p.places.LoadPlace(3));
    EXPECT_EQ(p.places.DerivedCountry, "CANADA");

    // Without a data-set field every row counts as data set 0.
    std::vector<int32_t> walked;
    ASSERT_TRUE(p.places.MoveFirst());
    while (p.places.MoveNext())
        walked.push_back(p.places.RecNo);
    EXPECT_EQ(walked, (std::vector<int32_t>{1, 2, 3}));
    PlaceProject dataSet1("oldproject", 1);
    ASSERT_TRUE(dataSet1.places.MoveFirst());
    // MoveFirst succeeds even if no row belongs to the data set. Only MoveNext shows that the walk
    // is empty.
    EXPECT_FALSE(dataSet1.places.MoveNext());
}

} // namespace
