/*
 * Checks that each CPrivateTempFolder makes its own folder with mode 0700 directly below the given
 * parent, removes it when destroyed, and throws QVError if the parent is missing.
 */
#include "ui/model/CPrivateTempFolder.h"

#include "platform/base/QVError.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

TEST(CPrivateTempFolderTest, OwnerOnlyUnguessableAndRemovedAtTheEnd) {
    ScratchFolder scratch;
    fs::path kept;
    {
        CPrivateTempFolder first(scratch.Path());
        CPrivateTempFolder second(scratch.Path());
        kept = first.Path();
        EXPECT_NE(first.Path(), second.Path());
        EXPECT_EQ(first.Path().parent_path(), scratch.Path());
        struct stat info {};
        ASSERT_EQ(stat(first.Path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        // Write wants a path relative to the scratch folder. The file makes the removal deal with
        // a folder that is not empty.
        scratch.Write(first.File("qv-search.htm").lexically_relative(scratch.Path()).string(),
                      "<html/>");
    }
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_THROW(CPrivateTempFolder(scratch.Path() / "missing"), QVError);
}

} // namespace
