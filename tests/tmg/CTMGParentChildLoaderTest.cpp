#include "tests/tmg/TestProject.h"

#include "tmg/CTMGParentChildLoader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ParentChildLoaderTest : public testing::Test {
protected:
    void Open(const TestProject& project) {
        project.Attach(db);
        ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
        db.DSID = 1;
        loader.OpenTable(db);
    }
    // The rows of key in the tag, as "child<-parent" pairs with their record numbers.
    std::vector<std::vector<int32_t>> Walk(const std::string& tag, int32_t key) {
        std::vector<std::vector<int32_t>> rows;
        bool found = false;
        loader.SelectTag(tag);
        loader.SeekKey(key, found);
        for (loader.NextRow(found); found; loader.NextRow(found))
            rows.push_back({loader.Child, loader.Parent, loader.PType, loader.RecNo});
        return rows;
    }
    CTMGDB db;
    CTMGParentChildLoader loader;
};

TEST_F(ParentChildLoaderTest, WalksChildrenOfAParentAndParentsOfAChild) {
    TestProject project(TestProject::Family());
    Open(project);
    // Johan's children in record order; the deleted row for him at the end is passed over.
    EXPECT_EQ(Walk("ByParent", 1),
              (std::vector<std::vector<int32_t>>{{3, 1, 6, 1}, {4, 1, 6, 3}, {5, 1, 6, 5}}));
    EXPECT_EQ(Walk("ByChild", 15),
              (std::vector<std::vector<int32_t>>{{15, 5, 6, 17}, {15, 9, 7, 18}}));
    // Relationships are not limited to the open data set; the note comes whole.
    ASSERT_EQ(Walk("ByChild", 28).size(), 1u);
    EXPECT_EQ(loader.PNote, "Adopted, says the cousin.");
    EXPECT_TRUE(loader.Primary);
}

TEST_F(ParentChildLoaderTest, APersonWithoutRowsFindsNothing) {
    TestProject project(TestProject::Family());
    Open(project);
    bool found = true;
    loader.SelectTag("ByParent");
    loader.SeekKey(19, found);
    EXPECT_FALSE(found);
    loader.NextRow(found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(Walk("ByChild", 29).empty()); // its only row is deleted
}

TEST_F(ParentChildLoaderTest, PassesOverDeletedRowsBetweenLiveOnes) {
    TestProject project(TestProject::Parse("table F\n"
                                           "columns RECNO | CHILD | PARENT | PTYPE | DSID\n"
                                           "1 | 2 | 1 | 6 | 1\n"
                                           "* 2 | 3 | 1 | 6 | 1\n"
                                           "* 3 | 4 | 1 | 6 | 1\n"
                                           "4 | 5 | 1 | 8 | 1\n"
                                           "* 5 | 6 | 9 | 6 | 1\n"));
    Open(project);
    EXPECT_EQ(Walk("ByParent", 1), (std::vector<std::vector<int32_t>>{{2, 1, 6, 1}, {5, 1, 8, 4}}));
    EXPECT_TRUE(Walk("ByParent", 9).empty());
}

TEST_F(ParentChildLoaderTest, RelationshipTypeOfAParentAndChild) {
    TestProject project(TestProject::Family());
    Open(project);
    int32_t pType = 0;
    loader.SelectTag("ByChild");
    loader.GetRelationshipType(1, 10, pType); // a grandchild, not a child
    EXPECT_EQ(pType, -1);
    EXPECT_FALSE(loader.ShowParent);
    loader.GetRelationshipType(9, 15, pType);
    EXPECT_EQ(pType, 7);
    EXPECT_TRUE(loader.ShowParent);
    // The tag left selected is ByParent: a new walk without SelectTag goes by parent.
    bool found = false;
    loader.SeekKey(3, found);
    loader.NextRow(found);
    ASSERT_TRUE(found);
    EXPECT_EQ(loader.Parent, 3);
    EXPECT_EQ(loader.Child, 10);
}

TEST_F(ParentChildLoaderTest, ClosesItsTableWhenReleased) {
    TestProject project(TestProject::Family());
    project.Attach(db);
    ASSERT_TRUE(db.OpenDataset());
    {
        CTMGParentChildLoader own;
        own.OpenTable(db);
        EXPECT_EQ(db.TableCount(), 1);
    }
    EXPECT_EQ(db.TableCount(), 0);
}

} // namespace
