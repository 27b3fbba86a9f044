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
    : m_out(out), m_updatingLine(updatingLine),
      m_now([] { return std::chrono::steady_clock::now(); }) {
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
    Line_Update(text);
}

void CQVTerminalBuildHost::Step_Begin(const std::string& step) {
    Line_End();
    m_step = step;
    m_detail.clear();
    m_count = m_total = 0;
    m_progressWritten = false;
    m_lastLine.clear();
    m_stepStart = m_lastDraw = m_now();
    if (m_updatingLine)
        Line_Draw(true);
    else
        m_out << step << std::endl;
}

void CQVTerminalBuildHost::Line_Update(const std::string& text) {
    const auto& steps = CQVBuild::StepNames();
    if (std::find(steps.begin(), steps.end(), text) != steps.end()) {
        Step_Begin(text);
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
    Line_Draw(m_updatingLine && m_total > 0 && m_count == m_total);
}

std::string CQVTerminalBuildHost::Line() const {
    const double seconds = std::chrono::duration<double>(m_now() - m_stepStart).count();
    return CQVProgressLine::Format(m_step, m_detail, m_count, m_total, seconds);
}

void CQVTerminalBuildHost::Line_Draw(bool always) {
    const auto now = m_now();
    if (!m_updatingLine) {
        // A log gets a line every few seconds, not one per page: a large build writes
        // thousands of pages.
        if (!always && now - m_lastDraw < LogInterval)
            return;
        m_lastDraw = now;
        const std::string line = Line();
        if (line != m_lastLine)
            m_out << line << std::endl;
        m_lastLine = line;
        m_progressWritten = true;
        return;
    }
    // A terminal redrawn for each of 100,000 people would cost more than the pages; ten
    // times a second is enough for the eye.
    if (!always && now - m_lastDraw < std::chrono::milliseconds(100))
        return;
    m_lastDraw = now;
    m_out << '\r' << Line() << "\x1b[K" << std::flush;
}

void CQVTerminalBuildHost::Step_End(const std::string& step) {
    if (step == m_step)
        Line_End();
}

void CQVTerminalBuildHost::Line_End() {
    if (m_step.empty())
        return;
    if (m_updatingLine) {
        Line_Draw(true);
        m_out << '\n' << std::flush;
    } else if (m_progressWritten) {
        // A step long enough to have reported on the way says how it ended.
        Line_Draw(true);
    }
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
