#pragma once

#include "platform/process/ForkedChild.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

// A folder taken out of the way in one step and deleted in the background: it is renamed to a
// sibling named after it (its name, ".old" and, when that is taken, a number), and a child
// process deletes that sibling, and any such sibling an earlier run left behind, while the
// caller goes on. A folder of many thousand files takes seconds to delete on a busy disk; the
// caller can write the folder anew at once and wait for the deletion only at its end.
class FolderRemoval {
public:
    // Moves folder aside and starts deleting it. On an error nothing was moved (and none is
    // returned); the caller deletes the folder itself then.
    static std::unique_ptr<FolderRemoval> Start(const std::filesystem::path& folder,
                                                std::error_code& error);

    // Waits for the deletion to end, calling progress with the entries deleted so far and the
    // entries there were (counted first) as they come; false when the child failed to delete
    // everything.
    bool Wait(const std::function<void(int64_t done, int64_t total)>& progress = {});
    const std::filesystem::path& AsideFolder() const { return m_aside; }

private:
    FolderRemoval(ForkedChild child, std::filesystem::path aside)
        : m_child(std::move(child)), m_aside(std::move(aside)) {}

    ForkedChild m_child;
    std::filesystem::path m_aside;
    bool m_done = false;
    bool m_ok = false;
};
