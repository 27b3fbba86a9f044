#pragma once

#include "tests/support/LocalFtpServer.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// A self-signed certificate for 127.0.0.1, made with the openssl command in a test's own folder,
// for a LocalFtpServer that offers TLS. A client that names Certificate() as its CA file trusts
// it; any other client refuses it.
class TestCertificate {
public:
    explicit TestCertificate(const std::filesystem::path& folder)
        : m_certificate(folder / "server-cert.pem"), m_key(folder / "server-key.pem") {
        if (!LocalFtpServer::Run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                  "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                                  m_key.string(), "-out", m_certificate.string(), "-days", "1",
                                  "-subj", "/CN=127.0.0.1", "-addext",
                                  "subjectAltName=IP:127.0.0.1"}))
            throw std::runtime_error("openssl could not make a test certificate");
    }

    // True when the test FTP server can offer TLS (pyftpdlib with python3-openssl).
    static bool ServerCanOfferTls() {
        try {
            LocalFtpServer::Interpreter("pyftpdlib, OpenSSL");
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    // The options that make a LocalFtpServer offer TLS with this certificate.
    std::vector<std::string> ServerOptions() const {
        return {"--tls-cert", m_certificate.string(), "--tls-key", m_key.string()};
    }
    const std::filesystem::path& Certificate() const { return m_certificate; }

private:
    std::filesystem::path m_certificate;
    std::filesystem::path m_key;
};
