/*
 * Spawns a program with its standard output and standard error on two pipes and gathers both
 * through repeated calls of Poll. Start leaves behind a process id, the two read ends and a
 * deadline; Poll reads, then looks for the program's end, then for the deadline. A run leaves the
 * Running state through Finish, which kills and reaps a process that is still unreaped and closes
 * the pipes. A positive m_pid therefore means a process that has still to be waited for, and a
 * pipe of -1 means one that is closed.
 */
#include "checker/CommandRunner.h"

#include "platform/process/ChildProcess.h"

#include "platform/base/Utf8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The spawn attributes and file actions, released however Start leaves.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    // A copy would destroy the same actions and attributes a second time.
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

} // namespace

CommandRunner::~CommandRunner() {
    Cancel();
}

bool CommandRunner::Start(const std::vector<std::string>& arguments,
                          std::chrono::milliseconds timeLimit) {
    // Has to come before the resets: ending the old run needs its process id and pipes, and Finish
    // writes the exit code and state that are set afresh below.
    Cancel();
    m_bytes.clear();
    m_errorBytes.clear();
    m_exitCode = 0;
    // Set in advance, so the early returns below have only the error number to fill in. EINVAL
    // stands for an empty argument list.
    m_state = State::FailedToStart;
    m_program = arguments.empty() ? std::string() : arguments[0];
    m_startError = EINVAL;
    if (arguments.empty())
        return false;

    std::array<int, 2> ends{};
    std::array<int, 2> errorEnds{};
    // Close-on-exec keeps the original pipe ends out of the program. It gets just the copies made
    // by dup2 below, which do not carry the flag.
    if (pipe2(ends.data(), O_CLOEXEC) != 0) {
        m_startError = errno;
        return false;
    }
    if (pipe2(errorEnds.data(), O_CLOEXEC) != 0) {
        m_startError = errno;
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions, errorEnds[1], STDERR_FILENO);
    // A group of its own, so that stopping the run reaches everything the program started.
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose id is the child's own process id; KillGroup relies on that
    // when it signals -m_pid.
    posix_spawnattr_setpgroup(&setup.attributes, 0);

    // The pointers lead into the caller's strings, which outlive the spawn calls. The closing null
    // marks the end of the vector.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // The spawn functions return the error number instead of setting errno, so the result is kept
    // and compared directly.
    int error =
        posix_spawnp(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
    // Debian keeps programs such as traceroute in the system folders, which a user's PATH
    // often lacks.
    for (const char* folder : SystemFolders) {
        // Goes on to the next folder only while the program is not found. Success (0) or another
        // error, such as a file that may not be executed, ends the search, and a name with a slash
        // is not searched for at all.
        if (error != ENOENT || m_program.find('/') != std::string::npos)
            break;
        const std::string path = std::string(folder) + "/" + m_program;
        error = posix_spawn(&pid, path.c_str(), &setup.actions, &setup.attributes, argv.data(),
                            environ);
    }
    // The parent must let go of the write ends. While it held them, the pipes would still have a
    // writer and reading would not come to an end after the program exits.
    close(ends[1]);
    close(errorEnds[1]);
    if (error != 0) {
        close(ends[0]);
        close(errorEnds[0]);
        m_startError = error;
        return false;
    }
    m_pid = pid;
    m_pipe = ends[0];
    m_errorPipe = errorEnds[0];
    m_timeLimit = timeLimit;
    // The steady clock does not jump when the system time is changed, so the limit holds.
    m_deadline = std::chrono::steady_clock::now() + timeLimit;
    m_state = State::Running;
    return true;
}

bool CommandRunner::Poll(std::chrono::milliseconds wait) {
    if (!Running())
        return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        m_deadline - std::chrono::steady_clock::now());
    // With a wait of 100 ms and 40 ms left it waits 40. Past the deadline the rest is negative and
    // becomes 0, because poll takes a negative timeout as waiting without end.
    ReadAvailable(std::max(std::chrono::milliseconds(0), std::min(wait, left)));
    if (m_pipe < 0 && m_errorPipe < 0) {
        // The output has ended; the program ends with it or soon after.
        int status = 0;
        // Asked only after both pipes have closed, so the output is complete when the state
        // becomes Exited. WNOHANG is needed because a program may close its output and go on
        // running.
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            // The process is reaped now. Clearing the id keeps Finish from signalling a number
            // that may already belong to another process and from replacing the exit code.
            m_pid = -1;
            m_exitCode = ChildProcess::ExitCodeOf(status);
            Finish(State::Exited);
            return false;
        }
    }
    // Tested after the exit, so a program found ended in this same call counts as Exited even if
    // the deadline has just passed.
    if (std::chrono::steady_clock::now() >= m_deadline) {
        Finish(State::TimedOut);
        return false;
    }
    return true;
}

