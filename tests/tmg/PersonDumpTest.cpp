/*
 * Compares the text that PersonDump::Write produces for persons of the family project with the
 * text expected. The fixture attaches and opens the project, and Dump collects what Write puts
 * into a string stream. One test compares a complete dump character by character, while the others
 * search for the fragments they are about. Write works within the data set that db.DSID names, so
 * a test changes that field to look at another data set without reopening the project.
 */
#include "tests/tmg/TestProject.h"

#include "tools/tmgdump/PersonDump.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class PersonDumpTest : public testing::Test {
protected:
    void SetUp() override {
        project.Attach(db);
        ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
        db.DSID = 1;
    }
    // The success check is an EXPECT because an ASSERT cannot stand in a function that returns a
    // value. After a failed Write the text gathered so far is still returned, and the caller's
    // comparison reports it too.
    std::string Dump(int32_t person) {
        std::ostringstream out;
        EXPECT_TRUE(PersonDump::Write(db, person, out));
        return out.str();
    }
    // Declared before db so that db, destroyed first, never outlives the project it is attached
    // to.
    TestProject project{TestProject::Family()};
    CTMGDB db;
};

// Erik: two marriages and a divorce whose third party is a witness, all in date order; places
// in the project's place style.
TEST_F(PersonDumpTest, ShowsAPersonWithParentsEventsAndWitnesses) {
    const std::string malmo = "Malmö, Skåne, Sweden", lund = "Lund, Skåne, Sweden";
    // Event 54 of 1912 stands between events 48 and 49, so an order by event number would fail
    // here. Under each event the other principals come before the witnesses, and Erik himself is
    // not repeated among them.
    EXPECT_EQ(Dump(5), "Person 5 (reference 5)\n"
                       "  Sex: M\n"
                       "  Living: N\n"
                       "  Father: 1 (reference 1)\n"
                       "  Mother: 2 (reference 2)\n"
                       "  Names:\n"
                       "    NameVar (primary): Erik Öberg; sorted as Öberg, Erik\n"
                       "  Parents by relationship:\n"
                       "    1, type 6 (primary)\n"
                       "    2, type 7 (primary)\n"
                       "  Children by relationship:\n"
                       "    14, type 6 (primary)\n"
                       "    15, type 6 (primary)\n"
                       "  Events:\n"
                       "    Birth (event 9), principal, role 00001: 19 May 1883, " +
                           malmo +
                           "\n"
                           "    Marriage (event 48), principal, role 00001: 9 September 1909, " +
                           malmo +
                           "\n"
                           "      principal 8, role 00001\n"
                           "    Divorce (event 54), principal, role 00001: 15 March 1912, " +
                           lund +
                           "\n"
                           "      principal 8, role 00001\n"
                           "      witness 7, role 00003\n"
                           "    Marriage (event 49), principal, role 00001: 1 June 1914, " +
                           malmo +
                           "\n"
                           "      principal 9, role 00001\n"
                           "      witness 4, role 00002\n"
                           "    Death (event 10), principal, role 00001: 11 November 1945, " +
                           lund + "\n");
}

TEST_F(PersonDumpTest, ShowsFreeTextDatesMissingParentsAndOtherDataSets) {
    const std::string johan = Dump(1);
    EXPECT_NE(johan.find("  Father: -\n"), std::string::npos);
    // A free-text date as the 30-character field holds it.
    EXPECT_NE(johan.find("Occupation (event 55), principal, role 00001: about the time of the "
                         "great f, Malmö, Skåne, Sweden"),
              std::string::npos)
        << johan;
    // Write is called directly because Dump would record a failure when it returns false.
    std::ostringstream out;
    EXPECT_FALSE(PersonDump::Write(db, 27, out)); // data set 2
    EXPECT_FALSE(PersonDump::Write(db, 29, out)); // deleted
    // A name that is not the primary one is listed without the "(primary)" mark.
    const std::string hanna = Dump(9);
    EXPECT_NE(hanna.find("    NameVar: Hanna Öberg; sorted as Öberg, Hanna\n"), std::string::npos)
        << hanna;
    // Person 27, refused above under data set 1, now appears as a father. His reference ID 1
    // differs from his number, which shows that the two values are not mixed up.
    db.DSID = 2;
    const std::string eve = Dump(28);
    EXPECT_NE(eve.find("  Father: 27 (reference 1)\n"), std::string::npos);
    EXPECT_NE(eve.find("Eve Smith"), std::string::npos);
}

// Johan: citations of a name and of an event with their sources, and his exhibits.
TEST_F(PersonDumpTest, ShowsCitationsAndExhibits) {
    const std::string johan = Dump(1);
    // The fragments run across line breaks where the position matters: the first citation must
    // follow directly after its name, and the image directly after the heading. On a failure the
    // whole dump is printed.
    for (const char* line :
         {"    NameVar (primary): Johan Öberg; sorted as Öberg, Johan\n"
          "      citation: source 2 \"Swedish census of 1900\"\n",
          "      citation: source 1 \"Malmö S:t Petri parish register, births 1840-1900\", detail "
          "folio 12\n",
          "  Exhibits:\n    Image 1 \"Johan and Maria\" (primary)"})
        EXPECT_NE(johan.find(line), std::string::npos) << line << "\n---\n" << johan;
}

} // namespace
