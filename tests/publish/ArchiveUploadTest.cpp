/*
 * Drives archive publishing from a folder of files to numbered ZIP archives, FTP transfers and
 * server job requests. The base fixture lays out a site in a scratch folder, and Archives() builds
 * the context, log and uploader of one run, so tests adjust the settings before calling it.
 * MakeArchives comes next, once for each folder, followed by UploadArchives or CreateServerJobs
 * where a test needs a server. Two derived fixtures add a local FTP or HTTP server, while a
 * recording view keeps statuses and progress and lets a test step in during a run.
 */
#include "publish/CQVArchiveUpload.h"

#include "platform/base/QVError.h"
#include "tests/support/LocalFtpServer.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What a run showed; PumpEvents runs a test's action, such as a click on the stop button.
class RecordingView : public IUploadView {
public:
    void SetTopLabel(const std::string&) override {}
    void SetStatus(const std::string& text) override { Statuses.push_back(text); }
    void SetOverallBar(int value, int maximum) override {
        OverallValue = value;
        OverallMaximum = maximum;
    }
    void SetTaskBar(int, int) override {}
    void SetTaskCountText(const std::string&) override {}
    void PumpEvents() override {
        // Counted before the hook runs, so the first call passes 1 and a test can act in one exact
        // pump, as the stop test does with pump 2.
        ++Pumps;
        if (OnPump)
            OnPump(Pumps);
    }
    // Stands for a user who leaves the password prompt empty and, in the next method, declines to
    // have a folder created.
    std::string AskPassword(const std::string&, const std::string&) override { return {}; }
    bool AskCreateFolder(const std::string&) override { return false; }
    void ShowError(const std::string&, const std::string&) override {}

    std::vector<std::string> Statuses;
    int OverallValue = 0;
    int OverallMaximum = 1;
    int Pumps = 0;
    std::function<void(int pump)> OnPump;
};

// The names of a ZIP archive's entries, read back with libzip.
std::set<std::string> EntriesOf(const fs::path& archive) {
    int code = 0;
    zip_t* opened = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    // A failed open comes back as a set holding only the message. The caller's comparison then
    // fails with the path in its output, and no null handle reaches the calls below.
    if (!opened)
        return {"cannot open " + archive.string()};
    std::set<std::string> names;
    for (zip_int64_t index = 0; index < zip_get_num_entries(opened, 0); ++index)
        names.insert(zip_get_name(opened, static_cast<zip_uint64_t>(index), 0));
    // Closes the handle without writing anything back, which is enough for an archive that was
    // only read.
    zip_discard(opened);
    return names;
}

// A site file's folder holding the output folder "public".
class ArchiveUploadTest : public ::testing::Test {
protected:
    // The user name and password must match the account that ArchiveFtpUploadTest gives its
    // server, because that fixture changes only the port and the TLS setting.
    ArchiveUploadTest() {
        m_settings.ArchiveMode = true;
        m_settings.UploadMethod = "Compressed Archive";
        // Folder settings end with a slash because file names are appended to them as plain text,
        // as in DefinitionFolder + "qv-ftp.log".
        m_settings.DefinitionFolder = (m_scratch.Path() / "site").string() + "/";
        m_settings.OutputFolder = m_settings.DefinitionFolder + "public/";
        m_settings.ServerId = "7";
        m_settings.FtpServer = "127.0.0.1";
        m_settings.UserName = "webuser";
        m_settings.Password = "s3cret-Pw";
        fs::create_directories(m_settings.OutputFolder);
    }

    // Starts a fresh run with the settings as they are now. A second call destroys the uploader of
    // the first, so a reference returned earlier must not be used again. The limit is 100 bytes
    // instead of the real default, which lets a few tiny files fill an archive.
    CQVArchiveUpload& Archives(std::uint64_t sizeLimit = 100) {
        m_context = std::make_unique<CQVUploadContext>(m_settings, m_view);
        m_context->Log().Open(m_settings.DefinitionFolder + "qv-ftp.log");
        m_archives = std::make_unique<CQVArchiveUpload>(*m_context, sizeLimit);
        return *m_archives;
    }

