/*
 * Decides during the TLS handshake whether the server's certificate is accepted. Install registers
 * Verify with the OpenSSL context and passes this object as its argument, so the object must stay
 * at its address for as long as that context makes handshakes. Verify compares the shown
 * certificate's fingerprint with the trusted one, both in the same normal form, and otherwise
 * falls back to OpenSSL's chain check. The fingerprint and the host must therefore be set before
 * the handshake.
 */
#include "platform/net/TlsServerTrust.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <cctype>

namespace {

// Gives "" when there is no certificate or the digest fails. The bytes 0x3F 0xA0 become "3F:A0",
// the form NormalFingerprint produces, so a plain string comparison is enough.
std::string Sha256Fingerprint(X509* certificate) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!certificate || X509_digest(certificate, EVP_sha256(), digest, &length) != 1)
        return {};
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        if (i > 0)
            text += ':';
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0x0F];
    }
    return text;
}

bool IsIpAddress(const std::string& host) {
    unsigned char address[16];
    return inet_pton(AF_INET, host.c_str(), address) == 1 ||
           inet_pton(AF_INET6, host.c_str(), address) == 1;
}

} // namespace

std::optional<std::string> TlsServerTrust::NormalFingerprint(std::string_view text) {
    // The prefix has to go before the digits are read: its "S" is no hex digit and would reject
    // the whole text.
    for (std::string_view prefix : {"SHA256:", "SHA-256:", "SHA256", "SHA-256"}) {
        if (text.size() >= prefix.size()) {
            std::string head(text.substr(0, prefix.size()));
            for (char& c : head)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (head == prefix) {
                text.remove_prefix(prefix.size());
                break;
            }
        }
    }
    std::string digits;
    for (char c : text) {
        if (c == ':' || c == ' ' || c == '\t')
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (digits.size() != 64)
        return std::nullopt;
    std::string normal;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        if (i > 0)
            normal += ':';
        normal += digits.substr(i, 2);
    }
    return normal;
}

void TlsServerTrust::SetTrustedFingerprint(const std::string& fingerprint) {
    // A text that cannot be read becomes "-", which no computed fingerprint equals.
    // HasTrustedFingerprint stays true, so Verify still checks the host name itself; storing ""
    // would skip that step.
    m_trusted = NormalFingerprint(fingerprint).value_or(fingerprint.empty() ? "" : "-");
}

void TlsServerTrust::Install(void* sslContext) {
    SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(sslContext), &TlsServerTrust::Verify,
                                     this);
}

// Runs in place of OpenSSL's own chain check, during the handshake.
int TlsServerTrust::Verify(X509_STORE_CTX* store, void* self) {
    auto& trust = *static_cast<TlsServerTrust*>(self);
    trust.m_seen = Sha256Fingerprint(X509_STORE_CTX_get0_cert(store));
    if (trust.HasTrustedFingerprint()) {
        if (!trust.m_seen.empty() && trust.m_seen == trust.m_trusted)
            return 1;
        // Any other certificate must pass the usual check, host name included.
        X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(store);
        // Certificates list IP addresses and DNS names separately, so each kind needs its own
        // setter. If the name cannot be set, the handshake is refused rather than checked without
        // a name.
        const bool named = IsIpAddress(trust.m_host)
                               ? X509_VERIFY_PARAM_set1_ip_asc(param, trust.m_host.c_str()) == 1
                               : X509_VERIFY_PARAM_set1_host(param, trust.m_host.c_str(), 0) == 1;
        if (!named)
            return 0;
    }
    // X509_verify_cert can also return a negative number for an internal error, which counts as a
    // refusal here.
    return X509_verify_cert(store) > 0 ? 1 : 0;
}
