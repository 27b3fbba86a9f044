#pragma once

#include "platform/net/FtpListing.h"
#include "platform/net/TlsServerTrust.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One blocking FTP session with a server, kept open across calls (one connection, reused).
// The session is encrypted (explicit TLS, AUTH TLS) with the server's certificate verified, and
// a server that does not offer TLS is refused before anything else is sent, unless plain FTP is
// allowed: TLS is then still used when the server offers it. Every call that can fail returns
// false (or a negative number) and leaves the reason in LastError(). The session log records
// the commands and replies of the session, with the password masked.
//
// The session keeps its own current remote directory (an absolute path); names passed to the
// calls below are taken relative to it.
class FtpSession {
public:
    // Called about every HeartbeatMs milliseconds while an operation runs; setting abort to
    // true makes the operation stop and fail.
    using AbortCheck = std::function<void(bool& abort)>;

    // Why the last call failed, where the caller has something to tell the user.
    enum class Failure { None, Other, LoginDenied, NoTls, Certificate };

    // An upload goes to the server under its name with this added and is renamed when it is
    // complete, so a dropped transfer never leaves part of a file under the final name.
    static constexpr const char* UnfinishedSuffix = ".qv-upload";
    // On a server that renames only onto a free name, the live file waits under its name with
    // this added until the new one has taken its place.
    static constexpr const char* ReplacedSuffix = ".qv-replaced";

    FtpSession();
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    std::string Hostname;
    int Port = 21;
    std::string Username;
    std::string Password;
    // False lets a server without TLS be used in the clear, unless a CA file or a fingerprint
    // is named.
    bool RequireTls = true;
    // A file of trusted certificate authorities (PEM) in place of the system's; "" for those.
    std::string CaFile;
    // The SHA-256 fingerprint of a server certificate trusted as it is (a self-signed one).
    std::string TrustedFingerprint;
    bool Passive = true;
    bool KeepSessionLog = false;
    int HeartbeatMs = 500;
    long ConnectTimeoutSeconds = 30;
    AbortCheck OnAbortCheck;
    // Told what the user should know about the server's ways (such as a server that refuses
    // to rename files, so files are stored directly).
    std::function<void(const std::string& text)> OnNotice;

    // Connects and logs in; the current remote directory becomes "/".
    bool Connect();
    bool IsConnected() const { return m_connected; }
    // True when the session's control connection is encrypted.
    bool IsEncrypted() const { return m_encrypted; }
    // Closes the connection (QUIT); harmless when not connected.
    void Disconnect();

    // An absolute path, a path below the current directory, or "..". The current directory
    // changes only when the server accepts the new one.
    bool ChangeRemoteDir(const std::string& path);
    const std::string& RemoteDir() const { return m_remoteDir; }

    // Reads the listing of the current directory: the number of entries, negative on failure.
    int GetDirCount();
    const std::vector<FtpListing::Entry>& Entries() const { return m_entries; }

    // Size in bytes of a file in the current directory; negative when there is none.
    int64_t GetSize(const std::string& name);
    // Sends the file under remoteName + UnfinishedSuffix, then renames it to remoteName
    // (replacing a file of that name). On a server that refuses renames, files are stored
    // under their names directly, and OnNotice says so once.
    bool PutFile(const std::string& localPath, const std::string& remoteName);
    bool DeleteRemoteFile(const std::string& name);
    bool CreateRemoteDir(const std::string& name);
    bool RemoveRemoteDir(const std::string& name);

    // Bytes per second of the running (or else the last) upload.
    double UploadRate() const { return m_uploadRate; }
    const std::string& SessionLog() const { return m_sessionLog; }
    const std::string& LastError() const { return m_lastError; }
    Failure LastFailure() const { return m_lastFailure; }
    // The SHA-256 fingerprint of the certificate the server showed last ("" before one).
    const std::string& ServerFingerprint() const { return m_trust.SeenFingerprint(); }
    static std::string Version();

private:
    struct Handle;
    struct Request;

    bool Perform(Request& request);
    std::string DirectoryUrl(const std::string& path) const;
    void DescribeFailure(const Request& request, const char* errorText);
    bool Command(const std::string& verb, const std::string& name);
    bool Rename(const std::string& from, const std::string& to);
    bool Store(std::FILE* file, const std::string& name, std::vector<std::string> then);
    bool ReplaceByRenames(const std::string& unfinished, const std::string& remoteName);
    void Notice(const std::string& text);
    bool Refuse(const std::string& text);
    void NoteReply(const std::string& line, bool sent);
    bool ListDirectory(const std::string& path, std::vector<FtpListing::Entry>& entries);
    bool CheckName(const std::string& name);
    bool TlsRequired() const;
    std::string Below(const std::string& name) const;
    void Log(const std::string& text);
    int HeartbeatDue(double uploaded);

    friend struct FtpSessionCallbacks;

    std::unique_ptr<Handle> m_handle;
    bool m_connected = false;
    std::string m_remoteDir = "/";
    std::vector<FtpListing::Entry> m_entries;
    double m_uploadRate = 0;
    std::string m_sessionLog;
    std::string m_lastError;
    Failure m_lastFailure = Failure::None;
    std::string m_lastReply;
    int m_lastCode = 0; // the libcurl code of the last store or rename
    bool m_renamesRefused = false;
    bool m_encrypted = false;
    bool m_awaitingAuth = false;
    TlsServerTrust m_trust;
    std::chrono::steady_clock::time_point m_transferStart;
    std::chrono::steady_clock::time_point m_lastHeartbeat;
};
