/*
 * Maps a regular file read-only in the constructor and unmaps it in the destructor, so the bytes
 * it hands out are good only while the object lives. The descriptor is needed only during
 * construction, as a mapping outlasts the close.
 */
#include "platform/xbase/MappedFile.h"

#include "platform/xbase/XBaseError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

MappedFile::MappedFile(const std::string& path) : m_path(path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        XBaseError::Raise(XBaseError::Open, "cannot open " + path + ": " + std::strerror(errno));
    // Another program that holds a lock on the table (TMG through Wine, or over a network
    // share) is the closest Linux comes to "the table is open elsewhere".
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // F_OFD_GETLK takes no lock: it sets l_type to F_UNLCK when a write lock would be granted,
    // else describes the lock in the way.
    if (::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) {
        ::close(fd);
        XBaseError::Raise(XBaseError::Access, path + " is locked by another program");
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        XBaseError::Raise(XBaseError::Open, "not a readable file: " + path);
    }
    m_size = static_cast<std::size_t>(info.st_size);
    // mmap refuses a length of 0, so an empty file stays unmapped and gives an empty span.
    if (m_size > 0) {
        m_map = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (m_map == MAP_FAILED) {
            int error = errno;
            ::close(fd);
            m_map = nullptr;
            XBaseError::Raise(XBaseError::Open, "cannot map " + path + ": " + std::strerror(error));
        }
        m_data = static_cast<const uint8_t*>(m_map);
    }
    ::close(fd);
}

MappedFile::~MappedFile() {
    if (m_map)
        ::munmap(m_map, m_size);
}
