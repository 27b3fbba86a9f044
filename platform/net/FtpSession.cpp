/*
 * Runs an FTP session over one libcurl handle: connecting, changing folders, listing, uploading
 * and renaming into place, deleting. Connect creates the handle and must succeed before the other
 * operations. These describe their work in a Request and pass it to Perform, which sets the
 * options, runs the transfer and records the outcome in m_lastError and m_lastFailure. Meanwhile
 * libcurl calls back into the session to collect data, log the dialogue, note replies and ask for
 * an abort. The current folder is kept in m_remoteDir, so URLs and raw commands name absolute
 * paths.
 */
#include "platform/net/FtpSession.h"

#include <curl/curl.h>

#include <arpa/inet.h>

#include <cstdio>
#include <mutex>

namespace {

struct CurlSlist {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// libcurl's global setup has to come before the first handle, so the constructor runs it;
// call_once lets sessions made on several threads share a single call.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Percent-encodes one path segment or name, so "a b#1" becomes "a%20b%231". A "/" would be encoded
// too, which is why DirectoryUrl splits the path first.
std::string Escape(CURL* curl, const std::string& text) {
    char* escaped = curl_easy_escape(curl, text.data(), static_cast<int>(text.size()));
    std::string result = escaped ? escaped : "";
    curl_free(escaped);
    return result;
}

// Keeps empty pieces: "/a/b" gives "", "a" and "b", and "/" gives two empty strings. Callers skip
// these, so doubled or trailing slashes make no difference.
std::vector<std::string> Segments(const std::string& path) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

std::string TrimLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Errors after which the control connection is gone, so the session is no longer logged in.
bool LosesConnection(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_LOGIN_DENIED:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_USE_SSL_FAILED:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
        return true;
    default:
        return false;
    }
}

} // namespace

// Sole owner of the libcurl handle; a copy would clean up the same handle twice. Curl is null when
// libcurl cannot create one, which Connect checks.
struct FtpSession::Handle {
    Handle() : Curl(curl_easy_init()) {}
    ~Handle() {
        if (Curl)
            curl_easy_cleanup(Curl); // closes the connection with QUIT
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    CURL* Curl;
};

// One exchange with the server: the fields down to UploadSize are read by Perform; Body, Code and
// Reply are what it gives back.
struct FtpSession::Request {
    std::string Url;
    bool NoBody = false;
    std::string CustomCommand;          // a listing command in place of LIST
    std::vector<std::string> Quote;     // raw commands sent before the transfer
    std::vector<std::string> PostQuote; // raw commands sent after a successful transfer
    std::FILE* Upload = nullptr;        // the file to store at Url
    curl_off_t UploadSize = 0;
    std::string Body; // what a download or listing received
    CURLcode Code = CURLE_OK;
    long Reply = 0; // the last FTP reply code
};

// libcurl calls back through these C functions; they reach the session through their user
// pointer.
struct FtpSessionCallbacks {
    // A reply can arrive in several pieces, so each is appended. Returning anything but the full
    // size makes libcurl fail the transfer.
    static std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
        static_cast<FtpSession::Request*>(user)->Body.append(data, size * count);
        return size * count;
    }

    // A nonzero result makes libcurl stop the transfer with CURLE_ABORTED_BY_CALLBACK.
    static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
        return static_cast<FtpSession*>(user)->HeartbeatDue(static_cast<double>(uploaded));
    }

    static int Debug(CURL*, curl_infotype type, char* data, std::size_t size, void* user) {
        auto& session = *static_cast<FtpSession*>(user);
        // Lets only the control dialogue through; transferred data and libcurl's own notes are
        // dropped.
        if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
            return 0;
        std::string line = TrimLineEnd(std::string(data, size));
        // Masked here whatever was sent, since Log can only mask the current value of Password.
        if (type == CURLINFO_HEADER_OUT && line.rfind("PASS ", 0) == 0)
            line = "PASS ****";
        session.NoteReply(line, type == CURLINFO_HEADER_OUT);
        session.Log(line);
        return 0;
    }

    // libcurl calls this after its own TLS setup and before the handshake, so what m_trust
    // installs applies to that connection.
    static CURLcode SslContext(CURL*, void* sslContext, void* user) {
        static_cast<FtpSession*>(user)->m_trust.Install(sslContext);
        return CURLE_OK;
    }
};

