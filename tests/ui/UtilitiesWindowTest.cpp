/*
 * Drives the password, publish, choice and main windows through their real widgets: children are
 * looked up by object name, keys and clicks are sent, and the outcome is read from labels, files,
 * stored settings and recorded messages. Questions to the user go to a PasswordSink, which answers
 * at once and keeps a list of what was asked. Uploads go to an FTP server on this machine, version
 * checks to a local HTTP server, and addresses the main window would open are collected in a list.
 * Where a call blocks until its window closes, the WhenShown handler has to be set up before that
 * call, since nothing after it runs while the window is open.
 */
#include "ui/window/CSectionPanel.h"
#include "ui/window/frmGetChoice.h"
#include "ui/window/frmMain.h"
#include "ui/window/frmPassword.h"
#include "ui/window/frmUpload.h"

#include "foundation/CUnattendedMessageSink.h"
#include "foundation/UserSettings.h"
#include "publish/CQVUploadSettings.h"
#include "sitebuild/CQVBuild.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfCommands.h"
#include "ui/model/CQVMakeStyles.h"
#include "ui/model/CQVPropertyChange.h"
#include "ui/model/CQVVersionCheck.h"

#include "tests/support/LocalFtpServer.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/SampleSiteCopy.h"
#include "tests/support/ScratchFolder.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/WhenShown.h"
#include "tests/ui_model/ProgramFolderCopy.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A missing label gives a marker text instead of a null dereference, so a renamed or absent widget
// appears as a failed comparison and the test runs on.
std::string Text(const QLabel* label) {
    return label ? label->text().toStdString() : std::string("<no label>");
}

// The unattended answers, with a password of the test's choosing.
class PasswordSink : public CUnattendedMessageSink {
public:
    explicit PasswordSink(std::ostream& out) : CUnattendedMessageSink(out) {}
    // The base call is made for its side effect: it records the question in Answers(), which the
    // tests count and inspect. Its own answer is dropped in favour of Password. Without that call
    // the run would still get its password, but the checks on title, text and count would find
    // nothing.
    std::string AskPassword(const std::string& caption, const std::string& prompt) override {
        CUnattendedMessageSink::AskPassword(caption, prompt);
        return Password;
    }
    // Compares the whole text of each recorded message, whatever its position in the list; a
    // message that merely contains the text does not count.
    bool Shown(const std::string& text) const {
        for (const Answer& answer : Answers())
            if (answer.text == text)
                return true;
        return false;
    }
    // Starts out empty, which an upload treats as a cancelled question. A test that wants the
    // upload to go through sets it before the start button is pressed, because the question comes
    // during that click.
    std::string Password;
};

