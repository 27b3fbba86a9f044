#include "UploadRunFixture.h"

#include "platform/base/QVError.h"
#include "publish/CQVUploadContext.h"
#include "publish/CQVUploadStatusFile.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestCertificate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>

namespace {

using namespace UploadRunTesting;
namespace fs = std::filesystem;

using Uploads = std::map<std::string, std::string>;

TEST_F(UploadRunTest, SendsEverythingOnceThenOnlyWhatChangedAndDeletesOnlyItsOwnFiles) {
    m_scratch.Write("account/public_html/notmine.htm", "another site's page");
    m_scratch.Write("account/public_html/.htaccess", "Options -Indexes");

    ASSERT_EQ(Run(), 0) << (m_view.Errors.empty() ? "" : m_view.Errors[0]);
    EXPECT_EQ(m_view.Uploads(m_site), (Uploads{{"g1/p1.htm", "No remote file"},
                                               {"g1/p2.htm", "No remote file"},
                                               {"images/family/photo.jpg", "No remote file"},
                                               {"index.htm", "No remote file"},
                                               {"style.css", "No remote file"}}));
    EXPECT_EQ(m_view.Statuses.back(), "Done");
    EXPECT_EQ(m_view.OverallValue, m_view.OverallMaximum);
    EXPECT_EQ(m_view.CancelCaption, "Close");
    EXPECT_TRUE(m_view.Errors.empty());

    // Nothing changed: the site's own root files are recorded too, so nothing is sent.
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(m_view.Uploads(m_site), Uploads{});

    // One page grows, one keeps its size with a new time, one page and one root file go.
    m_scratch.Write("Family-o/g1/p1.htm", "<p>one, longer</p>");
    fs::last_write_time(m_site / "style.css",
                        fs::last_write_time(m_site / "style.css") + std::chrono::hours(1));
    fs::remove(m_site / "g1/p2.htm");
    m_scratch.Write("account/public_html/old.htm", "a page this site once had");
    RecordBuild(true); // the site as built again
    ASSERT_EQ(Run(), 0);
    const Uploads third = m_view.Uploads(m_site);
    ASSERT_EQ(third.size(), 2u);
    EXPECT_EQ(third.at("g1/p1.htm"), "Size 10 v 18");
    EXPECT_EQ(third.at("style.css").rfind("Date ", 0), 0u) << third.at("style.css");
    EXPECT_TRUE(m_view.Showed("Deleting orphan file 'p2.htm'"));

    auto remote = Tree(m_webRoot);
    EXPECT_EQ(remote.erase("notmine.htm"), 1u); // never sent by this site: kept
    EXPECT_EQ(remote.erase(".htaccess"), 1u);
    EXPECT_EQ(remote.erase("old.htm"), 1u); // not recorded as this site's either
    EXPECT_EQ(remote, Tree(m_site));
}

// After an upload whose last file was small the label read "K/sec" with no number.
TEST(UploadTaskCount, TheRateAlwaysShowsANumber) {
    const struct {
        double bytesPerSecond;
        const char* shown;
    } cases[] = {
        {0, "Task 3 of 9\r\n"},           {40, "Task 3 of 9\r\n0.1K/sec"},
        {300, "Task 3 of 9\r\n0.3K/sec"}, {1000, "Task 3 of 9\r\n1K/sec"},
        {2048, "Task 3 of 9\r\n2K/sec"},  {5000000, "Task 3 of 9\r\n4,883K/sec"},
    };
    for (const auto& c : cases) {
        RecordingView view;
        CQVUploadContext context(CQVUploadSettings{}, view, nullptr);
        context.TaskNumber = 3;
        context.TaskTotal = 9;
        context.ShowTaskCount(c.bytesPerSecond);
        EXPECT_EQ(view.TaskCount, c.shown) << c.bytesPerSecond;
    }
}

TEST_F(UploadRunTest, AFileDeletedOnTheServerIsSentAgain) {
    ASSERT_EQ(Run(), 0);
    fs::remove(m_webRoot / "g1/p1.htm");
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(m_view.Uploads(m_site), (Uploads{{"g1/p1.htm", "No remote file"}}));
}

TEST_F(UploadRunTest, TheLogHasItsHeaderAndTheSessionButNoPassword) {
    m_scratch.Write("Family-o/caf\xC3\xA9.htm", "menu");
    ASSERT_EQ(Run(), 0);
    EXPECT_NE(Log().find("caf\xE9.htm' (No remote file)"), std::string::npos)
        << "Windows-1252 text";
    ASSERT_EQ(Run(), 0);
    const std::string log = Log();
    EXPECT_EQ(log.find("*** Application Log ***"), log.rfind("*** Application Log ***"))
        << "each run starts the log afresh";
    const std::string root = m_scratch.Path().string();
    for (const std::string& line : std::vector<std::string>{
             "Quorvel:       8.", "This file:     " + root + "/qv-ftp.log\r\n",
             "SDF file:      " + root + "/Family.sdf\r\n", "FTP2:          v", "ZIP:           v",
             "Upload Method: FTP\r\n", "PMW Server ID: 7\r\n", "FTP Server:    127.0.0.1\r\n",
             "User Name:     webuser\r\n", "Source Folder: '" + root + "/Family-o/'\r\n",
             "Target Folder: '/public_html'\r\n\r\n*** Application Log ***\r\n",
             " Adding regular folder " + root + "/Family-o/g1\r\n", " Done\r\n*** FTP Log ***\r\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_NE(log.find("SIZE "), std::string::npos); // the session's own log follows
    EXPECT_EQ(log.find(Password), std::string::npos);
}

TEST_F(UploadRunTest, AWrongPasswordFailsWithAClearMessage) {
    CQVUploadSettings settings = Settings();
    settings.Password = "not-it";
    EXPECT_EQ(Run(settings), -1);
    ASSERT_EQ(m_view.Errors.size(), 1u);
    EXPECT_NE(m_view.Errors[0].find("frmUpload.ConnectToFtpServer"), std::string::npos);
    EXPECT_NE(m_view.Errors[0].find("Login failed"), std::string::npos) << m_view.Errors[0];
    EXPECT_EQ(m_view.Statuses.back(), "Error");
    const std::string log = Log();
    EXPECT_NE(log.find(m_view.Errors[0]), std::string::npos);
    EXPECT_NE(log.find("*** FTP Log ***"), std::string::npos);
    EXPECT_EQ(log.find("not-it"), std::string::npos);
    EXPECT_TRUE(Tree(m_webRoot).empty());
}

TEST_F(UploadRunTest, ACancelledPasswordPromptStopsWithoutAnErrorWindow) {
    CQVUploadSettings settings = Settings();
    settings.Password.clear();
    m_view.PasswordAnswer.clear();
    EXPECT_NE(Run(settings), 0);
    EXPECT_EQ(m_view.PasswordPrompts, 1);
    EXPECT_TRUE(m_view.Errors.empty());
    EXPECT_EQ(m_view.Statuses.back(), "Upload process stopped by user");
    EXPECT_TRUE(Tree(m_webRoot).empty());
}

TEST_F(UploadRunTest, AMissingSubFolderIsCreatedOnlyWhenTheUserAgrees) {
    CQVUploadSettings settings = Settings();
    settings.SubFolder = "family/web";
    m_view.CreateAnswer = false;
    EXPECT_EQ(Run(settings), -1);
    EXPECT_EQ(m_view.Questions, std::vector<std::string>{"The folder '/public_html/family' does "
                                                         "not exist.\r\nDo you want to create "
                                                         "it?"});
    ASSERT_EQ(m_view.Errors.size(), 1u); // "Stop Upload" is an error, not a stop request
    EXPECT_NE(m_view.Errors[0].find("frmUpload.CreateRemoteFolder"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_webRoot / "family"));

    m_view.CreateAnswer = true;
    EXPECT_EQ(Run(settings), 0);
    EXPECT_EQ(m_view.Questions.size(), 2u); // family, then family/web; g1 and images silently
    EXPECT_TRUE(m_view.Showed("Created remote folder '/public_html/family/web'"));
    EXPECT_EQ(Tree(m_webRoot / "family/web"), Tree(m_site));
}

// With no sub-folder the window said the site went to "<empty; main folder>", and an account
// without "/public_html" ended with "Error -2 from frmUpload.CheckRemoteFolder".
TEST_F(UploadRunTest, TheTargetAndAMissingWebFolderAreNamedInTheUsersWords) {
    fs::remove_all(m_webRoot);
    CQVUploadRun run(m_view);
    run.Initialize(Settings());
    EXPECT_EQ(m_view.TopLabels.back(),
              "Upload '" + m_site.string() + "/' to '/public_html' on 127.0.0.1?");
    EXPECT_EQ(run.DoUploads(), -2);
    ASSERT_EQ(m_view.ErrorWords.size(), 1u);
    const std::string& words = m_view.ErrorWords[0];
    EXPECT_EQ(words.rfind("The upload to 127.0.0.1 did not finish.\r\n\r\nThe server has no "
                          "folder \"/public_html\"",
                          0),
              0u)
        << words;
    EXPECT_NE(words.find("FTP Server (127.0.0.1) and User Name (webuser)"), std::string::npos)
        << words;
    EXPECT_EQ(words.find("frmUpload"), std::string::npos) << "routines stay in the report";
    EXPECT_NE(m_view.Errors[0].find("Error -2 from frmUpload.CheckRemoteFolder"),
              std::string::npos);
    EXPECT_NE(Log().find(m_view.Errors[0]), std::string::npos);
}

TEST_F(UploadRunTest, ARemotePathOfSixteenPartsIsRefused) {
    m_view.CreateAnswer = true;
    CQVUploadSettings settings = Settings();
    settings.SubFolder = "a/b/c/d/e/f/g/h/i/j/k/l/m/n"; // 14 parts: g1 and images make 15,
                                                        // images/family 16
    EXPECT_EQ(Run(settings), -1);
    ASSERT_EQ(m_view.Errors.size(), 1u);
    EXPECT_NE(m_view.Errors[0].find("Depth of remote folder path exceeds maximum allowed"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(m_webRoot / "a/b/c/d/e/f/g/h/i/j/k/l/m/n/g1/p1.htm"));
    EXPECT_FALSE(fs::exists(m_webRoot / "a/b/c/d/e/f/g/h/i/j/k/l/m/n/images/family"));
}

// The stale-folder pass deleted every remote g<digits> folder the site lacked, whoever had put
// it there: only what the status file records as sent by this site may go.
TEST_F(UploadRunTest, StaleGroupFoldersGoOnlyWhereThisSiteSentThem) {
    m_scratch.Write("Family-o/g2/p3.htm", "<p>three</p>");
    m_scratch.Write("Family-o/g3/p4.htm", "<p>four</p>");
    m_scratch.Write("Family-o/g3/thumbs/t.jpg", "t");
    ASSERT_EQ(Run(), 0) << (m_view.Errors.empty() ? "" : m_view.Errors[0]);
    for (const char* folder : {"g7", "gthumbs", "G7", "g7x"}) // never sent by this site
        m_scratch.Write(std::string("account/public_html/") + folder + "/x.htm", "x");
    m_scratch.Write("account/public_html/g2/mine.htm", "another tool's page in g2");
    fs::remove_all(m_site / "g2");
    fs::remove_all(m_site / "g3");

    ASSERT_EQ(Run(), 0) << (m_view.Errors.empty() ? "" : m_view.Errors[0]);
    EXPECT_FALSE(fs::exists(m_webRoot / "g3")); // sent whole: goes whole
    EXPECT_FALSE(fs::exists(m_webRoot / "g2/p3.htm"));
    for (const char* kept :
         {"g2/mine.htm", "g7/x.htm", "gthumbs/x.htm", "G7/x.htm", "g7x/x.htm", "g1/p1.htm"})
        EXPECT_TRUE(fs::exists(m_webRoot / kept)) << kept;
    EXPECT_TRUE(m_view.Showed("Removed 2 stale page group folders"));
    EXPECT_TRUE(m_view.Showed("Keeping 'g2': it holds 1 entries this site did not send"));
    EXPECT_NE(Log().find("Keeping folder 'g7': this site did not send it"), std::string::npos);
    // After every folder was sent, just before the status file is saved.
    const auto removed =
        std::find(m_view.Statuses.begin(), m_view.Statuses.end(), "Deleting stale folder 'g2'");
    ASSERT_NE(removed, m_view.Statuses.end());
    EXPECT_EQ(std::count_if(removed, m_view.Statuses.end(),
                            [](const std::string& s) { return s.rfind("Uploading", 0) == 0; }),
              0);
    // What went is no longer recorded as this site's.
    CQVUploadStatusFile status;
    status.Load(StatusFile());
    EXPECT_FALSE(status.HasFolder("g3"));
    EXPECT_FALSE(status.HasFolder("g3\\thumbs"));
}

// After File > Make Site with Shift (no person pages, yet "Done. No errors.") the next publish
// deleted the live site's page-group folders and index pages. A build that was stopped counts
// the same: nothing is deleted on the server until a build has written the whole site.
TEST_F(UploadRunTest, AnIncompleteBuildDeletesNothingOnTheServer) {
    ASSERT_EQ(Run(), 0);
    fs::remove_all(m_site / "g1");
    fs::remove(m_site / "style.css");
    m_scratch.Write("Family-o/index.htm", "<p>home, built again</p>");
    for (const char* reason : {"the person pages were left out", ""}) {
        SCOPED_TRACE(reason);
        if (*reason)
            RecordBuild(false, reason);
        else
            fs::remove(m_scratch.Path() / "Family-build.txt"); // never recorded
        ASSERT_EQ(Run(), 0) << (m_view.Errors.empty() ? "" : m_view.Errors[0]);
        EXPECT_EQ(ScratchFolder::Read(m_webRoot / "index.htm"), "<p>home, built again</p>");
        EXPECT_TRUE(fs::exists(m_webRoot / "g1/p1.htm"));
        EXPECT_TRUE(fs::exists(m_webRoot / "style.css"));
        EXPECT_FALSE(m_view.Showed("Deleting orphan file 'style.css'"));
        ASSERT_FALSE(m_view.Statuses.empty());
        EXPECT_NE(Log().find("Nothing is deleted on the server: the site is not completely built " +
                             std::string("(") + (*reason ? reason : "no complete build")),
                  std::string::npos)
            << Log();
    }
    // The next complete build takes away what the site no longer has.
    RecordBuild(true);
    ASSERT_EQ(Run(), 0);
    EXPECT_FALSE(fs::exists(m_webRoot / "g1"));
    EXPECT_FALSE(fs::exists(m_webRoot / "style.css"));
}

// A failing run wrote no status file, so every later run sent the whole site again.
TEST_F(UploadRunTest, AFailedRunKeepsStaleFoldersAndRecordsWhatItSent) {
    CQVUploadSettings settings = Settings();
    settings.SubFolder = "family";
    m_scratch.Write("account/public_html/family/g7/x.htm", "x");
    fs::create_directories(m_webRoot / "family/style.css"); // a folder where a file must go
    EXPECT_EQ(Run(settings), -1);
    EXPECT_TRUE(fs::exists(m_webRoot / "family/g7/x.htm"));
    ASSERT_TRUE(fs::exists(StatusFile()));

    fs::remove(m_webRoot / "family/style.css");
    ASSERT_EQ(Run(settings), 0) << (m_view.Errors.empty() ? "" : m_view.Errors[0]);
    EXPECT_EQ(m_view.Uploads(m_site).count("index.htm"), 0u) << "sent by the failed run";
    EXPECT_EQ(m_view.Uploads(m_site).count("style.css"), 1u);
}

// A transfer the server cut off left part of the file under its final name, where the web
// server serves it; and the run that failed recorded nothing it had sent.
TEST_F(UploadRunTest, ADroppedUploadLeavesNoPartialPageAndTheNextRunGoesOn) {
    m_scratch.Write("account/public_html/index.htm", "<p>the live home page</p>");
    m_scratch.Write("control/drop-upload", "index.htm"); // each attempt is cut off
    EXPECT_EQ(Run(), -1);
    ASSERT_EQ(m_view.Errors.size(), 1u);
    EXPECT_TRUE(m_view.Showed("Retrying '" + (m_site / "index.htm").string() + "'"));
    EXPECT_EQ(ScratchFolder::Read(m_webRoot / "index.htm"), "<p>the live home page</p>");
    EXPECT_EQ(ScratchFolder::Read(m_webRoot / "index.htm.qv-upload"), "partial");

    fs::remove(m_control / "drop-upload");
    ASSERT_EQ(Run(), 0) << (m_view.Errors.empty() ? "" : m_view.Errors[0]);
    EXPECT_TRUE(m_view.Showed("Deleting orphan file 'index.htm.qv-upload'"));
    EXPECT_EQ(Tree(m_webRoot), Tree(m_site));

    // A drop in the last folder: what went before it is not sent again.
    m_scratch.Write("Family-o/g1/p1.htm", "<p>one, changed</p>");
    m_scratch.Write("Family-o/images/family/photo.jpg", std::string(4000, 'k'));
    m_scratch.Write("control/drop-upload", "photo.jpg");
    EXPECT_EQ(Run(), -1);
    fs::remove(m_control / "drop-upload");
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(m_view.Uploads(m_site), (Uploads{{"images/family/photo.jpg", "Size 3000 v 4000"}}));
    EXPECT_EQ(Tree(m_webRoot), Tree(m_site));
}

// A link in the output folder was followed: a link to a private file was uploaded, and a link
// to the folder itself sent the site again and again, fifteen levels deep.
TEST_F(UploadRunTest, LinksAndUnfinishedFilesInTheSiteAreNotSent) {
    m_scratch.Write("private/id_rsa", "PRIVATE KEY");
    fs::create_symlink(m_scratch.Path() / "private/id_rsa", m_site / "key.htm");
    fs::create_directory_symlink(m_site, m_site / "images/loop");
    fs::create_directory_symlink(m_scratch.Path() / "private", m_site / "private");
    m_scratch.Write("Family-o/g1/p3.htm.part", "half a page");
    ASSERT_EQ(Run(), 0) << (m_view.Errors.empty() ? "" : m_view.Errors[0]);
    auto sent = Tree(m_site); // the site's own files, and nothing else
    sent.erase("g1/p3.htm.part");
    EXPECT_EQ(Tree(m_webRoot), sent);
    EXPECT_FALSE(fs::exists(m_webRoot / "key.htm"));
    EXPECT_FALSE(fs::exists(m_webRoot / "images/loop"));
    EXPECT_FALSE(fs::exists(m_webRoot / "private"));
    EXPECT_FALSE(fs::exists(m_webRoot / "g1/p3.htm.part"));
    for (const char* link : {"key.htm", "private", "images/loop"})
        EXPECT_TRUE(m_view.Showed("Skipping '" + (m_site / link).string() +
                                  "': links in the site are not sent"))
            << link;
}

// A listing is the server's word: names that climb out of the folder, carry line ends or
// separators are never deleted, and a run against such a server still ends well.
TEST_F(UploadRunTest, AHostileListingIsNeverActedOn) {
    ASSERT_EQ(Run(), 0);
    m_scratch.Write("account/outside.htm", "not below the web root");
    m_scratch.Write("account/public_html/x.qv-upload", "kept");
    fs::remove(m_site / "g1/p2.htm");
    m_scratch.Write("control/listing", "type=file; ../outside.htm\r\n"
                                       "type=file; ..\\outside.htm.qv-upload\r\n"
                                       "type=file; ../x.qv-upload\r\n"
                                       "type=file; x.htm\rDELE index.htm\r\n"
                                       "type=file; \x01p2.htm\r\n"
                                       "type=dir; g1/../..\r\n"
                                       "type=dir; g9\r\n"
                                       "type=cdir; .\r\n"
                                       "type=file; " +
                                           std::string(100000, 'n') + "\r\n");
    ASSERT_EQ(Run(), 0) << (m_view.Errors.empty() ? "" : m_view.Errors[0]);
    EXPECT_EQ(ScratchFolder::Read(m_account / "outside.htm"), "not below the web root");
    EXPECT_TRUE(fs::exists(m_webRoot / "x.qv-upload"));
    EXPECT_TRUE(fs::exists(m_webRoot / "index.htm"));
    EXPECT_TRUE(fs::exists(m_webRoot / "g1/p2.htm")); // not in the (false) listing
    EXPECT_EQ(std::count_if(m_view.Statuses.begin(), m_view.Statuses.end(),
                            [](const std::string& s) { return s.rfind("Deleting", 0) == 0; }),
              0);
}

// The login fell back to clear text without a word when the server declined TLS.
TEST_F(UploadRunTest, AServerWithoutTlsIsRefusedUnlessTheSiteAllowsPlainFtp) {
    CQVUploadSettings settings = Settings();
    settings.AllowPlainFtp = false;
    EXPECT_EQ(Run(settings), -1);
    ASSERT_EQ(m_view.Errors.size(), 1u);
    EXPECT_NE(m_view.Errors[0].find("does not offer an encrypted (TLS) session"), std::string::npos)
        << m_view.Errors[0];
    EXPECT_NE(m_view.Errors[0].find("(Publish.Allow Plain FTP)"), std::string::npos);
    EXPECT_EQ(Log().find("USER "), std::string::npos) << "nothing went in the clear";
    EXPECT_TRUE(Tree(m_webRoot).empty());

    ASSERT_EQ(Run(), 0);
    const std::string warning =
        "Not encrypted: the password and the files travel to 127.0.0.1 as plain text.";
    EXPECT_TRUE(m_view.Showed(warning));
    EXPECT_NE(Log().find(warning), std::string::npos);
}

TEST_F(UploadRunTest, AMobileMediaSiteIsRefusedBeforeTheLogAndARunHappensOnce) {
    m_scratch.Write("Family-o/autorun.exe", "MZ");
    fs::create_directory(m_site / "site");
    CQVUploadRun run(m_view);
    run.Initialize(Settings());
    EXPECT_EQ(m_view.TopLabels.back(),
              "Upload '" + m_site.string() + "/' to '/public_html' on 127.0.0.1?");
    EXPECT_EQ(run.DoUploads(), -2);
    ASSERT_EQ(m_view.Errors.size(), 1u);
    EXPECT_NE(m_view.Errors[0].find("Upload feature is not compatible with Media.Mobile Media."),
              std::string::npos);
    EXPECT_EQ(m_view.Statuses.back(), "Error");
    EXPECT_FALSE(fs::exists(m_scratch.Path() / "qv-ftp.log"));
    EXPECT_TRUE(run.CancelClicked()); // not busy: the window hides

    fs::remove(m_site / "autorun.exe");
    const auto shown = m_view.Statuses.size();
    EXPECT_EQ(run.DoUploads(), -2);
    EXPECT_EQ(m_view.Statuses.size(), shown);
    EXPECT_TRUE(Tree(m_webRoot).empty());
}

TEST_F(UploadRunTest, TheStopButtonEndsTheRunBeforeTheNextFolder) {
    CQVUploadRun run(m_view);
    run.Initialize(Settings());
    // One click while the first file goes. (A later click may find the run no longer busy:
    // the heartbeat clears that flag when it stops a transfer, and the click then hides.)
    bool clicked = false;
    m_view.OnStatus = [&](const std::string& text) {
        if (!clicked && text.rfind("Uploading '", 0) == 0) {
            clicked = true;
            EXPECT_FALSE(run.CancelClicked()); // busy: only a stop request
        }
    };
    EXPECT_NE(run.DoUploads(), 0);
    EXPECT_TRUE(m_view.Errors.empty());
    EXPECT_EQ(m_view.Statuses.back(), "Upload process stopped by user");
    EXPECT_FALSE(run.Busy());
    // What arrived before the stop is recorded; the next folder was never started.
    CQVUploadStatusFile status;
    status.Load(StatusFile());
    for (const char* file : {"index.htm", "style.css"})
        EXPECT_EQ(status.Records("", file), fs::exists(m_webRoot / file)) << file;
    EXPECT_FALSE(status.Records("g1", "p1.htm"));
}

// The site's server offers TLS with a self-signed certificate made for the test.
struct ServerCertificate {
    ServerCertificate() {
        if (Tls)
            Certificate = std::make_unique<TestCertificate>(Folder.Path());
    }
    std::vector<std::string> ServerOptions() const {
        return Certificate ? Certificate->ServerOptions() : std::vector<std::string>{};
    }
    bool Tls = TestCertificate::ServerCanOfferTls();
    ScratchFolder Folder;
    std::unique_ptr<TestCertificate> Certificate;
};

class UploadRunTlsTest : private ServerCertificate, public UploadRunTest {
protected:
    UploadRunTlsTest() : UploadRunTest(ServerOptions()) {}
    void SetUp() override {
        if (!Tls)
            GTEST_SKIP() << "the test FTP server needs python3-openssl for TLS";
    }
    const TestCertificate& Trusted() const { return *Certificate; }
};

TEST_F(UploadRunTlsTest, PublishesOnlyToAServerWhoseCertificateTheSiteTrusts) {
    CQVUploadSettings settings = Settings();
    settings.AllowPlainFtp = false;
    EXPECT_EQ(Run(settings), -1);
    ASSERT_EQ(m_view.Errors.size(), 1u);
    const std::string refusal = m_view.Errors[0];
    EXPECT_NE(refusal.find("Publish.FTP Certificate Fingerprint"), std::string::npos) << refusal;
    std::smatch fingerprint;
    ASSERT_TRUE(std::regex_search(refusal, fingerprint,
                                  std::regex("fingerprint ((?:[0-9A-F]{2}:){31}[0-9A-F]{2})")))
        << refusal;
    EXPECT_EQ(Log().find("USER "), std::string::npos) << "nothing went to an untrusted server";
    EXPECT_TRUE(Tree(m_webRoot).empty());

    settings.CaFile = Trusted().Certificate().string();
    ASSERT_EQ(Run(settings), 0) << (m_view.Errors.empty() ? "" : m_view.Errors[0]);
    EXPECT_EQ(Tree(m_webRoot), Tree(m_site));
    EXPECT_NE(Log().find("PROT P"), std::string::npos) << "the files went encrypted too";
    for (const std::string& status : m_view.Statuses)
        EXPECT_EQ(status.rfind("Not encrypted", 0), std::string::npos);

    settings.CaFile.clear();
    settings.CertificateFingerprint = fingerprint[1];
    m_scratch.Write("Family-o/g1/p1.htm", "<p>one, again</p>");
    ASSERT_EQ(Run(settings), 0) << (m_view.Errors.empty() ? "" : m_view.Errors[0]);
    EXPECT_EQ(ScratchFolder::Read(m_webRoot / "g1/p1.htm"), "<p>one, again</p>");
}

class SlowUploadRunTest : public UploadRunTest {
protected:
    SlowUploadRunTest() : UploadRunTest({"--read-limit", "262144"}) {}
};

TEST_F(SlowUploadRunTest, AConnectionDroppedMidUploadIsResumedByTheRetry) {
    m_scratch.Write("Family-o/images/big.bin", std::string(1024 * 1024, 'b'));
    bool sendingBig = false;
    bool dropped = false;
    m_view.OnStatus = [&](const std::string& text) {
        sendingBig = text.find("big.bin' (") != std::string::npos;
    };
    m_view.OnPump = [&] {
        if (sendingBig && !dropped) {
            dropped = true;
            m_server.DropClients();
        }
    };
    ASSERT_EQ(Run(), 0) << (m_view.Errors.empty() ? "" : m_view.Errors[0]);
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(m_view.Showed("Retrying '" + (m_site / "images/big.bin").string() + "'"));
    EXPECT_EQ(Tree(m_webRoot), Tree(m_site));
}

} // namespace

namespace {

// Archive mode end to end: the output folder and its page-group folder go as archives to
// public_ftp with one job request each, the other folders file by file.
class ArchiveModeRunTest : public UploadRunTest {
protected:
    ArchiveModeRunTest()
        : m_jobs([this](const LocalHttpServer::Request&) {
              return LocalHttpServer::Answer("text/plain", m_reply, m_status);
          }) {
        fs::create_directories(m_account / "public_ftp");
    }

    CQVUploadSettings ArchiveSettings() const {
        CQVUploadSettings settings = Settings();
        settings.UploadMethod = "Compressed Archive";
        settings.ArchiveMode = true;
        settings.JobServiceUrl = m_jobs.Url("/qvup/createjob.php");
        return settings;
    }

    std::string m_reply = "41";
    int m_status = 200;
    LocalHttpServer m_jobs;
};

TEST_F(ArchiveModeRunTest, SendsPageFoldersAsArchivesAndTheRestFileByFile) {
    EXPECT_EQ(Run(ArchiveSettings()), 0) << (m_view.Errors.empty() ? "" : m_view.Errors[0]);
    EXPECT_TRUE(m_view.Errors.empty());
    EXPECT_TRUE(m_view.Showed("Done"));

    std::vector<std::string> archives;
    for (const auto& entry : fs::directory_iterator(m_account / "public_ftp"))
        archives.push_back(entry.path().filename().string());
    std::sort(archives.begin(), archives.end());
    ASSERT_EQ(archives.size(), 2u);
    EXPECT_EQ(archives[0].substr(0, 4), "001-");
    EXPECT_EQ(archives[1].substr(0, 4), "002-");
    for (const std::string& archive : archives) // sent, then removed beside the site file
        EXPECT_FALSE(fs::exists(m_scratch.Path() / archive));

    // The page folders are left to the service; the images go one by one.
    EXPECT_EQ(Tree(m_webRoot), (std::map<std::string, std::string>{
                                   {"images/family/photo.jpg", std::string(3000, 'j')}}));
    EXPECT_TRUE(fs::is_directory(m_webRoot / "g1"));

    const std::vector<LocalHttpServer::Request> requests = m_jobs.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].Query.find("target=%2Fpublic_html%2F&emptyTarget=true"),
              std::string::npos)
        << requests[0].Query;
    EXPECT_NE(requests[1].Query.find("target=%2Fpublic_html%2Fg1&emptyTarget=true"),
              std::string::npos)
        << requests[1].Query;
    CQVUploadStatusFile status; // the service unpacks into g1: the folder is this site's
    status.Load(StatusFile());
    EXPECT_TRUE(status.Records("g1", "p1.htm"));
}

// An archive's first request empties its folder before unpacking: after a build that left
// pages out it would take the live pages with it.
TEST_F(ArchiveModeRunTest, AfterAnIncompleteBuildNoArchiveEmptiesItsFolder) {
    RecordBuild(false, "the person pages were left out");
    EXPECT_EQ(Run(ArchiveSettings()), 0) << (m_view.Errors.empty() ? "" : m_view.Errors[0]);
    const std::vector<LocalHttpServer::Request> requests = m_jobs.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const LocalHttpServer::Request& request : requests)
        EXPECT_NE(request.Query.find("&emptyTarget=false&parent=0"), std::string::npos)
            << request.Query;
}

TEST_F(ArchiveModeRunTest, AJobTheServiceRefusesEndsTheRunWithAnError) {
    m_status = 500;
    m_reply = "busy";
    EXPECT_EQ(Run(ArchiveSettings()), -3);
    ASSERT_EQ(m_view.Errors.size(), 1u);
    EXPECT_NE(m_view.Errors[0].find("did not accept 2 archive jobs"), std::string::npos)
        << m_view.Errors[0];
    EXPECT_FALSE(m_view.Showed("Done"));
    // Everything else was still sent and recorded, so the next run compares against it.
    EXPECT_TRUE(fs::exists(m_webRoot / "images/family/photo.jpg"));
    EXPECT_TRUE(fs::exists(StatusFile()));
    EXPECT_NE(Log().find("Response="), std::string::npos);
}

} // namespace

