/*
 * Runs FTP sessions against a local test server and checks both ends: what the session reports and
 * what then lies in the server's folder. A test fills in the session's public fields, connects,
 * and works with remote folders and files from there. The plain server and the TLS server have a
 * fixture each, and a third one slows the server down so that an upload can be stopped midway. The
 * session log shows which commands went out, above all that no user name is sent over a connection
 * that was refused. Files written to the control folder change the plain server's behaviour while
 * it runs.
 */
#include "platform/net/FtpSession.h"
#include "tests/support/LocalFtpServer.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestCertificate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

// A server without TLS, which the sessions of these tests are allowed to use; the control
// folder changes what the server does while it runs.
class FtpSessionTest : public ::testing::Test {
protected:
    // The comma expression creates both folders before it yields m_root, so they exist when the
    // server is constructed. It relies on m_scratch, m_root and m_control being initialised
    // already, which the declaration order below provides.
    explicit FtpSessionTest(std::vector<std::string> serverOptions = {})
        : m_root(m_scratch.Path() / "server"), m_control(m_scratch.Path() / "control"),
          m_server((fs::create_directory(m_root), fs::create_directory(m_control), m_root),
                   "webuser", "s3cret-Pw", WithControl(std::move(serverOptions), m_control)) {}

    // Static, because it runs in the constructor's initialiser list, before the fixture is
    // complete. The control option goes after the options a derived fixture passes in.
    static std::vector<std::string> WithControl(std::vector<std::string> options,
                                                const fs::path& control) {
        options.insert(options.end(), {"--control", control.string()});
        return options;
    }

    // Only fills in fields; the test connects by itself and may change a field before that. The
    // log is switched on because the tests search it.
    void SetUpSession(FtpSession& ftp, const std::string& password) const {
        ftp.Hostname = "127.0.0.1";
        ftp.Port = m_server.Port();
        ftp.Username = m_server.User();
        ftp.Password = password;
        ftp.RequireTls = false;
        ftp.KeepSessionLog = true;
    }

    // The order matters: both paths are built from m_scratch and the server needs all three.
    // Destruction runs the other way, so the server goes before the folder it works in.
    ScratchFolder m_scratch;
    fs::path m_root;
    fs::path m_control;
    LocalFtpServer m_server;
};

// Sorted, so the expected text does not depend on the order in which the server lists its folder.
// A bracket sorts before small letters, hence "[g1]|a b.htm|". The tests call GetDirCount() just
// before this, to have a fresh listing in Entries().
std::string Names(const FtpSession& ftp) {
    std::vector<std::string> names;
    for (const FtpListing::Entry& entry : ftp.Entries())
        names.push_back(entry.IsDirectory ? "[" + entry.Name + "]" : entry.Name);
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names)
        text += name + "|";
    return text;
}

TEST_F(FtpSessionTest, LogsInAndKeepsThePasswordOutOfItsTexts) {
    FtpSession wrong;
    // The wrong password contains the right one, so the search for "s3cret-Pw" in this session's
    // log below would find either of them.
    SetUpSession(wrong, "not-the-s3cret-Pw");
    EXPECT_FALSE(wrong.Connect());
    EXPECT_FALSE(wrong.IsConnected());
    EXPECT_NE(wrong.LastError().find("Login failed for user 'webuser' on 127.0.0.1"),
              std::string::npos)
        << wrong.LastError();
    // A session whose login failed reports that it is not connected, unlike one that had been
    // connected and lost its server, which logs in again.
    EXPECT_FALSE(wrong.ChangeRemoteDir("/"));
    EXPECT_EQ(wrong.LastError(), "Not connected");

    FtpSession ftp;
    SetUpSession(ftp, "s3cret-Pw");
    ASSERT_TRUE(ftp.Connect()) << ftp.LastError();
    EXPECT_TRUE(ftp.IsConnected());
    EXPECT_EQ(ftp.RemoteDir(), "/");
    EXPECT_NE(ftp.SessionLog().find("USER webuser"), std::string::npos) << ftp.SessionLog();
    EXPECT_NE(ftp.SessionLog().find("PASS ****"), std::string::npos);
    EXPECT_EQ(ftp.SessionLog().find("s3cret-Pw"), std::string::npos) << ftp.SessionLog();
    EXPECT_EQ(wrong.SessionLog().find("s3cret-Pw"), std::string::npos) << wrong.SessionLog();
    ftp.Disconnect();
    EXPECT_FALSE(ftp.IsConnected());
}

