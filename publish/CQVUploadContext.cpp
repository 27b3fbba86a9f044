/*
 * Holds the settings, flags, counters and connection of one publishing run and passes messages and
 * progress on to the window and the log. The session reaches back through hooks that call this
 * object, so log lines, password questions and the folder check after login all end up here.
 * Progress has two independent parts: the overall bar, kept as a value and a maximum, and the task
 * counters, which the upload steps change directly.
 */
#include "publish/CQVUploadContext.h"

#include "foundation/TextToolkit.h"
#include "platform/base/QVError.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <tuple>

namespace {

// Whole numbers with thousands separators.
std::string GroupedThousands(std::int64_t value) {
    std::string digits = std::to_string(value);
    // Works from the right, so that an inserted comma does not shift the places still to come:
    // "1234567" becomes "1234,567" and then "1,234,567".
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

// The rate as the task label shows it: whole kilobytes a second with thousands separators
// ("1,234K/sec"). A slow or small last upload (a few hundred bytes in a transfer that is mostly
// set-up) has a tenth of a kilobyte at least, so the label never shows "K/sec" without a
// number.
std::string RateText(double bytesPerSecond) {
    const double kilobytes = bytesPerSecond / 1024;
    // The limit of 0.95 keeps the tenths at 9 or below, so "0.10" cannot appear. At 300 bytes a
    // second, 0.29 rounds to 3 tenths and reads "0.3K/sec".
    if (kilobytes >= 0.95)
        return GroupedThousands(static_cast<std::int64_t>(kilobytes + 0.5)) + "K/sec";
    const int tenths = std::max(1, static_cast<int>(kilobytes * 10 + 0.5));
    return "0." + std::to_string(tenths) + "K/sec";
}

} // namespace

// The session is built from m_settings and m_state, so both must stay declared before m_session in
// the class. The hooks capture this, which is why the context cannot be copied.
CQVUploadContext::CQVUploadContext(CQVUploadSettings settings, IUploadView& view,
                                   IPasswordStore* passwords)
    : m_settings(std::move(settings)), m_view(view),
      m_session(SessionSettings(), SessionHooks(passwords), m_state) {}

UploadFtpSession::Settings CQVUploadContext::SessionSettings() const {
    UploadFtpSession::Settings session;
    session.FtpServer = m_settings.FtpServer;
    std::tie(session.Host, session.Port) = m_settings.HostAndPort();
    session.UserName = m_settings.UserName;
    session.Password = m_settings.Password;
    session.RequireTls = !m_settings.AllowPlainFtp;
    session.CaFile = m_settings.CaFile;
    session.CertificateFingerprint = m_settings.CertificateFingerprint;
    return session;
}

UploadFtpSession::Hooks CQVUploadContext::SessionHooks(IPasswordStore* passwords) {
    UploadFtpSession::Hooks hooks;
    hooks.Passwords = passwords;
    hooks.ShowAndLog = [this](const std::string& text) { ShowAndLog(text); };
    hooks.LogLine = [this](const std::string& text) { LogLine(text); };
    hooks.AskPassword = [this](const std::string& caption, const std::string& prompt) {
        return m_view.AskPassword(caption, prompt);
    };
    hooks.ShowTaskCount = [this](double rate) { ShowTaskCount(rate); };
    hooks.PumpEvents = [this] { m_view.PumpEvents(); };
    // The check is looked up at each call, so it may be set after construction; until then a login
    // ends without one.
    hooks.CheckTargetFolder = [this] {
        if (m_checkTargetFolder)
            m_checkTargetFolder();
    };
    return hooks;
}

void CQVUploadContext::EnsureConnected() {
    if (!m_state.Connected)
        m_session.ConnectToFtpServer(false);
}

void CQVUploadContext::ThrowIfStopped(const std::string& source) const {
    if (m_state.StopRequested)
        throw QVError(-2, "Upload process stopped by user", source);
}

std::string CQVUploadContext::FtpErrorText() const {
    std::string text = m_session.Ftp().LastError();
    text = Text::ReplaceAll(text, "Password failed", "Login failed");
    return text;
}

void CQVUploadContext::ShowAndLog(const std::string& text) {
    m_view.SetStatus(text);
    m_log.LogLine(text);
}

void CQVUploadContext::ShowStatus(const std::string& text) {
    m_view.SetStatus(text);
}

void CQVUploadContext::LogLine(const std::string& text) {
    m_log.LogLine(text);
}

void CQVUploadContext::ResetProgress() {
    TaskNumber = 0;
    TaskTotal = 0;
    m_overallValue = 0;
    // The maximum starts at 1 rather than 0. After AddOverallSteps(10) it is 11, so ten steps
    // reach 10 of 11 and FillOverall completes the bar.
    m_overallMaximum = 1;
    m_view.SetOverallBar(0, 1);
    m_view.SetTaskBar(0, 1);
}

void CQVUploadContext::StepOverall() {
    // Steps beyond the maximum are ignored, so the bar cannot overrun.
    if (m_overallValue < m_overallMaximum)
        m_view.SetOverallBar(++m_overallValue, m_overallMaximum);
}

void CQVUploadContext::AddOverallSteps(int steps) {
    m_overallMaximum += steps;
    m_view.SetOverallBar(m_overallValue, m_overallMaximum);
}

void CQVUploadContext::FillOverall() {
    m_overallValue = m_overallMaximum;
    m_view.SetOverallBar(m_overallValue, m_overallMaximum);
}

void CQVUploadContext::SetTaskBar(int value, int maximum) {
    m_view.SetTaskBar(value, maximum);
}

void CQVUploadContext::ShowTaskCount(double bytesPerSecond) {
    // The line break is added even without a rate, so the label keeps its second line.
    std::string text =
        "Task " + std::to_string(TaskNumber) + " of " + std::to_string(TaskTotal) + "\r\n";
    if (bytesPerSecond > 0)
        text += RateText(bytesPerSecond);
    m_view.SetTaskCountText(text);
}
