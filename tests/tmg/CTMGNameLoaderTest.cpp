#include "tests/tmg/TestProject.h"

#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGStyleFormatter.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::string Fixture(const std::string& name) {
    return std::string(QV_SOURCE_DIR) + "/tests/fixtures/" + name + ".tmgdesc";
}

// An open project with a loaded style formatter and a name loader on it.
class NameProject {
public:
    explicit NameProject(const std::string& fixture, int32_t dsid = 1)
        : project(TMGFixture::ReadDescription(Fixture(fixture))) {
        project.Attach(db);
        if (!db.OpenDataset())
            throw db.LastOpenError().value();
        db.DSID = dsid;
        formatter->LoadStyles(db);
        names.MissingName = "(missing)";
        names.OpenTable(db, false);
    }
    TestProject project;
    CTMGDB db;
    std::shared_ptr<CTMGStyleFormatter> formatter = std::make_shared<CTMGStyleFormatter>();
    CTMGNameLoader names{formatter};
};

TEST(CTMGNameLoader, ReadsTheNinePartsFromTheDictionary) {
    NameProject p("names");
    p.names.SetDecodeCharRefs(true);
    ASSERT_TRUE(p.names.LoadPrimaryName(1));
    EXPECT_EQ(p.names.RecNo, 1);
    EXPECT_EQ(p.names.NPer, 1);
    EXPECT_EQ(p.names.ALType, 8);
    EXPECT_TRUE(p.names.Primary);
    EXPECT_EQ(p.names.StyleID, 1);
    EXPECT_EQ(p.names.NDate, "119000101030000000000");
    EXPECT_EQ(p.names.SrtDate, CTMGNameLoader::EmptyDate); // blank date field
    EXPECT_EQ(p.names.NNote, "");                          // a leading "-" hides the memo
    EXPECT_EQ(p.names.SrNameSort, "");                     // only read when asked for
    const std::vector<std::string> expected = {"Dr.", "", "John Paul George", "",         "Smyth",
                                               "Jr.", "", "(missing)",        "(missing)"};
    for (int i = 0; i < CTMGNameLoader::PartCount; ++i)
        EXPECT_EQ(p.names.PartValue(i), expected[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(p.names.PartValue(-1), "");
    EXPECT_EQ(p.names.PartValue(9), "");

    ASSERT_TRUE(p.names.LoadPrimaryName(2));
    EXPECT_EQ(p.names.PartValue(CTMGNameLoader::PartGiven), "René");
    EXPECT_EQ(p.names.Surname(), "Dupont");                      // the deleted part row is skipped
    EXPECT_EQ(p.names.PartValue(CTMGNameLoader::PartTitle), ""); // its UID is not in ND
    EXPECT_EQ(p.names.NNote.find("secret"), std::string::npos);

    p.names.SetDecodeCharRefs(false);
    p.names.SetLoadSortNames(true);
    ASSERT_TRUE(p.names.LoadNameByRecNo(2));
    EXPECT_EQ(p.names.PartValue(CTMGNameLoader::PartGiven), "Ren&#233;");
    EXPECT_EQ(p.names.SrNameSort, "Dupont, René");
}

TEST(CTMGNameLoader, ANameWithoutPartRowsShowsTheMissingText) {
    NameProject p("names");
    ASSERT_TRUE(p.names.LoadNameByRecNo(3));
    EXPECT_EQ(p.names.AllParts(), (CTMGNameLoader::Parts{"", "", "(missing)", "", "(missing)", "",
                                                         "", "(missing)", "(missing)"}));
}

// Names read again are answered from the loader's memory: the same fields as the first
// read, and the settings of the moment (memo mode, missing-part text, sort names) still apply.
TEST(CTMGNameLoader, ANameReadAgainIsTheSameAndFollowsTheSettings) {
    NameProject p("names");
    p.names.SetDecodeCharRefs(true);
    ASSERT_TRUE(p.names.LoadPrimaryName(2));
    const CTMGNameLoader::Parts second = p.names.AllParts();
    const std::string note = p.names.NNote;
    ASSERT_TRUE(p.names.LoadPrimaryName(1));
    ASSERT_TRUE(p.names.LoadPrimaryName(2));
    EXPECT_EQ(p.names.AllParts(), second);
    EXPECT_EQ(p.names.NNote, note);
    EXPECT_EQ(p.names.NPer, 2);
    ASSERT_TRUE(p.names.LoadPrimaryName(1));
    EXPECT_EQ(p.names.Surname(), "Smyth");
    EXPECT_EQ(p.names.NDate, "119000101030000000000");
    EXPECT_EQ(p.names.NNote, "");
    p.db.Text.MemoMode = 4; // memos as stored: the hidden note shows
    ASSERT_TRUE(p.names.LoadPrimaryName(1));
    EXPECT_TRUE(p.names.NNote.starts_with("-")) << p.names.NNote;
    p.db.Text.MemoMode = 0;

    p.names.MissingName = "?";
    ASSERT_TRUE(p.names.LoadNameByRecNo(3));
    EXPECT_EQ(p.names.Surname(), "?");
    p.names.MissingName = "(none)";
    ASSERT_TRUE(p.names.LoadNameByRecNo(3));
    EXPECT_EQ(p.names.Surname(), "(none)");
    EXPECT_EQ(p.names.SortGiven(), "(none)");

    p.names.SetLoadSortNames(true);
    ASSERT_TRUE(p.names.LoadPrimaryName(2));
    EXPECT_EQ(p.names.SrNameSort, "Dupont, René");
}

// Which rows each lookup accepts: the record-number load and the walks test the data set;
// the primary-name load tests only the deleted mark.
TEST(CTMGNameLoader, DataSetRulesDifferPerLookup) {
    NameProject p("names");
    EXPECT_FALSE(p.names.LoadNameByRecNo(5)); // data set 2
    EXPECT_EQ(p.names.NPer, 0);
    EXPECT_EQ(p.names.PartValue(CTMGNameLoader::PartSurname), "");
    EXPECT_TRUE(p.names.LoadPrimaryName(4)); // no data-set test
    EXPECT_EQ(p.names.Surname(), "Other");
    EXPECT_FALSE(p.names.LoadNameByRecNo(7)); // deleted
    EXPECT_FALSE(p.names.LoadPrimaryName(5)); // deleted
    EXPECT_FALSE(p.names.LoadPrimaryName(3)); // only a name that is not primary
    EXPECT_EQ(p.names.NPer, 0);

    std::vector<int32_t> walked;
    p.names.MoveFirst();
    while (p.names.MoveNext())
        walked.push_back(p.names.RecNo);
    EXPECT_EQ(walked, (std::vector<int32_t>{1, 6, 2, 3, 4})); // person order, then record

    walked.clear();
    p.names.SeekPerson(1);
    while (p.names.NextForPerson())
        walked.push_back(p.names.RecNo);
    EXPECT_EQ(walked, (std::vector<int32_t>{1, 6}));
    p.names.SeekPerson(4); // only a row of the other data set
    EXPECT_FALSE(p.names.NextForPerson());
    p.names.SeekPerson(99);
    EXPECT_FALSE(p.names.NextForPerson());

    NameProject other("names", 2);
    other.names.MoveFirst();
    ASSERT_TRUE(other.names.MoveNext());
    EXPECT_EQ(other.names.RecNo, 5);
    EXPECT_FALSE(other.names.MoveNext());
}

TEST(CTMGNameLoader, TheNameBorneInAnEventComesFromTheWitnessRow) {
    NameProject p("names");
    struct Case {
        int32_t per, event;
        bool found;
        int32_t recNo;
        std::string role;
    };
    const Case cases[] = {
        {1, 100, true, 6, "00001"}, // the witness row names name 6
        {1, 101, true, 1, "00002"}, // NameRec 0: the primary name, the row's role
        {2, 100, true, 2, "00004"}, // deleted and other data set rows are passed over
        {1, 999, true, 1, ""},      // no witness row: the primary name, no role
        {3, 100, false, 0, ""},     // no witness row and no primary name
    };
    for (const Case& c : cases) {
        EXPECT_EQ(p.names.LoadNameForEvent(c.per, c.event), c.found) << c.per << "/" << c.event;
        EXPECT_EQ(p.names.RecNo, c.recNo) << c.per << "/" << c.event;
        EXPECT_EQ(p.names.Role, c.role) << c.per << "/" << c.event;
    }
}

TEST(CTMGNameLoaderOld, PackedNameMemos) {
    NameProject p("oldproject");
    ASSERT_EQ(p.db.VersionMajor, 4);
    ASSERT_TRUE(p.names.LoadPrimaryName(1));
    EXPECT_EQ(p.names.AllParts(), (CTMGNameLoader::Parts{"Dr.", "", "John Paul", "", "Smith", "Jr.",
                                                         "", "Smith", "John Paul"}));
    EXPECT_EQ(p.names.StyleID, 2);
    EXPECT_EQ(p.names.NNote, "Known as Jack.");
    EXPECT_EQ(p.names.NDate, "118900101030000000000");

    // An empty title, then a given name with no separator after it: not read.
    ASSERT_TRUE(p.names.LoadPrimaryName(2));
    EXPECT_EQ(p.names.AllParts(), (CTMGNameLoader::Parts{"", "", "(missing)", "", "Jones", "", "",
                                                         "Jones", "(missing)"}));
    EXPECT_EQ(p.names.NNote, "Note");

    EXPECT_FALSE(p.names.LoadPrimaryName(3));
    EXPECT_FALSE(p.names.LoadPrimaryName(4)); // deleted

    // Before TMG 5 the role comes from the event's witness rows, the name is the primary one.
    EXPECT_TRUE(p.names.LoadNameForEvent(2, 10));
    EXPECT_EQ(p.names.Role, "Witness");
    EXPECT_EQ(p.names.Surname(), "Jones");
    EXPECT_FALSE(p.names.LoadNameForEvent(3, 10));
    EXPECT_EQ(p.names.Role, "");

    std::vector<int32_t> walked; // no data sets: every row that is not deleted
    p.names.MoveFirst();
    while (p.names.MoveNext())
        walked.push_back(p.names.RecNo);
    EXPECT_EQ(walked, (std::vector<int32_t>{1, 4, 2, 3}));
}

TEST(CTMGNameLoaderOld, AnOldProjectWithoutTheNameMemoIsRefused) {
    auto description = TMGFixture::ReadDescription(Fixture("oldproject"));
    description.Layouts["N"] = "NPER:I ALTYPE:I NNOTE:M PRIMARY:L INFS:L INFG:L RECNO:I "
                               "SENTENCE:M NDATE:C:30 SRTDATE:C:30";
    description.Tables.erase("N");
    TestProject project(description);
    CTMGDB db;
    project.Attach(db);
    ASSERT_TRUE(db.OpenDataset());
    CTMGNameLoader names(std::make_shared<CTMGStyleFormatter>());
    try {
        names.OpenTable(db, false);
        FAIL() << "no error";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), -1);
        EXPECT_EQ(e.Description(), "Version mismatch, N.Name not found.");
        EXPECT_EQ(e.Source(), "[CTMGNameLoader.OpenTable]");
    }
}

