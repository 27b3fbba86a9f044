#include "publish/UploadFtpSession.h"

#include "platform/base/QVError.h"
#include "tests/support/LocalFtpServer.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A publish window's view of the session: what it showed, asked and was told to check.
class UploadFtpSessionTest : public ::testing::Test {
protected:
    explicit UploadFtpSessionTest(const std::vector<std::string>& serverOptions = {})
        : m_root(m_scratch.Path() / "server"),
          m_server((fs::create_directory(m_root), m_root), "webuser", "s3cret-Pw", serverOptions) {}

    UploadFtpSession::Settings Settings(const std::string& password) const {
        return {"127.0.0.1", "webuser", password, m_server.Port()};
    }

    UploadFtpSession::Hooks Hooks() {
        UploadFtpSession::Hooks hooks;
        hooks.ShowAndLog = [this](const std::string& text) { m_shown.push_back(text); };
        hooks.AskPassword = [this](const std::string& caption, const std::string& prompt) {
            m_asked.push_back(caption + " / " + prompt);
            return m_answer;
        };
        hooks.ShowTaskCount = [this](double rate) { m_rates.push_back(rate); };
        hooks.PumpEvents = [this] {
            ++m_pumps;
            m_state.StopRequested = m_pumps == m_stopAtPump;
        };
        hooks.CheckTargetFolder = [this] { ++m_folderChecks; };
        return hooks;
    }

    ScratchFolder m_scratch;
    fs::path m_root;
    LocalFtpServer m_server;
    UploadRunState m_state;
    std::string m_answer;
    std::vector<std::string> m_shown;
    std::vector<std::string> m_asked;
    std::vector<double> m_rates;
    int m_pumps = 0;
    int m_stopAtPump = 0; // the pump in which the cancel button is clicked (0: never)
    int m_folderChecks = 0;
};

TEST_F(UploadFtpSessionTest, AsksForThePasswordOnceAndLogsInAgainAfterAHangUp) {
    m_answer = "s3cret-Pw";
    UploadFtpSession session(Settings(""), Hooks(), m_state);
    session.ConnectToFtpServer(false);
    EXPECT_TRUE(m_state.Connected);
    EXPECT_EQ(m_shown, std::vector<std::string>{"Logging in as webuser on 127.0.0.1"});
    EXPECT_EQ(m_asked, std::vector<std::string>{
                           "FTP Password / Enter password for user 'webuser' at 127.0.0.1:"});
    EXPECT_EQ(m_folderChecks, 1);

    m_server.DropClients();
    m_answer.clear(); // a second prompt would now stop the run
    session.ConnectToFtpServer(true);
    EXPECT_TRUE(m_state.Connected);
    EXPECT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_folderChecks, 2);
    EXPECT_TRUE(session.Ftp().ChangeRemoteDir("/")) << session.Ftp().LastError();
    EXPECT_EQ(session.Ftp().SessionLog().find("s3cret-Pw"), std::string::npos);

    session.Close();
    EXPECT_FALSE(m_state.Connected);
    EXPECT_FALSE(session.Ftp().IsConnected());
    EXPECT_EQ(m_rates.size(), 1u);
}

TEST_F(UploadFtpSessionTest, EndsTheLoginWithoutAPasswordOrWithAWrongOne) {
    const struct {
        const char* setting;
        const char* answer;
        const char* description; // its start
        bool stopRequested;
    } cases[] = {
        {"", "", "Upload process stopped by user", true},
        {"wrong", "", "Login failed for user 'webuser' on 127.0.0.1", false},
        {"", "wrong", "Login failed for user 'webuser' on 127.0.0.1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + "/" + c.answer);
        m_state = {};
        m_answer = c.answer;
        m_folderChecks = 0;
        UploadFtpSession session(Settings(c.setting), Hooks(), m_state);
        try {
            session.ConnectToFtpServer(false);
            ADD_FAILURE() << "logged in";
        } catch (const QVError& error) {
            EXPECT_EQ(error.Number(), -1);
            EXPECT_EQ(error.Source(), "frmUpload.ConnectToFtpServer");
            EXPECT_EQ(error.Description().rfind(c.description, 0), 0u) << error.Description();
        }
        EXPECT_EQ(m_state.StopRequested, c.stopRequested);
        EXPECT_FALSE(m_state.Connected);
        EXPECT_EQ(m_folderChecks, 0);
    }
}

class SlowUploadFtpSessionTest : public UploadFtpSessionTest {
protected:
    SlowUploadFtpSessionTest() : UploadFtpSessionTest({"--read-limit", "262144"}) {}
};

TEST_F(SlowUploadFtpSessionTest, AStopRequestAbortsTheRunningTransfer) {
    const fs::path big = m_scratch.Write("big.bin", std::string(8 * 1024 * 1024, 'x'));
    m_stopAtPump = 2; // the cancel button acts inside the pumped events
    UploadFtpSession session(Settings("s3cret-Pw"), Hooks(), m_state);
    session.ConnectToFtpServer(false);
    m_state.Busy = true;
    EXPECT_FALSE(session.Ftp().PutFile(big.string(), "big.bin"));
    EXPECT_EQ(m_pumps, 2); // aborted at the heartbeat after the click
    ASSERT_EQ(m_rates.size(), 2u);
    EXPECT_GT(m_rates[1], 0); // the first may come before the data connection carried a byte
    EXPECT_TRUE(m_state.StopRequested);
    EXPECT_FALSE(m_state.Busy);
    EXPECT_LT(fs::file_size(m_root / "big.bin"), 8u * 1024 * 1024);
    session.Close();
    EXPECT_FALSE(m_state.Connected);
}

} // namespace