    // count files of size bytes each in a folder of the output folder ("" for itself), named
    // prefix1.ext, prefix2.ext, ...
    void Files(const std::string& folder, int count, const std::string& extension,
               std::size_t size = 0, const std::string& prefix = "f") const {
        // Relative to the scratch folder, this is the same place as m_settings.OutputFolder. A
        // count of 0 writes nothing.
        const fs::path base = fs::path("site/public") / folder;
        for (int i = 1; i <= count; ++i)
            m_scratch.Write((base / (prefix + std::to_string(i) + extension)).string(),
                            std::string(size, 'x'));
    }

    // For the output folder itself, parent_path() only strips the trailing slash: "site/public/"
    // becomes "site/public". Without that, comparisons with collected folders could fail, since
    // fs::path treats the two spellings as different.
    fs::path Output(const std::string& relative = {}) const {
        return relative.empty() ? fs::path(m_settings.OutputFolder).parent_path()
                                : fs::path(m_settings.OutputFolder) / relative;
    }

    // Needs a run started by Archives(), because the name contains that run's start time and only
    // the uploader can give it.
    fs::path Local(std::size_t number) const {
        return m_settings.DefinitionFolder + m_archives->ArchiveName(number);
    }

    // Closes the log before reading so that buffered lines are in the file. Call it after the
    // steps whose log lines are to be checked.
    std::string LogText() {
        m_context->Log().Close();
        return ScratchFolder::Read(m_settings.DefinitionFolder + "qv-ftp.log");
    }

    // rfind with position 0 can match only at the beginning, so this is a prefix test: "Making "
    // does not match a status that has the word further on.
    int CountStatuses(const std::string& start) const {
        return static_cast<int>(
            std::count_if(m_view.Statuses.begin(), m_view.Statuses.end(),
                          [&](const std::string& text) { return text.rfind(start, 0) == 0; }));
    }

    // Members are destroyed in reverse order: the uploader goes first, then the context it was
    // built on, then the view and settings, and the scratch folder last. Keep this order when
    // adding members.
    ScratchFolder m_scratch;
    CQVUploadSettings m_settings;
    RecordingView m_view;
    std::unique_ptr<CQVUploadContext> m_context;
    std::unique_ptr<CQVArchiveUpload> m_archives;
};

// Two ways to qualify are covered. A lower-case g followed by digits only is enough by name, so
// "g3" passes with one page in archive mode. Other names go by their counts: 20 pages and 6 others
// (26 files) pass, 20 and 4 (24 files) are too few, and 60 and 55 fail because pages are only
// about 52 percent. "gthumbs" and "exhibits" stay out although their counts would do.
TEST_F(ArchiveUploadTest, PageGroupAndPageHeavyFoldersGoAsArchives) {
    const struct {
        const char* name;
        int pages;         // .htm files
        int others;        // .jpg files
        int extensionLess; // files without an extension
        bool archiveMode;
        bool expected;
    } cases[] = {
        {"g3", 1, 0, 0, true, true},        {"g3", 1, 0, 0, false, false},
        {"G3", 1, 0, 0, true, false},       {"G3", 20, 6, 0, true, true},
        {"g3a", 1, 0, 0, true, false},      {"g3a", 20, 6, 0, true, true},
        {"g", 20, 4, 0, true, false},       {"people", 20, 6, 0, true, true},
        {"people", 20, 4, 0, true, false},  {"people", 60, 55, 0, true, false},
        {"people", 13, 0, 13, true, false}, // files without an extension are not pages
        {"gthumbs", 20, 6, 0, true, false}, {"exhibits", 40, 0, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.pages) + "+" +
                     std::to_string(c.others) + "+" + std::to_string(c.extensionLess));
        // Names such as "people" come up several times, and files left by an earlier case would
        // add to the counts of the next one.
        fs::remove_all(Output(c.name));
        fs::create_directories(Output(c.name));
        Files(c.name, c.pages, ".htm");
        Files(c.name, c.others, ".jpg");
        Files(c.name, c.extensionLess, "", 0, "plain");
        EXPECT_EQ(CQVArchiveUpload::IsArchiveFolder(Output(c.name), c.archiveMode), c.expected);
    }
}

