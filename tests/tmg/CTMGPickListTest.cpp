#include "tests/tmg/TestProject.h"

#include "platform/base/QVError.h"
#include "platform/xbase/DbfTable.h"
#include "platform/xbase/DbfWriter.h"
#include "tmg/CTMGPickList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <tuple>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The family project, open on one data set, with its pick list read.
class PickProject {
public:
    explicit PickProject(int32_t dsid = 1) : project(TestProject::Family()) {
        project.Attach(db);
        if (!db.OpenDataset())
            throw db.LastOpenError().value();
        db.DSID = dsid;
    }
    std::vector<int32_t> IDs(std::string_view target, int32_t maxNames = 1000) {
        pickList.OpenOrBuild(db);
        std::vector<int32_t> ids;
        for (const CTMGPickList::Row* row : pickList.Search(target, maxNames).Rows)
            ids.push_back(row->RefID);
        return ids;
    }
    TestProject project;
    CTMGDB db;
    CTMGPickList pickList;
};

// The five TMG tables whose changes the pick list follows.
constexpr const char* SourceTables[] = {"$", "N", "ND", "NPV", "NPT"};

// A one-row pick list table of a person no TMG table holds, put in place of the built one
// with the given time: whichever list holds the marker was read from the table.
void WriteMarkerTable(const std::string& file, fs::file_time_type time) {
    DbfWriter table(DbfWriter::Format::FoxPro2, {{"REF_ID", 'N', 10},
                                                 {"PRIMARY", 'L', 1},
                                                 {"FATHER", 'N', 10},
                                                 {"MOTHER", 'N', 10},
                                                 {"PBIRTH", 'C', 30},
                                                 {"PDEATH", 'C', 30},
                                                 {"LIVING", 'C', 1},
                                                 {"INDXNAME", 'C', 64},
                                                 {"PICKNAME", 'M', 10}});
    table.SetMemoBlockSize(40);
    table.AddRow({false,
                  {"777", "T", "0", "0", "100000000030000000000", "100000000030000000000", "N",
                   "MARKER, MAY\x01"
                   "10000000003000",
                   "Marker, May"}});
    table.Write(file);
    fs::last_write_time(file, time);
}

// The newest time of the five tables.
fs::file_time_type NewestSource(const TestProject& project) {
    fs::file_time_type newest = fs::file_time_type::min();
    for (const char* suffix : SourceTables)
        newest = std::max(newest, fs::last_write_time(project.File(suffix)));
    return newest;
}

