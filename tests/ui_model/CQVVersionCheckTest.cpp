/*
 * Turns a version server's reply into an answer for the user, and tests which addresses may be
 * asked and how newsletter page addresses are built. The first tests call the static functions and
 * the two-address constructor directly. The fixture tests take the longer path: an ini in a
 * scratch folder names a local HTTP server, the check reads that setting, sends its request and
 * interprets what comes back.
 */
#include "ui/model/CQVVersionCheck.h"

#include "foundation/ProgramInfo.h"
#include "platform/base/QVError.h"

#include "tests/support/LocalHttpServer.h"
#include "tests/support/ProgramIniChoice.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

using Answer = CQVVersionCheck::Answer;

TEST(VersionCheckTest, RepliesMeanWhatTheyTellTheUser) {
    struct Case {
        const char* reply;
        Answer::Kind kind;
        std::string text;
        int issue;
    };
    // A reply is split at the first "||", so "3||a||b" is issue 3 with the message "a||b". A
    // positive number is the issue of a new version; a negative one means beta, drops the message
    // and leaves the issue at 0. "5||" keeps the blank line before its empty message.
    const Case cases[] = {
        {"0", Answer::Current, "You are using the current version.", 0},
        {"0||Thanks", Answer::Current, "You are using the current version.\r\n\r\nThanks", 0},
        {"5||", Answer::NewVersion, "There is a new version available.\r\n\r\n", 5},
        {"3||a||b", Answer::NewVersion, "There is a new version available.\r\n\r\na||b", 3},
        {"-1||not shown", Answer::Beta, "You are using a beta version.", 0},
        {" 12 ||x", Answer::NewVersion, "There is a new version available.\r\n\r\nx", 12},
        {"", Answer::Unreachable, "Unable to contact web server.", 0},
    };
    for (const Case& c : cases) {
        const Answer answer = CQVVersionCheck::Interpret(c.reply);
        EXPECT_EQ(answer.What, c.kind) << c.reply;
        EXPECT_EQ(answer.Text, c.text) << c.reply;
        EXPECT_EQ(answer.Issue, c.issue) << c.reply;
    }
}

TEST(VersionCheckTest, AStatusThatIsNoNumberIsATypeMismatch) {
    // The whole status must be a whole number: "5x||" fails on the trailing letter and "||message"
    // on an empty status, although a wholly empty reply counts as no contact.
    for (const char* reply : {"abc", "abc||5", "5x||", "||message", "1.5"}) {
        try {
            CQVVersionCheck::Interpret(reply);
            ADD_FAILURE() << reply << " was taken";
        } catch (const QVError& error) {
            EXPECT_EQ(error.Number(), 13) << reply;
        }
    }
}

TEST(VersionCheckTest, NewsletterPagesHaveAtLeastThreeDigits) {
    EXPECT_EQ(CQVVersionCheck::NewsletterName(7), "qvn007.htm");
    EXPECT_EQ(CQVVersionCheck::NewsletterName(123), "qvn123.htm");
    EXPECT_EQ(CQVVersionCheck::NewsletterName(1234), "qvn1234.htm");
    const CQVVersionCheck check("https://updates.example.org/", "https://news.example.org");
    EXPECT_EQ(check.NewsletterPage(5), "https://news.example.org/qvn005.htm");
    // Without a site of their own the pages are on the version server.
    EXPECT_EQ(CQVVersionCheck("https://updates.example.org", "").NewsletterPage(5),
              "https://updates.example.org/qvn005.htm");
}

TEST(VersionCheckTest, OnlyAnHttpsServerOrThisMachineIsAsked) {
    EXPECT_TRUE(CQVVersionCheck("https://updates.example.org", "").Enabled());
    EXPECT_TRUE(CQVVersionCheck("http://127.0.0.1:8080", "").Enabled());
    for (const char* refused :
         {"", "   ", "http://updates.example.org", "ftp://updates.example.org",
          "http://127.0.0.1.example.org", "http://localhost:80@example.org", "file:///etc/passwd",
          "updates.example.org"})
        EXPECT_FALSE(CQVVersionCheck(refused, "").Enabled()) << refused;
    // A newsletter site that is refused falls back to the version server.
    EXPECT_EQ(CQVVersionCheck("https://u.example.org", "http://news.example.org").NewsletterPage(1),
              "https://u.example.org/qvn001.htm");
}

class VersionServerTest : public testing::Test {
protected:
    CQVVersionCheck CheckFromIni(const std::string& server) {
        m_ini = ProgramIniChoice(m_scratch, "[Version Check]\nVersionServer=" + server + "\n");
        return CQVVersionCheck(m_ini);
    }

    ScratchFolder m_scratch;
    // Declared after the scratch folder, so it is destroyed first.
    CFileChoice m_ini;
};

TEST_F(VersionServerTest, TheCheckSendsTheVersionAndReadsTheReply) {
    // The handler holds this by reference, so assigning to it changes the next reply. It is
    // declared before the server and so outlives it.
    std::string reply;
    LocalHttpServer server([&reply](const LocalHttpServer::Request&) {
        return LocalHttpServer::Answer("text/plain", reply);
    });
    const CQVVersionCheck check = CheckFromIni(server.Url(""));
    ASSERT_TRUE(check.Enabled());

    reply = "9||Version 8.5 is out";
    Answer answer = check.Check();
    EXPECT_EQ(answer.What, Answer::NewVersion);
    EXPECT_EQ(answer.Issue, 9);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].Path, "/qvup/version.php");
    EXPECT_EQ(server.Requests()[0].Query,
              "maj=" + std::to_string(ProgramInfo::VersionMajor) +
                  "&min=" + std::to_string(ProgramInfo::VersionMinor) +
                  "&bld=" + std::to_string(ProgramInfo::VersionRevision));

    // The same check object asks again; an answer kept from the first call would still say
    // NewVersion.
    reply = "0";
    EXPECT_EQ(check.Check().What, Answer::Current);

    // A page that arrives without a number is an error, not an unreachable server.
    reply = "<html>Server busy</html>";
    EXPECT_THROW(check.Check(), QVError);
}

TEST_F(VersionServerTest, NoAnswerIsUnreachableAndNoAddressIsOff) {
    LocalHttpServer server({});
    // The server answers 404: no reply.
    EXPECT_EQ(CheckFromIni(server.Url("")).Check().What, Answer::Unreachable);
    EXPECT_FALSE(CheckFromIni("").Enabled());
}

} // namespace
