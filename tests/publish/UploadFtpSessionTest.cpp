/*
 * Runs an FTP session against a local server and checks its logins, password prompts, stored
 * passwords and the abort of a transfer. The session reaches the window only through hooks, which
 * the fixture fills with recorders, and it shares the run state with the test. A test prepares its
 * answer, store or stop point, opens a session with ConnectToFtpServer, and then compares what was
 * shown, asked and left in the state.
 */
#include "publish/UploadFtpSession.h"

#include "platform/base/QVError.h"
#include "publish/IPasswordStore.h"
#include "tests/support/LocalFtpServer.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A publish window's view of the session: what it showed, asked and was told to check.
class UploadFtpSessionTest : public ::testing::Test {
protected:
    // The comma expression creates the root folder before the server is started on it. Derived
    // fixtures pass extra server options through the parameter.
    explicit UploadFtpSessionTest(const std::vector<std::string>& serverOptions = {})
        : m_root(m_scratch.Path() / "server"),
          m_server((fs::create_directory(m_root), m_root), "webuser", "s3cret-Pw", serverOptions) {}

    // The test server offers no TLS, which these sessions allow.
    UploadFtpSession::Settings Settings(const std::string& password) const {
        UploadFtpSession::Settings settings;
        // Server and port in one text, as it appears in messages and as the key in the password
        // store; Host and Port carry the same values separately.
        settings.FtpServer = "127.0.0.1:" + std::to_string(m_server.Port());
        settings.Host = "127.0.0.1";
        settings.Port = m_server.Port();
        settings.UserName = "webuser";
        settings.Password = password;
        settings.RequireTls = false;
        return settings;
    }

    // The store pointer is copied here, so m_store must be set before this call. m_answer and
    // m_stopAtPump are read when a hook runs and can still be changed while a session exists.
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
            // Assigned in each pump, so the request lasts only until the next one. Counting starts
            // at 1, which is why 0 never matches.
            m_state.StopRequested = m_pumps == m_stopAtPump;
        };
        hooks.CheckTargetFolder = [this] { ++m_folderChecks; };
        hooks.Passwords = m_store;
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
    // With null the session runs without a password store, as in the tests that do not set one.
    IPasswordStore* m_store = nullptr;
};

// The desktop's password store as a test sees it.
class MemoryPasswordStore : public IPasswordStore {
public:
    std::optional<std::string> Lookup(const std::string& server, const std::string& user) override {
        auto kept = Kept.find({server, user});
        return kept == Kept.end() ? std::nullopt : std::optional(kept->second);
    }
    bool Store(const std::string& server, const std::string& user,
               const std::string& password) override {
        // Counts writes, so a test can tell a password that was merely read from one that was
        // stored again.
        ++Stores;
        Kept[{server, user}] = password;
        return true;
    }
    void Forget(const std::string& server, const std::string& user) override {
        Kept.erase({server, user});
    }
    std::map<std::pair<std::string, std::string>, std::string> Kept;
    int Stores = 0;
};

// The typed password has to stay with the session, because the second login happens after the
// prompt's answer was emptied. The target folder is checked after each of the two logins.
TEST_F(UploadFtpSessionTest, AsksForThePasswordOnceAndLogsInAgainAfterAHangUp) {
    m_answer = "s3cret-Pw";
    UploadFtpSession session(Settings(""), Hooks(), m_state);
    session.ConnectToFtpServer(false);
    EXPECT_TRUE(m_state.Connected);
    const std::string server = "127.0.0.1:" + std::to_string(m_server.Port());
    EXPECT_EQ(m_shown,
              (std::vector<std::string>{"Logging in as webuser on " + server,
                                        "Not encrypted: the password and the files travel to " +
                                            server + " as plain text."}));
    EXPECT_EQ(m_asked, std::vector<std::string>{"FTP Password / Enter password for user 'webuser' "
                                                "at " +
                                                server + ":"});
    EXPECT_EQ(m_folderChecks, 1);

    m_server.DropClients();
    m_answer.clear(); // a second prompt would now stop the run
    session.ConnectToFtpServer(true);
    EXPECT_TRUE(m_state.Connected);
    EXPECT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_folderChecks, 2);
    EXPECT_TRUE(session.Ftp().ChangeRemoteDir("/")) << session.Ftp().LastError();
    // The log may be shown or saved, so the password must not appear in it.
    EXPECT_EQ(session.Ftp().SessionLog().find("s3cret-Pw"), std::string::npos);

    session.Close();
    EXPECT_FALSE(m_state.Connected);
    EXPECT_FALSE(session.Ftp().IsConnected());
    EXPECT_EQ(m_rates.size(), 1u);
}

