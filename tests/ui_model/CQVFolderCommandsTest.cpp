/*
 * Checks emptying a folder, adding up its size and wording that size. EmptyFolder takes two
 * optional callbacks: one asks before anything is deleted, the other reports each folder as its
 * files go. It works from the deepest folder up and keeps the top folder itself, and failures
 * surface as QVError with one message part for each folder level. The tests run on real files in a
 * scratch folder, so links and permissions behave as the system makes them.
 */
#include "ui/model/CQVFolderCommands.h"

#include "platform/base/QVError.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class CQVFolderCommandsTest : public testing::Test {
protected:
    // site/index.htm, site/a/b/deep.htm, site/a/top.css, site/ro.txt (read-only)
    std::string MakeSite() {
        m_scratch.Write("site/index.htm", "12345");
        m_scratch.Write("site/a/b/deep.htm", "123");
        m_scratch.Write("site/a/top.css", "12");
        const fs::path ro = m_scratch.Write("site/ro.txt", "1");
        // Deleting a file needs write permission on its folder, not on the file, so a read-only
        // file must not stop the emptying.
        fs::permissions(ro, fs::perms::owner_read);
        // The trailing slash lets tests append names directly, as in site + "a/b".
        return (m_scratch.Path() / "site").string() + "/";
    }
    ScratchFolder m_scratch;
};

TEST_F(CQVFolderCommandsTest, EmptyFolderRemovesEverythingBelowDeepestFirst) {
    const std::string site = MakeSite();
    std::vector<std::string> status;
    // With a null question callback the deletion goes ahead unasked.
    CQVFolderCommands::EmptyFolder(
        site, {nullptr, [&](const std::string& text) { status.push_back(text); }});
    EXPECT_TRUE(fs::is_directory(site));
    EXPECT_TRUE(fs::is_empty(site));
    // The status texts name folders without a trailing slash, so it is cut off here.
    const std::string root = site.substr(0, site.size() - 1);
    const std::vector<std::string> expected = {"Deleting files in " + root + "/a/b",
                                               "Deleting files in " + root + "/a",
                                               "Deleting files in " + root};
    EXPECT_EQ(status, expected);
}

TEST_F(CQVFolderCommandsTest, EmptyFolderAnsweredNoDeletesNothing) {
    const std::string site = MakeSite();
    std::string asked;
    bool statusShown = false;
    CQVFolderCommands::EmptyFolder(site, {[&](const std::string& text) {
                                              asked = text;
                                              return false;
                                          },
                                          [&](const std::string&) { statusShown = true; }});
    EXPECT_EQ(asked, "Are you sure you want to delete all the files in \r\n" + site + "?");
    EXPECT_FALSE(statusShown);
    EXPECT_TRUE(fs::exists(site + "a/b/deep.htm"));
}

// A link inside the output folder goes as a link: the folder or file it points to outside
// is neither emptied nor counted.
TEST_F(CQVFolderCommandsTest, LinksOutOfTheFolderAreNeverFollowed) {
    const std::string site = MakeSite();
    const fs::path outside = m_scratch.Write("precious/keep.txt", std::string(5000, 'x'));
    fs::create_directory_symlink(outside.parent_path(), site + "linked-folder");
    fs::create_symlink(outside, site + "linked-file");
    // The files of MakeSite add up to 5 + 3 + 2 + 1 = 11 bytes; following either link would add
    // 5000.
    EXPECT_EQ(CQVFolderCommands::GetFolderSize(site), 11);
    CQVFolderCommands::EmptyFolder(site, {});
    EXPECT_TRUE(fs::is_empty(site));
    EXPECT_EQ(ScratchFolder::Read(outside), std::string(5000, 'x'));
}

TEST_F(CQVFolderCommandsTest, ErrorsNameTheActionAndNest) {
    try {
        CQVFolderCommands::EmptyFolder((m_scratch.Path() / "none").string(), {});
        ADD_FAILURE() << "a missing folder raised nothing";
    } catch (const QVError& error) {
        EXPECT_EQ(error.Source(), "EmptyFolder");
        // The description has to begin with the error number and the action; the rest may vary.
        EXPECT_EQ(error.Description().rfind("Error 76 attempting to \r\n\r\n", 0), 0u)
            << error.Description();
    }
    // Root could delete in the locked folder and no error would come. Skipping leaves only the
    // part below undone.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    const std::string site = MakeSite();
    // Read and execute still let the folder be listed, but without write permission nothing in it
    // can be removed.
    fs::permissions(site + "a/b", fs::perms::owner_read | fs::perms::owner_exec);
    try {
        CQVFolderCommands::EmptyFolder(site, {});
        ADD_FAILURE() << "a locked folder raised nothing";
    } catch (const QVError& error) {
        // The number of the innermost error survives the nesting, while each level puts its own
        // folder in front: first a, then a/b.
        EXPECT_EQ(error.Number(), 70);
        EXPECT_NE(error.Description().find("attempting to delete contents of subfolder " + site +
                                           "a\r\n\r\nError 70 attempting to delete contents of "
                                           "subfolder " +
                                           site + "a/b"),
                  std::string::npos)
            << error.Description();
    }
    // Gives the write permission back so that the scratch folder can be cleared away.
    fs::permissions(site + "a/b", fs::perms::owner_all);
}

TEST(CQVFolderSizeText, SwitchesToMegabytesAboveOneMegabyte) {
    struct Case {
        double size;
        const char* text;
    };
    // Exactly 1048576 bytes still shows as 1,024KB, and one byte more switches to megabytes with
    // one decimal. Kilobytes are rounded to whole numbers: 1536 / 1024 = 1.5 becomes 2.
    const Case cases[] = {
        {1048576, "The contents of 'out/' = 1,024KB."},
        {1048577, "The contents of 'out/' = 1.0MB."},
        {0, "The contents of 'out/' = 0KB."},
        {1536, "The contents of 'out/' = 2KB."},
        {5.25 * 1048576 * 1000, "The contents of 'out/' = 5,250.0MB."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQVFolderCommands::FolderSizeText("out/", c.size), c.text) << c.size;
    // The last argument is the decimal separator, so 1.0 is written as 1,0.
    EXPECT_EQ(CQVFolderCommands::FolderSizeText("out/", 1048577, '.', ','),
              "The contents of 'out/' = 1,0MB.");
}

} // namespace