// Whether the control connection is encrypted follows the server's answer to AUTH, which a
// new connection sends first.
void FtpSession::NoteReply(const std::string& line, bool sent) {
    if (sent) {
        if (line.rfind("AUTH ", 0) == 0) {
            m_encrypted = false;
            m_awaitingAuth = true;
        }
        return;
    }
    m_lastReply = line;
    // Only the first line received after AUTH counts. If "AUTH TLS" gets a "500" and "AUTH SSL"
    // follows, the flag is set again and the second answer decides; "234" means the server
    // accepts.
    if (m_awaitingAuth) {
        m_awaitingAuth = false;
        m_encrypted = line.rfind("234", 0) == 0;
    }
}

FtpSession::FtpSession() {
    GlobalInit();
}

// Closing the handle sends QUIT, during which libcurl can still call Debug; doing it here means
// the log and reply members still exist.
FtpSession::~FtpSession() {
    Disconnect();
}

std::string FtpSession::Version() {
    return curl_version_info(CURLVERSION_NOW)->version;
}

void FtpSession::Log(const std::string& text) {
    if (!KeepSessionLog)
        return;
    // The search resumes after the four asterisks just written; otherwise a password made of
    // asterisks would match its own mask forever.
    std::string line = text;
    // The password must never reach the log, whatever reply or message happens to echo it.
    if (!Password.empty())
        for (std::size_t at = line.find(Password); at != std::string::npos;
             at = line.find(Password, at + 4))
            line.replace(at, Password.size(), "****");
    m_sessionLog += line;
    m_sessionLog += "\r\n";
}

// Updates the average rate on each progress call (500000 bytes after 2 seconds give 250000 per
// second), but runs OnAbortCheck at most once per HeartbeatMs. Without that callback the transfer
// is not aborted from here.
int FtpSession::HeartbeatDue(double uploaded) {
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - m_transferStart).count();
    if (uploaded > 0 && seconds > 0)
        m_uploadRate = uploaded / seconds;
    if (now - m_lastHeartbeat < std::chrono::milliseconds(HeartbeatMs))
        return 0;
    m_lastHeartbeat = now;
    bool abort = false;
    if (OnAbortCheck)
        OnAbortCheck(abort);
    return abort ? 1 : 0;
}

std::string FtpSession::DirectoryUrl(const std::string& path) const {
    // "%2F" makes the path absolute, not relative to the login folder; libcurl then changes
    // to the whole folder with a single CWD.
    const bool ipv6 = Hostname.find(':') != std::string::npos;
    std::string url =
        "ftp://" + (ipv6 ? "[" + Hostname + "]" : Hostname) + ":" + std::to_string(Port) + "/%2F";
    for (const std::string& segment : Segments(path))
        if (!segment.empty())
            url += Escape(m_handle->Curl, segment) + "/";
    return url;
}

std::string FtpSession::Below(const std::string& name) const {
    // Without the root case, "/" and "x" would join to "//x".
    return m_remoteDir == "/" ? "/" + name : m_remoteDir + "/" + name;
}

// A site that names the certificate to trust expects an encrypted session: allowing plain FTP
// never lets such a server take the password in the clear.
bool FtpSession::TlsRequired() const {
    return RequireTls || !CaFile.empty() || !TrustedFingerprint.empty();
}

// Names also go into raw commands, where a line break would end the command and start another. A
// slash would lead out of the current folder, and a NUL would cut short the C string given to
// libcurl. The explicit length 4 keeps that NUL in the set searched for.
bool FtpSession::CheckName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\r\n\0", 4)) != std::string::npos) {
        return Refuse("Invalid remote name '" + name + "'");
    }
    return true;
}