namespace {

using namespace UploadRunTesting;
namespace fs = std::filesystem;

// Regression: with a complete build recorded, publishing after the output folder was moved
// away deleted most of the live site (every top page and page folder), and the run ended well.
TEST_F(UploadRunTest, AMissingOrEmptiedOutputFolderNeverTakesTheLiveSiteAway) {
    ASSERT_EQ(Run(), 0);
    const auto live = Tree(m_webRoot);
    const fs::path aside = m_scratch.Path() / "aside";
    const fs::path other = m_scratch.Path() / "Other-o";
    enum Change { MovedAway, Emptied, HomePageOnly, AnotherFolder };
    const struct {
        Change change;
        int result;
        std::string said;
    } cases[] = {
        {MovedAway, -2, "' does not exist. Build the site before publishing it."},
        {Emptied, -2, "' holds no home page (index). Build the site before publishing it."},
        {HomePageOnly, 0, "the output folder holds 1 files, the last complete build left 5"},
        {AnotherFolder, 0, "the last complete build wrote the site into " + m_site.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        fs::rename(m_site, aside);
        CQVUploadSettings settings = Settings();
        if (c.change == Emptied)
            fs::create_directory(m_site);
        if (c.change == HomePageOnly)
            m_scratch.Write("Family-o/index.htm", "<p>home</p>");
        if (c.change == AnotherFolder) {
            fs::copy(aside, other, fs::copy_options::recursive);
            settings.OutputFolder = other.string() + "/";
        }
        EXPECT_EQ(Run(settings), c.result);
        const std::string said = (m_view.Errors.empty() ? "" : m_view.Errors[0]) + Log();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(Tree(m_webRoot), live);
        fs::remove_all(m_site);
        fs::remove_all(other);
        fs::rename(aside, m_site);
    }
}

} // namespace

namespace {

using namespace UploadRunTesting;
namespace fs = std::filesystem;

// Regression: any remote "*.qv-upload" file was deleted, even with deletes blocked and when this
// site never sent it; a remote folder of such a name stopped the upload of its page on every
// run without a word about what stood in the way.
TEST_F(UploadRunTest, OnlyLeftoversOfThisSitesUploadsGoAndABlockingFolderIsNamed) {
    ASSERT_EQ(Run(), 0);
    RecordBuild(false, "the person pages were left out");
    m_scratch.Write("account/public_html/notmine.js.qv-upload", "another site's file");
    m_scratch.Write("account/public_html/style.css.qv-upload", "part of an upload");
    m_scratch.Write("account/public_html/style.css.qv-replaced", "set aside, never put back");
    m_scratch.Write("account/public_html/g1/p1.htm.qv-upload", "part of an upload");
    fs::create_directories(m_webRoot / "index.htm.qv-upload");
    m_scratch.Write("Family-o/index.htm", "<p>home, built again</p>");
    EXPECT_EQ(Run(), -1);
    EXPECT_TRUE(m_view.Showed("The remote folder '/public_html/index.htm.qv-upload' stands in "
                              "the way of the upload of 'index.htm': remove it from the server."));
    EXPECT_TRUE(fs::exists(m_webRoot / "notmine.js.qv-upload"));
    EXPECT_FALSE(fs::exists(m_webRoot / "style.css.qv-upload"));
    EXPECT_FALSE(fs::exists(m_webRoot / "style.css.qv-replaced"));
    EXPECT_EQ(ScratchFolder::Read(m_webRoot / "index.htm"), "<p>home</p>");

    fs::remove(m_webRoot / "index.htm.qv-upload");
    ASSERT_EQ(Run(), 0) << (m_view.Errors.empty() ? "" : m_view.Errors[0]);
    EXPECT_FALSE(fs::exists(m_webRoot / "g1/p1.htm.qv-upload"));
    EXPECT_TRUE(fs::exists(m_webRoot / "notmine.js.qv-upload"));
    EXPECT_EQ(ScratchFolder::Read(m_webRoot / "index.htm"), "<p>home, built again</p>");
}

} // namespace
