/*
 * Checks how a CTMGDB hands out table slots, cursors and fields, and how it reports trouble. A
 * test writes a project to disk, attaches it, opens the data set and then opens tables by suffix
 * under an alias; later calls find the table through that alias. Failures while tables are opened
 * or looked up arrive as QVError exceptions, whereas a failed OpenDataset returns false and goes
 * to the error reporter. Several tests damage, lock or remove files before opening, so the order
 * of those steps matters.
 */
#include "tests/tmg/TestProject.h"

#include "platform/xbase/DbfTable.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace {

// Returns the description of the QVError that the action throws. The fallback text makes a missing
// error show up as a plain mismatch in the comparison; an exception of another type passes through
// and fails the test.
std::string ErrorText(const std::function<void()>& action) {
    try {
        action();
    } catch (const QVError& e) {
        return e.Description();
    }
    return "(no error)";
}

class CTMGDBTest : public testing::Test {
protected:
    void SetUp() override {
        project.Attach(db);
        ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
        db.DSID = 1;
    }
    // Declared before db, so it is destroyed after it and the files outlast the database object
    // that uses them.
    TestProject project{TestProject::Family()};
    CTMGDB db;
};

TEST_F(CTMGDBTest, RefusesAnAliasThatDiffersOnlyInCaseOrDots) {
    db.OpenTable("$", "ta0.");
    // Dots are dropped and letter case is ignored when aliases are compared: "ta0." and "TA.0"
    // both come down to ta0. The message shows the alias without dots but in the caller's case.
    EXPECT_EQ(ErrorText([&] { db.OpenTable("$", "TA.0"); }), "Duplicate Alias: TA0");
    EXPECT_EQ(db.TableCount(), 1);
    EXPECT_EQ(db.FindAlias("Ta0", false), 0);
    EXPECT_EQ(db.FindAlias("other", false), -1);
    EXPECT_EQ(ErrorText([&] { db.FindAlias("x.y", true); }), "Alias not found: xy");
    EXPECT_EQ(ErrorText([&] { db.FindSuffix("g", true); }), "Suffix not found: g");
    EXPECT_EQ(db.FindSuffix("$", false), 0);
    // A suffix that is not open gives -2, while an unknown alias gives -1, so callers must not
    // test both for the same value.
    EXPECT_EQ(db.FindSuffix("N", false), -2);
}

TEST_F(CTMGDBTest, HoldsFortyEightTablesAndMovesTheLastIntoAFreedSlot) {
    // Fills slots 0 to 47 from only two suffixes, which shows that the limit counts aliases and
    // not files.
    for (int i = 0; i < CTMGDB::MaxTables; ++i)
        db.OpenTable(i % 2 ? "E" : "G", "t" + std::to_string(i));
    try {
        db.OpenTable("$", "one.more");
        FAIL();
    } catch (const QVError& e) {
        EXPECT_EQ(e.Description(), "Table limit exceeded");
        EXPECT_EQ(e.Source(), "[CTMGDB.OpenTable]");
        EXPECT_EQ(e.Number(), -1);
    }
    EXPECT_EQ(db.TableCount(), 48);
    // Closing slot 5 moves the last table, t47 from slot 47, into the gap. The next opening
    // therefore gets 47 again. A slot number is not a lasting handle: closing another table can
    // change it, but the alias still finds the table.
    db.CloseTable("t5");
    EXPECT_EQ(db.SlotAlias(5), "t47");
    EXPECT_EQ(db.OpenTable("$", "one.more"), 47);
    // Closing an unknown alias is silently ignored, so the count stays at 48.
    db.CloseTable("never.opened");
    EXPECT_EQ(db.TableCount(), 48);
    db.CloseAllTables();
    EXPECT_EQ(db.TableCount(), 0);
}

TEST_F(CTMGDBTest, ClonesMoveIndependentlyAndOutliveTheFirstTable) {
    db.OpenTable("N", "first.");
    db.OpenTable("n", "second.");
    EXPECT_EQ(db.SlotSuffix(1), "N");
    DbfCursor& first = db.GetTableHandle("first");
    DbfCursor& second = db.GetTableHandle("second");
    // Both aliases read one shared table, but each cursor keeps its own tag and position. That is
    // why the two seeks below can rest on different records.
    EXPECT_EQ(&first.Table(), &second.Table());
    db.SelectTag("first.BYNPER");
    db.SelectTag("second->BYNPER");
    ASSERT_EQ(first.Seek(9.0), DbfCursor::Found);
    ASSERT_EQ(second.Seek(5.0), DbfCursor::Found);
    EXPECT_NE(first.RecNo(), second.RecNo());
    // The second cursor must survive both the loss of the first alias and its own move to another
    // slot, because the reference taken above is still used below.
    db.CloseTable("first");
    DbfField nper = db.GetField("second.NPer");
    EXPECT_EQ(nper.Long(), 5);
    // Only one row has the key 5, so the next step lands on a higher key and reports After instead
    // of Found.
    EXPECT_EQ(second.SeekNext(5.0), DbfCursor::After);
}