TEST_F(FtpSessionTest, RefusesAnUnreachableServer) {
    FtpSession ftp;
    SetUpSession(ftp, "s3cret-Pw");
    ftp.Port = 1; // nothing listens there
    EXPECT_FALSE(ftp.Connect());
    EXPECT_FALSE(ftp.LastError().empty());
    // The port is still the dead one, so the exact message shows that the name itself was refused
    // and not the connection.
    ftp.Hostname = "127.0.0.1/evil";
    EXPECT_FALSE(ftp.Connect());
    EXPECT_EQ(ftp.LastError(), "Invalid FTP server name '127.0.0.1/evil'");
}

TEST_F(FtpSessionTest, MovesBetweenFoldersAndSendsFiles) {
    FtpSession ftp;
    SetUpSession(ftp, "s3cret-Pw");
    ASSERT_TRUE(ftp.Connect()) << ftp.LastError();
    const fs::path local = m_scratch.Write("local/a b.htm", "<p>twelve</p>");

    ASSERT_TRUE(ftp.CreateRemoteDir("site")) << ftp.LastError();
    EXPECT_FALSE(ftp.CreateRemoteDir("site")); // exists already
    ASSERT_TRUE(ftp.ChangeRemoteDir("site")) << ftp.LastError();
    EXPECT_EQ(ftp.RemoteDir(), "/site");
    ASSERT_TRUE(ftp.PutFile(local.string(), "a b.htm")) << ftp.LastError();
    EXPECT_EQ(ScratchFolder::Read(m_root / "site" / "a b.htm"), "<p>twelve</p>");
    // "<p>" is 3 bytes, "twelve" 6 and "</p>" 4, together 13. A negative size stands for failure,
    // so 0 remains free for an empty file.
    EXPECT_EQ(ftp.GetSize("a b.htm"), 13);
    EXPECT_LT(ftp.GetSize("missing.htm"), 0);
    ASSERT_TRUE(ftp.CreateRemoteDir("g1"));
    EXPECT_LT(ftp.GetSize("g1"), 0); // a folder is no file
    EXPECT_EQ(ftp.GetDirCount(), 2);
    EXPECT_EQ(Names(ftp), "[g1]|a b.htm|");

    // A refused change of folder must leave RemoteDir() as it was, or later relative names would
    // be taken from the wrong place.
    EXPECT_FALSE(ftp.ChangeRemoteDir("nowhere"));
    EXPECT_EQ(ftp.RemoteDir(), "/site");
    // The path comes back resolved, as "/site" and not as "/site/g1/..".
    ASSERT_TRUE(ftp.ChangeRemoteDir("g1/.."));
    EXPECT_EQ(ftp.RemoteDir(), "/site");
    ASSERT_TRUE(ftp.ChangeRemoteDir(".."));
    EXPECT_EQ(ftp.RemoteDir(), "/");
    ASSERT_TRUE(ftp.ChangeRemoteDir("/site/g1"));
    // An empty folder counts 0 entries and is no error.
    EXPECT_EQ(ftp.GetDirCount(), 0);
    // Back to the parent, because the names deleted below are relative to it.
    ASSERT_TRUE(ftp.ChangeRemoteDir("/site"));

    EXPECT_FALSE(ftp.PutFile((m_scratch.Path() / "none.htm").string(), "none.htm"));
    EXPECT_FALSE(ftp.DeleteRemoteFile("missing.htm"));
    EXPECT_TRUE(ftp.IsConnected()); // a refused command keeps the session
    ASSERT_TRUE(ftp.DeleteRemoteFile("a b.htm")) << ftp.LastError();
    EXPECT_FALSE(fs::exists(m_root / "site" / "a b.htm"));
    ASSERT_TRUE(ftp.RemoveRemoteDir("g1")) << ftp.LastError();
    EXPECT_FALSE(fs::exists(m_root / "site" / "g1"));
}

