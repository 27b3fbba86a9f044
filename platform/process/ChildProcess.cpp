/*
 * Starts programs with posix_spawnp and collects their exit codes with waitpid. Start returns an
 * object that owns the process id; Wait calls Poll repeatedly with growing pauses until a code
 * arrives or the time is up. Poll keeps the code once it has it, because the system hands out a
 * child's status only once. When an object is destroyed or assigned over before its child's end
 * was seen, a background thread takes over the waiting.
 */
#include "platform/process/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <utility>

extern char** environ;

namespace {

// posix_spawn's file actions, released on every path.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&m_actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&m_actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

} // namespace

std::optional<ChildProcess> ChildProcess::Start(const std::vector<std::string>& arguments,
                                                const std::string& workingFolder) {
    if (arguments.empty() || arguments.front().empty())
        return std::nullopt;
    // The pointers borrow the strings in arguments, which outlive the spawn call; the cast only
    // fits the C signature, as posix_spawnp does not change them. The list must end with a null
    // pointer.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    SpawnActions actions;
    if (!workingFolder.empty() &&
        posix_spawn_file_actions_addchdir_np(actions.Get(), workingFolder.c_str()) != 0)
        return std::nullopt;
    pid_t pid = -1;
    // posix_spawnp reports a failed exec (program missing, folder missing) as its result.
    if (posix_spawnp(&pid, argv[0], actions.Get(), nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    return ChildProcess(pid);
}

// The exit code is copied, so a source that had already seen its child end still reports it; any
// other moved-from object answers -1.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_exitCode(other.m_exitCode) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // Must come before m_pid is overwritten, or nothing would be left to reap the old child
        // by.
        ReapInBackground();
        m_pid = std::exchange(other.m_pid, -1);
        m_exitCode = other.m_exitCode;
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    ReapInBackground();
}

void ChildProcess::ReapInBackground() {
    // With an exit code stored the child is already reaped, and the system may have given its id
    // to another process.
    if (m_pid <= 0 || m_exitCode)
        return;
    // The id is captured by value because the detached thread can outlive this object.
    std::thread([pid = m_pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    m_pid = -1;
}

std::optional<int> ChildProcess::Poll() {
    if (m_exitCode)
        return m_exitCode;
    if (m_pid <= 0) // moved from: there is nothing to wait for
        return -1;
    // With WNOHANG, waitpid returns 0 while the child runs, so neither branch below applies and
    // the result stays empty.
    int status = 0;
    pid_t result;
    do {
        result = waitpid(m_pid, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == m_pid)
        m_exitCode = ExitCodeOf(status);
    else if (result < 0)
        m_exitCode = -1; // not our child any more: nothing left to wait for
    return m_exitCode;
}

std::optional<int> ChildProcess::Wait(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        // Polling comes before the deadline test, so a timeout of 0 still looks once.
        if (auto code = Poll())
            return code;
        auto sleep = pause;
        if (timeoutMs >= 0) {
            const auto now = Clock::now();
            if (now >= deadline)
                return std::nullopt;
            // Rounded up: with 0.4 ms left it sleeps 1 ms, where rounding down to 0 would make the
            // loop spin.
            sleep = std::min(sleep, std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
        }
        std::this_thread::sleep_for(sleep);
        // The pauses run 1, 2, 4, 8, 16 and then 20 ms, so short programs are noticed quickly and
        // long ones cost few wake-ups.
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

// A child killed by signal 9 gives 137.
int ChildProcess::ExitCodeOf(int waitStatus) {
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus))
        return 128 + WTERMSIG(waitStatus);
    return -1;
}
