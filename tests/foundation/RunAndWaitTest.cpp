/*
 * Runs real system programs through Utility::RunAndWait and compares the number it returns. Each
 * call passes a command line, a wait limit in milliseconds and a working folder. A limit of -1 is
 * used where the real exit code is wanted, short limits where the program should still be running.
 */
#include "foundation/Utility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// The shell below only makes exit codes for the test; the program never starts one.
TEST(RunAndWait, ReturnsTheExitCode) {
    struct Case {
        std::string commandLine;
        int32_t expected;
    };
    // In the fourth row the shell takes x as $0, so $# counts the three words after it. A command
    // that cannot be started gives 0, the same as success.
    const std::vector<Case> cases = {
        {"/bin/true", 0},
        {"false", 1}, // found in PATH
        {"/bin/sh -c \"exit 3\"", 3},
        // Arguments reach the program as written: no word splitting, no ; or $( ).
        {"/bin/sh -c \"exit $#\" x \"a b\" ; \"$(false)\"", 3},
        {"/bin/sh -c \"test \\\"$1\\\" = 'say \\\"hi\\\"'\" x \"say \\\"hi\\\"\"", 0},
        {"/bin/sh -c \"kill -9 $$\"", 128 + 9},
        {"/no/such/program", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utility::RunAndWait(c.commandLine, -1, ""), c.expected) << c.commandLine;
}

TEST(RunAndWait, StillRunningGives259) {
    EXPECT_EQ(Utility::RunAndWait("/bin/sleep 0.5", 50, ""), Utility::StillActive);
    EXPECT_EQ(Utility::RunAndWait("/bin/sleep 0.5", 0, ""), Utility::StillActive);
    EXPECT_EQ(Utility::RunAndWait("/bin/sh -c \"exit 4\"", 5000, ""), 4);
}

TEST(RunAndWait, RunsInTheWorkingFolder) {
    std::string pattern = (fs::temp_directory_path() / "qv-run-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so the folder name is taken only after
    // this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    std::ofstream(folder / "marker").put('x');
    EXPECT_EQ(Utility::RunAndWait("/bin/sh -c \"test -f marker\"", -1, folder.string()), 0);
    EXPECT_EQ(Utility::RunAndWait("/bin/sh -c \"test -f marker\"", -1, "/"), 1);
    EXPECT_EQ(Utility::RunAndWait("/bin/true", -1, (folder / "missing").string()), 0);
    // /bin/false would give 1 if it ran, so 0 shows that nothing starts in a folder that does not
    // exist.
    EXPECT_EQ(Utility::RunAndWait("/bin/false", -1, (folder / "missing").string()), 0);
    fs::remove_all(folder);
}
