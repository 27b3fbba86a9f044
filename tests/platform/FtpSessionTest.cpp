#include "platform/net/FtpSession.h"
#include "tests/support/LocalFtpServer.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class FtpSessionTest : public ::testing::Test {
protected:
    explicit FtpSessionTest(const std::vector<std::string>& serverOptions = {})
        : m_root(m_scratch.Path() / "server"),
          m_server((fs::create_directory(m_root), m_root), "webuser", "s3cret-Pw", serverOptions) {}

    void SetUpSession(FtpSession& ftp, const std::string& password) const {
        ftp.Hostname = "127.0.0.1";
        ftp.Port = m_server.Port();
        ftp.Username = m_server.User();
        ftp.Password = password;
        ftp.KeepSessionLog = true;
    }

    ScratchFolder m_scratch;
    fs::path m_root;
    LocalFtpServer m_server;
};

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
    SetUpSession(wrong, "not-the-s3cret-Pw");
    EXPECT_FALSE(wrong.Connect());
    EXPECT_FALSE(wrong.IsConnected());
    EXPECT_NE(wrong.LastError().find("Login failed for user 'webuser' on 127.0.0.1"),
              std::string::npos)
        << wrong.LastError();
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
    EXPECT_EQ(ftp.GetSize("a b.htm"), 13);
    EXPECT_LT(ftp.GetSize("missing.htm"), 0);
    ASSERT_TRUE(ftp.CreateRemoteDir("g1"));
    EXPECT_LT(ftp.GetSize("g1"), 0); // a folder is no file
    EXPECT_EQ(ftp.GetDirCount(), 2);
    EXPECT_EQ(Names(ftp), "[g1]|a b.htm|");

    EXPECT_FALSE(ftp.ChangeRemoteDir("nowhere"));
    EXPECT_EQ(ftp.RemoteDir(), "/site");
    ASSERT_TRUE(ftp.ChangeRemoteDir("g1/.."));
    EXPECT_EQ(ftp.RemoteDir(), "/site");
    ASSERT_TRUE(ftp.ChangeRemoteDir(".."));
    EXPECT_EQ(ftp.RemoteDir(), "/");
    ASSERT_TRUE(ftp.ChangeRemoteDir("/site/g1"));
    EXPECT_EQ(ftp.GetDirCount(), 0);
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
    for (const char* name : {"x\r\nDELE keep.htm", "../keep.htm", "", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ftp.DeleteRemoteFile(name));
        EXPECT_FALSE(ftp.CreateRemoteDir(name));
    }
    EXPECT_TRUE(fs::exists(m_root / "keep.htm"));
}

TEST_F(FtpSessionTest, DeletesEverythingBelowTheCurrentFolder) {
    m_scratch.Write("server/g7/index.htm", "x");
    m_scratch.Write("server/g7/thumbs/a.jpg", "x");
    m_scratch.Write("server/g7/thumbs/deeper/b.jpg", "x");
    m_scratch.Write("server/keep.htm", "x");
    FtpSession ftp;
    SetUpSession(ftp, "s3cret-Pw");
    ASSERT_TRUE(ftp.Connect()) << ftp.LastError();
    ASSERT_TRUE(ftp.ChangeRemoteDir("g7"));
    ASSERT_TRUE(ftp.DeleteTree()) << ftp.LastError();
    EXPECT_TRUE(fs::is_empty(m_root / "g7"));
    EXPECT_EQ(ftp.RemoteDir(), "/g7");
    ASSERT_TRUE(ftp.ChangeRemoteDir(".."));
    ASSERT_TRUE(ftp.RemoveRemoteDir("g7")) << ftp.LastError();
    EXPECT_FALSE(fs::exists(m_root / "g7"));
    EXPECT_TRUE(fs::exists(m_root / "keep.htm"));
}

TEST_F(FtpSessionTest, ReconnectsByItselfAfterTheServerHangsUp) {
    FtpSession ftp;
    SetUpSession(ftp, "s3cret-Pw");
    ASSERT_TRUE(ftp.Connect()) << ftp.LastError();
    ASSERT_TRUE(ftp.CreateRemoteDir("site"));
    m_server.DropClients();
    EXPECT_TRUE(ftp.ChangeRemoteDir("site")) << ftp.LastError();
    const std::string& log = ftp.SessionLog();
    EXPECT_NE(log.find("USER webuser", log.find("USER webuser") + 1), std::string::npos) << log;
}

TEST(FtpSessionTls, UsesOfferedTlsAndRefusesAnUntrustedCertificate) {
    try {
        LocalFtpServer::Interpreter("pyftpdlib, OpenSSL");
    } catch (const std::exception& error) {
        GTEST_SKIP() << error.what() << " (python3-openssl)";
    }
    ScratchFolder scratch;
    const fs::path root = scratch.Path() / "server";
    fs::create_directory(root);
    const std::string cert = (scratch.Path() / "cert.pem").string();
    const std::string key = (scratch.Path() / "key.pem").string();
    ASSERT_TRUE(
        LocalFtpServer::Run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                             key, "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1"}));
    LocalFtpServer server(root, "webuser", "s3cret-Pw", {"--tls-cert", cert, "--tls-key", key});
    FtpSession ftp;
    ftp.Hostname = "127.0.0.1";
    ftp.Port = server.Port();
    ftp.Username = "webuser";
    ftp.Password = "s3cret-Pw";
    ftp.KeepSessionLog = true;
    EXPECT_FALSE(ftp.Connect());
    EXPECT_NE(ftp.SessionLog().find("AUTH TLS"), std::string::npos) << ftp.SessionLog();
    EXPECT_EQ(ftp.SessionLog().find("PASS"), std::string::npos); // nothing sent in the clear
    EXPECT_NE(ftp.LastError().find("certificate"), std::string::npos) << ftp.LastError();
}

class SlowFtpSessionTest : public FtpSessionTest {
protected:
    SlowFtpSessionTest() : FtpSessionTest({"--read-limit", "262144"}) {}
};

TEST_F(SlowFtpSessionTest, StopsALongUploadAtTheNextHeartbeat) {
    const fs::path big = m_scratch.Write("big.bin", std::string(8 * 1024 * 1024, 'x'));
    FtpSession ftp;
    SetUpSession(ftp, "s3cret-Pw");
    ASSERT_TRUE(ftp.Connect()) << ftp.LastError();
    int beats = 0;
    double rateSeen = 0;
    ftp.OnAbortCheck = [&](bool& abort) {
        rateSeen = ftp.UploadRate();
        abort = ++beats == 2;
    };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ftp.PutFile(big.string(), "big.bin"));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(beats, 2);
    EXPECT_GT(rateSeen, 0);
    EXPECT_LT(elapsed, std::chrono::seconds(5)); // 32 seconds at the server's pace
    EXPECT_NE(ftp.LastError().find("Operation aborted"), std::string::npos) << ftp.LastError();
    EXPECT_FALSE(ftp.IsConnected());
}

} // namespace
