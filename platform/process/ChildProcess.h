#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program started from an argument vector (never through a shell). The program is looked
// up in PATH when its name has no "/". A child that is still running when its ChildProcess
// is destroyed runs on; it is reaped in the background so that it leaves no zombie.
class ChildProcess {
public:
    // Starts arguments[0] with the given arguments in workingFolder (the caller's own folder
    // when empty), inheriting the environment and standard handles. Returns nothing when the
    // program cannot be started (not found, not executable, folder missing).
    static std::optional<ChildProcess> Start(const std::vector<std::string>& arguments,
                                             const std::string& workingFolder = {});

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Waits up to timeoutMs milliseconds (0: only looks, negative: as long as it takes).
    // Returns the exit code once the program has ended (128 + the signal number when a
    // signal ended it), nothing while it still runs.
    std::optional<int> Wait(int timeoutMs);
    // The exit code of a waitpid status: 128 + the signal number when a signal ended it.
    static int ExitCodeOf(int waitStatus);

private:
    explicit ChildProcess(pid_t pid) : m_pid(pid) {}
    std::optional<int> Poll();
    void ReapInBackground();

    pid_t m_pid = -1;
    std::optional<int> m_exitCode;
};
