#pragma once

#include "platform/net/FtpSession.h"
#include "publish/UploadRunState.h"

#include <functional>
#include <string>

class IPasswordStore;

// The FTP connection of a publishing run: logs in lazily (asking for the password once and
// keeping it for the window's life, and in the desktop's password store where one runs),
// watches every transfer through the heartbeat, and disconnects at the end. The session is
// encrypted unless the site allows plain FTP; an unencrypted login is said plainly. The window
// supplies what it shows and asks through the hooks.
class UploadFtpSession {
public:
    struct Settings {
        std::string FtpServer; // as the site names it: in messages and in the password store
        std::string Host;
        int Port = 21;
        std::string UserName;
        std::string Password; // empty: from the password store, else asked at the first login
        bool RequireTls = true;
        std::string CaFile;
        std::string CertificateFingerprint;
    };

    struct Hooks {
        std::function<void(const std::string& text)> ShowAndLog;
        std::function<void(const std::string& text)> LogLine;
        // Returns the typed password, or "" when the user cancelled.
        std::function<std::string(const std::string& caption, const std::string& prompt)>
            AskPassword;
        std::function<void(double bytesPerSecond)> ShowTaskCount;
        std::function<void()> PumpEvents;
        // Makes sure the target folder exists (asking before it creates it) and enters it.
        std::function<void()> CheckTargetFolder;
        // Where a password that logged in is kept for later windows; none keeps it nowhere.
        IPasswordStore* Passwords = nullptr;
    };

    UploadFtpSession(Settings settings, Hooks hooks, UploadRunState& state);
    ~UploadFtpSession();
    UploadFtpSession(const UploadFtpSession&) = delete;
    UploadFtpSession& operator=(const UploadFtpSession&) = delete;

    // Logs in (first disconnecting when reconnect is asked) and confirms the target folder;
    // sets Connected. Throws QVError -1 when the user gives no password or the login fails.
    void ConnectToFtpServer(bool reconnect);
    // The end of a run: shows the last upload rate, clears Connected and disconnects.
    void Close();

    FtpSession& Ftp() { return m_ftp; }
    const FtpSession& Ftp() const { return m_ftp; }

private:
    void AbortCheck(bool& abort);
    void TakeStoredPassword();
    void AskForPassword();
    void KeepPassword();
    std::string LoginFailureText();
    // The settings that name a certificate to trust, for a message.
    std::string NamedCertificateSettings() const;
    void Show(const std::string& text) const;
    void Log(const std::string& text) const;
    static constexpr const char* Source = "frmUpload.ConnectToFtpServer";

    Settings m_settings;
    Hooks m_hooks;
    UploadRunState& m_state;
    FtpSession m_ftp;
    bool m_passwordFromStore = false;
    bool m_passwordKept = false;
};
