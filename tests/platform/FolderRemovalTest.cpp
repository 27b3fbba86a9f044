#include "platform/process/FolderRemoval.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FolderRemovalTest : public testing::Test {
protected:
    // A folder holding a page in a subfolder; with mark, marked as set aside by a removal.
    fs::path Folder(const std::string& name, bool mark = false) {
        const fs::path folder = m_folder / name;
        fs::create_directories(folder / "g0");
        std::ofstream(folder / "g0" / "p1.htm") << "x";
        if (mark)
            std::ofstream(folder / FolderRemoval::AsideMark) << "x";
        return folder;
    }

    ScratchFolder m_scratch;
    const fs::path& m_folder = m_scratch.Path();
};

// The folder goes, and with it the marked folders an earlier removal of the same folder left;
// the user's folders of like names, unmarked or falsely marked ones and what links point to
// stay.
TEST_F(FolderRemovalTest, DeletesTheFolderAndOnlyMarkedLeftovers) {
    struct Sibling {
        const char* name;
        bool marked;
        bool kept;
    };
    const Sibling siblings[] = {
        {"site.old", false, true},          // the user's
        {"site.old7", false, true},         // the user's
        {"site.old2", true, true},          // not the aside name, whatever it holds
        {"site.qv-removing3", true, false}, // an earlier run's leftover
        {"site.qv-removing", true, false},   {"site.qv-removing4", false, true}, // unmarked
        {"site.qv-removingx", true, true}, // not a name a removal gives
        {"other.qv-removing", true, true}, // another folder's
        {"site.qv-removing12", true, false},
    };
    const fs::path site = Folder("site");
    for (const Sibling& sibling : siblings)
        Folder(sibling.name, sibling.marked);
    // A link of the aside name to a marked folder, and a mark that is a link.
    const fs::path target = Folder("target", true);
    fs::create_directory_symlink(target, m_folder / "site.qv-removing5");
    const fs::path falseMark = Folder("site.qv-removing6");
    fs::create_symlink(target / "g0" / "p1.htm", falseMark / FolderRemoval::AsideMark);

    std::error_code error;
    std::unique_ptr<FolderRemoval> removal = FolderRemoval::Start(site, error);
    ASSERT_TRUE(removal) << error.message();
    EXPECT_FALSE(fs::exists(site));
    EXPECT_EQ(removal->AsideFolder().filename(), "site.qv-removing2");
    EXPECT_TRUE(removal->Wait());
    EXPECT_TRUE(removal->Ended());
    EXPECT_FALSE(fs::exists(removal->AsideFolder()));
    for (const Sibling& sibling : siblings)
        EXPECT_EQ(fs::exists(m_folder / sibling.name / "g0" / "p1.htm"), sibling.kept)
            << sibling.name;
    EXPECT_TRUE(fs::is_symlink(m_folder / "site.qv-removing5"));
    EXPECT_TRUE(fs::exists(target / "g0" / "p1.htm"));
    EXPECT_TRUE(fs::exists(falseMark / "g0" / "p1.htm"));
}

// The deletion is a process of its own: it goes on when the removal object goes (the build
// ends without waiting for it).
TEST_F(FolderRemovalTest, TheDeletionOutlivesItsStarter) {
    std::error_code error;
    Folder("site");
    std::unique_ptr<FolderRemoval> removal = FolderRemoval::Start(m_folder / "site", error);
    ASSERT_TRUE(removal) << error.message();
    const fs::path aside = removal->AsideFolder();
    removal.reset();
    // Long enough for the slowest machine; the test passes as soon as the folder is gone.
    for (int i = 0; i < 600 && fs::exists(aside); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(aside));
}

