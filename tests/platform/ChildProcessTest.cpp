/*
 * Runs small Unix programs to check that a start that cannot succeed gives an empty result and
 * that Wait reports exit codes.
 */
#include "platform/process/ChildProcess.h"

#include <gtest/gtest.h>

TEST(ChildProcess, StartFailuresGiveNothing) {
    EXPECT_FALSE(ChildProcess::Start({}));
    EXPECT_FALSE(ChildProcess::Start({""}));
    EXPECT_FALSE(ChildProcess::Start({"/no/such/program"}));
    EXPECT_FALSE(ChildProcess::Start({"/bin/true"}, "/no/such/folder"));
}

TEST(ChildProcess, WaitGivesTheExitCodeOnceEnded) {
    auto process = ChildProcess::Start({"/bin/sleep", "0.2"});
    ASSERT_TRUE(process);
    // An empty answer means still running, which is distinct from exit code 0.
    EXPECT_FALSE(process->Wait(0));
    EXPECT_EQ(process->Wait(-1), 0);
    EXPECT_EQ(process->Wait(0), 0); // the code stays once known

    auto moved = ChildProcess::Start({"/bin/sh", "-c", "exit 5"});
    ASSERT_TRUE(moved);
    ChildProcess owner = std::move(*moved);
    EXPECT_EQ(owner.Wait(-1), 5);
}