TEST_F(FtpSessionTest, RefusesNamesThatWouldSmuggleCommands) {
    FtpSession ftp;
    SetUpSession(ftp, "s3cret-Pw");
    ASSERT_TRUE(ftp.Connect()) << ftp.LastError();
    m_scratch.Write("server/keep.htm", "x");
    // CR LF ends an FTP command line, so the first name would carry a second command that deletes
    // keep.htm. The others lead out of the current folder or name nothing in it.
    for (const char* name : {"x\r\nDELE keep.htm", "../keep.htm", "", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ftp.DeleteRemoteFile(name));
        EXPECT_FALSE(ftp.CreateRemoteDir(name));
    }
    // The refusals alone would not show that nothing was sent; the surviving file does.
    EXPECT_TRUE(fs::exists(m_root / "keep.htm"));
}

TEST_F(FtpSessionTest, ReconnectsByItselfAfterTheServerHangsUp) {
    FtpSession ftp;
    SetUpSession(ftp, "s3cret-Pw");
    ASSERT_TRUE(ftp.Connect()) << ftp.LastError();
    ASSERT_TRUE(ftp.CreateRemoteDir("site"));
    // The session is not told about this; it finds out when it sends its next command.
    m_server.DropClients();
    EXPECT_TRUE(ftp.ChangeRemoteDir("site")) << ftp.LastError();
    const std::string& log = ftp.SessionLog();
    // The inner search finds the first login and the outer one starts a character later, so a
    // result means a second login. With no login at all, npos + 1 wraps to 0 and the outer search
    // fails as well.
    EXPECT_NE(log.find("USER webuser", log.find("USER webuser") + 1), std::string::npos) << log;
}

TEST_F(FtpSessionTest, RefusesAServerWithoutTlsUnlessPlainFtpIsAllowed) {
    FtpSession ftp;
    SetUpSession(ftp, "s3cret-Pw");
    // Must come after SetUpSession(), which switches the requirement off.
    ftp.RequireTls = true;
    EXPECT_FALSE(ftp.Connect());
    EXPECT_EQ(ftp.LastFailure(), FtpSession::Failure::NoTls);
    // rfind with position 0 can match at the very start only, so this tests how the message begins
    // and leaves its ending open.
    EXPECT_EQ(ftp.LastError().rfind("The server 127.0.0.1 does not offer an encrypted (TLS) "
                                    "session",
                                    0),
              0u)
        << ftp.LastError();
    // The session did ask for TLS and stopped at the refusal, before the user name.
    EXPECT_NE(ftp.SessionLog().find("AUTH TLS"), std::string::npos) << ftp.SessionLog();
    EXPECT_EQ(ftp.SessionLog().find("USER"), std::string::npos) << "nothing sent in the clear";

    // The same object can connect after a failure once its fields allow it.
    ftp.RequireTls = false;
    ASSERT_TRUE(ftp.Connect()) << ftp.LastError();
    EXPECT_FALSE(ftp.IsEncrypted());
}

// Regression: allowing plain FTP overrode a named certificate, so a server answering AUTH with
// an error got the password in the clear.
TEST_F(FtpSessionTest, ASiteThatNamesItsCertificateNeverFallsBackToPlainFtp) {
    const fs::path caFile = m_scratch.Write("ca.pem", "not used: the server offers no TLS");
    // Either way of naming a certificate must be enough by itself, so each site sets one field and
    // leaves the other empty. The 64 letters have the length of a SHA-256 fingerprint in hex
    // digits.
    const struct {
        std::string caFile;
        std::string fingerprint;
    } sites[] = {{caFile.string(), ""}, {"", std::string(64, 'a')}};
    for (const auto& site : sites) {
        FtpSession ftp;
        SetUpSession(ftp, "s3cret-Pw");
        // This permission is the point of the test: the named certificate has to outweigh it.
        ftp.RequireTls = false;
        ftp.CaFile = site.caFile;
        ftp.TrustedFingerprint = site.fingerprint;
        EXPECT_FALSE(ftp.Connect()) << site.caFile << site.fingerprint;
        EXPECT_EQ(ftp.LastFailure(), FtpSession::Failure::NoTls);
        EXPECT_EQ(ftp.SessionLog().find("USER"), std::string::npos) << ftp.SessionLog();
    }
}

