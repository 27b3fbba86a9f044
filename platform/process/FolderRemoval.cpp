#include "platform/process/FolderRemoval.h"

#include "platform/base/QVError.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// How many entries the deletion deletes between two progress messages.
constexpr int64_t ProgressEvery = 500;
// The last message: "end 0" when everything went, "end 1" otherwise.
constexpr const char* EndMessage = "end ";
// The deleting process's end of the channel, moved past the standard three.
constexpr int ChannelFd = 3;

// A descriptor of a folder opened for the deletion, closed with the object.
class FolderFd {
public:
    explicit FolderFd(int fd) : m_fd(fd) {}
    FolderFd(FolderFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FolderFd& operator=(FolderFd&&) = delete;
    FolderFd(const FolderFd&) = delete;
    FolderFd& operator=(const FolderFd&) = delete;
    ~FolderFd() {
        if (m_fd >= 0)
            close(m_fd);
    }
    int Get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The folder name in the folder at dir, opened as itself: a link there, or anything but a
// folder, is not opened.
FolderFd OpenFolderAt(int dir, const char* name) {
    return FolderFd(openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool IsPlainFileAt(int dir, const char* name) {
    struct stat info {};
    return fstatat(dir, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

// The names in the folder at dir, but "." and "..".
std::vector<std::string> NamesIn(int dir) {
    std::vector<std::string> names;
    const int own = fcntl(dir, F_DUPFD_CLOEXEC, 0);
    DIR* stream = own >= 0 ? fdopendir(own) : nullptr;
    if (!stream) {
        if (own >= 0)
            close(own);
        return names;
    }
    rewinddir(stream);
    while (const dirent* entry = readdir(stream)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(stream);
    return names;
}

// The entries below the folder at dir, counted as the deletion meets them.
int64_t CountBelow(int dir) {
    int64_t count = 0;
    for (const std::string& name : NamesIn(dir)) {
        ++count;
        if (FolderFd below = OpenFolderAt(dir, name.c_str()))
            count += CountBelow(below.Get());
    }
    return count;
}

bool DeleteAt(int dir, const std::string& name, const std::function<void()>& deleted);

// Deletes the entries of the folder at dir, but the one named except.
bool DeleteBelow(int dir, const std::function<void()>& deleted, const char* except = nullptr) {
    bool ok = true;
    for (const std::string& name : NamesIn(dir))
        if (!except || name != except)
            ok = DeleteAt(dir, name, deleted) && ok;
    return ok;
}

// Deletes the entry name of the folder at dir and, when it is a folder, everything below it.
// An entry already gone counts as deleted.
bool DeleteAt(int dir, const std::string& name, const std::function<void()>& deleted) {
    bool ok = true;
    if (FolderFd below = OpenFolderAt(dir, name.c_str())) {
        ok = DeleteBelow(below.Get(), deleted);
        // Swapped for a link meanwhile, the entry goes as a link.
        if (unlinkat(dir, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT &&
            (errno != ENOTDIR || unlinkat(dir, name.c_str(), 0) != 0))
            ok = false;
    } else if (unlinkat(dir, name.c_str(), 0) != 0 && errno != ENOENT) {
        // A folder that could not be opened (no right to read it) is tried as a folder.
        ok = unlinkat(dir, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
    }
    if (deleted)
        deleted();
    return ok;
}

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

// Marks the aside folder as one: whatever entry holds the mark's name there (a page of that
// name, a link, a folder copied from the input folder) goes first, and the mark is made new,
// never through a link. False when the folder could not be marked.
bool Mark(const fs::path& aside, const std::string& original) {
    const FolderFd folder(open(aside.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder)
        return false;
    const char* mark = FolderRemoval::AsideMark;
    struct stat info {};
    if (fstatat(folder.Get(), mark, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        !DeleteAt(folder.Get(), mark, {}))
        return false;
    const int file =
        openat(folder.Get(), mark, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0)
        return false;
    const std::string text = original + "\n";
    const bool written = write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return close(file) == 0 && written;
}

// The deletion: the folders given, each folder's mark just before the folder (a deletion cut
// short leaves it marked), with progress to the caller. A folder that is no longer a marked
// folder of its own (swapped since) is left.
bool DeleteFolders(const std::vector<fs::path>& folders, ForkedChannel& caller) {
    const char* mark = FolderRemoval::AsideMark;
    std::vector<fs::path> asides;
    int64_t total = 0;
    for (const fs::path& folder : folders) {
        const FolderFd opened(
            open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!opened || !IsPlainFileAt(opened.Get(), mark))
            continue;
        total += CountBelow(opened.Get()) + 1;
        asides.push_back(folder);
    }
    caller.Send("0 " + std::to_string(total));
    bool ok = true;
    int64_t done = 0;
    const auto deleted = [&] {
        if (++done % ProgressEvery == 0)
            caller.Send(std::to_string(done) + " " + std::to_string(total));
    };
    for (const fs::path& aside : asides)
        ok = FolderRemoval::DeleteTree(aside, mark, deleted) && ok;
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
        // The system refuses a process (a limit of processes): the marked folder is left for
        // the next build to delete, and this deletion ends unfinished.
        close(ends[1]);
        return ForkedChannel(ends[0], -1);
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
    const bool marked = Mark(aside, plain.string());
    std::vector<fs::path> folders;
    if (marked)
        folders.push_back(aside);
    // Marked siblings left by a deletion that did not finish (cut short, or still running).
    std::error_code listError;
    for (const fs::directory_entry& entry : fs::directory_iterator(parent, listError))
        if (entry.path() != aside && IsMarkedAside(entry, base))
            folders.push_back(entry.path());
    return std::unique_ptr<FolderRemoval>(
        new FolderRemoval(StartDetached(folders), aside, !marked));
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

bool FolderRemoval::DeleteTree(const fs::path& folder, const char* last,
                               const std::function<void()>& deleted) {
    const fs::path parentPath = folder.has_parent_path() ? folder.parent_path() : ".";
    const FolderFd parent(open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::string name = folder.filename().string();
    if (!parent)
        return false;
    const FolderFd opened = OpenFolderAt(parent.Get(), name.c_str());
    if (!opened)
        return DeleteAt(parent.Get(), name, deleted);
    bool ok = DeleteBelow(opened.Get(), deleted, last);
    struct stat info {};
    if (last && fstatat(opened.Get(), last, &info, AT_SYMLINK_NOFOLLOW) == 0)
        ok = DeleteAt(opened.Get(), last, deleted) && ok;
    if (unlinkat(parent.Get(), name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        ok = false;
    if (deleted)
        deleted();
    return ok;
}
