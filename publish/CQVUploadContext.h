#pragma once

#include "publish/CQVUploadLog.h"
#include "publish/CQVUploadSettings.h"
#include "publish/IUploadView.h"
#include "publish/UploadFtpSession.h"
#include "publish/UploadRunState.h"

#include <functional>
#include <string>

// What every step of a publishing run shares: the settings, the run's flags and counters, the
// FTP connection, the log, and the window's messages and progress bars. The steps (changed-file
// upload, archive upload) and the run itself work through one context.
class CQVUploadContext {
public:
    // passwords: where a password that logged in is kept for later windows (none: nowhere).
    CQVUploadContext(CQVUploadSettings settings, IUploadView& view,
                     IPasswordStore* passwords = nullptr);
    CQVUploadContext(const CQVUploadContext&) = delete;
    CQVUploadContext& operator=(const CQVUploadContext&) = delete;

    const CQVUploadSettings& Settings() const { return m_settings; }
    UploadRunState& State() { return m_state; }
    IUploadView& View() { return m_view; }
    CQVUploadLog& Log() { return m_log; }
    UploadFtpSession& Session() { return m_session; }
    FtpSession& Ftp() { return m_session.Ftp(); }

    // The check of the target sub-folder that every login ends with.
    void SetCheckTargetFolder(std::function<void()> check) {
        m_checkTargetFolder = std::move(check);
    }
    // Logs in when the run is not connected yet.
    void EnsureConnected();
    // Throws error -2 "Upload process stopped by user" from source when a stop was requested.
    void ThrowIfStopped(const std::string& source) const;
    // The FTP component's last error as a message ("Password failed" reads "Login failed").
    std::string FtpErrorText() const;

    void ShowAndLog(const std::string& text);
    void ShowStatus(const std::string& text);
    void LogLine(const std::string& text);

    // The overall bar counts one step per file examined and two per archive.
    void ResetProgress();
    void StepOverall();
    void AddOverallSteps(int steps);
    void FillOverall();
    void SetTaskBar(int value, int maximum);
    // "Task n of m" and, when the rate is above 0, the rate in kilobytes a second.
    void ShowTaskCount(double bytesPerSecond);

    int TaskNumber = 0;
    int TaskTotal = 0;

private:
    UploadFtpSession::Settings SessionSettings() const;
    UploadFtpSession::Hooks SessionHooks(IPasswordStore* passwords);

    CQVUploadSettings m_settings;
    IUploadView& m_view;
    UploadRunState m_state;
    CQVUploadLog m_log;
    std::function<void()> m_checkTargetFolder;
    UploadFtpSession m_session;
    int m_overallValue = 0;
    int m_overallMaximum = 1;
};
