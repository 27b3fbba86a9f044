#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

// Runs one program from an argument vector (never through a shell) and collects what it
// writes to standard output and, apart, to standard error. The run has a time limit and can be
// cancelled, so a command that hangs never holds its caller: Poll does a little work and returns at
// once, which lets a window drive the run from a timer; Run drives it to the end for callers
// without one. When the run is stopped (time limit, cancel, destruction) the whole process group of
// the program is killed, so helpers it started stop too.
class CommandRunner {
public:
    enum class State { Idle, Running, Exited, FailedToStart, TimedOut, Cancelled };

    static constexpr const char* StartFailedText = "Failed to create process";

    CommandRunner() = default;
    ~CommandRunner();
    CommandRunner(const CommandRunner&) = delete;
    CommandRunner& operator=(const CommandRunner&) = delete;

    // Where a program named without "/" is looked for when PATH lacks it.
    static constexpr const char* SystemFolders[] = {"/usr/sbin", "/sbin"};

    // Starts arguments[0], looked up in PATH and then in SystemFolders when it has no "/",
    // with standard input from /dev/null. False (state FailedToStart)
    // when it cannot start; a run still going is cancelled first.
    bool Start(const std::vector<std::string>& arguments, std::chrono::milliseconds timeLimit);
    // Reads what is ready, waiting at most wait for it; ends the run when the program has
    // closed its output and ended, or when the time limit has passed. True while running.
    bool Poll(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    // Stops a running program.
    void Cancel();
    // Start and Poll until the run has ended.
    State Run(const std::vector<std::string>& arguments, std::chrono::milliseconds timeLimit);

    State CurrentState() const { return m_state; }
    bool Running() const { return m_state == State::Running; }
    // The exit code after Exited (128 + the signal number when a signal ended the program).
    int ExitCode() const { return m_exitCode; }
    // Everything read so far, as UTF-8 (bytes that are not UTF-8 become U+FFFD).
    std::string Output() const;
    // What the program wrote to standard error (its own words when it fails), as UTF-8; only
    // the first ErrorLimit bytes are kept.
    std::string Errors() const;
    static constexpr std::size_t ErrorLimit = 16384;
    // A line that says how the run ended ("" while running or after an exit with code 0); a
    // program that could not start is named with the reason.
    std::string EndText() const;
    // The program could not start because there is no such program.
    bool ProgramMissing() const;

private:
    void ReadAvailable(std::chrono::milliseconds wait);
    void Finish(State state);
    void KillGroup();
    void ReadPipe(int& pipe, std::string& into, std::size_t limit);
    static void ClosePipe(int& pipe);

    State m_state = State::Idle;
    pid_t m_pid = -1;
    int m_pipe = -1;
    int m_errorPipe = -1;
    int m_exitCode = 0;
    std::string m_program;
    int m_startError = 0; // errno of a failed start
    std::chrono::steady_clock::time_point m_deadline;
    std::chrono::milliseconds m_timeLimit{0};
    std::string m_bytes;
    std::string m_errorBytes;
};
