#include "platform/xbase/LoadedFile.h"

#include "platform/xbase/XBaseError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor however the constructor ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

LoadedFile::LoadedFile(const std::string& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        XBaseError::Raise(XBaseError::Open, "cannot open " + path + ": " + std::strerror(errno));
    // Another program that holds a lock on the table (TMG through Wine, or over a network
    // share) is the closest Linux comes to "the table is open elsewhere".
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (::fcntl(fd.Get(), F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
        XBaseError::Raise(XBaseError::Access, path + " is locked by another program");
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        XBaseError::Raise(XBaseError::Open, "not a readable file: " + path);
    // The size is a first guess: a file that changes while it is read gives what was there.
    m_bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    uint8_t more[65536];
    for (;;) {
        const bool full = filled == m_bytes.size();
        const ssize_t got =
            full ? ::read(fd.Get(), more, sizeof more)
                 : ::read(fd.Get(), m_bytes.data() + filled, m_bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            XBaseError::Raise(XBaseError::Read,
                              "cannot read " + path + ": " + std::strerror(errno));
        if (got == 0)
            break;
        if (full)
            m_bytes.insert(m_bytes.end(), more, more + got);
        filled += static_cast<std::size_t>(got);
    }
    m_bytes.resize(filled);
}
