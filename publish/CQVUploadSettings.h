#pragma once

#include <string>
#include <utility>

class CQVDFile;

// The "Publish" settings of a site as one run uses them, read and normalised once.
struct CQVUploadSettings {
    std::string UploadMethod;     // "Publish.Upload Method" as stored
    bool ArchiveMode = false;     // the method is exactly "Compressed Archive"
    std::string DefinitionFolder; // the site file's folder, with a trailing "/"
    std::string SdfFileSpec;      // the site file's full path
    std::string OutputFolder;     // the site's output folder, with a trailing "/"
    std::string ServerId;         // leading whole number of "Publish.PMW Server ID", as text
    std::string FtpServer;        // "Publish.FTP Server" as stored: a host name, or host:port
    int FtpPort = 21;             // the port when FtpServer names none
    // "Publish.Allow Plain FTP": a server without TLS may be used, in the clear.
    bool AllowPlainFtp = false;
    // "Publish.FTP CA File": the certificate authorities (PEM) the server's certificate is
    // checked against in place of the system's, relative to the site file's folder; "" for none.
    std::string CaFile;
    // "Publish.FTP Certificate Fingerprint": the server certificate the user trusts as it is,
    // as TlsServerTrust writes it; "" for none.
    std::string CertificateFingerprint;
    std::string UserName;
    std::string Password;  // "" until asked for at the first login
    std::string SubFolder; // normalised target sub-folder; "" is the web root
    // The address of the hosting service's job requests; "" means the service's own address
    // for ServerId.
    std::string JobServiceUrl;

    // Reads the "Publish" section of the site file. A sub-folder with a blank, a server with a
    // port that is no port, or a fingerprint that is none is refused with QVError -1 (source
    // "Publish").
    static CQVUploadSettings Read(const CQVDFile& file);
    // The host and port of FtpServer: "ftp.example.com", "ftp.example.com:2121", "[::1]:2121";
    // the port is FtpPort when the server names none. Refuses (QVError -1, "Publish") a port
    // that is not a number from 1 to 65535.
    std::pair<std::string, int> HostAndPort() const;
    // "/www/family/" and "public_html\\family" become "family": the account's web root is
    // added by the upload itself.
    static std::string NormaliseSubFolder(const std::string& value);
    // The hosting account's web folder on the server: every site goes into it or below it.
    static constexpr const char* WebRoot = "/public_html";
    // The folder on the server the site goes into: "/public_html", "/public_html/family".
    std::string RemoteFolder() const;
    // Where the site goes, as the window names it: "'/public_html/family' on ftp.example.org".
    std::string TargetText() const;
};