TEST_F(FtpSessionTest, AnUploadAppearsUnderItsNameOnlyWhenComplete) {
    FtpSession ftp;
    SetUpSession(ftp, "s3cret-Pw");
    ASSERT_TRUE(ftp.Connect()) << ftp.LastError();
    const fs::path local = m_scratch.Write("local/page.htm", "<p>new page</p>");
    m_scratch.Write("server/page.htm", "<p>old page</p>");
    ASSERT_TRUE(ftp.PutFile(local.string(), "page.htm")) << ftp.LastError();
    EXPECT_EQ(ScratchFolder::Read(m_root / "page.htm"), "<p>new page</p>");
    // The data goes to a name with a suffix first and is then renamed to the real one, so a
    // visitor does not meet a half-written page.
    EXPECT_NE(ftp.SessionLog().find("STOR page.htm.qv-upload"), std::string::npos);
    EXPECT_NE(ftp.SessionLog().find("RNTO /page.htm"), std::string::npos);
    // One entry: the name with the suffix is gone after the rename.
    ASSERT_EQ(ftp.GetDirCount(), 1);
    EXPECT_EQ(Names(ftp), "page.htm|");

    // The server hangs up in the middle of the next transfer: the old page stays whole.
    m_scratch.Write("local/page.htm", "<p>newer page</p>");
    // The file's name selects the behaviour and its text the upload that it applies to.
    m_scratch.Write("control/drop-upload", "page.htm");
    EXPECT_FALSE(ftp.PutFile(local.string(), "page.htm"));
    EXPECT_EQ(ScratchFolder::Read(m_root / "page.htm"), "<p>new page</p>");
    // The fragment stays under the name with the suffix, which shows that the break came during
    // the transfer and not before it.
    EXPECT_EQ(ScratchFolder::Read(m_root / "page.htm.qv-upload"), "partial");
}

// Regression: a server that refused the rename after an upload had the live page deleted,
// and then the rename failed again: the page was gone and every later run failed the same way.
TEST_F(FtpSessionTest, ALivePageIsNeverDeletedToMakeRoomForItsNewVersion) {
    // The three servers rename freely, rename only to names not yet taken, or refuse renames. Only
    // the last one may make the session store a file directly under its name.
    const struct {
        const char* renames; // what the server does with renames
        bool storedDirectly;
    } servers[] = {{"", false}, {"free-names-only", false}, {"refused", true}};
    for (const auto& server : servers) {
        SCOPED_TRACE(server.renames);
        m_scratch.Write("control/renames", server.renames);
        m_scratch.Write("server/page.htm", "<p>old page</p>");
        FtpSession ftp;
        SetUpSession(ftp, "s3cret-Pw");
        std::vector<std::string> notices;
        ftp.OnNotice = [&notices](const std::string& text) { notices.push_back(text); };
        ASSERT_TRUE(ftp.Connect()) << ftp.LastError();
        // Two uploads in one session: the second one shows whether the session remembers what it
        // learned from the first.
        for (const char* text : {"<p>new page</p>", "<p>newer page</p>"}) {
            const fs::path local = m_scratch.Write("local/page.htm", text);
            ASSERT_TRUE(ftp.PutFile(local.string(), "page.htm")) << ftp.LastError();
            EXPECT_EQ(ScratchFolder::Read(m_root / "page.htm"), text);
            ASSERT_EQ(ftp.GetDirCount(), 1);
            EXPECT_EQ(Names(ftp), "page.htm|");
        }
        // The page itself is never deleted: only set aside while its new version moves in.
        const std::string& log = ftp.SessionLog();
        // Looks at each deletion in the log. The 15 characters compared end in a dot, so "DELE
        // /page.htm.x" passes as a name with a suffix, while a deletion of the page itself fails.
        for (std::size_t at = log.find("DELE /page.htm"); at != std::string::npos;
             at = log.find("DELE /page.htm", at + 1))
            EXPECT_EQ(log.compare(at, 15, "DELE /page.htm."), 0) << log;
        // One notice for two uploads, so the refusal is reported once per session and not once per
        // file. It is an ASSERT because the next check reads notices[0].
        ASSERT_EQ(notices.size(), server.storedDirectly ? 1u : 0u);
        if (server.storedDirectly) {
            EXPECT_NE(notices[0].find("refuses to rename files"), std::string::npos);
        }
        // Once a server refused, files go straight to their names.
        int viaUnfinished = 0;
        for (std::size_t at = log.find("STOR page.htm.qv-upload"); at != std::string::npos;
             at = log.find("STOR page.htm.qv-upload", at + 1))
            ++viaUnfinished;
        // Where renames are refused, the first upload still tries the name with the suffix and the
        // second does not, which gives 1. Otherwise both uploads use it, which gives 2.
        EXPECT_EQ(viaUnfinished, server.storedDirectly ? 1 : 2) << log;
    }
}

