/*
 * Checks how a CTMGDNALoader finds a person's DNA tests and turns their stored text into markers,
 * options and extra fields. The loader reads the rows of the current data set, and the catalogue
 * turns each stored test name into an ID. FindTest then loads one result into the loader, and the
 * values and XML checked afterwards describe that result until the next FindTest.
 */
#include "tests/tmg/TestProject.h"

#include "platform/xml/XmlDocument.h"
#include "tmg/CTMGDNALoader.h"
#include "tmg/IDNATestCatalogue.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class Catalogue : public IDNATestCatalogue {
public:
    std::string GetIdByKey(const std::string& key) const override {
        static const std::map<std::string, std::string> ids = {
            {"Y-DNA 37", "Y37"}, {"Y-DNA37", "Y37"}, {"mtDNA", "MT"}, {"Autosomal", "AU"}};
        auto it = ids.find(key);
        return it == ids.end() ? "" : it->second;
    }
};

class DNALoaderTest : public testing::Test {
protected:
    void SetUp() override {
        project.Attach(db);
        ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
        db.DSID = 1;
        dna.OpenTable(db);
    }
    // The current result as XML text.
    std::string ResultXml(int32_t personId) {
        XmlDocument document = XmlDocument::LoadText("<r/>");
        dna.WriteTestResultXML(document.Root(), 4, "K1", personId);
        const std::string text = document.ToText();
        // Cuts the element out of its wrapper, from the first "<test-result" up to the closing
        // "</r>", so the expected text holds no XML declaration. If no element was written, substr
        // throws and the test fails.
        const size_t start = text.find("<test-result");
        return text.substr(start, text.rfind("</r>") - start);
    }
    TestProject project{TestProject::Family()};
    CTMGDB db;
    // Declared after db, and therefore destroyed before the database it was opened on.
    CTMGDNALoader dna;
    Catalogue tests;
};

TEST_F(DNALoaderTest, ListsAPersonsTestsOnceEach) {
    CSetString names = dna.GetTestNames(tests, 19);
    ASSERT_EQ(names.Count(), 2); // two rows map to Y37; data set 2 and deleted rows are not read
    EXPECT_EQ(names.Item(0), "Y37");
    EXPECT_EQ(names.Item(1), "MT");
    EXPECT_EQ(dna.GetTestNames(tests, 1).Count(), 0);
}

TEST_F(DNALoaderTest, ReadsMarkersAndOptions) {
    ASSERT_TRUE(dna.FindTest(tests, 19, "Y37")); // the first row of that test
    EXPECT_EQ(dna.DNAName, "Y-DNA 37");
    EXPECT_EQ(dna.KitNumber, "K12345");
    EXPECT_EQ(dna.NameRec, 19);
    EXPECT_FALSE(dna.ShowName);
    EXPECT_EQ(dna.MarkerCount(), 2);
    // A person ID of 0 leaves the person attribute out; the call with 19 below writes it.
    EXPECT_EQ(ResultXml(0), "<test-result id=\"4\" ref=\"K1\"><mv seq=\"1\">13</mv>"
                            "<mv seq=\"2\">24</mv><comment seq=\"0\">kit=K12345</comment>"
                            "</test-result>");

    // Mitochondrial differences become the next markers; options hide in hidden text;
    // upper-case kinds and keys without a leading letter are skipped; a second "=" ends the
    // value.
    ASSERT_TRUE(dna.FindTest(tests, 19, "MT"));
    // The option is read from the hidden part of the comment, yet the XML still carries that
    // comment whole, hidden marks included.
    EXPECT_EQ(dna.KitNumber, "55");
    EXPECT_TRUE(dna.ShowName);
    EXPECT_EQ(dna.MarkerCount(), 2);
    EXPECT_EQ(dna.Marker(1), "T");
    EXPECT_EQ(dna.Marker(2), "A");
    // Fields without a name count too: they keep their sequence number and are written with an
    // empty name.
    EXPECT_EQ(dna.ExtraFieldCount(), 3);
    EXPECT_EQ(ResultXml(19),
              "<test-result id=\"4\" ref=\"K1\" person=\"19\"><mv seq=\"1\">T</mv>"
              "<mv seq=\"2\">A</mv>"
              "<comment seq=\"0\">Tested 2010 [hid:]kit=55, showname=TRUE[:hid]</comment>"
              "<field seq=\"0\" name=\"Haplogroup\">H1a</field><field seq=\"1\" name=\"\"/>"
              "<field seq=\"2\" name=\"\">x</field></test-result>");
    EXPECT_FALSE(dna.FindTest(tests, 19, "AU")); // deleted
}

TEST_F(DNALoaderTest, GapsInMarkerNumbersAreEmptyMarkers) {
    // A project of its own: markers 1 and 3 given, 37 named.
    TestProject gaps(TestProject::Parse(
        "table DNA\ncolumns ID_DNA | ID_PERSON | DSID | DNANAME | RESULT | COMMENTS\n"
        "1 | 7 | 1 | Y-DNA37 | mv1=14\\r\\nmv3=22\\nm37=DYS999 | \n"
        "2 | 8 | 1 | mtDNA | | \n"));
    CTMGDB other;
    gaps.Attach(other);
    ASSERT_TRUE(other.OpenDataset());
    other.DSID = 1;
    CTMGDNALoader loader;
    loader.OpenTable(other);
    ASSERT_TRUE(loader.FindTest(tests, 7, "Y37"));
    // The highest marker number sets the count, even when its line gives only a name. Here mv1 and
    // mv3 carry values but m37 stretches the list to 37, and the numbers between read as empty.
    EXPECT_EQ(loader.MarkerCount(), 37);
    EXPECT_EQ(loader.Marker(2), "");
    EXPECT_EQ(loader.Marker(3), "22");
    EXPECT_EQ(loader.KitNumber, "K1"); // no kit number anywhere: the record number
    // Reusing the loader shows that a new result replaces the old one: none of the 37 markers may
    // remain.
    ASSERT_TRUE(loader.FindTest(tests, 8, "MT"));
    EXPECT_EQ(loader.MarkerCount(), 0);
    EXPECT_EQ(loader.KitNumber, "K2");
}

TEST_F(DNALoaderTest, MarkerNumbersOutOfRangeAreErrors) {
    // Person 20's result numbers its markers from 0.
    try {
        // Markers count from 1, so number 0 is rejected with an error instead of being skipped.
        dna.FindTest(tests, 20, "Y37");
        FAIL() << "no error";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), 9);
        EXPECT_EQ(e.Description(), "Subscript out of range");
    }
}

TEST(DNALoaderWithoutTable, AProjectWithoutDnaFindsNothing) {
    TMGFixture::Project description = TestProject::Family();
    // The table must be struck from the description before TestProject writes the files.
    description.OmitTables.insert("DNA");
    TestProject project(description);
    CTMGDB db;
    project.Attach(db);
    ASSERT_TRUE(db.OpenDataset());
    CTMGDNALoader dna;
    // A missing DNA table is not an error: the loader stays closed, takes no slot, and its
    // searches come back empty.
    dna.OpenTable(db);
    EXPECT_FALSE(dna.IsOpen());
    EXPECT_EQ(db.TableCount(), 0);
    Catalogue tests;
    EXPECT_EQ(dna.GetTestNames(tests, 19).Count(), 0);
    EXPECT_FALSE(dna.FindTest(tests, 19, "Y37"));
}

} // namespace