// The reset clears the options of the previous request, so everything needed is set again here;
// otherwise an upload or a header-only request would carry over into the next. A failure that
// loses the connection clears m_connected but keeps the handle.
bool FtpSession::Perform(Request& request) {
    if (!m_handle) {
        return Refuse("Not connected");
    }
    CURL* c = m_handle->Curl;
    curl_easy_reset(c); // keeps the open connection
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, request.Url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, Username.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, Password.c_str());
    // With CURLUSESSL_ALL the request fails if the server offers no TLS; CURLUSESSL_TRY carries on
    // without it.
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     static_cast<long>(TlsRequired() ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    // Each data connection resumes the control connection's TLS session, which many servers
    // insist on; the handle keeps the session across requests (and across the reset above).
    curl_easy_setopt(c, CURLOPT_SSL_SESSIONID_CACHE, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // A certificate trusted by its fingerprint needs no name; the trust checks the name of any
    // other certificate itself.
    m_trust.SetTrustedFingerprint(TrustedFingerprint);
    m_trust.SetHost(Hostname);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, m_trust.HasTrustedFingerprint() ? 0L : 2L);
    if (!CaFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, CaFile.c_str());
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, this);
    // Not every TLS library behind libcurl supports this hook. Its absence stops the request only
    // when a fingerprint is to be trusted, because that check depends on the hook.
    if (curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, FtpSessionCallbacks::SslContext) !=
            CURLE_OK &&
        m_trust.HasTrustedFingerprint()) {
        Refuse("This system's FTP library cannot trust a certificate by its fingerprint");
        m_lastFailure = Failure::Certificate;
        return false;
    }
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    if (!Passive)
        curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    // Keeps libcurl from using signals for timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    // libcurl calls Debug only while verbose is on, and Progress further down only while
    // NOPROGRESS is off.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, FtpSessionCallbacks::Debug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, FtpSessionCallbacks::Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, FtpSessionCallbacks::Receive);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &request);
    if (request.NoBody)
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (!request.CustomCommand.empty())
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.CustomCommand.c_str());
    std::unique_ptr<curl_slist, CurlSlist> quote;
    // Appending returns the head of the list. release() gives up ownership first, so reset() does
    // not free the list just extended. libcurl does not copy it, so it has to live until the
    // transfer ends.
    for (const std::string& command : request.Quote)
        quote.reset(curl_slist_append(quote.release(), command.c_str()));
    if (quote)
        curl_easy_setopt(c, CURLOPT_QUOTE, quote.get());
    std::unique_ptr<curl_slist, CurlSlist> postQuote;
    for (const std::string& command : request.PostQuote)
        postQuote.reset(curl_slist_append(postQuote.release(), command.c_str()));
    if (postQuote)
        curl_easy_setopt(c, CURLOPT_POSTQUOTE, postQuote.get());
    if (request.Upload) {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READDATA, request.Upload);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, request.UploadSize);
    }

    // Cleared so that DescribeFailure cannot quote a reply that belongs to an earlier request.
    m_lastReply.clear();
    m_transferStart = m_lastHeartbeat = std::chrono::steady_clock::now();
    request.Code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &request.Reply);
    // errorText is local while the handle lives on, so libcurl must not keep a pointer to it.
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    if (request.Code == CURLE_OK) {
        m_lastError.clear();
        m_lastFailure = Failure::None;
        return true;
    }
    DescribeFailure(request, errorText);
    if (LosesConnection(request.Code))
        m_connected = false;
    return false;
}