// An empty answer at the prompt counts as a stop by the user and sets the flag, whereas a wrong
// password is a login failure and leaves it alone. Both end with the same number and source, and
// neither gets as far as the folder check.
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
        // The first case leaves StopRequested set, which would spoil the check of the following
        // ones.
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

// The password typed at the prompt was kept only for the window; it now stays in the desktop's
// store where one runs, and one that no longer logs in is taken out again.
TEST_F(UploadFtpSessionTest, KeepsAPasswordThatLoggedInInThePasswordStore) {
    MemoryPasswordStore store;
    // Has to come before the first Hooks() call, which copies the pointer.
    m_store = &store;
    // Built from the settings' own server text, port included, so it equals the key the session
    // uses.
    const std::pair<std::string, std::string> key{Settings("").FtpServer, "webuser"};
    m_answer = "s3cret-Pw";
    {
        UploadFtpSession session(Settings(""), Hooks(), m_state);
        session.ConnectToFtpServer(false);
    }
    EXPECT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(store.Kept[key], "s3cret-Pw");
    {
        UploadFtpSession later(Settings(""), Hooks(), m_state);
        later.ConnectToFtpServer(false);
    }
    EXPECT_EQ(m_asked.size(), 1u) << "the next window takes the kept password";
    // Logging in with a password taken from the store does not write it back.
    EXPECT_EQ(store.Stores, 1);

    // Makes the kept password wrong for the server, so the next login fails with it.
    store.Kept[key] = "changed-on-the-server";
    {
        UploadFtpSession stale(Settings(""), Hooks(), m_state);
        try {
            stale.ConnectToFtpServer(false);
            ADD_FAILURE() << "logged in";
        } catch (const QVError& error) {
            EXPECT_NE(error.Description().find("password kept in the desktop's password store was "
                                               "removed"),
                      std::string::npos)
                << error.Description();
        }
    }
    EXPECT_EQ(store.Kept.count(key), 0u);
    // A stale password ends in an error without a new prompt in the same attempt.
    EXPECT_EQ(m_asked.size(), 1u);

    // A password read from a site file goes into the store too: saving the file leaves it out.
    {
        UploadFtpSession fromFile(Settings("s3cret-Pw"), Hooks(), m_state);
        fromFile.ConnectToFtpServer(false);
    }
    // The entry was removed above, so it can only have come from this last login.
    EXPECT_EQ(store.Kept[key], "s3cret-Pw");
    EXPECT_EQ(m_asked.size(), 1u);
}

class SlowUploadFtpSessionTest : public UploadFtpSessionTest {
protected:
    SlowUploadFtpSessionTest() : UploadFtpSessionTest({"--read-limit", "262144"}) {}
};

// Stops an upload halfway and checks what is left behind: the run state, the rates shown and the
// partial file on the server.
TEST_F(SlowUploadFtpSessionTest, AStopRequestAbortsTheRunningTransfer) {
    // At 8 MiB the file is 32 times the read limit given to the server, so the transfer is still
    // running when the second pump comes.
    const fs::path big = m_scratch.Write("big.bin", std::string(8 * 1024 * 1024, 'x'));
    m_stopAtPump = 2; // the cancel button acts inside the pumped events
    UploadFtpSession session(Settings("s3cret-Pw"), Hooks(), m_state);
    session.ConnectToFtpServer(false);
    // PutFile is called directly here, so the test marks the run as busy itself to see the flag
    // cleared afterwards.
    m_state.Busy = true;
    EXPECT_FALSE(session.Ftp().PutFile(big.string(), "big.bin"));
    EXPECT_EQ(m_pumps, 2); // aborted at the heartbeat after the click
    ASSERT_EQ(m_rates.size(), 2u);
    EXPECT_GT(m_rates[1], 0); // the first may come before the data connection carried a byte
    // A third pump would have reset this flag, so it also confirms that pumping ended with the
    // click.
    EXPECT_TRUE(m_state.StopRequested);
    EXPECT_FALSE(m_state.Busy);
    // The part that arrived lies under the unfinished name, never under the file's own.
    EXPECT_FALSE(fs::exists(m_root / "big.bin"));
    EXPECT_LT(fs::file_size(m_root / "big.bin.qv-upload"), 8u * 1024 * 1024);
    session.Close();
    EXPECT_FALSE(m_state.Connected);
}

} // namespace
