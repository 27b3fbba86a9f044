#include "tests/tmg/TestProject.h"

#include "tmg/CTMGCitationLoader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::pair<int32_t, int32_t>> Pairs(const CSetLongSequence& set) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t i = 0; i < set.Count(); ++i)
        pairs.emplace_back(set.Item(i), set.Sequence(i));
    return pairs;
}

class CitationLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        project.Attach(db);
        ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
        db.DSID = 1;
    }
    // A loader on the project with the data set and source-category rule given.
    CTMGCitationLoader& Open(int32_t dsid = 1, int16_t rule = 1) {
        db.DSID = dsid;
        db.SourceRule = rule;
        loader = std::make_unique<CTMGCitationLoader>();
        loader->OpenTable(db);
        return *loader;
    }
    TestProject project{TestProject::Family()};
    CTMGDB db;
    std::unique_ptr<CTMGCitationLoader> loader;
};

using Citations = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(CitationLoaderTest, ListsAnOwnersCitationsInSequenceOrder) {
    CTMGCitationLoader& cits = Open();
    // Event 45: the owner letter, data set and deleted mark filter; equal sequence values keep
    // index order; the excluded citation is listed and marked.
    EXPECT_EQ(Pairs(cits.GetCitations("E", 45)), (Citations{{6, 1}, {7, 1}, {5, 2}, {11, 2}}));
    EXPECT_EQ(Pairs(cits.GetCitations("N", 45)), (Citations{{8, 1}}));
    EXPECT_EQ(Pairs(cits.GetCitations("F", 15)), (Citations{{12, 1}}));
    EXPECT_EQ(cits.GetCitations("E", 2).Count(), 0);
    EXPECT_EQ(cits.GetCitations("e", 45).Count(), 0); // the owner letter is compared exactly
    cits.SkipExcluded = true;
    EXPECT_EQ(Pairs(cits.GetCitations("E", 45)), (Citations{{6, 1}, {5, 2}, {11, 2}}));
    EXPECT_EQ(Pairs(Open(2).GetCitations("E", 45)), (Citations{{9, 1}}));
}

TEST_F(CitationLoaderTest, LoadsACitationWithItsSource) {
    CTMGCitationLoader& cits = Open();
    ASSERT_TRUE(cits.LoadCitation(6));
    EXPECT_EQ(cits.MajSource, 2);
    EXPECT_EQ(cits.SubSource, "sheet 9");
    EXPECT_EQ(cits.CitRef, "B7");
    EXPECT_EQ(cits.CitMemo, "The whole household.");
    EXPECT_FALSE(cits.Excluded);
    EXPECT_EQ(cits.sRecNo, 6);
    EXPECT_EQ(cits.MajNum, 2);
    EXPECT_EQ(cits.Ref_ID, 2);
    EXPECT_EQ(cits.Title, "Swedish census of 1900");
    EXPECT_EQ(cits.Info, "1900$!&Skåne");
    EXPECT_EQ(cits.sType, 2);

    ASSERT_TRUE(cits.LoadCitation(5));
    EXPECT_EQ(cits.SubSource, " folio 44 "); // the detail is kept whole
    ASSERT_TRUE(cits.LoadCitation(7));
    EXPECT_TRUE(cits.Excluded);
    ASSERT_TRUE(cits.LoadCitation(10)); // a deleted citation is read when asked for by number

    // The source of citation 13 is deleted: not found, but the citation stays loaded.
    EXPECT_FALSE(cits.LoadCitation(13));
    EXPECT_EQ(cits.MajSource, 4);
    EXPECT_EQ(cits.SubSource, "cites a deleted source");
    EXPECT_FALSE(cits.LoadCitation(99));
    EXPECT_FALSE(cits.LoadCitation(0));
}

