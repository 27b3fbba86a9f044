/*
 * Reads, writes and copies whole files, reporting failure through the return value, with Copy also
 * giving the system's error number. Read and Write go through streams, while ReadOwnFile and Copy
 * use descriptors, because they control how a file is opened and check its type once it is open.
 * Closer guards close those descriptors on every return.
 */
#include "platform/base/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <utility>

namespace WholeFile {

std::optional<std::string> Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    try {
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        if (in.bad())
            return std::nullopt;
        return bytes;
    } catch (const std::ios_base::failure&) {
        // A read that fails after the open (a folder opens, then cannot be read) is thrown by
        // the stream buffer; errno still tells why.
        return std::nullopt;
    }
}

std::optional<std::string> ReadOwnFile(const std::filesystem::path& path, std::size_t largest) {
    // O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_NONBLOCK keeps the
    // open from waiting on a pipe that has no writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat file {};
    // fstat asks about the open descriptor, so the answer holds even if the path is replaced
    // meanwhile.
    if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode) ||
        static_cast<std::uintmax_t>(file.st_size) > largest)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(file.st_size), '\0');
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        // An end of file here means that the file shrank after fstat; a partial result is not
        // returned.
        if (got <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

// A file that cannot be read and an empty one give the same result.
std::string ReadOrEmpty(const std::filesystem::path& path) {
    return Read(path).value_or(std::string());
}

bool Write(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test after it also catches a write that fails only then.
    out.close();
    return !out.fail();
}

bool Copy(const std::filesystem::path& from, const std::filesystem::path& to, bool replace,
          std::error_code& error) {
    error.clear();
    auto failed = [&error](int number) {
        error.assign(number, std::generic_category());
        return false;
    };
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failed(errno);
    struct Closer {
        int fd;
        ~Closer() {
            if (fd >= 0)
                ::close(fd);
        }
    } input{in};
    struct stat source {};
    if (::fstat(in, &source) != 0)
        return failed(errno);
    if (!S_ISREG(source.st_mode))
        return failed(EINVAL);
    // Without replace, O_EXCL makes the open fail when the destination exists, and that file is
    // left untouched.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (replace ? O_TRUNC : O_EXCL);
    Closer output{::open(to.c_str(), flags, source.st_mode & 07777)};
    if (output.fd < 0)
        return failed(errno);
    // Removes the partial destination. The error number arrives by value, before close and unlink
    // can change errno, and the -1 keeps the guard from closing the descriptor twice.
    auto abandon = [&](int number) {
        ::close(std::exchange(output.fd, -1));
        ::unlink(to.c_str());
        return failed(number);
    };
    char buffer[1 << 16];
    for (ssize_t got; (got = ::read(in, buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno);
        }
        // A write may take fewer bytes than asked, so the rest of the buffer is offered again.
        for (ssize_t done = 0; done < got;) {
            const ssize_t written =
                ::write(output.fd, buffer + done, static_cast<std::size_t>(got - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return abandon(written < 0 ? errno : ENOSPC);
            done += written;
        }
    }
    // The mode given to open applies only to a file it creates, so a replaced one needs it set
    // here.
    if (replace && ::fchmod(output.fd, source.st_mode & 07777) != 0)
        return abandon(errno);
    if (::close(std::exchange(output.fd, -1)) != 0) {
        // Saved first, because unlink may change errno.
        const int number = errno;
        ::unlink(to.c_str());
        return failed(number);
    }
    return true;
}

} // namespace WholeFile
