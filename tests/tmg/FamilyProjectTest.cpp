/*
 * Runs the database layer against the larger family project: opening every catalogued table,
 * walking and seeking index tags, reading UTF-8 text and choosing data sets. The fixture opens the
 * project with data set 1; the tests open tables under an alias, select a tag and read through
 * field handles that follow the cursor. The last two tests build variants of the project, one in
 * FoxPro 2 form and one without some index files, to check the opening itself.
 */
#include "tests/tmg/TestProject.h"

#include "platform/xbase/DbfTable.h"
#include "tmg/CTMGDataSetLoader.h"
#include "tmg/TMGTableCatalogue.h"
#include "tmg/TMG_Utilities.h"

#include <gtest/gtest.h>

namespace {

class FamilyProjectTest : public testing::Test {
protected:
    void SetUp() override {
        project.Attach(db);
        ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
        db.DSID = 1;
    }
    TestProject project{TestProject::Family()};
    CTMGDB db;
};

TEST_F(FamilyProjectTest, OpensEveryTableOfTheCatalogueAndEveryTag) {
    // Record counts include deleted rows. Tables of the catalogue that are not listed here are
    // opened and read as well, just without a check of their count.
    const std::map<std::string, uint32_t> counts = {{"$", 29}, {"N", 30}, {"D", 2},  {"T", 9},
                                                    {"F", 32}, {"M", 8},  {"I", 14}, {"K", 0}};
    for (const auto& entry : TMGTableCatalogue::Entries()) {
        std::string alias = db.NewTempAlias() + ".";
        db.OpenTable(entry.Suffix, alias);
        DbfCursor& table = db.GetTableHandle(alias);
        auto count = counts.find(entry.Suffix);
        if (count != counts.end()) {
            EXPECT_EQ(table.RecordCount(), count->second) << entry.Suffix;
        }
        // A tag may leave rows out but must not visit more than the table holds, so the walk is
        // checked against an upper limit and not for equality.
        for (const std::string& tag : table.Table().TagNames()) {
            db.SelectTagByHandle(table, tag);
            uint32_t walked = 0;
            for (bool ok = table.Top(); ok; ok = table.Skip())
                ++walked;
            EXPECT_LE(walked, table.RecordCount()) << entry.Suffix << "." << tag;
        }
        // Reads by record number, independent of tag order, so rows that a tag leaves out are
        // covered too. Record numbers start at 1, field numbers at 0.
        for (int f = 0; f < static_cast<int>(table.Table().Fields().size()); ++f)
            for (uint32_t r = 1; r <= table.RecordCount(); ++r)
                table.Table().Text(r, f); // every value and memo is readable
        db.CloseTable(alias);
    }
}

TEST_F(FamilyProjectTest, PersonAndWitnessTagsGiveTheExpectedRows) {
    db.OpenTable("$", "p.");
    DbfCursor& people = db.GetTableHandle("p");
    DbfField perNo = db.GetField("p.PER_NO");
    db.SelectTag("p." + db.PersonTablePerNoIndex);
    ASSERT_EQ(people.Seek(15.0), DbfCursor::Found);
    EXPECT_EQ(perNo.Long(), 15);
    ASSERT_TRUE(people.Bottom());
    EXPECT_EQ(perNo.Long(), 29); // TMG's tags keep deleted rows; readers test the mark
    EXPECT_TRUE(people.Deleted());

    // PERBYFAT has one entry per child under the father's number. Seek finds the first and
    // SeekNext goes on within the same key, so the loop ends after the last child of person 5.
    db.SelectTag("p.PERBYFAT");
    std::vector<int64_t> children;
    for (auto r = people.Seek(5.0); r == DbfCursor::Found; r = people.SeekNext(5.0))
        children.push_back(perNo.Long());
    EXPECT_EQ(children, (std::vector<int64_t>{14, 15}));

    db.OpenTable("E", "e.");
    DbfCursor& witnesses = db.GetTableHandle("e");
    DbfField role = db.GetField("e.ROLE");
    DbfField gnum = db.GetField("e.GNUM");
    db.SelectTag("e.EvByPer");
    std::vector<std::pair<int64_t, std::string>> rows;
    for (auto r = witnesses.Seek(7.0); r == DbfCursor::Found; r = witnesses.SeekNext(7.0))
        rows.emplace_back(gnum.Long(), role.TrimmedText());
    // Sven: his birth, death and marriage as principal, then the divorce as a witness,
    // in record order.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.back().second, "00003");

    db.SelectTag("e.EvPerson");
    char key[32];
    // The EvPerson key is text: person and event number, each right-aligned to ten characters.
    // Person 7 becomes nine blanks and a 7, so the full key has 20 characters and fits the buffer;
    // without the padding the text would not match the index.
    std::snprintf(key, sizeof key, "%10d%10lld", 7, static_cast<long long>(rows[1].first));
    ASSERT_EQ(witnesses.Seek(key), DbfCursor::Found);
    EXPECT_EQ(gnum.Long(), rows[1].first);
    std::snprintf(key, sizeof key, "%10d", 7);
    ASSERT_EQ(witnesses.Seek(key), DbfCursor::Found); // partial key: the person's first event
    EXPECT_EQ(gnum.Long(), rows[0].first);
}

TEST_F(FamilyProjectTest, ReadsNamesPlacesAndExhibitsInUtf8) {
    db.OpenTable("ND", "nd.");
    db.SelectTag("nd.UID");
    DbfField value = db.GetField("nd.VALUE");
    ASSERT_EQ(db.GetTableHandle("nd").Seek(2.0), DbfCursor::Found);
    EXPECT_EQ(value.Memo(), "Öberg");
    db.OpenTable("I", "i.");
    // The BYSUBJ key joins the character _ and the subject's number right-aligned to ten places,
    // so the blanks in the literal below count.
    db.SelectTag("i.BYSUBJ");
    ASSERT_EQ(db.GetTableHandle("i").Seek("_         1"), DbfCursor::Found);
    EXPECT_EQ(db.GetField("i.CAPTION").Memo(), "Johan and Maria Öberg, 1877");
    EXPECT_EQ(db.GetField("i.IFILENAME").TrimmedText(), "C:\\Family\\Pictures\\wedding.jpg");
    db.OpenTable("G", "g.");
    db.SelectTag("g.ByRecNo");
    DbfField date = db.GetField("g.EDATE");
    DbfField note = db.GetField("g.EFOOT");
    // Guards the loop: without this flag the test would pass even if no event had a date starting
    // with something other than 1.
    bool irregular = false;
    for (bool ok = db.GetTableHandle("g").Top(); ok; ok = db.GetTableHandle("g").Skip())
        if (date.Text()[0] != '1') {
            irregular = true;
            EXPECT_EQ(note.Memo(), "Farmer {private: check the parish book}");
        }
    EXPECT_TRUE(irregular);
}

TEST_F(FamilyProjectTest, WalksAndChoosesDataSets) {
    EXPECT_EQ(db.GetDatasetMemo(), "The main data set.\r\nSecond line.");
    TMG_Utilities::DataSetList offered;
    // The callback plays the user's part: it gets the list of names and numbers and returns its
    // choice. The list is copied out so that it can be checked after the call.
    int32_t chosen = TMG_Utilities::ChooseDataset(db, [&](const auto& sets) {
        offered = sets;
        return 2;
    });
    EXPECT_EQ(chosen, 2);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], (std::pair<std::string, int32_t>{"Öberg family", 1}));
    EXPECT_EQ(offered[1].first, "Imported GEDCOM");
    EXPECT_EQ(db.TableCount(), 0); // the loader closed its table
    // GetDatasetMemo follows the DSID set on the database, so changing it is enough to read the
    // other set's comment.
    db.DSID = 2;
    EXPECT_EQ(db.GetDatasetMemo(), "Two people from a cousin's file.");
}