// Covers both ways of using the window: first an instance the test shows and reads itself, then
// the static AskPassword, which opens its own window and returns the text.
TEST(PasswordWindowTest, OkKeepsTheTextAndCancelGivesNothing) {
    frmPassword window(nullptr);
    EXPECT_EQ(window.windowTitle(), "Password");
    EXPECT_EQ(window.Prompt(), frmPassword::DefaultPrompt);
    auto* box = window.findChild<QLineEdit*>("txtPassword");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    window.SetPrompt("Enter password for user 'webuser' at ftp.example.org:");
    window.show();
    QTest::keyClicks(box, "s3cret");
    EXPECT_TRUE(SaveScreenshot(window, "password.png"));
    QTest::mouseClick(window.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    EXPECT_EQ(window.Password(), "s3cret");

    // Registered ahead of AskPassword, which returns after its window has closed. Text is typed
    // before Escape on purpose: the empty result then proves that cancelling discards what was
    // entered, not just that nothing had been typed.
    WhenShown([](QWidget& shown) {
        EXPECT_EQ(shown.windowTitle(), "FTP Password");
        QTest::keyClicks(shown.findChild<QLineEdit*>("txtPassword"), "typed");
        QTest::keyClick(&shown, Qt::Key_Escape);
    });
    EXPECT_EQ(frmPassword::AskPassword(nullptr, "FTP Password", "Enter password:"), "");
}

// A built site "Family-o" beside "Family.sdf" and an FTP account whose web root is
// public_html, served on this machine.
class PublishWindowTest : public testing::Test {
protected:
    static constexpr const char* User = "webuser";
    static constexpr const char* Password = "Pw-9xQz7!";

    // The comma expression in the server's initializer creates account/public_html first and then
    // yields m_account as the argument, so the folder tree exists before the server is constructed
    // over it. The constructor body then writes three pages, one of them in a sub-folder, as the
    // site to send.
    PublishWindowTest()
        : m_account(m_scratch.Path() / "account"),
          m_server((fs::create_directories(m_account / "public_html"), m_account), User, Password),
          m_messages(m_out) {
        m_scratch.Write("Family-o/index.htm", "<p>home</p>");
        m_scratch.Write("Family-o/style.css", "p{}");
        m_scratch.Write("Family-o/g1/p1.htm", "<p>one</p>");
    }

    // Returns a fresh copy on each call, so a test can also use it to work out expected texts. No
    // password is filled in, which makes the run ask for one through the message sink. Both folder
    // settings end in a slash, and the port comes from the running server instead of being fixed.
    CQVUploadSettings Settings() const {
        CQVUploadSettings settings;
        settings.UploadMethod = "FTP";
        settings.DefinitionFolder = m_scratch.Path().string() + "/";
        settings.SdfFileSpec = (m_scratch.Path() / "Family.sdf").string();
        settings.OutputFolder = (m_scratch.Path() / "Family-o").string() + "/";
        settings.ServerId = "7";
        settings.FtpServer = "127.0.0.1";
        settings.FtpPort = m_server.Port();
        settings.UserName = User;
        settings.AllowPlainFtp = true; // the test server offers no TLS
        return settings;
    }

    // The order of these members matters, as they are initialized in declaration order: m_account
    // is built from m_scratch, m_server from m_account, and m_messages takes m_out. Destruction
    // runs the other way, so the server goes before the scratch folder it serves from.
    ScratchFolder m_scratch;
    fs::path m_account;
    LocalFtpServer m_server;
    std::ostringstream m_out;
    PasswordSink m_messages;
};

TEST_F(PublishWindowTest, StartSendsTheSiteAndTheWindowRunsOnlyOnce) {
    m_messages.Password = Password;
    frmUpload window(nullptr, m_messages, m_out);
    window.Initialize(Settings());
    window.show();
    EXPECT_EQ(window.windowTitle(), "Upload to Pemmorow");
    EXPECT_EQ(Text(window.findChild<QLabel*>("lblJob")),
              "Upload '" + Settings().OutputFolder + "' to '/public_html' on 127.0.0.1?");
    EXPECT_TRUE(SaveScreenshot(window, "publish-window.png"));

    auto* start = window.findChild<QPushButton*>("cmdUpload");
    auto* cancel = window.findChild<QPushButton*>("cmdCancel");
    ASSERT_TRUE(start && cancel);
    EXPECT_EQ(cancel->text(), "&Cancel");
    // The whole upload runs inside this click: the result, the status text and the files on the
    // server are checked straight afterwards with no wait.
    QTest::mouseClick(start, Qt::LeftButton);

    EXPECT_EQ(window.RunResult(), 0) << m_out.str();
    EXPECT_EQ(Text(window.findChild<QLabel*>("lblStatus")), "Done");
    // The page in g1 shows that the upload creates sub-folders on the server, since only
    // public_html was made beforehand.
    EXPECT_EQ(ScratchFolder::Read(m_account / "public_html" / "g1" / "p1.htm"), "<p>one</p>");
    EXPECT_EQ(ScratchFolder::Read(m_account / "public_html" / "index.htm"), "<p>home</p>");
    // The empty password was asked for once, with the user and the server named.
    ASSERT_FALSE(m_messages.Answers().empty());
    EXPECT_EQ(m_messages.Answers().front().title, "FTP Password");
    EXPECT_EQ(m_messages.Answers().front().text, "Enter password for user 'webuser' at 127.0.0.1:");
    auto* overall = window.findChild<QProgressBar*>("pbOverall");
    EXPECT_EQ(overall->value(), overall->maximum());
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(cancel->text(), "Close");
    EXPECT_TRUE(SaveScreenshot(window, "publish-window-done.png"));
    // The log is written to the definition folder, beside the site definition. It must hold the
    // log heading but not the password, even though this run logged in with it.
    const std::string log = ScratchFolder::Read(m_scratch.Path() / "qv-ftp.log");
    EXPECT_NE(log.find("*** FTP Log ***"), std::string::npos);
    EXPECT_EQ(log.find(Password), std::string::npos);

    // A finished window starts nothing more; Close hides it.
    window.StartUpload();
    // Still one recorded question: the second StartUpload returned before it got as far as asking
    // for the password again.
    EXPECT_EQ(m_messages.Answers().size(), 1u);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

// Leaves the sink's password empty, which stands for pressing Cancel. The run must end with a
// nonzero result and a status text, and no page may have reached the account.
TEST_F(PublishWindowTest, ACancelledPasswordStopsTheRunWithoutAnErrorWindow) {
    frmUpload window(nullptr, m_messages, m_out);
    window.Initialize(Settings());
    window.show();
    QTest::mouseClick(window.findChild<QPushButton*>("cmdUpload"), Qt::LeftButton);
    EXPECT_NE(window.RunResult(), 0);
    EXPECT_EQ(Text(window.findChild<QLabel*>("lblStatus")), "Upload process stopped by user");
    // The password question is the only window the run showed.
    EXPECT_EQ(m_messages.Answers().size(), 1u);
    EXPECT_FALSE(fs::exists(m_account / "public_html" / "index.htm"));
}

// The main window over a program folder whose quorvel.ini is the test's, with the sample site.
class UtilitiesMenuTest : public testing::Test {
protected:
    UtilitiesMenuTest() : m_messages(m_out) {}

    // The source tree's quorvel.ini with more text appended (later sections and keys win).
    fs::path ProgramFolder(const std::string& extra) {
        const fs::path folder = ProgramFolderCopy(m_scratch, {"quorvel.ini"});
        std::ifstream in(fs::path(QV_SOURCE_DIR) / "data" / "quorvel.ini", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // Drops both sections so that a test passing no extra text starts with no external
        // commands and no version server. Each cut runs from the header to just before the newline
        // in front of the next header: with the header at 100 and "\n[" at 180, 80 characters go
        // and the newline stays to separate the neighbours. For a last section find gives npos,
        // and erase limits the huge count to the end of the text.
        for (const char* section : {"[External Commands]", "[Version Check]"}) {
            const std::size_t begin = text.find(section);
            if (begin != std::string::npos)
                text.erase(begin, text.find("\n[", begin) - begin);
        }
        // The newline before the extra text puts its first section header on a line of its own
        // even if the source file ends without one. The stream is a temporary, so the file is
        // flushed and closed before the folder is returned.
        std::ofstream(folder / "quorvel.ini", std::ios::binary) << text << "\n" << extra;
        return folder;
    }
    // Builds the window without loading it, so each test calls Load itself and can check the
    // result. Help_Open is replaced here, before any command runs, so that targets are recorded
    // and no browser starts. The lambda captures the fixture, so the window must not outlive it;
    // the tests keep it in a local variable.
    std::unique_ptr<frmMain> Window(const fs::path& programFolder) {
        auto window = std::make_unique<frmMain>(programFolder, m_scratch.Path() / "settings",
                                                m_messages, "", m_out);
        window->Help_Open = [this](const std::string& target) { m_opened.push_back(target); };
        return window;
    }
    // Uses EXPECT because ASSERT needs a function returning void. After a failed load or open the
    // window is still returned, with the failure recorded. The refresh brings the commands in line
    // with the site just opened.
    std::unique_ptr<frmMain> SiteWindow(const std::string& name, const std::string& extra = "") {
        auto window = Window(ProgramFolder(extra));
        EXPECT_TRUE(window->Load()) << m_out.str();
        EXPECT_TRUE(window->Program().SDF_File_Open(SampleSiteCopy(name).string())) << m_out.str();
        window->Commands_Refresh();
        return window;
    }
    // Asks the program anew on each call, so a test can compare the folder before and after a
    // command.
    fs::path OutputFolder(frmMain& window) { return window.Program().Commands().OutputFolder(); }

    ScratchFolder m_scratch;
    std::ostringstream m_out;
    PasswordSink m_messages;
    // Targets passed to Help_Open, in the order they were opened.
    std::vector<std::string> m_opened;
};

TEST_F(UtilitiesMenuTest, MakeStylesKeepsTheBuildLogAndWarnsOnceAboutAPendingBuild) {
    auto window = SiteWindow("utilities-styles.sdf");
    CQVDFile& site = window->Program().Document();
    const fs::path output = OutputFolder(*window);
    fs::create_directories(output);
    const fs::path buildLog = fs::path(site.Folder()) / (site.FileTitle() + "-log.htm");
    // Known text in the build log lets the test see later that making the styles neither replaced
    // nor extended it; the styles run writes to a log of its own.
    std::ofstream(buildLog) << "the last build";
    window->Sections().PropertyChanges()->SetNeedsMakeSite(true);

    ASSERT_TRUE(window->Command("mnuFileMakeStyles")->isEnabled());
    window->Command("mnuFileMakeStyles")->trigger();
    EXPECT_TRUE(m_messages.Shown(CQVMakeStyles::NeedsMakeSiteText));
    // The warning also clears the pending mark, which is why the second run below stays silent.
    EXPECT_FALSE(window->Sections().PropertyChanges()->NeedsMakeSite());
    EXPECT_EQ(window->StatusText().toStdString(), CQVMakeStyles::DoneText) << m_out.str();
    EXPECT_TRUE(fs::exists(output / "site.css"));
    EXPECT_TRUE(fs::exists(output / "layout1.css"));
    EXPECT_EQ(ScratchFolder::Read(buildLog), "the last build");
    const std::string stylesLog = ScratchFolder::Read(CQVMakeStyles::LogPath(site));
    EXPECT_NE(stylesLog.find("Making Theme styles"), std::string::npos);

    // A second run straight after does not warn again; a site built for mobile media (its
    // pages in "site") gets its sheets there, and the output folder stays the same.
    const std::size_t answers = m_messages.Answers().size();
    fs::create_directories(output / "site");
    window->Command("mnuFileMakeStyles")->trigger();
    EXPECT_EQ(m_messages.Answers().size(), answers);
    EXPECT_TRUE(fs::exists(output / "site" / "site.css"));
    // The second run writes into output/site. Both the commands' folder and the build's folder are
    // compared, because neither may be left pointing at the sub-folder afterwards.
    EXPECT_EQ(OutputFolder(*window), output);
    EXPECT_EQ(window->Program().Build().OutputFolder(), output);
}

TEST_F(UtilitiesMenuTest, AFailedMakeStylesIsReportedAndLoggedNotShownAsDone) {
    auto window = SiteWindow("utilities-styles-fail.sdf");
    const fs::path output = OutputFolder(*window);
    // A file where the output folder should be: no sheet can be written.
    const fs::path blocked = output.string().substr(0, output.string().find_last_not_of('/') + 1);
    // Trailing slashes were cut from the path because a name ending in a slash cannot be created
    // as a file: for "/tmp/x-o/" the last other character is at 7, so the first 8 characters,
    // "/tmp/x-o", remain. The folder must be removed before a file can take its name.
    fs::remove_all(blocked);
    std::ofstream(blocked) << "x";
    window->Command("mnuFileMakeStyles")->trigger();
    ASSERT_FALSE(m_messages.Answers().empty());
    EXPECT_EQ(m_messages.Answers().back().title, "Quorvel Error");
    // The status line stays empty, so the failure cannot be mistaken for a finished run; the
    // details go to the error window and the styles log.
    EXPECT_EQ(window->StatusText(), "");
    const std::string log =
        ScratchFolder::Read(CQVMakeStyles::LogPath(window->Program().Document()));
    EXPECT_NE(log.find("Stylesheets_Make"), std::string::npos);
}

TEST_F(UtilitiesMenuTest, BrowseSiteLogsAndRemoveUnusedWorkOnTheOpenSite) {
    auto window = SiteWindow("utilities-browse.sdf");
    const fs::path output = OutputFolder(*window);
    fs::create_directories(output);
    std::ofstream(output / "index.htm") << "<p>home</p>";
    // The log sits beside every copy of the sample site; it goes when the test ends, so no
    // later test of the sample site sees a publish log it did not write.
    const fs::path publishLog = fs::path(window->Program().Document().Folder()) / "qv-ftp.log";
    std::ofstream(publishLog) << "log";
    // The page and the log were written after the site was opened, so the commands are refreshed
    // before their state is checked.
    window->Commands_Refresh();
    ASSERT_TRUE(window->Command("mnuFileBrowseSite")->isEnabled());
    window->Command("mnuFileBrowseSite")->trigger();
    window->Command("mnuLogUpload")->trigger();
    // An ASSERT, because the next lines index both entries and would read past the end if one
    // command had opened nothing.
    ASSERT_EQ(m_opened.size(), 2u);
    EXPECT_EQ(m_opened[0], (output / "index.htm").string());
    EXPECT_EQ(fs::path(m_opened[1]).filename(), "qv-ftp.log");

    window->Command("mnuFileOptimize")->trigger();
    // A search with rfind from position 0 can match only at the start, so a result of 0 means the
    // text begins with "Removed ". The number that follows is left open.
    EXPECT_EQ(window->StatusText().toStdString().rfind("Removed ", 0), 0u);
    fs::remove(publishLog);
}

TEST_F(UtilitiesMenuTest, CtrlShiftNSearchesThePropertyNames) {
    auto window = SiteWindow("utilities-search.sdf");
    window->show();
    // The ASSERT inside leaves just the lambda, not the test. If the input line is missing, the
    // checks after the shortcut still run and report as well.
    WhenShown([](QWidget& box) {
        EXPECT_EQ(box.windowTitle(), "Search Properties");
        auto* line = box.findChild<QLineEdit*>();
        ASSERT_TRUE(line);
        QTest::keyClicks(line, "SubTitle");
        QTest::keyClick(line, Qt::Key_Return);
    });
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_FALSE(m_messages.Answers().empty());
    EXPECT_EQ(m_messages.Answers().back().text,
              "1 properties:\r\n\r\nProperty: Site.SubTitle, Value: ");
}

// Takes one site through four states: settings missing, another upload method with one more
// setting required, everything filled in, and a sub-folder name that is refused although the
// command is enabled.
TEST_F(UtilitiesMenuTest, PublishShowsTheWindowOrReportsARefusedSetting) {
    auto window = SiteWindow("utilities-publish.sdf");
    CQVDFile& site = window->Program().Document();
    fs::create_directories(OutputFolder(*window));
    std::ofstream(OutputFolder(*window) / "index.htm") << "<p>home</p>";
    window->Commands_Refresh();
    QAction* publish = window->Command("mnuPublishToPmw");
    EXPECT_FALSE(publish->isEnabled());
    // Greyed, it said nothing of the settings it waited for: its tool tip names them, and the
    // status line when the menu opens. It asked for the PMW Server ID, which only the
    // compressed-archive upload reads, whatever the upload method.
    const std::string hint = "To publish, fill in FTP Server and User Name in the Publish section.";
    EXPECT_EQ(publish->toolTip().toStdString(), hint);
    auto* menu = window->findChild<QMenu*>("mnuPmw");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->toolTipsVisible());
    // Sends the signal by hand, which runs whatever is connected to the menu's opening without
    // popping it up and having to close it again.
    emit menu->aboutToShow();
    EXPECT_EQ(window->StatusText().toStdString(), hint);
    // Kept so that the site's own method can be put back: the window is later opened with that
    // method, not with the archive one.
    const std::string method = site.GetValue("Publish.Upload Method");
    site.SetValue("Publish.Upload Method", "Compressed Archive");
    window->Commands_Refresh();
    EXPECT_EQ(
        publish->toolTip().toStdString(),
        "To publish, fill in FTP Server, User Name and PMW Server ID in the Publish section.");
    site.SetValue("Publish.Upload Method", method);
    site.SetValue("Publish.PMW Server ID", "7");
    site.SetValue("Publish.FTP Server", "ftp.example.org");
    site.SetValue("Publish.User Name", "webuser");
    // The leading "www" and the outer slashes are given on purpose: the window is expected to show
    // this folder as "/public_html/family".
    site.SetValue("Publish.SubFolder", "/www/family/");
    window->Commands_Refresh();
    ASSERT_TRUE(window->Command("mnuPublishToPmw")->isEnabled());
    EXPECT_FALSE(publish->toolTip().startsWith("To publish")) << "enabled, it shows its name";

    // The checks inside the handler count for nothing if no window opens, so the flag proves that
    // the handler ran.
    bool shown = false;
    WhenShown([&shown](QWidget& upload) {
        shown = true;
        EXPECT_EQ(upload.objectName(), "frmUpload");
        EXPECT_NE(Text(upload.findChild<QLabel*>("lblJob"))
                      .find("' to '/public_html/family' on ftp.example.org?"),
                  std::string::npos);
        QTest::keyClick(&upload, Qt::Key_Escape);
    });
    window->Command("mnuPublishToPmw")->trigger();
    EXPECT_TRUE(shown);

    // A sub-folder with a blank is refused before any window shows.
    site.SetValue("Publish.SubFolder", "my site");
    const std::size_t answers = m_messages.Answers().size();
    window->Command("mnuPublishToPmw")->trigger();
    // Exactly one more message, which ties the text checked next to this attempt and not to an
    // earlier one.
    ASSERT_EQ(m_messages.Answers().size(), answers + 1);
    EXPECT_NE(m_messages.Answers().back().text.find(
                  "Invalid SubFolder name 'my site'.\r\nThe name cannot contain spaces."),
              std::string::npos);
}

TEST_F(UtilitiesMenuTest, ExternalCommandsComeFromTheSettingsFile) {
    auto window = Window(ProgramFolder("[External Commands]\nName1=Notes\n"
                                       "Doc1=https://example.org/notes\nCmd1=gedit\n"
                                       "Name2=Listing\nCmd2=/no/such/program-qv --all\n"));
    ASSERT_TRUE(window->Load()) << m_out.str();
    // Index 0 is the disabled heading; the entries follow from 1, matching the numbers in Name1
    // and Name2.
    QAction* heading = window->Command("mnuExtCommands(0)");
    ASSERT_TRUE(heading);
    EXPECT_FALSE(heading->isEnabled());
    // Each takes the first letter the menu's other entries leave free as its access key.
    EXPECT_EQ(window->Command("mnuExtCommands(1)")->text(), "&Notes");
    // In "Listing" the letters L, i and s are already used by other entries, so t becomes the
    // access key.
    EXPECT_EQ(window->Command("mnuExtCommands(2)")->text(), "Lis&ting");
    window->Command("mnuExtCommands(1)")->trigger();
    // A program that cannot be started is not reported.
    window->Command("mnuExtCommands(2)")->trigger();
    // One target from two triggers: the first entry has a document address, while the second has
    // just a command line and so adds nothing here.
    EXPECT_EQ(m_opened, std::vector<std::string>{"https://example.org/notes"});
    EXPECT_TRUE(m_messages.Answers().empty());
}

TEST_F(UtilitiesMenuTest, TheVersionCheckAsksTheServerOfTheSettingsFile) {
    // Without an address the check is off.
    auto off = Window(ProgramFolder(""));
    ASSERT_TRUE(off->Load());
    EXPECT_FALSE(off->Command("mnuCheckVersion")->isEnabled());
    // The first window is destroyed before the program folder it was opened on is deleted, and the
    // second ProgramFolder call then starts without the old copy.
    off.reset();
    fs::remove_all(m_scratch.Path() / "program");

    // Captured by reference, so assigning a new text between two triggers changes the server's
    // next answer. It is declared before the server and therefore outlives it.
    std::string reply = "5||";
    LocalHttpServer server([&reply](const LocalHttpServer::Request&) {
        return LocalHttpServer::Answer("text/plain", reply);
    });
    auto window = Window(ProgramFolder("[Version Check]\nVersionServer=" + server.Url("") +
                                       "\nNewsletterSite=https://news.example.org\n"));
    ASSERT_TRUE(window->Load());
    QAction* check = window->Command("mnuCheckVersion");
    ASSERT_TRUE(check->isEnabled());
    // The unattended answer is the default button, "Open Newsletter".
    check->trigger();
    ASSERT_FALSE(m_messages.Answers().empty());
    EXPECT_EQ(m_messages.Answers().back().text, "There is a new version available.\r\n\r\n");
    EXPECT_EQ(m_messages.Answers().back().caption, "Open Newsletter");
    // The number in the reply picks the page, padded to three digits: 5 gives qvn005.htm on the
    // newsletter site from the settings file.
    EXPECT_EQ(m_opened, std::vector<std::string>{"https://news.example.org/qvn005.htm"});
    EXPECT_EQ(window->StatusText(), "");

    // The same window is checked twice more: a reply that is not a number is reported as a type
    // mismatch, and 0 means the program is current.
    reply = "Not found";
    check->trigger();
    EXPECT_NE(m_messages.Answers().back().text.find("Type mismatch"), std::string::npos);
    reply = "0";
    check->trigger();
    EXPECT_EQ(m_messages.Answers().back().text, CQVVersionCheck::CurrentText);
}

} // namespace

namespace {

// Picks position in the "Choose" window that the next call opens, then presses the button.
void Choose(int position, const char* button, int* shownPosition = nullptr,
            std::string* prompt = nullptr) {
    // Captures by copy because Choose returns before the window opens. The two pointers are
    // copied, not what they point to, so the caller's variables must still exist when the window
    // is shown.
    WhenShown([=](QWidget& window) {
        EXPECT_EQ(window.windowTitle(), "Choose");
        auto* list = window.findChild<QComboBox*>("cmbChoices");
        ASSERT_TRUE(list);
        // Read before the selection changes, so it gives the position the window opened with,
        // which reflects the preference in force.
        if (shownPosition)
            *shownPosition = list->currentIndex();
        if (prompt)
            *prompt = Text(window.findChild<QLabel*>("lblPrompt"));
        list->setCurrentIndex(position);
        QTest::mouseClick(window.findChild<QPushButton*>(button), Qt::LeftButton);
    });
}

TEST_F(UtilitiesMenuTest, PreferencesAreChosenHeldAndStored) {
    auto window = Window(ProgramFolder(""));
    ASSERT_TRUE(window->Load());
    CQVProgram& program = window->Program();
    // The default of -1 differs from the values the test expects, so a preference that was held in
    // memory but not stored fails the check.
    const auto stored = [&program](const char* name) {
        return program.Settings().GetSettingLong(ProgramKey, "", name, -1);
    };

    int shown = -1;
    std::string prompt;
    Choose(1, "cmdOK", &shown, &prompt);
    window->Command("mnuDefaultEditor")->trigger();
    EXPECT_EQ(prompt, "Choose default editor for HTML properties:");
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(program.HtmlEditor(), 1);
    EXPECT_EQ(stored("HTML Editor"), 1);

    // The source category counts from 1: the first position is value 1.
    Choose(2, "cmdOK", &shown);
    window->Command("mnuSourceCategory")->trigger();
    EXPECT_EQ(shown, 0);
    // Position 2 is stored as 3, and the window opened at position 0 because the category was
    // still 1.
    EXPECT_EQ(program.SourceCategory(), 3);
    EXPECT_EQ(stored("Source Category"), 3);

    // Cancel changes nothing.
    Choose(1, "cmdCancel");
    window->Command("mnuUserItemCollapse")->trigger();
    EXPECT_EQ(program.UserItemListState(), 0);

    // A user data folder is kept with a trailing slash; an empty one removes it.
    const fs::path data = m_scratch.Path() / "userdata";
    fs::create_directories(data);
    // The order matters: the first pass stores a folder and the second clears it, so the empty
    // text has something to remove. A typed "/tmp/x/userdata" is expected back as
    // "/tmp/x/userdata/", while an empty text must stay empty and not turn into "/".
    for (const std::string& typed : {data.string(), std::string()}) {
        WhenShown([&typed](QWidget& dialog) {
            auto* path = dialog.findChild<QLineEdit*>("txtFolderPath");
            ASSERT_TRUE(path);
            path->setText(QString::fromStdString(typed));
            QTest::mouseClick(dialog.findChild<QPushButton*>("cmds(0)"), Qt::LeftButton);
        });
        window->Command("mnuUserData")->trigger();
        const std::string expected = typed.empty() ? "" : typed + "/";
        EXPECT_EQ(program.UserDataFolder(), expected);
        // With "?" as the default, a key that is missing can be told from one stored as empty;
        // after the second pass the key must still read as empty.
        EXPECT_EQ(program.Settings().GetSettingString(ProgramKey, "", "UserDataFolder", "?"),
                  expected);
    }
}

// Shows the window with show(), which does not block, so the keys are sent directly and the result
// is read afterwards without a WhenShown handler.
TEST(ChooseWindowTest, F1OpensTheHelpPageAndEscapeCancels) {
    frmGetChoice window(nullptr);
    std::vector<std::string> opened;
    window.HelpPageLink = "/opt/help/mnufile.htm";
    // Records the page instead of opening it; the link must arrive exactly as it was set in
    // HelpPageLink.
    window.HelpOpen = [&opened](const std::string& page) { opened.push_back(page); };
    window.SetPrompt("Expand or collapse User Item List when opening User Item section:");
    window.SetChoices("Expand||Collapse", 1);
    window.show();
    EXPECT_TRUE(SaveScreenshot(window, "choose.png"));
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(opened, std::vector<std::string>{"/opt/help/mnufile.htm"});
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(window.Result(), frmGetChoice::ResultCancel);
}

} // namespace
