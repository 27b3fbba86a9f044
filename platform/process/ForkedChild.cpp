#include "platform/process/ForkedChild.h"

#include "platform/base/QVError.h"
#include "platform/base/WorkerHeap.h"
#include "platform/process/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

// While it lives, a write to a pipe whose reader is gone fails with EPIPE and raises no
// SIGPIPE, which would end the whole process (a build in the window's own process with it):
// the signal is blocked for this thread, and the one the write raised is taken back.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        m_pendingBefore = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_before);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;
    ~PipeSignalHeld() {
        sigset_t pending;
        sigpending(&pending);
        if (!m_pendingBefore && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{};
            while (sigtimedwait(&m_pipe, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    }

private:
    sigset_t m_pipe;
    sigset_t m_before;
    bool m_pendingBefore = false;
};

bool WriteAll(int fd, const char* data, std::size_t size) {
    const PipeSignalHeld held;
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// False at the end of the pipe (or on an error) before size bytes came.
bool ReadAll(int fd, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = read(fd, data, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

void CloseFd(int& fd) {
    if (fd >= 0)
        close(fd);
    fd = -1;
}

} // namespace

ForkedChannel::ForkedChannel(ForkedChannel&& other) noexcept
    : m_read(std::exchange(other.m_read, -1)), m_write(std::exchange(other.m_write, -1)) {}

ForkedChannel& ForkedChannel::operator=(ForkedChannel&& other) noexcept {
    if (this != &other) {
        Close();
        m_read = std::exchange(other.m_read, -1);
        m_write = std::exchange(other.m_write, -1);
    }
    return *this;
}

ForkedChannel::~ForkedChannel() {
    Close();
}

void ForkedChannel::Close() {
    CloseFd(m_read);
    CloseFd(m_write);
}

bool ForkedChannel::Send(std::string_view message) {
    const uint64_t size = message.size();
    char header[sizeof size];
    std::memcpy(header, &size, sizeof size);
    return m_write >= 0 && WriteAll(m_write, header, sizeof header) &&
           WriteAll(m_write, message.data(), message.size());
}

std::optional<std::string> ForkedChannel::Receive() {
    uint64_t size = 0;
    char header[sizeof size];
    if (m_read < 0 || !ReadAll(m_read, header, sizeof header))
        return std::nullopt;
    std::memcpy(&size, header, sizeof size);
    std::string message(size, '\0');
    if (!ReadAll(m_read, message.data(), message.size()))
        return std::nullopt;
    return message;
}

std::optional<ForkedChild> ForkedChild::TryStart(const Body& body) {
    try {
        return Start(body);
    } catch (const QVError&) {
        return std::nullopt;
    }
}

ForkedChild ForkedChild::Start(const Body& body) {
    int toChild[2];
    int toParent[2];
    if (pipe2(toChild, O_CLOEXEC) != 0)
        throw QVError(-1, std::string("No pipe for a child process: ") + std::strerror(errno),
                      "ForkedChild.Start");
    if (pipe2(toParent, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        throw QVError(-1, std::string("No pipe for a child process: ") + std::strerror(errno),
                      "ForkedChild.Start");
    }
    // Room for many messages each way, so that a side writing a long one seldom waits for the
    // other to read (the size is a wish: the system may give less).
    constexpr int PipeBytes = 1 << 20;
    fcntl(toChild[1], F_SETPIPE_SZ, PipeBytes);
    fcntl(toParent[1], F_SETPIPE_SZ, PipeBytes);
    // What the parent has buffered would otherwise be written by both processes.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
            close(fd);
        throw QVError(-1, std::string("No child process: ") + std::strerror(errno),
                      "ForkedChild.Start");
    }
    if (pid == 0) {
        // Before anything is allocated: what the child writes should be its own pages.
        WorkerHeap::Start();
        close(toChild[1]);
        close(toParent[0]);
        // The terminal's Ctrl-C goes to the whole process group; the parent decides.
        std::signal(SIGINT, SIG_IGN);
        int code = 70;
        try {
            ForkedChannel parent(toChild[0], toParent[1]);
            code = body(parent);
        } catch (...) {
            code = 70;
        }
        _exit(code);
    }
    close(toChild[0]);
    close(toParent[1]);
    return ForkedChild(pid, ForkedChannel(toParent[0], toChild[1]));
}

ForkedChild::ForkedChild(ForkedChild&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_exitCode(other.m_exitCode),
      m_channel(std::move(other.m_channel)) {}

ForkedChild& ForkedChild::operator=(ForkedChild&& other) noexcept {
    if (this != &other) {
        Kill();
        m_pid = std::exchange(other.m_pid, -1);
        m_exitCode = other.m_exitCode;
        m_channel = std::move(other.m_channel);
    }
    return *this;
}

ForkedChild::~ForkedChild() {
    Kill();
}

int ForkedChild::Wait() {
    if (m_exitCode)
        return *m_exitCode;
    if (m_pid <= 0)
        return -1;
    int status = 0;
    pid_t result;
    do {
        result = waitpid(m_pid, &status, 0);
    } while (result < 0 && errno == EINTR);
    m_exitCode = result == m_pid ? ChildProcess::ExitCodeOf(status) : -1;
    m_channel.Close();
    return *m_exitCode;
}

void ForkedChild::Kill() {
    if (m_pid <= 0 || m_exitCode)
        return;
    kill(m_pid, SIGKILL);
    Wait();
}
