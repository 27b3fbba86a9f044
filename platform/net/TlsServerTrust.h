#pragma once

#include <optional>
#include <string>
#include <string_view>

// Which TLS certificates a session with one server accepts: those the system's certificate
// authorities (or a CA file of the user's) vouch for, checked with the host name, and, when the
// user trusts one certificate by its SHA-256 fingerprint, exactly that certificate (a
// self-signed one). It also remembers the fingerprint of the last certificate the server showed,
// so a refusal can name it.
//
// Install() hooks the check into an OpenSSL context before its handshake; the check runs during
// the handshake, so nothing is sent to a server that fails it.
class TlsServerTrust {
public:
    // The fingerprint written as 32 pairs of upper-case hex digits joined by ":"; none when the
    // text is not a SHA-256 fingerprint (64 hex digits, optionally in pairs joined by ":" or
    // blanks, optionally after "SHA256:" or "SHA-256").
    static std::optional<std::string> NormalFingerprint(std::string_view text);

    // The fingerprint the user trusts ("" for none), in any form NormalFingerprint reads.
    void SetTrustedFingerprint(const std::string& fingerprint);
    bool HasTrustedFingerprint() const { return !m_trusted.empty(); }
    // The host name (or IP address) the certificate must name when a fingerprint is set: the
    // session's own host-name check is then off, since an exactly trusted certificate needs none.
    void SetHost(const std::string& host) { m_host = host; }

    // Adds the check to an OpenSSL SSL_CTX (given as void* so that callers need no OpenSSL
    // header).
    void Install(void* sslContext);

    // The fingerprint of the certificate the server showed last, "" when none was seen.
    const std::string& SeenFingerprint() const { return m_seen; }
    void ForgetSeen() { m_seen.clear(); }

private:
    static int Verify(struct x509_store_ctx_st* store, void* self);

    std::string m_trusted;
    std::string m_host;
    std::string m_seen;
};