// The first folder repeats the passing mix of 20 pages and 6 others. It can pass only if ".HTML"
// and ".Txt" both count as pages: with one of them left out, pages would be 10 of 26 files, a
// smaller share than the 60 of 115 that fails above.
TEST_F(ArchiveUploadTest, CountsOnlyAFoldersOwnFilesWithExtensionsInAnyCase) {
    Files("mixed", 10, ".HTML", 0, "a");
    Files("mixed", 10, ".Txt", 0, "b");
    Files("mixed", 6, ".png");
    EXPECT_TRUE(CQVArchiveUpload::HasArchiveCounts(Output("mixed")));

    // Counting the sub-folder as well would give 42 pages and a pass; the folder's own 2 are too
    // few.
    Files("shallow", 2, ".htm");
    Files("shallow/deeper", 40, ".htm");
    EXPECT_FALSE(CQVArchiveUpload::HasArchiveCounts(Output("shallow")));
}

// "g12" qualifies by name and "people" by its 26 pages. "g12/g13" has a fitting name but lies on
// the second level, "gthumbs" is excluded despite 30 pages, and "images" has too few files.
TEST_F(ArchiveUploadTest, CollectsTheOutputFolderFirstThenQualifyingFirstLevelFolders) {
    Files("g12", 1, ".htm");
    Files("g12/g13", 1, ".htm");
    Files("gthumbs", 30, ".htm");
    Files("images", 3, ".jpg");
    Files("people", 26, ".htm");
    CQVArchiveUpload& archives = Archives();
    archives.CollectArchiveFolders();

    const std::vector<fs::path>& folders = archives.ArchiveFolders();
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0], Output());
    // Directory listings come in no fixed order, so only the first position is checked exactly and
    // the others are compared as a set.
    EXPECT_EQ(std::set<fs::path>(folders.begin() + 1, folders.end()),
              (std::set<fs::path>{Output("g12"), Output("people")}));
    EXPECT_NE(LogText().find("Adding archive folder " + Output("g12").string() + "\r\n"),
              std::string::npos);
}

TEST_F(ArchiveUploadTest, NamesArchivesByNumberAndTheRunsStartTime) {
    // Day 5, 14:07:31 gives "05", "14", "07" and "31", each padded to two digits. Month and year
    // do not appear in the suffix.
    std::tm start{};
    start.tm_mday = 5;
    start.tm_hour = 14;
    start.tm_min = 7;
    start.tm_sec = 31;
    EXPECT_EQ(CQVArchiveUpload::NameSuffix(start), "-05140731");

    CQVArchiveUpload& archives = Archives();
    // Dropping the three digits of "001" leaves the dash, the time and ".zip". The real start time
    // is unknown here, so only its length is checked before it is reused below.
    const std::string suffix = archives.ArchiveName(1).substr(3);
    EXPECT_EQ(suffix.size(), std::string("-05140731.zip").size());
    EXPECT_EQ(archives.ArchiveName(7), "007" + suffix);
    // Three digits are a minimum width: a longer number is written in full, not cut.
    EXPECT_EQ(archives.ArchiveName(1234), "1234" + suffix);
}

