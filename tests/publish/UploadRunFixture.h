/*
 * Runs real uploads from a scratch folder to a local FTP server and keeps what the run shows, so
 * tests can compare both ends. Settings() aims a run at the server, Run() carries it out through
 * m_view, and Tree(), Log() and the view's records are then checked. The remote files and the
 * status file outlive a run, so a second Run() in the same test starts from what the first one
 * left.
 */
#pragma once

#include "foundation/SiteBuildRecord.h"
#include "publish/CQVUploadRun.h"
#include "publish/CQVUploadSettings.h"
#include "publish/IUploadView.h"
#include "tests/support/LocalFtpServer.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace UploadRunTesting {

namespace fs = std::filesystem;

// The publish window as a test sees it: what a run showed, and the answers it gets.
class RecordingView : public IUploadView {
public:
    void SetTopLabel(const std::string& text) override { TopLabels.push_back(text); }
    void SetStatus(const std::string& text) override {
        Statuses.push_back(text);
        // The text is stored before the hook runs, so a hook already finds it last in Statuses. A
        // hook runs inside the upload and can interrupt it, for instance with a stop click.
        if (OnStatus)
            OnStatus(text);
    }
    void SetOverallBar(int value, int maximum) override {
        OverallValue = value;
        OverallMaximum = maximum;
    }
    void SetTaskBar(int, int) override {}
    void SetTaskCountText(const std::string& text) override { TaskCount = text; }
    void PumpEvents() override {
        if (OnPump)
            OnPump();
    }
    // An empty PasswordAnswer plays the user who cancels the prompt.
    std::string AskPassword(const std::string&, const std::string&) override {
        ++PasswordPrompts;
        return PasswordAnswer;
    }
    bool AskCreateFolder(const std::string& question) override {
        Questions.push_back(question);
        return CreateAnswer;
    }
    // Both lists grow together, so the same index in each belongs to one error.
    void ShowError(const std::string& words, const std::string& report) override {
        ErrorWords.push_back(words);
        Errors.push_back(report);
    }
    void SetCancelCaption(const std::string& caption) override { CancelCaption = caption; }

    // The "Uploading '<path>' (<reason>)" messages as path relative to folder and reason.
    std::map<std::string, std::string> Uploads(const fs::path& folder) const {
        std::map<std::string, std::string> uploads;
        // The slash is added here, so folder must come without one at its end, as m_site does.
        const std::string prefix = "Uploading '" + folder.string() + "/";
        for (const std::string& status : Statuses) {
            if (status.rfind(prefix, 0) != 0)
                continue;
            const std::size_t end = status.find("' (", prefix.size());
            // "Uploading '<folder>/g1/p1.htm' (Size 10 v 18)" gives key "g1/p1.htm" and value
            // "Size 10 v 18": 3 skips "' (", and 4 leaves out those three plus the closing
            // bracket. A file announced twice keeps only its last reason.
            uploads[status.substr(prefix.size(), end - prefix.size())] =
                status.substr(end + 3, status.size() - end - 4);
        }
        return uploads;
    }
    // Forgets what earlier runs showed; the answers stay.
    void ClearRecords() {
        TopLabels.clear();
        Statuses.clear();
        Questions.clear();
        Errors.clear();
        ErrorWords.clear();
        CancelCaption.clear();
        // TaskCount and the overall bar values are not reset, and the hooks stay installed.
        PasswordPrompts = 0;
    }
    bool Showed(const std::string& text) const {
        // Matches a whole status text, not a part of one.
        return std::find(Statuses.begin(), Statuses.end(), text) != Statuses.end();
    }

    std::vector<std::string> TopLabels;
    std::vector<std::string> Statuses;
    std::vector<std::string> Questions;
    std::vector<std::string> Errors;     // the error reports, with number and routines
    std::vector<std::string> ErrorWords; // what the error window said
    std::string TaskCount;
    std::string CancelCaption;
    int OverallValue = 0;
    int OverallMaximum = 0;
    int PasswordPrompts = 0;
    std::string PasswordAnswer;
    bool CreateAnswer = false;
    std::function<void()> OnPump;
    std::function<void(const std::string&)> OnStatus;
};

