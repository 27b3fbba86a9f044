#pragma once

#include "sitebuild/IBuildHost.h"

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <iterator>
#include <signal.h>
#include <string>

// The build host of an unattended build: progress goes to the terminal, and Ctrl-C (SIGINT),
// SIGTERM and SIGHUP ask the build to stop at its next page, as Escape does in the window. On a
// terminal (updatingLine) each step has one line that is redrawn in place with its count and rate;
// elsewhere (a CI log, a file) every status text is a plain line of its own.
class CQVTerminalBuildHost : public IBuildHost {
public:
    explicit CQVTerminalBuildHost(std::ostream& out, bool updatingLine = false);
    ~CQVTerminalBuildHost() override;
    CQVTerminalBuildHost(const CQVTerminalBuildHost&) = delete;
    CQVTerminalBuildHost& operator=(const CQVTerminalBuildHost&) = delete;

    void Status_Show(const std::string& text) override;
    bool PumpEvents() override;
    void Progress(const std::string& step, int32_t count) override;

    // What the signal handler does; also for tests.
    static void RequestStop();
    // Finishes the open step line, if any, so that what is written next starts a line.
    void Line_End();

    // Ctrl-C, a kill from a user or a service manager, and a closed terminal all stop the build
    // at its next page, so that no half-written file is left and the log is closed.
    static constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

private:
    void Line_Update(const std::string& text);
    void Line_Draw(bool always);

    std::ostream& m_out;
    std::string m_last;
    bool m_updatingLine = false;
    // The step whose line is open ("" when none), its latest status text and count.
    std::string m_step;
    std::string m_detail;
    int64_t m_count = 0;
    int64_t m_total = 0;
    std::chrono::steady_clock::time_point m_stepStart;
    std::chrono::steady_clock::time_point m_lastDraw;
    // What the stop signals did before this host took them over.
    struct sigaction m_previousActions[std::size(StopSignals)]{};
};