// A server that offers TLS with a self-signed certificate made for the test.
class FtpSessionTlsTest : public ::testing::Test {
protected:
    // The check stands in SetUp() because a skip there also keeps the test body from running, so
    // no test meets the null m_server.
    void SetUp() override {
        if (!TestCertificate::ServerCanOfferTls())
            GTEST_SKIP() << "the test FTP server needs python3-openssl for TLS";
        fs::create_directory(m_root);
        m_server = std::make_unique<LocalFtpServer>(m_root, "webuser", "s3cret-Pw",
                                                    m_certificate.ServerOptions());
    }

    // RequireTls keeps the session's own default here; a test that needs a certain value sets it.
    void SetUpSession(FtpSession& ftp) const {
        ftp.Hostname = "127.0.0.1";
        ftp.Port = m_server->Port();
        ftp.Username = "webuser";
        ftp.Password = "s3cret-Pw";
        ftp.KeepSessionLog = true;
    }

    // m_root and m_certificate are built from m_scratch, so it has to come first. The server comes
    // last and is therefore destroyed before the folder and the certificate.
    ScratchFolder m_scratch;
    fs::path m_root = m_scratch.Path() / "server";
    TestCertificate m_certificate{m_scratch.Path()};
    std::unique_ptr<LocalFtpServer> m_server;
};

TEST_F(FtpSessionTlsTest, RefusesAnUntrustedCertificateBeforeTheLogin) {
    for (const bool plainAllowed : {false, true}) {
        SCOPED_TRACE(plainAllowed);
        FtpSession ftp;
        SetUpSession(ftp);
        ftp.RequireTls = !plainAllowed; // plain FTP allowed never means any certificate
        EXPECT_FALSE(ftp.Connect());
        EXPECT_EQ(ftp.LastFailure(), FtpSession::Failure::Certificate) << ftp.LastError();
        EXPECT_EQ(ftp.SessionLog().find("USER"), std::string::npos) << ftp.SessionLog();
        // 32 bytes as two hex digits each, with 31 colons between them: 64 + 31 = 95. The message
        // must carry the same text, so that a user can compare it and enter it as trusted.
        ASSERT_EQ(ftp.ServerFingerprint().size(), 95u);
        EXPECT_NE(ftp.LastError().find("fingerprint " + ftp.ServerFingerprint()), std::string::npos)
            << ftp.LastError();
    }
    FtpSession ftp;
    SetUpSession(ftp);
    // Well formed but belonging to no certificate here, so the refusal comes from the comparison
    // and not from the format.
    ftp.TrustedFingerprint = std::string(64, 'A'); // some other certificate's
    EXPECT_FALSE(ftp.Connect());
    EXPECT_EQ(ftp.LastFailure(), FtpSession::Failure::Certificate);
}