// Makes a folder unwritable while it lives: its mode, and for root, whom modes do not stop,
// the immutable attribute where the file system has one.
class UnwritableFolder {
public:
    explicit UnwritableFolder(fs::path folder) : m_folder(std::move(folder)) {
        fs::permissions(m_folder,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        if (!Holds())
            m_immutable = SetImmutable(true);
    }
    ~UnwritableFolder() {
        if (m_immutable)
            SetImmutable(false);
        fs::permissions(m_folder, fs::perms::owner_write, fs::perm_options::add);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;
    // No file can be made in it.
    bool Holds() const {
        const fs::path probe = m_folder / "probe";
        const int fd = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0)
            return true;
        ::close(fd);
        fs::remove(probe);
        return false;
    }

private:
    bool SetImmutable(bool on) const {
        const int fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    fs::path m_folder;
    bool m_immutable = false;
};

// A search window that answers as told.
class ScriptedDialog : public IPickListDialog {
public:
    int16_t Answer = 1;
    int32_t ID = 0;
    std::string Name;
    int32_t* MaxNames = nullptr;
    void SetMaxNames(int32_t maxNames) override {
        if (MaxNames)
            *MaxNames = maxNames;
    }
    int16_t ShowModal() override { return Answer; }
    int32_t PickedID() const override { return Answer == 1 ? ID : 0; }
    std::string PickedName() const override { return Answer == 1 ? Name : ""; }
};

} // namespace

TEST(CTMGPickList, SearchKeyTakesSurnameAndOneGivenPart) {
    const std::pair<const char*, const char*> cases[] = {
        {"smith , john", "SMITH, JOHN"},
        {"Smith", "SMITH"},
        {"Smith, John, Jr", "SMITH, JOHN, JR"},
        {"  öberg ", "ÖBERG"},
        {"jones,m", "JONES, M"},
        {"", ""},
    };
    for (const auto& [target, key] : cases)
        EXPECT_EQ(CTMGPickList::SearchKey(target), key) << target;
}

TEST(CTMGPickList, FindsPeopleOfTheFamilyByNameAndByID) {
    PickProject p;
    const struct {
        const char* Target;
        std::vector<int32_t> IDs;
    } cases[] = {
        {"berg", {13, 12, 24, 7}}, // BERG, BRITT .. BERG, SVEN; not ÖBERG
        {"Berg, S", {24, 7}},
        {"öberg, hanna", {9}}, // Hanna Holm's married name
        {"holm", {9}},
        {"ÖBERG, Å", {15}},
        {"nobody", {}},
        {"deleted", {}}, // a deleted person has no row
        {"smith", {}},   // another data set's people
        {"9", {9, 9}},   // by ID: both names of person 9
        {" 25 ", {25}},
        {"99", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.IDs(c.Target), c.IDs) << c.Target;

    // The same names come back from the table a second pick list opens.
    ASSERT_FALSE(CTMGPickList::NeedsRebuild(p.db));
    CTMGPickList opened;
    opened.OpenOrBuild(p.db);
    for (const auto& c : cases) {
        std::vector<int32_t> ids;
        for (const CTMGPickList::Row* row : opened.Search(c.Target, 1000).Rows)
            ids.push_back(row->RefID);
        EXPECT_EQ(ids, c.IDs) << c.Target;
    }
    EXPECT_EQ(opened.NameOf(9), "Holm, Hanna");
    EXPECT_EQ(opened.Search("öberg, jörgen", 10).Rows.at(0)->Mother, 0);
}

TEST(CTMGPickList, RowsCarryPrimaryParentsAndDates) {
    PickProject p;
    p.pickList.OpenOrBuild(p.db);
    auto result = p.pickList.Search("9", 10);
    ASSERT_EQ(result.Rows.size(), 2u);
    const CTMGPickList::Row* holm = result.Rows[0]->Primary ? result.Rows[0] : result.Rows[1];
    const CTMGPickList::Row* oberg = result.Rows[0]->Primary ? result.Rows[1] : result.Rows[0];
    EXPECT_EQ(holm->PickName, "Holm, Hanna");
    EXPECT_FALSE(oberg->Primary);
    EXPECT_EQ(oberg->PickName, "Öberg, Hanna");
    EXPECT_EQ(holm->PBirth, "118900909030000000000");

    result = p.pickList.Search("berg, lars", 10);
    ASSERT_EQ(result.Rows.size(), 1u);
    EXPECT_EQ(result.Rows[0]->Father, 7);
    EXPECT_EQ(result.Rows[0]->Mother, 4);
    result = p.pickList.Search("öberg, jörgen", 10);
    ASSERT_EQ(result.Rows.size(), 1u);
    EXPECT_EQ(result.Rows[0]->Mother, 0); // no mother
}

TEST(CTMGPickList, TheLimitCutsTheListAndSaysSo) {
    PickProject p;
    p.pickList.OpenOrBuild(p.db);
    const size_t all = p.pickList.Search("berg", 1000).Rows.size();
    ASSERT_EQ(all, 4u);
    auto exact = p.pickList.Search("berg", 4);
    EXPECT_EQ(exact.Rows.size(), 4u);
    EXPECT_EQ(exact.StatusText(), "4 names found.");
    auto cut = p.pickList.Search("berg", 3);
    EXPECT_EQ(cut.Rows.size(), 3u);
    EXPECT_EQ(cut.StatusText(), "3 names found. Max reached.");
    EXPECT_EQ(p.pickList.Search("nobody", 5).StatusText(), "0 names found.");
}

TEST(CTMGPickList, OtherDataSetAndOnlyItsPeople) {
    PickProject p(2);
    EXPECT_EQ(p.IDs("smith"), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(p.IDs("berg"), std::vector<int32_t>{});
    auto eve = p.pickList.Search("smith, eve", 5);
    ASSERT_EQ(eve.Rows.size(), 1u);
    EXPECT_EQ(eve.Rows[0]->Father, 1); // person 27 is reference 1 of the data set
}

// The table beside the TMG tables: one per data set, the person's names as rows.
TEST(CTMGPickList, TheTableStandsBesideTheTMGTablesOnePerDataSet) {
    PickProject p;
    p.pickList.OpenOrBuild(p.db);
    const std::string file = CTMGPickList::TableFile(p.db);
    EXPECT_EQ(file, p.db.DataFolder() + "family_Pick1.dbf");
    const auto table = DbfTable::Open(file);
    const std::vector<std::tuple<std::string, char, uint32_t>> fields = {
        {"REF_ID", 'N', 10}, {"PRIMARY", 'L', 1},   {"FATHER", 'N', 10},
        {"MOTHER", 'N', 10}, {"PBIRTH", 'C', 30},   {"PDEATH", 'C', 30},
        {"LIVING", 'C', 1},  {"INDXNAME", 'C', 64}, {"PICKNAME", 'M', 10}};
    ASSERT_EQ(table->Fields().size(), fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(table->Fields()[i].Name, std::get<0>(fields[i]));
        EXPECT_EQ(table->Fields()[i].Type, std::get<1>(fields[i]));
        EXPECT_EQ(table->Fields()[i].Length, std::get<2>(fields[i]));
    }
    // Memos in blocks of 40 bytes.
    std::ifstream memo(p.db.DataFolder() + "family_Pick1.fpt", std::ios::binary);
    char header[8] = {};
    memo.read(header, sizeof header);
    EXPECT_EQ((static_cast<unsigned char>(header[6]) << 8) | static_cast<unsigned char>(header[7]),
              40);
    // A row per name: Hanna Holm's primary name and her married name.
    ASSERT_EQ(table->RecordCount(), p.pickList.Rows().size());
    std::vector<std::string> hanna;
    for (uint32_t record = 1; record <= table->RecordCount(); ++record)
        if (table->Long(record, 0) == 9)
            hanna.push_back(table->Text(record, 1) + " " + table->Text(record, 8));
    std::sort(hanna.begin(), hanna.end());
    EXPECT_EQ(hanna, (std::vector<std::string>{"F Öberg, Hanna", "T Holm, Hanna"}));

    // Another data set of the project has a table of its own beside it.
    p.db.DSID = 2;
    CTMGPickList other;
    other.OpenOrBuild(p.db);
    EXPECT_TRUE(fs::exists(p.db.DataFolder() + "family_Pick2.dbf"));
    EXPECT_TRUE(fs::exists(file));
}

// Built once, the table is opened by later pick lists while it is as new as the person and
// name tables, and built again when one of them is newer.
TEST(CTMGPickList, OpenedWhileUpToDateRebuiltWhenANameTableChanges) {
    PickProject p;
    // The TMG tables were written an hour ago, so that a table built now is newer than all.
    for (const char* suffix : SourceTables)
        fs::last_write_time(p.project.File(suffix),
                            fs::last_write_time(p.project.File(suffix)) - std::chrono::hours(1));
    p.pickList.OpenOrBuild(p.db);
    const std::string file = CTMGPickList::TableFile(p.db);
    ASSERT_TRUE(fs::exists(file));
    const fs::file_time_type newest = NewestSource(p.project);

    // As new as the newest table: opened, not built.
    WriteMarkerTable(file, newest);
    CTMGPickList second;
    second.OpenOrBuild(p.db);
    EXPECT_EQ(second.Search("marker", 10).Rows.size(), 1u);
    EXPECT_TRUE(second.Search("berg", 10).Rows.empty());

    // The name table changes: an open list looks at no dates, a new one builds the table anew.
    fs::last_write_time(p.project.File("N"), newest + std::chrono::seconds(1));
    second.OpenOrBuild(p.db);
    EXPECT_EQ(second.Search("marker", 10).Rows.size(), 1u);
    CTMGPickList third;
    third.OpenOrBuild(p.db);
    EXPECT_TRUE(third.Search("marker", 10).Rows.empty());
    EXPECT_EQ(third.Search("berg", 10).Rows.size(), 4u);
    EXPECT_FALSE(CTMGPickList::NeedsRebuild(p.db));
}

TEST(CTMGPickList, OnlyANewerPersonOrNameTableCallsForANewBuild) {
    PickProject p;
    EXPECT_TRUE(CTMGPickList::NeedsRebuild(p.db)); // no table yet
    p.pickList.OpenOrBuild(p.db);
    const std::string file = CTMGPickList::TableFile(p.db);
    const fs::file_time_type built = fs::last_write_time(file);
    auto setAll = [&](fs::file_time_type time) {
        for (const char* suffix : SourceTables)
            fs::last_write_time(p.project.File(suffix), time);
    };
    const std::chrono::seconds second(1);
    setAll(built);
    EXPECT_FALSE(CTMGPickList::NeedsRebuild(p.db)); // an equal time is up to date
    // Tables the pick list does not read change nothing.
    fs::last_write_time(p.project.File("E"), built + second);
    EXPECT_FALSE(CTMGPickList::NeedsRebuild(p.db));
    for (const char* suffix : SourceTables) {
        setAll(built);
        fs::last_write_time(p.project.File(suffix), built + second);
        EXPECT_TRUE(CTMGPickList::NeedsRebuild(p.db)) << suffix;
    }
    // A newer table that is missing is left out; so are all five.
    fs::remove(p.project.File("NPT"));
    EXPECT_FALSE(CTMGPickList::NeedsRebuild(p.db));
    for (const char* suffix : SourceTables)
        fs::remove(p.project.File(suffix));
    EXPECT_FALSE(CTMGPickList::NeedsRebuild(p.db));
}

// A project folder that cannot be written (read only, a share) keeps the names in memory: the
// search still opens and finds them, and nothing is left in the folder.
TEST(CTMGPickList, AFolderThatCannotBeWrittenStillSearches) {
    PickProject p;
    const UnwritableFolder unwritable(p.project.Folder().Path());
    if (!unwritable.Holds())
        GTEST_SKIP() << "this file system lets the test's user write a read-only folder";
    int made = 0;
    CTMGPickList pickList([&made](CTMGPickList&) {
        ++made;
        auto dialog = std::make_unique<ScriptedDialog>();
        dialog->ID = 13;
        dialog->Name = "Berg, Britt";
        return dialog;
    });
    EXPECT_EQ(pickList.Show(p.db, 1000), 13);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(pickList.Search("berg", 10).Rows.size(), 4u);
    EXPECT_FALSE(fs::exists(CTMGPickList::TableFile(p.db)));
}

TEST(CTMGPickList, ShowReturnsThePickOrZeroAndKeepsTheFirstLimit) {
    PickProject p;
    int32_t maxNames = 0;
    ScriptedDialog* dialog = nullptr;
    int made = 0;
    CTMGPickList pickList([&](CTMGPickList&) {
        ++made;
        auto d = std::make_unique<ScriptedDialog>();
        d->MaxNames = &maxNames;
        dialog = d.get();
        return d;
    });
    // The window is made on the first search, then kept with its first limit.
    EXPECT_EQ(pickList.Show(p.db, 1000), 0);
    ASSERT_NE(dialog, nullptr);
    dialog->Answer = 1;
    dialog->ID = 12;
    dialog->Name = "Berg, Lars";
    EXPECT_EQ(pickList.Show(p.db, 50), 12);
    EXPECT_EQ(pickList.PickedName(), "Berg, Lars");
    dialog->Answer = 2;
    EXPECT_EQ(pickList.Show(p.db, 50), 0);
    EXPECT_EQ(pickList.PickedName(), "");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(maxNames, 1000);
}

// Names that cannot be read open no search window: the search answers 0 and keeps the name
// picked before, while the list itself raises the failure for its other users.
TEST(CTMGPickList, AFailureOpensNoWindowAndAnswersNothingChosen) {
    PickProject p;
    std::filesystem::remove(p.project.File("N")); // the name table is gone
    int made = 0;
    CTMGPickList pickList([&made](CTMGPickList&) {
        ++made;
        return std::make_unique<ScriptedDialog>();
    });
    EXPECT_EQ(pickList.Show(p.db, 1000), 0);
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(pickList.IsBuilt());
    EXPECT_THROW(pickList.OpenOrBuild(p.db), QVError);
}

// What a chart dialog asks of the list: a person's name by ID, and whether a person descends
// from another through the parents the person records name.
TEST(CTMGPickList, NamesAndDescentByID) {
    PickProject p;
    p.pickList.OpenOrBuild(p.db);
    EXPECT_EQ(p.pickList.NameOf(3), "Öberg, Karl");
    EXPECT_EQ(p.pickList.NameOf(9), "Holm, Hanna"); // the primary of her two names
    EXPECT_EQ(p.pickList.NameOf(99), "");
    const struct {
        int32_t Ancestor, Person;
        bool Descends;
    } cases[] = {
        {1, 19, true},                 // through the father twice
        {1, 24, true},                 // father, then mother
        {7, 13, true},  {1, 6, false}, // married in
        {7, 3, false},                 // a brother-in-law
        {3, 3, false},                 // not his own descendant
        {1, 99, false},                // nobody
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.pickList.DescendsFrom(c.Ancestor, c.Person), c.Descends)
            << c.Ancestor << " " << c.Person;
}
