/*
 * Logs a publishing run in to its FTP server and ties the connection to the run's shared flags.
 * ConnectToFtpServer takes the password from the settings, then the store, then the user, and once
 * logged in keeps it and has the target folder checked. Connected is set only after all of that.
 * Meanwhile m_ftp calls back into AbortCheck, which passes on a stop request or lets the window
 * update.
 */
#include "publish/UploadFtpSession.h"

#include "platform/base/QVError.h"
#include "publish/IPasswordStore.h"

UploadFtpSession::UploadFtpSession(Settings settings, Hooks hooks, UploadRunState& state)
    : m_settings(std::move(settings)), m_hooks(std::move(hooks)), m_state(state) {
    m_ftp.HeartbeatMs = 500;
    // The callbacks hold this, which is one reason the object must not be copied; the state is
    // held by reference and must outlive the session.
    m_ftp.OnAbortCheck = [this](bool& abort) { AbortCheck(abort); };
    m_ftp.OnNotice = [this](const std::string& text) { Show(text); };
}

// Ends the connection also when an exception skipped Close; the shared flags are left as they are.
UploadFtpSession::~UploadFtpSession() {
    m_ftp.Disconnect();
}

void UploadFtpSession::Show(const std::string& text) const {
    if (m_hooks.ShowAndLog)
        m_hooks.ShowAndLog(text);
}

void UploadFtpSession::Log(const std::string& text) const {
    if (m_hooks.LogLine)
        m_hooks.LogLine(text);
}

void UploadFtpSession::ConnectToFtpServer(bool reconnect) {
    if (reconnect && m_ftp.IsConnected()) {
        // Cleared first, so that an AbortCheck during the disconnect neither shows a rate nor
        // pumps events.
        m_state.Connected = false;
        m_ftp.Disconnect();
    }
    Show("Logging in as " + m_settings.UserName + " on " + m_settings.FtpServer);
    m_ftp.Hostname = m_settings.Host;
    m_ftp.Port = m_settings.Port;
    m_ftp.Username = m_settings.UserName;
    m_ftp.RequireTls = m_settings.RequireTls;
    m_ftp.CaFile = m_settings.CaFile;
    m_ftp.TrustedFingerprint = m_settings.CertificateFingerprint;
    // Whatever is found or typed stays in m_settings, so a reconnect with a working password asks
    // nothing.
    if (m_settings.Password.empty())
        TakeStoredPassword();
    if (m_settings.Password.empty())
        AskForPassword();
    m_ftp.Password = m_settings.Password;
    m_ftp.KeepSessionLog = true;
    if (!m_ftp.Connect())
        throw QVError(-1, LoginFailureText(), Source);
    KeepPassword();
    if (!m_ftp.IsEncrypted())
        Show("Not encrypted: the password and the files travel to " + m_settings.FtpServer +
             " as plain text.");
    // Compressed transfers (MODE Z) are never offered by our FTP layer, so none are switched on.
    m_ftp.Passive = true;
    if (m_hooks.CheckTargetFolder)
        m_hooks.CheckTargetFolder();
    m_state.Connected = true;
}

void UploadFtpSession::TakeStoredPassword() {
    if (!m_hooks.Passwords)
        return;
    // An empty stored password counts as none, and the user is then asked. Marking a found one as
    // kept spares KeepPassword from writing it back.
    if (auto stored = m_hooks.Passwords->Lookup(m_settings.FtpServer, m_settings.UserName);
        stored && !stored->empty()) {
        m_settings.Password = *stored;
        m_passwordFromStore = true;
        m_passwordKept = true;
    }
}

void UploadFtpSession::AskForPassword() {
    if (m_hooks.AskPassword)
        m_settings.Password =
            m_hooks.AskPassword("FTP Password", "Enter password for user '" + m_settings.UserName +
                                                    "' at " + m_settings.FtpServer + ":");
    // A cancelled prompt and a missing AskPassword hook both end here. StopRequested is set before
    // the throw, so the shared flags show a stop and not just a failed login.
    if (m_settings.Password.empty()) {
        m_state.StopRequested = true;
        throw QVError(-1, "Upload process stopped by user", Source);
    }
}

// A password that logged in is kept for the next window (a site file's too, since saving the
// file leaves it out).
void UploadFtpSession::KeepPassword() {
    if (m_passwordKept || !m_hooks.Passwords)
        return;
    // Set before the store is tried, so a store that refuses is not tried again at each reconnect.
    m_passwordKept = true;
    if (m_hooks.Passwords->Lookup(m_settings.FtpServer, m_settings.UserName) == m_settings.Password)
        return;
    if (m_hooks.Passwords->Store(m_settings.FtpServer, m_settings.UserName, m_settings.Password))
        Log("The password is kept in the desktop's password store.");
}

// Starts from the session's own error and adds advice by kind of failure. It is more than a text
// builder: a denied password that came from the store is also removed there.
std::string UploadFtpSession::LoginFailureText() {
    std::string text = m_ftp.LastError();
    switch (m_ftp.LastFailure()) {
    case FtpSession::Failure::LoginDenied:
        // The flag is set only by TakeStoredPassword after a lookup, so Passwords is not null
        // here. Clearing the password and both flags lets a later login ask again and keep the new
        // answer.
        if (m_passwordFromStore) {
            // A password that no longer logs in is asked for again next time.
            m_hooks.Passwords->Forget(m_settings.FtpServer, m_settings.UserName);
            m_settings.Password.clear();
            m_passwordFromStore = false;
            m_passwordKept = false;
            text += "\r\nThe password kept in the desktop's password store was removed; the next "
                    "upload asks for it.";
        }
        break;
    case FtpSession::Failure::NoTls:
        text += "\r\nWithout encryption the password and the files would travel as plain text. ";
        if (m_settings.RequireTls)
            text += "Ask your host for FTP with TLS (FTPS), or allow plain FTP for this site "
                    "(Publish.Allow Plain FTP).";
        else
            text += "Plain FTP is allowed, but the site names the certificate to trust (" +
                    NamedCertificateSettings() +
                    "), which only an encrypted session can show: ask your host for FTP with "
                    "TLS (FTPS), or clear that setting to publish in plain text.";
        break;
    case FtpSession::Failure::Certificate:
        text += "\r\nIf this is your server's own certificate, compare its fingerprint with the "
                "one your host gives you and enter it in Publish.FTP Certificate Fingerprint, or "
                "name the file of the authority that signed it in Publish.FTP CA File.";
        break;
    default:
        break;
    }
    return text;
}

// With both settings filled in this gives "Publish.FTP CA File and Publish.FTP Certificate
// Fingerprint"; with one, just its name.
std::string UploadFtpSession::NamedCertificateSettings() const {
    std::string named;
    if (!m_settings.CaFile.empty())
        named = "Publish.FTP CA File";
    if (!m_settings.CertificateFingerprint.empty())
        named +=
            (named.empty() ? "" : " and ") + std::string("Publish.FTP Certificate Fingerprint");
    return named;
}

// A stop request wins even before the login is complete. Otherwise nothing happens until Connected
// is set. A stop clicked during PumpEvents takes effect at the next call.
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
    // The rate is read while the session is still connected; without a connection the label is
    // left alone.
    if (m_ftp.IsConnected() && m_hooks.ShowTaskCount)
        m_hooks.ShowTaskCount(m_ftp.UploadRate());
    m_state.Connected = false;
    m_ftp.Disconnect();
}