void CommandRunner::ReadAvailable(std::chrono::milliseconds wait) {
    if (m_pipe < 0 && m_errorPipe < 0) {
        // Nothing is left to read, but the program still runs. A sleep of at most 10 ms keeps the
        // loop in Run from spinning until it ends.
        if (wait.count() > 0)
            poll(nullptr, 0, static_cast<int>(std::min<long long>(wait.count(), 10)));
        return;
    }
    // Waits for the first chunk only, then takes whatever else is ready, a bounded amount
    // so that a program that writes without pause cannot hold the caller.
    constexpr int MostChunks = 64;
    int timeout = static_cast<int>(wait.count());
    for (int chunk = 0; chunk < MostChunks && (m_pipe >= 0 || m_errorPipe >= 0);
         ++chunk, timeout = 0) {
        // poll skips a negative descriptor and sets its revents to 0, so a closed pipe can keep
        // its place in the array.
        std::array<pollfd, 2> watch{pollfd{m_pipe, POLLIN, 0}, pollfd{m_errorPipe, POLLIN, 0}};
        if (poll(watch.data(), watch.size(), timeout) <= 0)
            return;
        // Tests for more than POLLIN: a closed write end may be reported as POLLHUP alone, and the
        // read that follows finds the end and closes the pipe.
        if (watch[0].revents != 0)
            ReadPipe(m_pipe, m_bytes, std::string::npos);
        if (watch[1].revents != 0)
            ReadPipe(m_errorPipe, m_errorBytes, ErrorLimit);
    }
}

void CommandRunner::ReadPipe(int& pipe, std::string& into, std::size_t limit) {
    std::array<char, 4096> buffer{};
    const ssize_t count = read(pipe, buffer.data(), buffer.size());
    // Bytes beyond the limit are read and dropped, so the program does not block on a full pipe.
    // With 16000 bytes held, a limit of 16384 and 4096 read, 384 are appended.
    if (count > 0)
        into.append(buffer.data(), std::min(static_cast<std::size_t>(count),
                                            limit - std::min(limit, into.size())));
    else if (count == 0 || (errno != EINTR && errno != EAGAIN))
        ClosePipe(pipe);
}

void CommandRunner::Cancel() {
    if (Running())
        Finish(State::Cancelled);
}

CommandRunner::State CommandRunner::Run(const std::vector<std::string>& arguments,
                                        std::chrono::milliseconds timeLimit) {
    if (Start(arguments, timeLimit))
        while (Poll(std::chrono::milliseconds(100))) {
        }
    return m_state;
}

void CommandRunner::Finish(State state) {
    // Skipped when Poll has already reaped the program. Otherwise the kill comes first, so that
    // the blocking wait is short, and the wait leaves no zombie behind.
    if (m_pid > 0) {
        KillGroup();
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_exitCode = ChildProcess::ExitCodeOf(status);
        m_pid = -1;
    }
    ClosePipe(m_pipe);
    ClosePipe(m_errorPipe);
    m_state = state;
}

void CommandRunner::KillGroup() {
    kill(-m_pid, SIGKILL);
}

void CommandRunner::ClosePipe(int& pipe) {
    if (pipe >= 0)
        close(pipe);
    // Makes a second call harmless; the old number could meanwhile belong to another open file.
    pipe = -1;
}

std::string CommandRunner::Output() const {
    // Converts the whole raw buffer on each call, so a character split between two reads comes out
    // whole once its second part has arrived.
    return Utf8::Sanitize(m_bytes);
}

std::string CommandRunner::Errors() const {
    return Utf8::Sanitize(m_errorBytes);
}

bool CommandRunner::ProgramMissing() const {
    return m_state == State::FailedToStart && m_startError == ENOENT;
}

std::string CommandRunner::EndText() const {
    switch (m_state) {
    case State::FailedToStart:
        if (ProgramMissing())
            return "The program \"" + m_program + "\" was not found.";
        return std::string(StartFailedText) + ": \"" + m_program +
               "\": " + std::strerror(m_startError) + ".";
    case State::TimedOut:
        return "Stopped after " + std::to_string(m_timeLimit.count() / 1000) +
               " seconds (time limit).";
    case State::Cancelled:
        return "Cancelled.";
    case State::Exited:
        return m_exitCode == 0
                   ? std::string()
                   : "The command ended with exit code " + std::to_string(m_exitCode) + ".";
    default:
        return {};
    }
}