TEST_F(CTMGDBTest, NamesFieldsByDotOrArrow) {
    db.OpenTable("G", "ev.");
    EXPECT_TRUE(db.FieldExists("ev.Per1"));
    EXPECT_TRUE(db.FieldExists("EV->per1"));
    EXPECT_FALSE(db.FieldExists("ev..Per1")); // the field part keeps the second dot
    EXPECT_EQ(db.GetField("ev->ETYPE").Index(), db.GetField("ev.etype").Index());
    EXPECT_FALSE(db.GetFieldIfExists("ev.NoSuch").IsValid());
    // A search with rfind from position 0 can match only at the start, so this asks whether the
    // message begins with the text.
    EXPECT_EQ(ErrorText([&] { db.FieldExists("nodots"); }).rfind("Invalid field", 0), 0u);
    std::string missing = ErrorText([&] { db.GetField("ev.NoSuch"); });
    EXPECT_NE(missing.find("NoSuch"), std::string::npos) << missing;
    // The numbering advances with each call, even though no table was opened as ta0 in between.
    EXPECT_EQ(db.NewTempAlias(), "ta0");
    EXPECT_EQ(db.NewTempAlias(), "ta1");
}

TEST_F(CTMGDBTest, OwnIndexSetsLeaveDeletedRowsOutAndFollowTheVersion) {
    db.IndexSurnames = true;
    db.OpenTable("N", "n.");
    EXPECT_TRUE(db.SlotHasOwnIndex(0));
    DbfCursor& names = db.GetTableHandle("n");
    db.SelectTag("n.BySurname");
    ASSERT_EQ(names.Seek("DELETED"), DbfCursor::After); // the deleted name is not in the tag
    db.SelectTag("n.ByNPer");
    // AtEnd, unlike After, means that no key as high as 29 or higher is left in the tag.
    EXPECT_EQ(names.Seek(29.0), DbfCursor::AtEnd);
    db.OpenTable("P", "p.");
    EXPECT_FALSE(db.SlotHasOwnIndex(1)); // TMG 5 and later: TMG's own tags
    db.OpenTable("E", "e.");
    DbfCursor& witnesses = db.GetTableHandle("e");
    db.SelectTag("e.EvByPer");
    DbfField gnum = db.GetField("e.GNUM");
    ASSERT_EQ(witnesses.Seek(1.0), DbfCursor::Found);
    int deletedSeen = 0;
    // Walks every witness row with key 1: SeekNext stays Found while the key matches. Deleted() is
    // added as 0 or 1, so the sum counts deleted rows that the tag let through.
    for (auto r = DbfCursor::Found; r == DbfCursor::Found; r = witnesses.SeekNext(1.0))
        deletedSeen += witnesses.Deleted();
    EXPECT_EQ(deletedSeen, 0);
    EXPECT_GT(gnum.Long(), 0);
}

TEST_F(CTMGDBTest, ListsTheCustomFlagsOfTheDataSet) {
    int n = db.GetFlagCount(false);
    EXPECT_EQ(n, 10); // SEX .. TT and the two custom flags
    EXPECT_EQ(db.GetFlagCount(true), 3);
    std::vector<std::string> labels, names, values;
    // The last argument is the greatest field width accepted, which is why the same call with 1
    // instead of 2 loses a flag further down.
    int count = db.GetFlagFields(labels, names, values, n, 2);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(names[0], "EMIGRANT");
    EXPECT_EQ(labels[0], "Emigrant");
    EXPECT_EQ(values[0], "?NY");
    EXPECT_EQ(names[1], "RESEARCH"); // defined for every data set (DSID 0)
    EXPECT_EQ(db.GetFlagFields(labels, names, values, n, 1), 1); // RESEARCH is two wide

    db.DSID = 2; // EMIGRANT belongs to data set 1 only
    // The vectors still hold the earlier results. They must be refilled from the start, or
    // names[0] would remain EMIGRANT.
    ASSERT_EQ(db.GetFlagFields(labels, names, values, n, 2), 1);
    EXPECT_EQ(names[0], "RESEARCH");
}