TEST(FamilyProjectForms, ReadsFoxProTwoTablesWithUpperCaseNames) {
    TMGFixture::Project description = TestProject::Family();
    // Besides the older table format, the file names are in upper case, so opening must not depend
    // on their letter case.
    description.Format = DbfWriter::Format::FoxPro2;
    description.UpperCaseNames = true;
    TestProject project(description);
    CTMGDB db;
    project.Attach(db);
    ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
    EXPECT_EQ(db.VersionString, "009.005.000");
    db.OpenTable("N", "n");
    db.SelectTag("n.BYNPER");
    ASSERT_EQ(db.GetTableHandle("n").Seek(26.0), DbfCursor::Found);
    EXPECT_EQ(db.GetField("n.SRNAMESORT").Memo(), "Müller, Zoë");
    // In this format the first field of the table is stored as type N, numeric text, and the
    // numeric Seek above still has to find its row.
    EXPECT_EQ(db.GetTableHandle("n").Table().Fields()[0].Type, 'N');
}

TEST(FamilyProjectForms, VerifiesTmgIndexFilesAndListsEveryMissingOne) {
    TMGFixture::Project description = TestProject::Family();
    // The suffixes are given in another order than the message lists them, so its order does not
    // depend on this list. OpenDataset reports the failure through its result and keeps the error
    // for LastOpenError instead of throwing.
    description.OmitIndexFiles = {"K", "L", "$"};
    TestProject project(description);
    CTMGDB db;
    project.Attach(db);
    EXPECT_FALSE(db.OpenDataset());
    ASSERT_TRUE(db.LastOpenError());
    EXPECT_EQ(db.LastOpenError()->Description(),
              "Index files are missing (see below); open the dataset in TMG to build the index "
              "files, then close TMG and try again.\r\n\r\nIndex file(s) missing:"
              "\r\nfamily_$.cdx\r\nfamily_k.cdx\r\nfamily_l.cdx");
    EXPECT_EQ(db.LastOpenError()->Source(), "[CTMGDB.VerifyIndexFiles]");
}

} // namespace
