#include "sitebuild/CQVTerminalBuildHost.h"

#include "sitebuild/CQVBuild.h"
#include "sitebuild/CQVProgressLine.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <iterator>
#include <ostream>

namespace {

// A signal handler may only touch a lock-free atomic; the build reads it between pages.
std::atomic<bool> g_stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) {
    g_stopRequested.store(true);
}

} // namespace

CQVTerminalBuildHost::CQVTerminalBuildHost(std::ostream& out, bool updatingLine)
    : m_out(out), m_updatingLine(updatingLine) {
    g_stopRequested.store(false);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(StopSignals); ++i) {
        struct sigaction& previous = m_previousActions[i];
        sigaction(StopSignals[i], nullptr, &previous);
        // A signal the caller ignores (SIGHUP under nohup) stays ignored.
        if (previous.sa_handler != SIG_IGN)
            sigaction(StopSignals[i], &action, nullptr);
    }
}

CQVTerminalBuildHost::~CQVTerminalBuildHost() {
    Line_End();
    for (std::size_t i = 0; i < std::size(StopSignals); ++i)
        sigaction(StopSignals[i], &m_previousActions[i], nullptr);
}

void CQVTerminalBuildHost::RequestStop() {
    g_stopRequested.store(true);
}

void CQVTerminalBuildHost::Status_Show(const std::string& text) {
    if (text.empty() || text == m_last)
        return;
    m_last = text;
    if (m_updatingLine)
        Line_Update(text);
    else
        m_out << text << std::endl;
}

void CQVTerminalBuildHost::Line_Update(const std::string& text) {
    const auto& steps = CQVBuild::StepNames();
    if (std::find(steps.begin(), steps.end(), text) != steps.end()) {
        Line_End();
        m_step = text;
        m_detail.clear();
        m_count = m_total = 0;
        m_stepStart = std::chrono::steady_clock::now();
        Line_Draw(true);
        return;
    }
    if (m_step.empty()) {
        m_out << text << std::endl;
        return;
    }
    int64_t count = 0;
    int64_t total = 0;
    if (CQVProgressLine::ParseCount(text, count, total)) {
        m_count = count;
        m_total = total;
    } else {
        m_detail = text;
        m_count = m_total = 0;
    }
    Line_Draw(m_total > 0 && m_count == m_total);
}

void CQVTerminalBuildHost::Line_Draw(bool always) {
    // A terminal redrawn for each of 100,000 people would cost more than the pages; ten
    // times a second is enough for the eye.
    const auto now = std::chrono::steady_clock::now();
    if (!always && now - m_lastDraw < std::chrono::milliseconds(100))
        return;
    m_lastDraw = now;
    const double seconds = std::chrono::duration<double>(now - m_stepStart).count();
    m_out << '\r' << CQVProgressLine::Format(m_step, m_detail, m_count, m_total, seconds)
          << "\x1b[K" << std::flush;
}

void CQVTerminalBuildHost::Line_End() {
    if (m_step.empty())
        return;
    Line_Draw(true);
    m_out << '\n' << std::flush;
    m_step.clear();
}

bool CQVTerminalBuildHost::PumpEvents() {
    if (!g_stopRequested.exchange(false))
        return false;
    Line_End();
    m_out << "Make Site interrupted." << std::endl;
    return true;
}

void CQVTerminalBuildHost::Progress(const std::string& step, int32_t count) {
    Line_End();
    m_out << "  " << step << ": " << count << std::endl;
}