// Regression: the mark was written through whatever stood at its name, so a link of that name
// in the site had every build overwrite the file it pointed to (and left the site undeleted),
// and a folder of that name (copied from the input folder) left every previous site behind.
// Whatever holds the name goes, as an entry, and the mark is made new.
TEST_F(FolderRemovalTest, WhateverHoldsTheMarksNameGoesWithTheFolder) {
    const fs::path outside = Folder("outside");
    const fs::path kept = outside / "g0" / "p1.htm";
    const struct {
        const char* what;
        std::function<void(const fs::path& mark)> make;
    } cases[] = {
        {"a link to a file", [&](const fs::path& mark) { fs::create_symlink(kept, mark); }},
        {"a link to a folder",
         [&](const fs::path& mark) { fs::create_directory_symlink(outside / "g0", mark); }},
        {"a dangling link",
         [&](const fs::path& mark) { fs::create_symlink(outside / "none.htm", mark); }},
        {"a folder",
         [](const fs::path& mark) {
             fs::create_directories(mark / "deeper");
             std::ofstream(mark / "deeper" / "a.htm") << "x";
         }},
        {"a page", [](const fs::path& mark) { std::ofstream(mark) << "<p>a page</p>"; }},
    };
    for (const auto& c : cases) {
        const fs::path site = Folder("site");
        c.make(site / FolderRemoval::AsideMark);
        std::error_code error;
        std::unique_ptr<FolderRemoval> removal = FolderRemoval::Start(site, error);
        ASSERT_TRUE(removal) << c.what << ": " << error.message();
        EXPECT_FALSE(removal->AsideLeft()) << c.what;
        EXPECT_TRUE(removal->Wait()) << c.what;
        EXPECT_FALSE(fs::exists(fs::symlink_status(removal->AsideFolder()))) << c.what;
        EXPECT_EQ(ScratchFolder::Read(kept), "x") << c.what;
        EXPECT_FALSE(fs::exists(outside / "none.htm")) << c.what;
    }
}

// A folder that cannot be marked is moved aside and left there, for the user to see: no run
// deletes an unmarked folder.
TEST_F(FolderRemovalTest, AFolderThatCannotBeMarkedIsLeftAside) {
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    const fs::path site = Folder("site");
    fs::permissions(site, fs::perms::owner_read | fs::perms::owner_exec);
    std::error_code error;
    std::unique_ptr<FolderRemoval> removal = FolderRemoval::Start(site, error);
    ASSERT_TRUE(removal) << error.message();
    EXPECT_TRUE(removal->AsideLeft());
    removal->Wait();
    EXPECT_TRUE(fs::exists(removal->AsideFolder() / "g0" / "p1.htm"));
    fs::permissions(removal->AsideFolder(), fs::perms::owner_all);
}

// Regression: the deletion listed the folder, then deleted by path, so a folder that a local
// user swapped for a link after the listing had the files of the link's target deleted. Each
// entry is deleted through the opened folder that holds it.
TEST_F(FolderRemovalTest, AFolderSwappedForALinkWhileTheDeletionRunsGoesAsALink) {
    const fs::path site = Folder("site");
    for (const char* sub : {"a", "b", "c"}) {
        fs::create_directories(site / sub / "deeper");
        std::ofstream(site / sub / "deeper" / "p.htm") << "x";
    }
    const fs::path outside = m_folder / "outside";
    fs::create_directories(outside / "deeper");
    std::ofstream(outside / "deeper" / "p.htm") << "keep";
    std::ofstream(outside / "p1.htm") << "keep";
    bool swapped = false;
    const bool ok = FolderRemoval::DeleteTree(site, nullptr, [&] {
        if (swapped)
            return;
        swapped = true;
        // Every folder not deleted yet becomes a link to the outside folder.
        for (const fs::directory_entry& entry : fs::directory_iterator(site)) {
            if (!entry.is_directory() || entry.is_symlink())
                continue;
            fs::remove_all(entry.path());
            fs::create_directory_symlink(outside, entry.path());
        }
    });
    EXPECT_TRUE(swapped);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(fs::exists(fs::symlink_status(site)));
    EXPECT_EQ(ScratchFolder::Read(outside / "deeper" / "p.htm"), "keep");
    EXPECT_EQ(ScratchFolder::Read(outside / "p1.htm"), "keep");
}

// A link is not moved (its target would be deleted); a missing folder is an error.
TEST_F(FolderRemovalTest, RefusesLinksAndMissingFolders) {
    const fs::path target = Folder("target");
    fs::create_directory_symlink(target, m_folder / "link");
    std::error_code error;
    EXPECT_FALSE(FolderRemoval::Start(m_folder / "link", error));
    EXPECT_TRUE(error);
    EXPECT_FALSE(FolderRemoval::Start(m_folder / "missing", error));
    EXPECT_TRUE(error);
    EXPECT_TRUE(fs::exists(target / "g0" / "p1.htm"));
}

} // namespace