TEST_F(ArchiveUploadTest, StartsANewArchiveOnlyAfterTheLimitWasPassed) {
    // This is 30 * 1024 * 1024 bytes.
    EXPECT_EQ(CQVArchiveUpload::DefaultSizeLimit, 31'457'280u);

    Files("", 3, ".htm", 60);            // 60 + 60 passes 100 only with the second file
    Files("deeper", 1, ".htm", 10, "d"); // a sub-folder's files go nowhere
    Files("g2", 2, ".htm", 50);          // 50 + 50 is the limit, not past it
    // The listing order does not matter for this folder. With sizes 50, 50 and 10 the sum passes
    // 100 only with the last file, whichever that is, so one archive holds them.
    Files("g2", 1, ".jpg", 10);
    fs::create_directories(Output("empty"));
    CQVArchiveUpload& archives = Archives(100);
    archives.MakeArchives(Output(), "family");
    archives.MakeArchives(Output("g2"), "family/g2");
    archives.MakeArchives(Output("empty"), "family/empty");

    // Two archives for the output folder and one for "g2"; the empty folder adds no job.
    ASSERT_EQ(archives.Jobs().size(), 3u);
    const std::set<std::string> first = EntriesOf(Local(1));
    const std::set<std::string> second = EntriesOf(Local(2));
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(second.size(), 1u);
    // Which file ends up alone depends on the listing order. Sizes of 2 and 1 together with a
    // union of three names show that each file was packed exactly once.
    std::set<std::string> both = first;
    both.insert(second.begin(), second.end());
    EXPECT_EQ(both, (std::set<std::string>{"f1.htm", "f2.htm", "f3.htm"}));
    EXPECT_EQ(EntriesOf(Local(3)), (std::set<std::string>{"f1.htm", "f2.htm", "f1.jpg"}));

    // Only the first archive of a target folder asks for it to be emptied. The second belongs to
    // the same folder, and emptying again would remove what the first one brought.
    const std::vector<std::pair<std::string, bool>> expectedJobs = {
        {"family", true}, {"family", false}, {"family/g2", true}};
    for (std::size_t i = 0; i < expectedJobs.size(); ++i) {
        EXPECT_EQ(archives.Jobs()[i].TargetFolder, expectedJobs[i].first);
        EXPECT_EQ(archives.Jobs()[i].EmptyTarget, expectedJobs[i].second);
    }
    EXPECT_EQ(m_context->TaskTotal, 3);
    // Each archive counts for two steps, one when it is closed and one when it is sent, on top of
    // a base of 1: 1 + 3 * 2 = 7.
    EXPECT_EQ(m_view.OverallMaximum, 1 + 3 * 2);
    EXPECT_EQ(m_view.OverallValue, 3); // one step per closed archive
    EXPECT_EQ(CountStatuses("Making " + m_settings.DefinitionFolder), 3);
    // Number 4 would have been the archive of the empty folder.
    EXPECT_FALSE(fs::exists(Local(4)));
}

TEST_F(ArchiveUploadTest, AStopBeforeTheNextArchiveEndsTheFolder) {
    Files("", 3, ".htm", 60);
    CQVArchiveUpload& archives = Archives(100);
    // The flag is assigned in each pump, so a third pump would clear it again. The request has to
    // be noticed between pump 2 and pump 3.
    m_view.OnPump = [this](int pump) { m_context->State().StopRequested = pump == 2; };
    try {
        archives.MakeArchives(Output(), "");
        ADD_FAILURE() << "not stopped";
    } catch (const QVError& error) {
        // A stop by the user carries -2, while the failed zip steps in the next test carry -1, so
        // callers can tell them apart.
        EXPECT_EQ(error.Number(), -2);
        EXPECT_EQ(error.Source(), "frmUpload.MakeArchives");
        EXPECT_EQ(error.Description(), "Upload process stopped by user");
    }
    // Three files of 60 bytes need two archives; a single status shows that the second was never
    // begun.
    EXPECT_EQ(CountStatuses("Making "), 1);
}