TEST(CTMGDBOld, Tmg4ProjectsListEveryShortFieldAndIndexPlacesThemselves) {
    TestProject project(TestProject::Parse("project old\nversion none\nformat foxpro2\n"
                                           "names upper\nflag HAPPY 1\n"));
    {
        // The version is read from this text, so "4.0d" gives the major number 4. The inner block
        // closes the stream, and so flushes the file, before the data set is opened.
        std::ofstream old(project.Folder().Path() / "OLD__.TMG");
        old << "TMG Version 4.0d\r\n";
    }
    CTMGDB db;
    project.Attach(db);
    ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
    EXPECT_EQ(db.VersionMajor, 4);
    EXPECT_EQ(db.PersonTablePerNoIndex, "PerByNo");
    EXPECT_EQ(db.Text.PrincipalRoleCode, "Principal");
    db.OpenTable("P", "p");
    db.OpenTable("I", "i");
    // The reverse of the newer project above, where the P table relies on the tags that came with
    // it.
    EXPECT_TRUE(db.SlotHasOwnIndex(0));
    EXPECT_FALSE(db.SlotHasOwnIndex(1));
    std::vector<std::string> labels, names, values;
    int count = db.GetFlagFields(labels, names, values, db.GetFlagCount(false), 2);
    std::vector<std::string> expected = {"SEX",     "LIVING",   "BIRTHORDER", "MULTIBIRTH",
                                         "ADOPTED", "ANCE_INT", "DESC_INT",   "HAPPY"};
    ASSERT_EQ(count, static_cast<int>(expected.size()));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(names[i], expected[i]);
        // In this project a flag's label is simply its field name and its value list is empty.
        EXPECT_EQ(labels[i], expected[i]);
        EXPECT_EQ(values[i], "");
    }
}

TEST(CTMGDBOpen, ExplainsThatTmgHoldsTheDataOpen) {
    TestProject project(TestProject::Family());
    int fd = ::open(project.File("$").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // Zeroed fields matter here: a length of 0 locks through to the end of the file, and open file
    // description locks require l_pid to be 0.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // An F_OFD_SETLK lock belongs to the open file description, so it conflicts with another
    // opening even in the same process. A classic F_SETLK lock belongs to the process and would
    // not stop the database object here.
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    CTMGDB db;
    project.Attach(db);
    std::vector<QVError> reported;
    db.SetErrorReporter([&](const QVError& e) { reported.push_back(e); });
    EXPECT_FALSE(db.OpenDataset());
    EXPECT_FALSE(db.IsOpen);
    ::close(fd);
    // The failure is reported exactly once, not once for each attempt or table.
    ASSERT_EQ(reported.size(), 1u);
    const std::string& text = reported[0].Description();
    const std::string lead = "This application can not access TMG data when TMG has the "
                             "database open. Please close TMG and try opening the dataset or "
                             "project again.\r\n\r\nError (-61) ";
    EXPECT_EQ(text.substr(0, lead.size()), lead) << text;
    EXPECT_NE(text.find("family_$.dbf"), std::string::npos);
    EXPECT_EQ(db.ErrorCode(), -61);
    EXPECT_TRUE(db.OpenDataset()); // the lock is gone
}

TEST(CTMGDBOpen, ReportsMissingTablesAndDamagedTablesByName) {
    TestProject project(TestProject::Family());
    std::filesystem::remove(project.File("G"));
    std::filesystem::resize_file(project.File("N"),
                                 std::filesystem::file_size(project.File("N")) - 100);
    CTMGDB db;
    project.Attach(db);
    // Opening the data set still succeeds with G missing and N cut short by 100 bytes; each fault
    // appears only when its own table is opened.
    ASSERT_TRUE(db.OpenDataset());
    std::string missing = ErrorText([&] { db.OpenTable("G", "g"); });
    EXPECT_EQ(missing.rfind("Error (-60) ", 0), 0u) << missing;
    EXPECT_NE(missing.find("opening " + db.DataFolder() + "family_G.dbf as g"), std::string::npos)
        << missing;
    std::string damaged = ErrorText([&] { db.OpenTable("N", "n"); });
    EXPECT_NE(damaged.find("truncated"), std::string::npos) << damaged;
    EXPECT_NE(damaged.find("family_n.dbf"), std::string::npos) << damaged;
    // Neither failed opening may leave a slot occupied.
    EXPECT_EQ(db.TableCount(), 0);
}

// A table that is odd but readable is opened, and what is odd about it is said once, naming
// the file, to the warning reporter (the build logs it as a warning).
TEST(CTMGDBOpen, PassesTableWarningsOnOncePerTable) {
    TestProject project(TestProject::Family());
    std::string memo = ScratchFolder::Read(project.File("A", ".fpt"));
    // Bytes 6 and 7 of an .fpt header hold the block size with the high byte first, so 0 and 1
    // read as 1.
    memo[6] = 0;
    memo[7] = 1; // a block size of 1 byte
    // The temporary stream is destroyed at the end of the statement, which flushes the file before
    // the project is attached.
    std::ofstream(project.File("A", ".fpt"), std::ios::binary) << memo;
    CTMGDB db;
    project.Attach(db);
    std::vector<std::string> warnings;
    db.SetWarningReporter([&](const std::string& text) { warnings.push_back(text); });
    ASSERT_TRUE(db.OpenDataset());
    db.OpenTable("A", "a1");
    // A second alias uses the table that is already open, so the warning is not repeated.
    db.OpenTable("A", "a2");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(project.File("A", ".fpt") + " has a block size of 1 byte"),
              std::string::npos)
        << warnings[0];
}

} // namespace
