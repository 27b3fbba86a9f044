#include "foundation/ProgramFolders.h"

#include "platform/base/QVError.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Regression: without /proc the programs took the current folder for their own, so quorvel
// started "./quorvel-window" from wherever the user was, and a build read program data from
// "<cwd>/../share/quorvel".
TEST(ProgramFolders, TheExecutableFolderComesFromTheKernelsLinkOrNowhere) {
    ScratchFolder scratch;
    fs::create_directory_symlink("/opt/quorvel/bin/quorvel", scratch.Path() / "exe");
    EXPECT_EQ(ProgramFolders::ExecutableFolder(scratch.Path() / "exe"), "/opt/quorvel/bin");
    EXPECT_EQ(ProgramFolders::ExecutableFolder(), fs::read_symlink("/proc/self/exe").parent_path());

    for (const char* link : {"missing", "relative"}) {
        if (std::string(link) == "relative")
            fs::create_symlink("quorvel", scratch.Path() / link);
        try {
            ProgramFolders::ExecutableFolder(scratch.Path() / link);
            ADD_FAILURE() << link << ": no error";
        } catch (const QVError& error) {
            EXPECT_NE(error.Description().find("The folder this program runs from cannot be found"),
                      std::string::npos)
                << error.Description();
        }
    }
}

} // namespace