// Builds the message in a fixed order: a text for the code, the certificate's fingerprint where
// that was the trouble, then the server's last reply. The password is masked last because the
// reply may contain it.
void FtpSession::DescribeFailure(const Request& request, const char* errorText) {
    m_lastFailure = Failure::Other;
    if (request.Code == CURLE_LOGIN_DENIED) {
        m_lastFailure = Failure::LoginDenied;
        m_lastError = "Login failed for user '" + Username + "' on " + Hostname;
    } else if (request.Code == CURLE_USE_SSL_FAILED) {
        m_lastFailure = Failure::NoTls;
        m_lastError = "The server " + Hostname + " does not offer an encrypted (TLS) session";
    } else if (request.Code == CURLE_ABORTED_BY_CALLBACK) {
        m_lastError = "Operation aborted";
    } else {
        m_lastError = errorText[0] ? errorText : curl_easy_strerror(request.Code);
    }
    if (request.Code == CURLE_PEER_FAILED_VERIFICATION) {
        m_lastFailure = Failure::Certificate;
        if (!ServerFingerprint().empty())
            m_lastError += " (the server's certificate has the SHA-256 fingerprint " +
                           ServerFingerprint() + ")";
    }
    if (!m_lastReply.empty())
        m_lastError += " (server reply: " + m_lastReply + ")";
    if (!Password.empty())
        for (std::size_t at = m_lastError.find(Password); at != std::string::npos;
             at = m_lastError.find(Password, at + 4))
            m_lastError.replace(at, Password.size(), "****");
}

// Closes any earlier session and starts with a new handle. Logging in is a side effect of the
// first request, which changes to "/". If that fails the handle is dropped, so later operations
// find no m_handle and fail at once.
bool FtpSession::Connect() {
    Disconnect();
    m_handle = std::make_unique<Handle>();
    if (!m_handle->Curl) {
        m_handle.reset();
        return Refuse("The FTP library could not start");
    }
    unsigned char ipv6[16];
    // The listed characters would change how the URL is split: "host:2121" is refused because the
    // port comes from Port. "::1" also has colons but passes as an IPv6 address; "[::1]" does not,
    // since DirectoryUrl adds the brackets.
    const bool validName =
        !Hostname.empty() && (Hostname.find_first_of("/@?#:[] \t\r\n") == std::string::npos ||
                              inet_pton(AF_INET6, Hostname.c_str(), ipv6) == 1);
    if (!validName) {
        m_handle.reset();
        return Refuse("Invalid FTP server name '" + Hostname + "'");
    }
    m_encrypted = false;
    m_awaitingAuth = false;
    m_trust.ForgetSeen();
    Request request;
    request.Url = DirectoryUrl("/");
    request.NoBody = true;
    if (!Perform(request)) {
        m_handle.reset();
        return false;
    }
    m_remoteDir = "/";
    m_connected = true;
    return true;
}

void FtpSession::Disconnect() {
    m_handle.reset();
    m_connected = false;
}

// Resolves the path here instead of on the server: from "/a/b", "../c" gives "/a/c" and "/c" gives
// "/c". A ".." at the root is ignored, and an empty path means the current folder. m_remoteDir
// changes only after the server has accepted the new folder.
bool FtpSession::ChangeRemoteDir(const std::string& path) {
    std::vector<std::string> target;
    if (path.empty() || path[0] != '/')
        for (std::string& segment : Segments(m_remoteDir))
            if (!segment.empty())
                target.push_back(std::move(segment));
    for (std::string& segment : Segments(path)) {
        if (segment == "..") {
            if (!target.empty())
                target.pop_back();
        } else if (!segment.empty() && segment != ".") {
            target.push_back(std::move(segment));
        }
    }
    std::string absolute;
    for (const std::string& segment : target)
        absolute += "/" + segment;
    if (absolute.empty())
        absolute = "/";
    if (!m_handle) {
        return Refuse("Not connected");
    }
    Request request;
    request.Url = DirectoryUrl(absolute);
    request.NoBody = true;
    if (!Perform(request))
        return false;
    m_remoteDir = absolute;
    return true;
}

