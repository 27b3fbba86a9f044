#include "publish/UploadFtpSession.h"

#include "platform/base/QVError.h"

UploadFtpSession::UploadFtpSession(Settings settings, Hooks hooks, UploadRunState& state)
    : m_settings(std::move(settings)), m_hooks(std::move(hooks)), m_state(state) {
    m_ftp.HeartbeatMs = 500;
    m_ftp.OnAbortCheck = [this](bool& abort) { AbortCheck(abort); };
}

UploadFtpSession::~UploadFtpSession() {
    m_ftp.Disconnect();
}

void UploadFtpSession::ConnectToFtpServer(bool reconnect) {
    if (reconnect && m_ftp.IsConnected()) {
        m_state.Connected = false;
        m_ftp.Disconnect();
    }
    if (m_hooks.ShowAndLog)
        m_hooks.ShowAndLog("Logging in as " + m_settings.UserName + " on " + m_settings.FtpServer);
    m_ftp.Hostname = m_settings.FtpServer;
    m_ftp.Port = m_settings.Port;
    m_ftp.Username = m_settings.UserName;
    if (m_settings.Password.empty())
        AskForPassword();
    m_ftp.Password = m_settings.Password;
    m_ftp.KeepSessionLog = true;
    if (!m_ftp.Connect())
        throw QVError(-1, m_ftp.LastError(), Source);
    // Compressed transfers (MODE Z) are never offered by our FTP layer, so none are switched on.
    m_ftp.Passive = true;
    if (m_hooks.CheckTargetFolder)
        m_hooks.CheckTargetFolder();
    m_state.Connected = true;
}

void UploadFtpSession::AskForPassword() {
    if (m_hooks.AskPassword)
        m_settings.Password =
            m_hooks.AskPassword("FTP Password", "Enter password for user '" + m_settings.UserName +
                                                    "' at " + m_settings.FtpServer + ":");
    if (m_settings.Password.empty()) {
        m_state.StopRequested = true;
        throw QVError(-1, "Upload process stopped by user", Source);
    }
}

void UploadFtpSession::AbortCheck(bool& abort) {
    if (m_state.StopRequested) {
        m_state.Busy = false;
        abort = true;
    } else if (m_state.Connected) {
        if (m_hooks.ShowTaskCount)
            m_hooks.ShowTaskCount(m_ftp.UploadRate());
        if (m_hooks.PumpEvents)
            m_hooks.PumpEvents();
    }
}

void UploadFtpSession::Close() {
    if (m_ftp.IsConnected() && m_hooks.ShowTaskCount)
        m_hooks.ShowTaskCount(m_ftp.UploadRate());
    m_state.Connected = false;
    m_ftp.Disconnect();
}
