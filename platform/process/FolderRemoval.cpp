#include "platform/process/FolderRemoval.h"

#include "platform/base/QVError.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// How many entries the deletion deletes between two progress messages.
constexpr int64_t ProgressEvery = 500;
// The last message: "end 0" when everything went, "end 1" otherwise.
constexpr const char* EndMessage = "end ";
// The deleting process's end of the channel, moved past the standard three.
constexpr int ChannelFd = 3;

// A folder that a removal of base set aside: named base, the mark and nothing or a number, a
// folder of its own (no link) with the mark's file (no link) inside.
bool IsMarkedAside(const fs::directory_entry& entry, const std::string& base) {
    const std::string name = entry.path().filename().string();
    const std::string prefix = base + FolderRemoval::AsideMark;
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    std::error_code error;
    return fs::is_directory(fs::symlink_status(entry.path(), error)) &&
           fs::is_regular_file(fs::symlink_status(entry.path() / FolderRemoval::AsideMark, error));
}

// Everything below folder but its mark, each folder before what it holds; links are entries,
// never followed.
std::vector<fs::path> Entries(const fs::path& folder) {
    std::vector<fs::path> entries;
    const fs::path mark = folder / FolderRemoval::AsideMark;
    std::error_code error;
    for (fs::recursive_directory_iterator
             it(folder, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error))
        if (it->path() != mark)
            entries.push_back(it->path());
    return entries;
}

// The deletion: the folders given, deleted last entry first (each folder's mark just before
// the folder, so a deletion cut short leaves it marked), with progress to the caller. An entry
// already gone (another run deleting the same leftover) counts as deleted.
bool DeleteFolders(const std::vector<fs::path>& folders, ForkedChannel& caller) {
    std::vector<fs::path> entries;
    for (const fs::path& folder : folders) {
        entries.push_back(folder);
        entries.push_back(folder / FolderRemoval::AsideMark);
        std::vector<fs::path> below = Entries(folder);
        entries.insert(entries.end(), below.begin(), below.end());
    }
    const int64_t total = static_cast<int64_t>(entries.size());
    caller.Send("0 " + std::to_string(total));
    bool ok = true;
    int64_t done = 0;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        std::error_code error;
        fs::remove(*entry, error);
        if (error && error != std::errc::no_such_file_or_directory)
            ok = false;
        if (++done % ProgressEvery == 0)
            caller.Send(std::to_string(done) + " " + std::to_string(total));
    }
    caller.Send(std::to_string(done) + " " + std::to_string(total));
    return ok;
}

// In the deleting process: it holds nothing of the caller's but its end of the channel (a
// caller's reader of the same output would otherwise wait for the deletion), leaves the
// caller's session (the terminal's Ctrl-C stops the build, not the deletion) and ends quietly
// when the caller has stopped listening.
[[noreturn]] void Detached(int writeFd, const std::vector<fs::path>& folders) {
    setsid();
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGINT, SIG_IGN);
    if (writeFd != ChannelFd) {
        dup2(writeFd, ChannelFd);
        close(writeFd);
    }
    const int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd < ChannelFd && null >= 0; ++fd)
        if (fd != null)
            dup2(null, fd);
    close_range(ChannelFd + 1, ~0U, 0);
    int code = 1;
    try {
        ForkedChannel caller(-1, ChannelFd);
        const bool ok = DeleteFolders(folders, caller);
        caller.Send(std::string(EndMessage) + (ok ? "0" : "1"));
        code = ok ? 0 : 1;
    } catch (...) {
    }
    _exit(code);
}

// Starts the deletion in a process that no one waits for: a child that makes it and ends at
// once. The caller's end of the channel.
ForkedChannel StartDetached(const std::vector<fs::path>& folders) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw QVError(-1, std::string("No pipe for a deletion: ") + std::strerror(errno),
                      "FolderRemoval.Start");
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        throw QVError(-1, std::string("No process for a deletion: ") + std::strerror(errno),
                      "FolderRemoval.Start");
    }
    if (child == 0) {
        close(ends[0]);
        if (fork() == 0)
            Detached(ends[1], folders);
        _exit(0);
    }
    close(ends[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return ForkedChannel(ends[0], -1);
}

} // namespace

std::unique_ptr<FolderRemoval> FolderRemoval::Start(const fs::path& folder,
                                                    std::error_code& error) {
    error.clear();
    fs::path plain = folder;
    while (plain.has_relative_path() && plain.filename().empty())
        plain = plain.parent_path();
    const fs::path parent = plain.parent_path();
    const std::string base = plain.filename().string();
    // A link is taken away by the caller as a link: the deletion would delete what it points
    // to.
    std::error_code linkError;
    if (base.empty() || fs::is_symlink(fs::symlink_status(plain, linkError))) {
        error = std::make_error_code(std::errc::not_supported);
        return nullptr;
    }
    fs::path aside;
    for (int n = 1; n < 1000; ++n) {
        aside = parent / (base + AsideMark + (n == 1 ? std::string() : std::to_string(n)));
        std::error_code exists;
        if (!fs::exists(fs::symlink_status(aside, exists)))
            break;
    }
    fs::rename(plain, aside, error);
    if (error)
        return nullptr;
    // Unmarked, the folder is not deleted now nor by a later run (left for the user).
    std::ofstream(aside / AsideMark) << plain.string() << '\n';
    std::vector<fs::path> folders;
    std::error_code markError;
    if (fs::is_regular_file(fs::symlink_status(aside / AsideMark, markError)))
        folders.push_back(aside);
    // Marked siblings left by a deletion that did not finish (cut short, or still running).
    std::error_code listError;
    for (const fs::directory_entry& entry : fs::directory_iterator(parent, listError))
        if (entry.path() != aside && IsMarkedAside(entry, base))
            folders.push_back(entry.path());
    return std::unique_ptr<FolderRemoval>(new FolderRemoval(StartDetached(folders), aside));
}

FolderRemoval::~FolderRemoval() = default;

bool FolderRemoval::Take(const std::function<void(int64_t done, int64_t total)>& progress) {
    std::optional<std::string> message = m_channel.Receive();
    if (!message || message->rfind(EndMessage, 0) == 0) {
        m_ok = message && *message == std::string(EndMessage) + "0";
        m_done = true;
        m_channel.Close();
        return false;
    }
    const std::size_t blank = message->find(' ');
    if (progress && blank != std::string::npos)
        progress(std::atoll(message->c_str()), std::atoll(message->c_str() + blank + 1));
    return true;
}

bool FolderRemoval::Ended() {
    while (!m_done) {
        pollfd ready{m_channel.ReadFd(), POLLIN, 0};
        if (poll(&ready, 1, 0) <= 0)
            return false;
        Take({});
    }
    return true;
}

bool FolderRemoval::Wait(const std::function<void(int64_t done, int64_t total)>& progress) {
    while (!m_done && Take(progress)) {
    }
    return m_ok;
}
