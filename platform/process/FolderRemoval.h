#pragma once

#include "platform/process/ForkedChild.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

// A folder taken out of the way in one step and deleted in the background: it is renamed to a
// sibling named after it (its name, ".qv-removing" and, when that is taken, a number), marked
// with a file of that name inside, and a process of its own deletes it, and any marked sibling
// an earlier run left behind, while the caller goes on. A folder of many thousand files takes
// seconds to delete on a busy disk; the caller writes the folder anew at once and need not
// wait for the deletion at all: the process is detached (no child of the caller), so it goes
// on after the caller's end, and what it leaves unfinished stays marked for the next run. A
// sibling without the mark, or of another name (the user's "site.old"), is never touched.
class FolderRemoval {
public:
    // The aside folder's suffix, and the name of the file that marks it as one.
    static constexpr const char* AsideMark = ".qv-removing";

    // Moves folder aside and starts deleting it. On an error nothing was moved (and none is
    // returned); the caller deletes the folder itself then.
    static std::unique_ptr<FolderRemoval> Start(const std::filesystem::path& folder,
                                                std::error_code& error);
    // The deletion goes on when the object goes.
    ~FolderRemoval();
    FolderRemoval(const FolderRemoval&) = delete;
    FolderRemoval& operator=(const FolderRemoval&) = delete;

    // Whether the deletion has ended, without waiting.
    bool Ended();
    // Waits for the deletion to end, calling progress with the entries deleted so far and the
    // entries there were (counted first) as they come; false when the deletion failed to
    // delete everything.
    bool Wait(const std::function<void(int64_t done, int64_t total)>& progress = {});
    // Once ended: whether everything was deleted.
    bool Succeeded() const { return m_ok; }
    const std::filesystem::path& AsideFolder() const { return m_aside; }

    // Deletes folder and everything below it, each entry through the opened folder that holds
    // it and never through a link: a folder swapped for a link while the deletion runs goes as
    // a link, and nothing outside is reached. The entry named last (when given and there) goes
    // just before the folder. deleted is called after each entry; an entry already gone counts
    // as deleted. False when something stayed.
    static bool DeleteTree(const std::filesystem::path& folder, const char* last,
                           const std::function<void()>& deleted);
    // Whether the aside folder could not be marked: it is then left where it is, for the user,
    // and no run deletes it.
    bool AsideLeft() const { return m_asideLeft; }

private:
    FolderRemoval(ForkedChannel channel, std::filesystem::path aside, bool asideLeft)
        : m_channel(std::move(channel)), m_aside(std::move(aside)), m_asideLeft(asideLeft) {}
    // Takes one message from the deleting process; false once it has ended.
    bool Take(const std::function<void(int64_t done, int64_t total)>& progress);

    ForkedChannel m_channel;
    std::filesystem::path m_aside;
    bool m_asideLeft = false;
    bool m_done = false;
    bool m_ok = false;
};