TEST_F(CitationLoaderTest, LoadsASourceByItsIdInTheDataSet) {
    CTMGCitationLoader& cits = Open();
    ASSERT_TRUE(cits.LoadCitation(6));
    ASSERT_TRUE(cits.LoadSourceByRefID(7));
    EXPECT_EQ(cits.MajNum, 5);
    EXPECT_EQ(cits.Ref_ID, 7);
    EXPECT_EQ(cits.Title, "Letter from Erik to Hanna");
    EXPECT_EQ(cits.Text, "Dear Hanna");
    EXPECT_EQ(cits.MajSource, 0);
    EXPECT_EQ(cits.SubSource, "");
    EXPECT_EQ(cits.CitRef, "");
    std::array<int32_t, 5> people{};
    cits.GetSourcePeople(people);
    EXPECT_EQ(people, (std::array<int32_t, 5>{5, 9, 1, 3, 15}));

    ASSERT_TRUE(cits.LoadSourceByRefID(1));
    EXPECT_EQ(cits.MajNum, 1);
    EXPECT_FALSE(cits.LoadSourceByRefID(4)); // deleted
    EXPECT_FALSE(cits.LoadSourceByRefID(42));
    ASSERT_TRUE(Open(2).LoadSourceByRefID(1));
    EXPECT_EQ(loader->MajNum, 8);
}

struct TemplateCase {
    int16_t Rule;
    int32_t RefId;
    std::array<std::string, 3> Expected; // footnote, short footnote, bibliography
};

TEST_F(CitationLoaderTest, ChoosesTemplatesByTheSourceCategoryRule) {
    const std::vector<TemplateCase> cases = {
        // Rule 1: the standard type by number; a custom form of the type wins.
        {1, 1, {"Standard: [TITLE], [CD]", "Standard short: [TITLE]", "Standard bib: [TITLE]."}},
        {1, 2, {"Custom census: [TITLE], [CD]", "", ""}},
        // The source's own footnote wins; its other kinds still come from its type.
        {1, 7, {"Own footnote: [TITLE]", "Letter short", "Letter bib"}},
        {1, 9, {"", "", ""}},
        // Rule 2: the translation of the standard type.
        {2, 1, {"Church book: [TITLE]", "Church book short", "Church book bib"}},
        {2, 9, {"", "", ""}},
        // Rule 3: the custom type by number, else by the standard type's name (letter case
        // ignored), else by the translation's name, else the data set's primary custom type.
        {3, 8, {"Letters and diaries: [TITLE]", "", ""}},
        {3, 1, {"[TITLE], [CITATION DETAIL]", "[SHORT TITLE]", "[TITLE]."}},
        {3, 2, {"[TITLE], page [CD]", "[TITLE]", "[TITLE]."}},
        {3, 7, {"Own footnote: [TITLE]", "[SHORT TITLE]", "[TITLE]."}},
        {3, 9, {"[TITLE], [CITATION DETAIL]", "[SHORT TITLE]", "[TITLE]."}},
        // Any other rule: no type.
        {0, 1, {"", "", ""}},
        {4, 7, {"Own footnote: [TITLE]", "", ""}},
    };
    for (const TemplateCase& c : cases) {
        CTMGCitationLoader& cits = Open(1, c.Rule);
        ASSERT_TRUE(cits.LoadSourceByRefID(c.RefId));
        for (int16_t kind = 0; kind < 3; ++kind)
            EXPECT_EQ(cits.GetTemplate(kind), c.Expected[static_cast<size_t>(kind)])
                << "rule " << c.Rule << " source " << c.RefId << " kind " << kind;
        EXPECT_EQ(cits.GetTemplate(3), "");
        EXPECT_EQ(cits.GetTemplate(-1), "");
    }
}

TEST_F(CitationLoaderTest, MissingTypesLeaveNothingBehindOrAreReported) {
    CTMGCitationLoader& cits = Open(1, 1);
    ASSERT_TRUE(cits.LoadSourceByRefID(2));
    EXPECT_EQ(cits.GetTemplate(0), "Custom census: [TITLE], [CD]");
    ASSERT_TRUE(cits.LoadSourceByRefID(9)); // no type: the earlier type's templates are gone
    EXPECT_EQ(cits.GetTemplate(0), "");

    cits.ReportMissingSourceTypes = true;
    ASSERT_TRUE(cits.LoadSourceByRefID(9));
    EXPECT_EQ(cits.GetTemplate(2),
              "Source Type Not Found (Source Category=1, SType=9, CustType=0)");
    Open(1, 0).ReportMissingSourceTypes = true;
    ASSERT_TRUE(loader->LoadSourceByRefID(7));
    EXPECT_EQ(loader->GetTemplate(0), "Own footnote: [TITLE]");
    EXPECT_EQ(loader->GetTemplate(1),
              "Source Type Not Found (Source Category=0, SType=3, CustType=0)");
}