// Each case breaks a different stage, and the start of the error text must name the stage that
// failed. Number and source are the same throughout, so the text is the only thing that tells them
// apart.
TEST_F(ArchiveUploadTest, ReportsWhichZipStepFailed) {
    struct Case {
        const char* name;
        const char* description; // its start
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        // The archive's folder is a file: no archive can be started there.
        {"new", "NewZip: ",
         [this] {
             m_scratch.Write("occupied");
             m_settings.DefinitionFolder = (m_scratch.Path() / "occupied").string() + "/";
         }},
        // The files vanish after the folder was listed.
        {"add", "AppendFilesEx: ",
         [this] {
             m_view.OnPump = [this](int) {
                 for (int i = 1; i <= 3; ++i)
                     fs::remove(Output("f" + std::to_string(i) + ".htm"));
             };
         }},
        // The archive's folder is gone by the time the archive is written.
        {"write", "WriteZipAndClose: ", [this] { m_settings.DefinitionFolder += "missing/"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The arrange steps change DefinitionFolder only. OutputFolder keeps its value, so the
        // files to pack are still found and the failure comes from the place where the archive is
        // to be written.
        const CQVUploadSettings saved = m_settings;
        // Written again in each round because the "add" case deletes them.
        Files("", 3, ".htm", 60);
        c.arrange();
        CQVArchiveUpload& archives = Archives(100);
        try {
            archives.MakeArchives(Output(), "");
            ADD_FAILURE() << "no error";
        } catch (const QVError& error) {
            EXPECT_EQ(error.Number(), -1);
            EXPECT_EQ(error.Source(), "frmUpload.MakeArchives");
            EXPECT_EQ(error.Description().rfind(c.description, 0), 0u) << error.Description();
        }
        m_settings = saved;
        // Left in place, the hook of the "add" case would delete the files of the "write" case
        // too, and that case would fail at the wrong stage.
        m_view.OnPump = nullptr;
    }
}

// Archives sent to a real FTP server whose account holds "public_ftp".
class ArchiveFtpUploadTest : public ArchiveUploadTest {
protected:
    // The comma expression creates the folders before the server starts with m_root as its root.
    // m_root is declared ahead of m_server and is therefore set by then. "public_ftp" is not
    // created here, which lets a test run without it.
    ArchiveFtpUploadTest()
        : m_root(m_scratch.Path() / "server"),
          m_server((fs::create_directories(m_root / "public_html"), m_root), "webuser",
                   "s3cret-Pw") {
        m_settings.FtpPort = m_server.Port();
        m_settings.AllowPlainFtp = true; // the test server offers no TLS
    }

    fs::path m_root;
    LocalFtpServer m_server;
};

// Runs the complete order: collect the folders, pack each one, then upload. With a limit of 100,
// three files of 60 bytes make two archives and "g2" makes one.
TEST_F(ArchiveFtpUploadTest, SendsEveryArchiveToPublicFtpAndDeletesItsLocalCopy) {
    fs::create_directory(m_root / "public_ftp");
    Files("", 3, ".htm", 60);
    Files("g2", 1, ".htm", 5);
    CQVArchiveUpload& archives = Archives(100);
    archives.CollectArchiveFolders();
    for (const fs::path& folder : archives.ArchiveFolders())
        archives.MakeArchives(folder, folder == Output() ? "" : "g2");
    ASSERT_EQ(archives.Jobs().size(), 3u);
    // Read before the upload, because afterwards the local copies are gone and there would be
    // nothing to compare with.
    std::vector<std::string> contents;
    for (std::size_t number = 1; number <= 3; ++number)
        contents.push_back(ScratchFolder::Read(Local(number)));

    std::vector<fs::path> checked;
    archives.UploadArchives([&](const fs::path& folder) { checked.push_back(folder); });

    for (std::size_t number = 1; number <= 3; ++number) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(fs::exists(Local(number)));
        EXPECT_EQ(ScratchFolder::Read(m_root / "public_ftp" / archives.ArchiveName(number)),
                  contents[number - 1]);
    }
    // The callback runs once for each folder, in the collected order, and not once for each
    // archive: there are two folders here but three archives.
    EXPECT_EQ(checked, archives.ArchiveFolders());
    EXPECT_EQ(m_context->TaskNumber, 3);
    EXPECT_EQ(CountStatuses("Uploading " + m_settings.DefinitionFolder), 3);
    // Three steps for closing the archives and three for sending them.
    EXPECT_EQ(m_view.OverallValue, 6);
}

// The account has only "public_html". The upload must end with an error before a local archive is
// deleted, since that file is then the only copy.
TEST_F(ArchiveFtpUploadTest, WithoutPublicFtpNothingIsSentAndTheArchivesStay) {
    Files("", 1, ".htm", 5);
    CQVArchiveUpload& archives = Archives(100);
    archives.MakeArchives(Output(), "");
    bool checked = false;
    try {
        archives.UploadArchives([&](const fs::path&) { checked = true; });
        ADD_FAILURE() << "sent";
    } catch (const QVError& error) {
        EXPECT_EQ(error.Number(), -1);
        EXPECT_EQ(error.Source(), "frmUpload.UploadArchives");
        EXPECT_FALSE(error.Description().empty());
    }
    EXPECT_TRUE(fs::exists(Local(1)));
    EXPECT_FALSE(checked);
}

// Job requests answered by a local server: each archive's answer is chosen by its number.
class ArchiveJobTest : public ArchiveUploadTest {
protected:
    using Answer = LocalHttpServer::Answer;

    // An archive is recognised by its encoded path: number 1 is looked up as "%2F001-", which
    // works for 1 to 9. The lock is needed because a test can set answers while the server is
    // running. An archive without an answer gets "ok", which is not a job number.
    ArchiveJobTest()
        : m_server([this](const LocalHttpServer::Request& request) {
              std::lock_guard<std::mutex> lock(m_answersMutex);
              for (const auto& [number, answer] : m_answers)
                  if (request.Query.find("%2F00" + std::to_string(number) + "-") !=
                      std::string::npos)
                      return answer;
              return Answer("text/plain", "ok");
          }) {
        m_settings.JobServiceUrl = m_server.Url("/qvup/createjob.php");
    }

    void SetAnswers(std::map<int, Answer> answers) {
        std::lock_guard<std::mutex> lock(m_answersMutex);
        m_answers = std::move(answers);
    }

    // The query of the request for an archive number, with the archive's name as "NAME"; only
    // requests from the index first on count.
    std::string QueryOf(std::size_t number, std::size_t first = 0) const {
        // The name changes with the start time, so it is replaced by "NAME" to allow comparison
        // with fixed text.
        const std::string name = m_archives->ArchiveName(number);
        const std::vector<LocalHttpServer::Request> requests = m_server.Requests();
        for (std::size_t i = first; i < requests.size(); ++i) {
            std::string query = requests[i].Query;
            const std::size_t at = query.find(name);
            if (at != std::string::npos)
                return query.replace(at, name.size(), "NAME");
        }
        // No real query looks like this, so a request that was never sent shows up as a plain
        // mismatch.
        return "none";
    }

    // The mutex and the answers are declared before the server because its handler uses both: they
    // exist when it starts and outlive it at the end.
    std::mutex m_answersMutex;
    std::map<int, Answer> m_answers;
    LocalHttpServer m_server;
};

// The user name and target contain "&", "#" and spaces, which would split or cut the query if sent
// as they are. They must arrive as %26, %23 and %20, and slashes as %2F.
TEST_F(ArchiveJobTest, EncodesEveryValueOfTheRequest) {
    m_settings.UserName = "a&b c#d";
    Files("", 1, ".htm", 5);
    // The line break after the number must not make the answer count as a failure.
    SetAnswers({{1, Answer("text/plain", "41\r\n")}});
    CQVArchiveUpload& archives = Archives();
    archives.MakeArchives(Output(), "my &pages#1");
    EXPECT_EQ(archives.CreateServerJobs(), 0);

    ASSERT_EQ(m_server.Requests().size(), 1u);
    EXPECT_EQ(m_server.Requests()[0].Path, "/qvup/createjob.php");
    EXPECT_EQ(QueryOf(1), "userAccount=a%26b%20c%23d&sourceFile=%2Fpublic_ftp%2FNAME"
                          "&target=%2Fpublic_html%2Fmy%20%26pages%231&emptyTarget=true");
    const std::string log = LogText();
    EXPECT_NE(log.find(" Url=" + m_settings.JobServiceUrl + "?userAccount=a%26b%20c%23d&"),
              std::string::npos);
    EXPECT_NE(log.find(" Response=41\r\n"), std::string::npos);
    EXPECT_EQ(m_view.Statuses.back(), "Creating server jobs");

    // Without a configured address the host is built from ServerId, here "7".
    m_settings.JobServiceUrl.clear();
    EXPECT_EQ(CQVArchiveUpload::JobServiceUrl(m_settings),
              "https://7.pemmorow.com/qvup/createjob.php");
}

// Archives 2 and 4 continue the folders begun by 1 and 3 and pass on a job number as parent. That
// number is 0 until one was accepted, and a rejected answer leaves the last accepted one in force,
// so archive 4 names 41 when the answer for 3 is "-5". Status 500 is a failure even with a number
// in the body. The "ok" for archives 2 and 4 is not, because only a first archive has to return a
// number.
TEST_F(ArchiveJobTest, FurtherArchivesNameTheirFoldersFirstJobAndFailuresAreCounted) {
    const struct {
        const char* name;
        std::map<int, Answer> answers; // archives 1 and 3 empty their folders
        const char* parentOf2;
        const char* parentOf4;
        int failures;
    } cases[] = {
        {"numbers",
         {{1, Answer("text/plain", "41")}, {3, Answer("text/plain", " 77\n")}},
         "41",
         "77",
         0},
        {"first not a number",
         {{1, Answer("text/plain", "queued")}, {3, Answer("text/plain", "77")}},
         "0",
         "77",
         1},
        {"second not a number",
         {{1, Answer("text/plain", "41")}, {3, Answer("text/plain", "-5")}},
         "41",
         "41",
         1},
        {"refused",
         {{1, Answer("text/plain", "41")},
          {2, Answer("text/plain", "12", 500)},
          {3, Answer("text/plain", "77", 500)}},
         "41",
         "41",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Output());
        Files("", 3, ".htm", 60);
        Files("g2", 3, ".htm", 60);
        SetAnswers(c.answers);
        // The view lives through all cases, and old messages would be counted again below.
        m_view.Statuses.clear();
        CQVArchiveUpload& archives = Archives(100);
        archives.MakeArchives(Output(), "");
        archives.MakeArchives(Output("g2"), "g2");
        ASSERT_EQ(archives.Jobs().size(), 4u);
        // The server keeps the requests of earlier cases, and runs started within the same second
        // share archive names. Searching from this index avoids finding an old request.
        const std::size_t before = m_server.Requests().size();

        EXPECT_EQ(archives.CreateServerJobs(), c.failures);
        // A failure does not end the loop: the remaining archives are still requested.
        EXPECT_EQ(m_server.Requests().size(), before + 4);
        const std::string common = "userAccount=webuser&sourceFile=%2Fpublic_ftp%2FNAME&target=";
        EXPECT_EQ(QueryOf(1, before), common + "%2Fpublic_html%2F&emptyTarget=true");
        EXPECT_EQ(QueryOf(2, before),
                  common + "%2Fpublic_html%2F&emptyTarget=false&parent=" + c.parentOf2);
        EXPECT_EQ(QueryOf(3, before), common + "%2Fpublic_html%2Fg2&emptyTarget=true");
        EXPECT_EQ(QueryOf(4, before),
                  common + "%2Fpublic_html%2Fg2&emptyTarget=false&parent=" + c.parentOf4);
        EXPECT_EQ(CountStatuses("The hosting service did not accept the job for "), c.failures);
    }
}

} // namespace
