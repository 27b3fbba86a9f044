/*
 * Restarts the running program with the allocator setting added to its environment. The new image
 * finds the setting there and returns from Request at once, so the restart cannot loop.
 */
#include "platform/process/HugePageHeap.h"

#include <cstdlib>
#include <sys/auxv.h>
#include <unistd.h>

namespace {
constexpr std::string_view Setting = "glibc.malloc.hugetlb";
} // namespace

std::optional<std::string> HugePageHeap::TunablesWith(std::string_view current) {
    // Tunables are name=value pairs separated by colons.
    for (std::size_t start = 0; start <= current.size();) {
        std::size_t end = current.find(':', start);
        if (end == std::string_view::npos)
            end = current.size();
        const std::string_view pair = current.substr(start, end - start);
        // The whole name must match, and any value counts, so a user's "=0" also prevents the
        // restart.
        if (pair.substr(0, pair.find('=')) == Setting)
            return std::nullopt;
        // Past the last pair this ends the loop: for "a=1:b=2" start goes 0, 4, 8, and 8 exceeds
        // the size 7.
        start = end + 1;
    }
    std::string tunables(current);
    if (!tunables.empty())
        tunables += ':';
    return tunables + std::string(Setting) + "=1";
}

void HugePageHeap::Request(char** argv) {
    if (getauxval(AT_SECURE) != 0 || !argv || !argv[0])
        return;
    const char* current = std::getenv(TunablesVariable);
    const std::optional<std::string> tunables = TunablesWith(current ? current : "");
    if (!tunables)
        return;
    // Copied now because setenv may invalidate the pointer getenv returned.
    const std::optional<std::string> before =
        current ? std::optional<std::string>(current) : std::nullopt;
    if (setenv(TunablesVariable, tunables->c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Not started again: the environment stays as it was.
    if (before)
        setenv(TunablesVariable, before->c_str(), 1);
    else
        unsetenv(TunablesVariable);
}
