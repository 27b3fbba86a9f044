#pragma once

#include <functional>
#include <string>
#include <string_view>

// Work a build does once for all its pages (an exhibit file copied, a thumbnail made, an
// exhibit page written), as a process that writes pages for the build's main process does it.
// Such a process cannot know whether an earlier page, written elsewhere, did the work first: it
// announces the work and what its pages show of it, and holds what the work writes. The main
// process takes the announcements in page order; the first one of a piece of work counts, and
// only its process writes the files held for it.
class ISharedWork {
public:
    virtual ~ISharedWork() = default;

    // Begins the work kind and key; what the process logs until End belongs to the work.
    // Work does not nest: a second Begin refuses.
    virtual void Begin(char kind, std::string_view key) = 0;
    // Ends the open work; result is what the pages show of it (a file name, a size), which the
    // main process checks against its own.
    virtual void End(std::string_view result) = 0;
    // The pages use work that this process announced for an earlier chunk (kind, key and the
    // result it gave), which the main process may have done differently since.
    virtual void Uses(char kind, std::string_view key, std::string_view result) = 0;
    // Holds what the open work writes until the main process has decided that this process's
    // work counts; never run when it does not.
    virtual void Hold(std::function<void()> write) = 0;
    // The pages reached work that cannot be handed over this way: throws, and the main process
    // writes those pages itself.
    [[noreturn]] virtual void Refuse() = 0;
};
