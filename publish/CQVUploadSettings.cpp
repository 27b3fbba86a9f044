/*
 * Turns the "Publish" items of a site file into checked values for a run, and derives the server
 * address and target folder from them. Read does the work once: it trims some items, completes
 * paths, and refuses a bad port, fingerprint or sub-folder with a QVError before any connection is
 * made. The other methods compute their result from the stored fields on each call and change
 * nothing.
 */
#include "publish/CQVUploadSettings.h"

#include "foundation/CStrings.h"
#include "platform/base/QVError.h"
#include "platform/net/TlsServerTrust.h"
#include "sitedef/CQVDFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

// Ignores case, so "WWW/family" starts with "www". The casts are needed because tolower is
// undefined for negative char values, which bytes of non-ASCII text can have.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// An empty folder stays empty; adding the slash would turn it into the root folder "/".
std::string WithTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The site's output folder: the one the open file set, else the file's name with "-o".
std::string OutputFolderOf(const CQVDFile& file) {
    if (!file.OutputFolder().empty())
        return WithTrailingSlash(file.OutputFolder().string());
    // For example, "/home/a/family.sdf" gives "/home/a/family-o/".
    const std::filesystem::path sdfPath(file.FileSpec());
    return WithTrailingSlash((sdfPath.parent_path() / (sdfPath.stem().string() + "-o")).string());
}

} // namespace

CQVUploadSettings CQVUploadSettings::Read(const CQVDFile& file) {
    CQVUploadSettings settings;
    settings.UploadMethod = file.Item("Publish.Upload Method");
    // The comparison is exact, so other text, even with different capitals, means file-by-file
    // upload.
    settings.ArchiveMode = settings.UploadMethod == "Compressed Archive";
    settings.DefinitionFolder = WithTrailingSlash(file.Folder());
    settings.SdfFileSpec = file.FileSpec();
    settings.OutputFolder = OutputFolderOf(file);
    const CStrings strings;
    settings.ServerId =
        std::to_string(strings.LeadingInteger(CStrings::Trim(file.Item("Publish.PMW Server ID"))));
    settings.FtpServer = CStrings::Trim(file.Item("Publish.FTP Server"));
    // Called only for its check: a bad port is refused now, and the result is dropped.
    settings.HostAndPort();
    settings.AllowPlainFtp = file.Item("Publish.Allow Plain FTP") == "1";
    if (const std::string caFile(CStrings::Trim(file.Item("Publish.FTP CA File")));
        !caFile.empty()) {
        // An absolute path is taken as it is; a relative one is joined to the site file's folder,
        // so it does not depend on the working directory.
        std::filesystem::path path(caFile);
        settings.CaFile =
            (path.is_absolute() ? path : std::filesystem::path(file.Folder()) / path).string();
    }
    if (const std::string fingerprint(
            CStrings::Trim(file.Item("Publish.FTP Certificate Fingerprint")));
        !fingerprint.empty()) {
        // An empty result means the text is no fingerprint. An empty item never gets here and
        // leaves the field "".
        const auto normal = TlsServerTrust::NormalFingerprint(fingerprint);
        if (!normal)
            throw QVError(-1,
                          "Invalid FTP Certificate Fingerprint '" + fingerprint +
                              "'.\r\nIt is the SHA-256 fingerprint of the server's certificate: "
                              "64 hexadecimal digits, in pairs that may be separated by colons.",
                          "Publish");
        settings.CertificateFingerprint = *normal;
    }
    settings.UserName = file.Item("Publish.User Name");
    settings.Password = file.Item("Publish.Password");
    settings.SubFolder = NormaliseSubFolder(file.Item("Publish.SubFolder"));
    return settings;
}

// The order matters, because the prefixes are only looked for at the start. "\www\family\" becomes
// "/www/family/", "www/family/", "/family/", "family/" and finally "family". "public_html" alone
// becomes "", the web root.
std::string CQVUploadSettings::NormaliseSubFolder(const std::string& value) {
    std::string folder = value;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    // The value is not trimmed first, so a blank at either end is refused as well.
    if (folder.find(' ') != std::string::npos)
        throw QVError(-1,
                      "Invalid SubFolder name '" + folder + "'.\r\nThe name cannot contain spaces.",
                      "Publish");
    if (!folder.empty() && folder.front() == '/')
        folder.erase(0, 1);
    if (StartsWithNoCase(folder, "www"))
        folder.erase(0, 3);
    if (StartsWithNoCase(folder, "public_html"))
        folder.erase(0, 11);
    if (!folder.empty() && folder.front() == '/')
        folder.erase(0, 1);
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

// An empty sub-folder gives the web root without a trailing slash.
std::string CQVUploadSettings::RemoteFolder() const {
    return SubFolder.empty() ? std::string(WebRoot) : std::string(WebRoot) + "/" + SubFolder;
}

std::string CQVUploadSettings::TargetText() const {
    return "'" + RemoteFolder() + "' on " + FtpServer;
}

// Splits FtpServer on each call. The port text stays empty when none is given, and FtpPort is used
// then.
std::pair<std::string, int> CQVUploadSettings::HostAndPort() const {
    std::string host = FtpServer;
    std::string port;
    if (!host.empty() && host.front() == '[') { // an IPv6 address: [::1] or [::1]:2121
        const std::size_t close = host.find(']');
        if (close != std::string::npos) {
            // "[::1]:2121" leaves ":2121" as port text and "::1" as host. The colon is then
            // removed. Other text after the bracket is replaced by "-", which is not a digit and
            // so is refused below.
            port = host.substr(close + 1);
            host = host.substr(1, close - 1);
            if (!port.empty() && port.front() == ':')
                port.erase(0, 1);
            else if (!port.empty())
                port = "-";
        }
    } else if (const std::size_t colon = host.find(':');
               colon != std::string::npos && host.find(':', colon + 1) == std::string::npos) {
        // Reached only with exactly one colon. An address with several, such as "::1" without
        // brackets, is kept whole as the host and gets the default port.
        port = host.substr(colon + 1);
        host.erase(colon);
    }
    // Also covers a name that ends in a colon, such as "ftp.example.com:".
    if (port.empty())
        return {host, FtpPort};
    // At most five digits are accepted, so stoi cannot overflow. Anything else becomes 0 and fails
    // the range check, as does 70000, which has five digits but is too large.
    const bool digits = port.size() <= 5 && std::all_of(port.begin(), port.end(), [](char c) {
                            return c >= '0' && c <= '9';
                        });
    const int number = digits ? std::stoi(port) : 0;
    if (number < 1 || number > 65535)
        throw QVError(-1,
                      "Invalid FTP Server '" + FtpServer +
                          "'.\r\nWrite the server's name, or its name, a colon and its port "
                          "(ftp.example.com:2121).",
                      "Publish");
    return {host, number};
}