// Every file below folder, by relative path, with its content (links left out).
inline std::map<std::string, std::string> Tree(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // The iterator does not enter linked folders, so a link back to the site cannot loop.
    // is_regular_file() follows links, hence the separate link test. Empty folders leave no entry,
    // and a missing folder throws.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && !entry.is_symlink())
            files[entry.path().lexically_relative(folder).string()] =
                ScratchFolder::Read(entry.path());
    return files;
}

// A completely built site "Family-o" beside "Family.sdf", and an FTP account whose web root is
// public_html on a server without TLS (which the site allows); files in the control folder
// change what the server does (tests/support/ftp_test_server.py).
class UploadRunTest : public ::testing::Test {
protected:
    static constexpr const char* User = "webuser";
    static constexpr const char* Password = "Pw-9xQz7!";

    // The comma expression creates the web root and control folders before the server is
    // constructed, then passes m_account as its root.
    explicit UploadRunTest(std::vector<std::string> serverOptions = {})
        : m_account(m_scratch.Path() / "account"), m_webRoot(m_account / "public_html"),
          m_control(m_scratch.Path() / "control"),
          m_server(
              (fs::create_directories(m_webRoot), fs::create_directories(m_control), m_account),
              User, Password, WithControl(std::move(serverOptions), m_control)),
          m_site(m_scratch.Path() / "Family-o") {
        // Tests quote these files' sizes and number: p1.htm has 10 bytes, the photo 3000, and
        // there are five files.
        m_scratch.Write("Family-o/index.htm", "<p>home</p>");
        m_scratch.Write("Family-o/style.css", "p{}");
        m_scratch.Write("Family-o/g1/p1.htm", "<p>one</p>");
        m_scratch.Write("Family-o/g1/p2.htm", "<p>two</p>");
        m_scratch.Write("Family-o/images/family/photo.jpg", std::string(3000, 'j'));
        // Comes last, so the build is recorded with all the files in place.
        RecordBuild(true);
    }

    // Static because it runs while the members are still being initialized; m_control must be set
    // by then.
    static std::vector<std::string> WithControl(std::vector<std::string> options,
                                                const fs::path& control) {
        options.insert(options.end(), {"--control", control.string()});
        return options;
    }

    // What the last build of the site recorded: complete, or why not.
    void RecordBuild(bool complete, const std::string& reason = "") const {
        SiteBuildRecord::Write(m_scratch.Path() / "Family-build.txt", m_site, complete, reason);
    }

    CQVUploadSettings Settings() const {
        CQVUploadSettings settings;
        settings.UploadMethod = "FTP";
        settings.DefinitionFolder = m_scratch.Path().string() + "/";
        settings.SdfFileSpec = (m_scratch.Path() / "Family.sdf").string();
        settings.OutputFolder = m_site.string() + "/";
        settings.ServerId = "7";
        settings.FtpServer = "127.0.0.1";
        // Taken from the running server, so Settings() needs m_server constructed.
        settings.FtpPort = m_server.Port();
        settings.UserName = User;
        settings.Password = Password;
        // Without this, a run against the default server ends with -1 before any login.
        settings.AllowPlainFtp = true;
        return settings;
    }

    int Run(const CQVUploadSettings& settings) {
        m_view.ClearRecords();
        // Each call needs a new object, because a run that has ended does not upload again. Tests
        // that click Stop build their own to keep hold of it.
        CQVUploadRun run(m_view);
        run.Initialize(settings);
        return run.DoUploads();
    }
    int Run() { return Run(Settings()); }

    // Each run that gets as far as logging starts this file afresh, so it covers one run only.
    std::string Log() const { return ScratchFolder::Read(m_scratch.Path() / "qv-ftp.log"); }
    fs::path StatusFile() const { return m_scratch.Path() / "Family-files.xml"; }

    // Members are initialized in this order: the paths need m_scratch, and m_server needs
    // m_webRoot and m_control. Destruction goes in reverse, so the server ends before m_scratch
    // does.
    ScratchFolder m_scratch;
    fs::path m_account;
    fs::path m_webRoot;
    fs::path m_control;
    LocalFtpServer m_server;
    fs::path m_site;
    RecordingView m_view;
};

} // namespace UploadRunTesting
