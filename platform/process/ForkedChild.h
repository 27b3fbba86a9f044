#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// One end of the two pipes between a forked child and its parent: whole messages (a length and
// the bytes), sent and received in order. Receiving blocks until a message or the other end's
// close arrives.
class ForkedChannel {
public:
    ForkedChannel() = default;
    ForkedChannel(int readFd, int writeFd) : m_read(readFd), m_write(writeFd) {}
    ForkedChannel(ForkedChannel&& other) noexcept;
    ForkedChannel& operator=(ForkedChannel&& other) noexcept;
    ForkedChannel(const ForkedChannel&) = delete;
    ForkedChannel& operator=(const ForkedChannel&) = delete;
    ~ForkedChannel();

    // False when the other end is gone (never a SIGPIPE).
    bool Send(std::string_view message);
    // The next message; nothing once the other end has closed its side.
    std::optional<std::string> Receive();
    // For poll(): readable when a message (or the end) is waiting.
    int ReadFd() const { return m_read; }
    void Close();

private:
    int m_read = -1;
    int m_write = -1;
};

// A function run in a child made by fork(): the child starts as a copy of this process as it
// is at the call, runs the function with its end of the channel and ends with the function's
// result as its exit code, without running anything of the parent's clean-up (no destructors,
// no atexit handlers, no second flush of output the parent buffered). The child never returns
// into the caller's code, also when the function throws (exit code 70). The child's operator
// new takes memory of its own (WorkerHeap), not the blocks the parent freed.
//
// Only the thread that calls Start goes on in the child: the function must not wait for locks
// that other threads of the parent may hold, nor use libraries that keep threads of their own
// (the image library's workers are one: see ImageThumbnailer).
class ForkedChild {
public:
    using Body = std::function<int(ForkedChannel& parent)>;

    // Throws QVError when the process cannot be made.
    static ForkedChild Start(const Body& body);
    // The same, or nothing when the system refuses the process or its channel (a limit of
    // processes or of open files): the caller does the work itself.
    static std::optional<ForkedChild> TryStart(const Body& body);

    ForkedChild(ForkedChild&& other) noexcept;
    ForkedChild& operator=(ForkedChild&& other) noexcept;
    ForkedChild(const ForkedChild&) = delete;
    ForkedChild& operator=(const ForkedChild&) = delete;
    // Ends a child that still runs (SIGKILL) and reaps it.
    ~ForkedChild();

    ForkedChannel& Channel() { return m_channel; }
    pid_t Pid() const { return m_pid; }
    // Waits until the child has ended; its exit code (128 + the signal that ended it).
    int Wait();
    // Ends the child at once (SIGKILL) and reaps it.
    void Kill();

private:
    ForkedChild(pid_t pid, ForkedChannel channel) : m_pid(pid), m_channel(std::move(channel)) {}

    pid_t m_pid = -1;
    std::optional<int> m_exitCode;
    ForkedChannel m_channel;
};
