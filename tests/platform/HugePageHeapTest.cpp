#include "platform/process/HugePageHeap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

// Set for the test program started again by the test below: it then shows the tunables it
// was started with and ends before any test runs.
constexpr const char* ProbeVariable = "QV_HUGE_PAGE_HEAP_PROBE";
[[maybe_unused]] const bool ProbeShown = [] {
    if (!std::getenv(ProbeVariable))
        return false;
    const char* tunables = std::getenv(HugePageHeap::TunablesVariable);
    std::printf("tunables=%s\n", tunables ? tunables : "");
    std::fflush(nullptr);
    _exit(0);
}();

TEST(HugePageHeap, TheSettingIsAddedOnceAndAChosenValueStands) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.check=3", "glibc.malloc.check=3:glibc.malloc.hugetlb=1"},
        {"glibc.malloc.hugetlb=0", std::nullopt},
        {"glibc.malloc.check=3:glibc.malloc.hugetlb=2", std::nullopt},
        // Another tunable whose name begins the same is not the setting.
        {"glibc.malloc.hugetlbx=1", "glibc.malloc.hugetlbx=1:glibc.malloc.hugetlb=1"},
    };
    for (const auto& [current, expected] : cases)
        EXPECT_EQ(HugePageHeap::TunablesWith(current), expected) << current;
}

// The program is started again with the setting added to the tunables it had.
TEST(HugePageHeap, AProgramWithoutTheSettingStartsAgainWithIt) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        setenv(HugePageHeap::TunablesVariable, "glibc.malloc.check=3", 1);
        setenv(ProbeVariable, "1", 1);
        std::string self = "/proc/self/exe";
        char* argv[] = {self.data(), nullptr};
        HugePageHeap::Request(argv);
        std::printf("not started again\n");
        std::fflush(nullptr);
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("tunables=glibc.malloc.check=3:glibc.malloc.hugetlb=1\n"),
              std::string::npos)
        << output;
}

} // namespace
