#pragma once

#include <optional>
#include <string>
#include <string_view>

// The program's heap in transparent huge pages, where the system offers them. A build reads
// its project into a heap of hundreds of megabytes and forks workers that read it again; with
// pages of 4 KB every first touch of a page is a fault, in the build and in every worker, and
// a fault costs tens of microseconds on a virtual machine. The C library's allocator asks for
// huge pages when its "glibc.malloc.hugetlb" tunable is 1, a setting read only as the program
// starts: a program without it starts itself again with it, once.
class HugePageHeap {
public:
    // The environment variable that holds the C library's tunables.
    static constexpr const char* TunablesVariable = "GLIBC_TUNABLES";

    // The tunables with the allocator's huge pages added, or nothing when they name the
    // setting already (a value the user chose stands).
    static std::optional<std::string> TunablesWith(std::string_view current);
    // Starts this program again with argv and the setting in its environment when the
    // environment lacks it. Returns when the setting was there, the program runs with raised
    // rights (the C library then ignores tunables), or it cannot be started again: the program
    // then goes on with its heap as it is.
    static void Request(char** argv);
};
