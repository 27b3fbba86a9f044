#include "tests/tmg/TestProject.h"

#include "platform/base/QVError.h"
#include "tmg/CTMGPickList.h"

#include <gtest/gtest.h>

#include <filesystem>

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

// A search window that answers as told.
class ScriptedDialog : public IPickListDialog {
public:
    int16_t Answer = 1;
    int32_t ID = 0;
    std::string Name;
    int32_t* MaxNames = nullptr;
    void SetMaxNames(int32_t maxNames) override { *MaxNames = maxNames; }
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

TEST(CTMGPickList, WritesNothingIntoTheProjectFolder) {
    PickProject p;
    auto count = [&] {
        return std::distance(std::filesystem::directory_iterator(p.project.Folder().Path()),
                             std::filesystem::directory_iterator());
    };
    const auto before = count();
    p.pickList.OpenOrBuild(p.db);
    EXPECT_EQ(count(), before);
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

TEST(CTMGPickList, AFailureIsRaisedNotAnsweredAsNothingChosen) {
    PickProject p;
    std::filesystem::remove(p.project.File("N")); // the name table is gone
    CTMGPickList pickList([](CTMGPickList&) { return std::make_unique<ScriptedDialog>(); });
    EXPECT_THROW(pickList.Show(p.db, 1000), QVError);
    EXPECT_FALSE(pickList.IsBuilt());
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