TEST_F(FtpSessionTlsTest, TrustsTheCertificateByItsCaFileOrItsFingerprint) {
    FtpSession probe;
    SetUpSession(probe);
    // This connection has to fail: it is made to learn the fingerprint, which is available after a
    // refusal too.
    ASSERT_FALSE(probe.Connect());
    std::string fingerprint = probe.ServerFingerprint();
    // Turns "A9:0F" into "a9 0f". The cast to unsigned char is needed because tolower is undefined
    // for negative values other than EOF.
    for (char& c : fingerprint) // as another program may show it
        c = c == ':' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    const fs::path local = m_scratch.Write("local/page.htm", "<p>sent encrypted</p>");
    for (const bool byFingerprint : {false, true}) {
        SCOPED_TRACE(byFingerprint);
        FtpSession ftp;
        SetUpSession(ftp);
        if (byFingerprint)
            ftp.TrustedFingerprint = fingerprint;
        else
            ftp.CaFile = m_certificate.Certificate().string();
        ASSERT_TRUE(ftp.Connect()) << ftp.LastError();
        EXPECT_TRUE(ftp.IsEncrypted());
        // A name for each round, so the folder holds 1 file after the first and 2 after the
        // second.
        const std::string name = byFingerprint ? "b.htm" : "a.htm";
        ASSERT_TRUE(ftp.PutFile(local.string(), name)) << ftp.LastError() << ftp.SessionLog();
        EXPECT_EQ(ScratchFolder::Read(m_root / name), "<p>sent encrypted</p>");
        EXPECT_EQ(ftp.GetDirCount(), byFingerprint ? 2 : 1);
        // PROT P asks for encrypted data connections; without it TLS would cover the commands but
        // not the files.
        EXPECT_NE(ftp.SessionLog().find("PROT P"), std::string::npos) << "encrypted data too";
    }
}

TEST(TlsServerTrust, ReadsAFingerprintAsOtherProgramsWriteIt) {
    // Builds 32 pairs, "A9:0F:A9:0F" and so on, which is the normal form: capitals with colons.
    // The letters make a difference in case visible, and the zero shows that leading zeros
    // survive.
    std::string normal;
    for (int i = 0; i < 32; ++i)
        normal += (i ? ":" : "") + std::string(i % 2 ? "0F" : "A9");
    std::string lower = normal;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string bare = normal;
    bare.erase(std::remove(bare.begin(), bare.end(), ':'), bare.end());
    // Capitals or small letters, colons or none, a SHA-256 label and blanks around the text all
    // lead to the same normal form.
    for (const std::string& text :
         {normal, lower, "SHA256:" + bare, "sha-256 " + lower, " " + bare + " "})
        EXPECT_EQ(TlsServerTrust::NormalFingerprint(text), normal) << text;
    // Refused are an empty text, 62 digits, 66 digits, the label of another hash, and 64
    // characters of which the first is no hex digit.
    for (const std::string& text :
         {std::string(), bare.substr(2), bare + "00", "SHA1:" + bare, "G" + bare.substr(1)})
        EXPECT_FALSE(TlsServerTrust::NormalFingerprint(text)) << text;
}

class SlowFtpSessionTest : public FtpSessionTest {
protected:
    // The limit is in bytes per second: 8 MiB at 262144 bytes per second take 32 seconds, long
    // enough for a second heartbeat to come.
    SlowFtpSessionTest() : FtpSessionTest({"--read-limit", "262144"}) {}
};

TEST_F(SlowFtpSessionTest, StopsALongUploadAtTheNextHeartbeat) {
    const fs::path big = m_scratch.Write("big.bin", std::string(8 * 1024 * 1024, 'x'));
    FtpSession ftp;
    SetUpSession(ftp, "s3cret-Pw");
    ASSERT_TRUE(ftp.Connect()) << ftp.LastError();
    int beats = 0;
    double rateSeen = 0;
    // The first call sets abort to false and the second to true. The rate is read inside the
    // callback, while the transfer is still running.
    ftp.OnAbortCheck = [&](bool& abort) {
        rateSeen = ftp.UploadRate();
        abort = ++beats == 2;
    };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ftp.PutFile(big.string(), "big.bin"));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Exactly 2, so the session does not ask again once it has been told to stop.
    EXPECT_EQ(beats, 2);
    EXPECT_GT(rateSeen, 0);
    EXPECT_LT(elapsed, std::chrono::seconds(5)); // 32 seconds at the server's pace
    EXPECT_NE(ftp.LastError().find("Operation aborted"), std::string::npos) << ftp.LastError();
    // A stopped transfer ends the connection, whereas a refused command keeps it.
    EXPECT_FALSE(ftp.IsConnected());
}

} // namespace