// ---- formatting

TEST(CTMGNameLoaderFormat, MiddleInitials) {
    const std::pair<std::string, std::string> cases[] = {
        {"John Paul George", "John P. G."},
        {"John", "John"},
        {"John  Paul", "John P."},           // the second blank adds nothing
        {"Anne-Marie Åsa", "Anne-Marie Å."}, // a whole character, not a byte
        {"John (Jack) Paul", "John (Jack) Paul"},
        {"Mary O'Neil Ann", "Mary O'Neil Ann"},
        {"Jo [Jack] Lee", "Jo [Jack] Lee"},
        {"Jo \"Red\" Lee", "Jo \"Red\" Lee"},
    };
    for (const auto& [given, initials] : cases)
        EXPECT_EQ(CTMGNameLoader::MiddleInitials(given), initials) << given;
}

TEST(CTMGNameLoaderFormat, StylesMiddleInitialsAndInferredParts) {
    NameProject p("names");
    ASSERT_TRUE(p.names.LoadPrimaryName(1));
    EXPECT_EQ(p.names.FormatName(0), "Dr. John Paul George Smyth Jr.");
    EXPECT_EQ(p.names.FirstGivenName(), "John");
    p.names.MiddleInitialsOnly = true;
    EXPECT_EQ(p.names.FormatName(0), "Dr. John P. G. Smyth Jr.");
    EXPECT_EQ(p.names.GivenName(), "John P. G.");
    EXPECT_EQ(p.names.PartValue(CTMGNameLoader::PartGiven), "John Paul George"); // unchanged
    EXPECT_EQ(p.names.FormatName(2), "Smyth, John P. G. (Dr.) Jr.");
    EXPECT_EQ(p.names.FormattedSurnamePart(), "Smyth");
    EXPECT_EQ(p.names.FormatName(0), "Dr. John P. G. Smyth Jr.");
    EXPECT_EQ(p.names.FormattedSurnamePart(), ""); // only the surname-first forms set it
    p.names.MiddleInitialsOnly = false;

    CTMGNameLoader::Parts wraps;
    wraps[CTMGNameLoader::PartSurname] = "<b>|</b>";
    wraps[CTMGNameLoader::PartPrefix] = "<i>|</i>"; // an empty part stays empty
    EXPECT_EQ(p.names.FormatNameWraps(wraps, 1), "<b>Smyth</b>, John Paul George Jr.");
    EXPECT_EQ(p.names.FormattedSurnamePart(), "<b>Smyth</b>");
    // An escape reaches the name's text, never the wraps.
    p.names.SetSurname("Smyth & <Co>");
    const CTMGStyleFormatter::Escape escape = [](std::string_view text) {
        return CStrings().HTMLText(text);
    };
    EXPECT_EQ(p.names.FormatNameWraps(wraps, 1, escape),
              "<b>Smyth &amp; &lt;Co&gt;</b>, John Paul George Jr.");

    ASSERT_TRUE(p.names.LoadPrimaryName(2)); // inferred surname
    p.names.SetSurname("/Dupont/");
    EXPECT_EQ(p.names.Surname(), "/Dupont/");
    EXPECT_EQ(p.names.FormatName(0), "Ren&#233; /Dupont/");
    EXPECT_EQ(p.names.FormatNameInferred(0), "Ren&#233;");
    EXPECT_EQ(p.names.FormatNameInferredWraps(wraps, 2), ", Ren&#233;");
    EXPECT_EQ(p.names.FormattedSurnamePart(), "");
    EXPECT_EQ(p.names.Surname(), "/Dupont/"); // given back after the call

    p.names.InfG = true;
    p.names.MiddleInitialsOnly = true;
    EXPECT_EQ(p.names.FormatNameInferred(0), "");
    EXPECT_EQ(p.names.FormatName(0), "Ren&#233; /Dupont/");
}