TEST_F(CitationLoaderTest, ADataSetWithoutAPrimaryCustomTypeHasNoDefault) {
    // Data set 3 has no source types at all; a citation is read whatever its data set.
    CTMGCitationLoader& cits = Open(3, 3);
    ASSERT_TRUE(cits.LoadCitation(1));
    EXPECT_EQ(cits.GetTemplate(0), "");
    CTMGCitationLoader& second = Open(2, 3);
    ASSERT_TRUE(second.LoadSourceByRefID(1));
    EXPECT_EQ(second.GetTemplate(0), "Other data set: [TITLE]");
}

TEST_F(CitationLoaderTest, ClosesEveryTableItOpenedWhenReleased) {
    CTMGCitationLoader& cits = Open();
    ASSERT_TRUE(cits.LoadSourceByRefID(1));
    cits.GetTemplate(0);
    EXPECT_EQ(db.TableCount(), 3);
    loader.reset();
    EXPECT_EQ(db.TableCount(), 0);
}

// Older projects: citations without sequence, record number, data set or reference fields,
// sources without IDs or data sets.
TEST(CitationLoaderOlderTables, WorksWithoutTheOptionalFields) {
    TestProject project(TestProject::Family());
    using F = DbfWriter::Field;
    DbfWriter citations(DbfWriter::Format::VisualFoxPro,
                        {F{"STYPE", 'C', 1}, F{"REFREC", 'I'}, F{"MAJSOURCE", 'I'},
                         F{"SUBSOURCE", 'M'}, F{"EXCLUDE", 'L'}});
    citations.AddRow({false, {"E", "4", "2", "second", "F"}});
    citations.AddRow({false, {"E", "4", "1", "first", "F"}});
    citations.AddRow({false, {"E", "4", "1", "third", "T"}});
    citations.Write(project.File("S"));
    std::vector<F> sourceFields;
    for (const char* name :
         {"MAJNUM", "TYPE", "SPERNO", "SUBJECTID", "COMPILERID", "EDITORID", "SPERNO2", "CUSTTYPE"})
        sourceFields.push_back(F{name, 'I'});
    for (const char* name : {"TITLE", "TEXT", "FFORM", "SFORM", "BFORM", "INFO"})
        sourceFields.push_back(F{name, 'M'});
    DbfWriter sources(DbfWriter::Format::VisualFoxPro, sourceFields);
    sources.AddRow(
        {false, {"1", "1", "0", "0", "0", "0", "0", "0", "Old one", "", "", "", "", ""}});
    sources.AddRow(
        {false, {"2", "1", "0", "0", "0", "0", "0", "0", "Old two", "", "", "", "", ""}});
    sources.Write(project.File("M"));

    CTMGDB db;
    project.Attach(db);
    ASSERT_TRUE(db.OpenDataset());
    db.DSID = 0; // rows of tables without a DSID field are data set 0
    CTMGCitationLoader cits;
    cits.OpenTable(db);
    EXPECT_EQ(Pairs(cits.GetCitations("E", 4)), (Citations{{1, 0}, {2, 0}, {3, 0}}));
    ASSERT_TRUE(cits.LoadCitation(3));
    EXPECT_EQ(cits.sRecNo, 3);
    EXPECT_EQ(cits.CitRef, "");
    EXPECT_TRUE(cits.Excluded);
    EXPECT_EQ(cits.Title, "Old one");
    ASSERT_TRUE(cits.LoadSourceByRefID(2)); // found by its number
    EXPECT_EQ(cits.Ref_ID, 2);
    EXPECT_EQ(cits.Title, "Old two");
}

TEST(CitationLoaderOlderTables, AMissingRequiredFieldFailsTheOpening) {
    TestProject project(TestProject::Family());
    DbfWriter citations(DbfWriter::Format::VisualFoxPro,
                        {DbfWriter::Field{"STYPE", 'C', 1}, DbfWriter::Field{"REFREC", 'I'}});
    citations.Write(project.File("S"));
    CTMGDB db;
    project.Attach(db);
    ASSERT_TRUE(db.OpenDataset());
    CTMGCitationLoader cits;
    EXPECT_THROW(cits.OpenTable(db), QVError);
}

} // namespace
