#include "tests/tmg/TestProject.h"

#include "tmg/CTMGRepositoryLoader.h"

#include <gtest/gtest.h>

namespace {

class RepositoryLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        project.Attach(db);
        ASSERT_TRUE(db.OpenDataset()) << db.LastOpenError()->Description();
        db.DSID = 1;
        repositories.OpenTable(db);
    }
    TestProject project{TestProject::Family()};
    CTMGDB db;
    CTMGRepositoryLoader repositories;
};

TEST_F(RepositoryLoaderTest, FindsTheFirstPrimaryLink) {
    bool found = false;
    repositories.FindPrimaryRepository(1, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(repositories.Name, "Landsarkivet i Lund");
    EXPECT_EQ(repositories.Reference, "LLA/1234");
    EXPECT_EQ(repositories.RNote, "Regional archive.");
    EXPECT_TRUE(repositories.Primary);

    repositories.FindPrimaryRepository(3, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(repositories.Name, "Family papers");
    EXPECT_EQ(repositories.RPerNo, 1);

    // Source 5: the first link is not primary, the second is.
    repositories.FindPrimaryRepository(5, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(repositories.Name, "Minnesota Historical Society");
    EXPECT_EQ(repositories.Reference, "box 7");
    EXPECT_EQ(repositories.Address, 3);
    EXPECT_EQ(repositories.RNote, "State archive.");
    EXPECT_EQ(repositories.RPerNo, 0);
}

TEST_F(RepositoryLoaderTest, PassesOverLinksToMissingOrDeletedRepositories) {
    // Source 6 links to a repository that does not exist, to a deleted one and, through a
    // deleted link, to a third before its usable primary link.
    bool found = false;
    repositories.FindPrimaryRepository(6, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(repositories.Name, "Landsarkivet i Lund");
    EXPECT_EQ(repositories.Reference, "LLA/5678");
}

TEST_F(RepositoryLoaderTest, NoPrimaryLinkOrNoLinkFindsNothing) {
    bool found = true;
    repositories.FindPrimaryRepository(7, found);
    EXPECT_FALSE(found);
    found = true;
    repositories.FindPrimaryRepository(8, found);
    EXPECT_FALSE(found);
}

} // namespace
