/*
 * Puts the new content in a temporary file beside the target and renames it into place. The steps
 * depend on their order: permissions, content, flush, close, rename, then a sync of the folder. A
 * failure up to and including the rename raises QVError after the temporary file is unlinked.
 * FileDescriptor owns the descriptors opened here, so they are closed on an exception too.
 */
#include "platform/base/AtomicFile.h"

#include "platform/base/QVError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int32_t IoFailed = 1016;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }
    int Get() const { return m_fd; }
    // Setting m_fd to -1 makes a second call, such as the destructor's, do nothing and return 0.
    int Close() {
        int result = 0;
        if (m_fd >= 0)
            result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file, int error) {
    throw QVError(IoFailed,
                  "Could not " + what + " \"" + file.string() + "\": " + std::strerror(error),
                  "AtomicFile::Write");
}

// One write may take only part of the content, so the view shrinks by what was taken until nothing
// is left.
void WriteAll(int fd, std::string_view content, const std::filesystem::path& file) {
    while (!content.empty()) {
        ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            Fail("write", file, errno);
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
}

mode_t ModeFor(const std::filesystem::path& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0)
        return info.st_mode & 07777;
    return 0644;
}

void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get()); // best effort: some file systems refuse fsync on folders
}

} // namespace

void AtomicFile::Write(const std::filesystem::path& target, std::string_view content,
                       Access access) {
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    // A rename cannot cross file systems, hence the target's own folder: data/a.txt gives
    // data/.a.txt.tmp-XXXXXX.
    std::string pattern = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    // mkostemp writes the chosen name over the X's, so it needs a writable buffer that ends in a
    // null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.Get() < 0)
        Fail("create a temporary file for", target, errno);
    std::filesystem::path temporary(name.data());
    try {
        // mkostemp creates the file with mode 0600, which Private leaves as it is.
        if (access == Access::Shared && ::fchmod(fd.Get(), ModeFor(target)) != 0)
            Fail("set the permissions of", temporary, errno);
        WriteAll(fd.Get(), content, temporary);
        // Without this flush before the rename, a crash could leave the target's name on content
        // that never reached the disk.
        if (::fsync(fd.Get()) != 0)
            Fail("flush", temporary, errno);
        if (fd.Close() != 0)
            Fail("close", temporary, errno);
        if (::rename(temporary.c_str(), target.c_str()) != 0)
            Fail("replace", target, errno);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    SyncFolder(folder);
}