// Replaces entries only on success; after a failure the caller's list is as it was.
bool FtpSession::ListDirectory(const std::string& path, std::vector<FtpListing::Entry>& entries) {
    if (!m_handle) {
        return Refuse("Not connected");
    }
    Request request;
    request.Url = DirectoryUrl(path);
    request.CustomCommand = "MLSD";
    if (Perform(request)) {
        entries = FtpListing::ParseMlsd(request.Body);
        return true;
    }
    // 500-504: the server does not know MLSD; its plain LIST is then the only listing.
    if (request.Reply < 500 || request.Reply > 504)
        return false;
    Request list;
    // With no custom command libcurl sends LIST, and Perform's reset has removed the MLSD.
    list.Url = request.Url;
    if (!Perform(list))
        return false;
    entries = FtpListing::ParseList(list.Body);
    return true;
}

// Refills m_entries for the current folder. An empty folder gives 0, a failed listing -1 with
// m_entries left empty.
int FtpSession::GetDirCount() {
    m_entries.clear();
    if (!ListDirectory(m_remoteDir, m_entries))
        return -1;
    return static_cast<int>(m_entries.size());
}

// With no body wanted, libcurl asks for the size without downloading the file. -1 stands for a
// refused name, no connection, a failed request or an unknown size, while 0 is a real, empty file.
int64_t FtpSession::GetSize(const std::string& name) {
    if (!CheckName(name) || !m_handle)
        return -1;
    Request request;
    request.Url = DirectoryUrl(m_remoteDir) + Escape(m_handle->Curl, name);
    request.NoBody = true;
    if (!Perform(request))
        return -1;
    curl_off_t size = -1;
    curl_easy_getinfo(m_handle->Curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    return size;
}

// Uploads under the unfinished name and renames after the transfer, so a broken transfer does not
// touch the live file. If only the renaming failed, ReplaceByRenames moves the old file out of the
// way first. Once renames are known to be refused, the file is stored directly under its final
// name.
bool FtpSession::PutFile(const std::string& localPath, const std::string& remoteName) {
    if (!CheckName(remoteName))
        return false;
    if (!m_handle) {
        return Refuse("Not connected");
    }
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(localPath.c_str(), "rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) {
        return Refuse("Cannot read the local file '" + localPath + "'");
    }
    if (m_renamesRefused)
        return Store(file.get(), remoteName, {});
    const std::string unfinished = remoteName + UnfinishedSuffix;
    bool ok =
        Store(file.get(), unfinished, {"RNFR " + Below(unfinished), "RNTO " + Below(remoteName)});
    // The file arrived but was not renamed: some servers rename only onto a free name, some
    // never rename.
    if (!ok && m_lastCode == CURLE_QUOTE_ERROR) {
        ok = ReplaceByRenames(unfinished, remoteName);
        if (!ok && m_renamesRefused)
            ok = Store(file.get(), remoteName, {});
    }
    // A transfer the server cut short leaves its part under the unfinished name; while the
    // connection stands that part goes at once (the next run's orphan pass takes the rest).
    if (!ok && !LosesConnection(static_cast<CURLcode>(m_lastCode))) {
        // Command overwrites the error even when it succeeds; the caller should get the reason the
        // upload failed, not the result of the cleanup.
        const std::string error = m_lastError;
        const Failure failure = m_lastFailure;
        Command("DELE", unfinished);
        m_lastError = error;
        m_lastFailure = failure;
    } else if (ok && m_renamesRefused) {
        // The direct upload succeeded after this call found renames refused, so the copy under the
        // unfinished name is left over.
        Command("DELE", unfinished);
    }
    return ok;
}

// Measures and rewinds on each call, because PutFile may store the same open file twice and the
// first transfer leaves it read to the end. The commands in "then" run on the server after the
// data has arrived. m_lastCode tells PutFile whether the transfer or those commands failed.
bool FtpSession::Store(std::FILE* file, const std::string& name, std::vector<std::string> then) {
    Request request;
    std::fseek(file, 0, SEEK_END);
    request.UploadSize = static_cast<curl_off_t>(std::ftell(file));
    std::rewind(file);
    request.Url = DirectoryUrl(m_remoteDir) + Escape(m_handle->Curl, name);
    request.Upload = file;
    request.PostQuote = std::move(then);
    // Progress calls fill in a running average; after a success libcurl's own figure replaces it
    // if it is above zero.
    m_uploadRate = 0;
    const bool ok = Perform(request);
    m_lastCode = request.Code;
    curl_off_t rate = 0;
    if (ok && curl_easy_getinfo(m_handle->Curl, CURLINFO_SPEED_UPLOAD_T, &rate) == CURLE_OK &&
        rate > 0)
        m_uploadRate = static_cast<double>(rate);
    return ok;
}

// The live file is set aside, not deleted, until the new one is in its place: a server that
// refuses the second rename gets the live file back. A server that refuses even the first
// rename does not rename at all; from then on files are stored under their names directly.
bool FtpSession::ReplaceByRenames(const std::string& unfinished, const std::string& remoteName) {
    // Only a file is set aside: a folder of that name stays where it is, and the upload fails.
    if (GetSize(remoteName) < 0)
        return false;
    const std::string aside = remoteName + ReplacedSuffix;
    if (!Rename(remoteName, aside)) {
        // A lost connection says nothing about whether the server renames, so only a failure on a
        // standing connection sets the flag.
        if (!LosesConnection(static_cast<CURLcode>(m_lastCode))) {
            m_renamesRefused = true;
            Notice("The server " + Hostname +
                   " refuses to rename files, so each file is "
                   "stored under its own name directly: a transfer that breaks off leaves a "
                   "partial file on the site until the next run sends it again.");
        }
        return false;
    }
    if (Rename(unfinished, remoteName)) {
        Command("DELE", aside);
        return true;
    }
    // Saved because the rename that puts the live file back overwrites both, and the failed second
    // rename is the one to report.
    const std::string error = m_lastError;
    const Failure failure = m_lastFailure;
    Rename(aside, remoteName);
    m_lastError = error;
    m_lastFailure = failure;
    return false;
}

void FtpSession::Notice(const std::string& text) {
    Log(text);
    if (OnNotice)
        OnNotice(text);
}

// Sends both commands ahead of a request that transfers nothing. libcurl stops at the first
// refused command, so RNTO is not sent after a failed RNFR. Unlike Command it records m_lastCode,
// which ReplaceByRenames reads to tell a refusal from a lost connection.
bool FtpSession::Rename(const std::string& from, const std::string& to) {
    if (!CheckName(from) || !CheckName(to))
        return false;
    Request request;
    request.Url = DirectoryUrl(m_remoteDir);
    request.NoBody = true;
    request.Quote = {"RNFR " + Below(from), "RNTO " + Below(to)};
    const bool ok = Perform(request);
    m_lastCode = request.Code;
    return ok;
}

bool FtpSession::Refuse(const std::string& text) {
    m_lastFailure = Failure::Other;
    m_lastError = text;
    return false;
}

// Runs one raw command on a name in the current folder. It leaves m_lastCode alone, so PutFile's
// cleanup does not disturb the code of the upload.
bool FtpSession::Command(const std::string& verb, const std::string& name) {
    if (!CheckName(name))
        return false;
    if (!m_handle) {
        return Refuse("Not connected");
    }
    Request request;
    request.Url = DirectoryUrl(m_remoteDir);
    request.NoBody = true;
    request.Quote.push_back(verb + " " + Below(name)); // absolute: independent of the CWD state
    return Perform(request);
}

bool FtpSession::DeleteRemoteFile(const std::string& name) {
    return Command("DELE", name);
}

// Creates a single level, since CheckName refuses a name with "/" in it.
bool FtpSession::CreateRemoteDir(const std::string& name) {
    return Command("MKD", name);
}

bool FtpSession::RemoveRemoteDir(const std::string& name) {
    return Command("RMD", name);
}