TEST(CTMGNameLoaderFormat, OldProjectsUseTheBuiltInNameStyle) {
    NameProject p("oldproject");
    ASSERT_TRUE(p.names.LoadPrimaryName(1));
    EXPECT_EQ(p.names.FormatName(0), "Dr. John Paul Smith Jr.");
    EXPECT_EQ(p.names.FormatName(1), "Smith, John Paul Jr. Dr.");
    EXPECT_EQ(p.names.FormatName(2), "Smith, John Paul (Dr.) Jr.");
    EXPECT_EQ(p.names.FormattedSurnamePart(), "Smith");
    EXPECT_EQ(p.names.FormatName(3), ""); // no template
    ASSERT_TRUE(p.names.LoadPrimaryName(2));
    EXPECT_EQ(p.names.FormatName(2), "Jones, (missing)");
}

TEST(CTMGNameLoaderFormat, TheFamilyNamesFormatByTheirStyle) {
    NameProject p("family");
    p.names.SetDecodeCharRefs(true);
    ASSERT_TRUE(p.names.LoadPrimaryName(15));
    EXPECT_EQ(p.names.FormatName(0), "Åke Öberg");
    EXPECT_EQ(p.names.FormatName(1), "Öberg, Åke");
    EXPECT_EQ(p.names.FormattedSurnamePart(), "Öberg");
    p.names.StyleID = 7; // above every style of the data set
    try {
        p.names.FormatName(0);
        FAIL() << "no error";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Description(), "Invalid StyleID 7 formatting name (,,Åke,,Öberg,,,"
                                   "Öberg,Åke)");
        EXPECT_EQ(e.Source(), "CTMGStyleFormatter.GetFirstTokenForStyle");
    }
}

} // namespace
