/*
 * Builds Form1 windows, gives them a report or a command, and compares the report text, the
 * running flag and the title with what a user should see. A report comes from the function given
 * to the constructor, which RunChecks calls, or from SetReportText. RunCommand then starts a
 * program over that report, and the tests run the event loop where the program needs time to end.
 * Each test has its own window, but the first one makes the screenshot folder that
 * MissingProgramKeepsTheReportAndSaysWhatIsMissing saves into as well.
 */
#include "checker/Form1.h"
#include "checker/CheckSequence.h"
#include "foundation/ProgramFolders.h"
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>

using namespace std::chrono_literals;

// The report window, driven as a user drives it.
class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void ShowsTheReportAndSavesAScreenshot();
    void RunChecksAgainShowsANewReport();
    void HangingCommandStopsAtItsLimitWhileTheWindowAnswers();
    void CancelStopsACommand();
    void CommandOutputReplacesTheReport();
    void MissingProgramKeepsTheReportAndSaysWhatIsMissing();
    void SaveWritesTheReport();
};

void Form1Test::ShowsTheReportAndSavesAScreenshot() {
    CheckSequence::Setup setup;
    setup.programFolder = QV_BINARY_DIR "/bin";
    setup.siblingFolders = {setup.programFolder};
    setup.dataFolder = QV_BINARY_DIR "/share/quorvel";
    setup.userDataFolder = ProgramFolders::DefaultUserDataFolder();
    setup.settingsFolder = SettingsStore::DefaultFolder();
    setup.extraLibraries = {{"Qt", qVersion()}};
    // The function holds setup by reference and RunChecks calls it later, so setup must outlive
    // the window. Declared first, it is destroyed last.
    Form1 window([&setup] { return CheckSequence::Run(setup).Text(); });
    window.RunChecks();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QString("Quorvel Program System Check"));
    QVERIFY(window.ReportText().startsWith("Title...........................Quorvel Program"));
    QVERIFY(window.ReportText().contains("Qt Version......"));

    QVERIFY(QDir().mkpath(QV_BINARY_DIR "/screenshots"));
    QVERIFY(window.grab().save(QV_BINARY_DIR "/screenshots/vantorix.png"));
}

void Form1Test::RunChecksAgainShowsANewReport() {
    int runs = 0;
    Form1 window([&runs] { return "run " + std::to_string(++runs) + "\n"; });
    window.RunChecks();
    QCOMPARE(window.ReportText(), QString("run 1\n"));
    // The action is found by its visible text, ampersand included; with a changed menu text the
    // pointer stays null and the check below fails before trigger is reached.
    QAction* again = nullptr;
    for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == "&Run Checks Again")
            again = action;
    QVERIFY(again && again->isEnabled());
    again->trigger();
    QCOMPARE(window.ReportText(), QString("run 2\n"));
}

void Form1Test::HangingCommandStopsAtItsLimitWhileTheWindowAnswers() {
    Form1 window;
    window.SetReportText("report");
    // The limit of 500 ms is far below the 60 seconds of sleep, so an end within the 10 second
    // wait must come from the limit.
    window.RunCommand({"Sleep", {"sleep", "60"}, 500ms, ""});
    QVERIFY(window.CommandRunning());
    QCOMPARE(window.windowTitle(), QString("Quorvel Program System Check - Please Wait..."));
    QCOMPARE(window.ReportText(), QString());
    // QTRY runs the event loop: the window keeps answering while the command runs.
    QTRY_VERIFY_WITH_TIMEOUT(!window.CommandRunning(), 10000);
    // The report was set without a line end, yet the command's line starts on a new one: the
    // window adds the missing break. CancelStopsACommand sets a report that has one and expects no
    // second.
    QVERIFY(window.ReportText().startsWith("report\nSleep....."));
    QVERIFY(window.ReportText().contains("time limit"));
    QCOMPARE(window.windowTitle(), QString("Quorvel Program System Check"));
}

void Form1Test::CancelStopsACommand() {
    Form1 window;
    window.SetReportText("report\n");
    // The limit equals the sleep, so neither can end the command during the 100 ms wait; what ends
    // it is the cancel.
    window.RunCommand({"Sleep", {"sleep", "60"}, 60s, ""});
    QTest::qWait(100);
    QVERIFY(window.CommandRunning());
    window.CancelCommand();
    // No waiting here: CancelCommand must have ended the command and written its line by the time
    // it returns.
    QVERIFY(!window.CommandRunning());
    QVERIFY(window.ReportText().startsWith("report\nSleep....."));
    QVERIFY(window.ReportText().endsWith("Cancelled.\n"));
    QCOMPARE(window.windowTitle(), QString("Quorvel Program System Check"));
}

void Form1Test::CommandOutputReplacesTheReport() {
    Form1 window;
    window.SetReportText("report");
    window.RunCommand({"Echo", {"echo", "hello"}, 10s, ""});
    QTRY_VERIFY_WITH_TIMEOUT(!window.CommandRunning(), 10000);
    QCOMPARE(window.ReportText(), QString("hello\n"));
}

// A ping on a machine without ping replaced the whole report with "Failed to create process"
// and did not say what was missing.
void Form1Test::MissingProgramKeepsTheReportAndSaysWhatIsMissing() {
    Form1 window;
    window.SetReportText("Title...........................Quorvel\n");
    window.RunCommand({"PMW Ping", {"no-such-program-here", "example.org"}, 10s, "iputils-ping"});
    // A program that cannot be found is settled inside RunCommand, so no event loop is needed
    // before the check.
    QVERIFY(!window.CommandRunning());
    const QString text = window.ReportText();
    QVERIFY2(text.startsWith("Title...........................Quorvel\n"
                             "PMW Ping........................***FAILED***\n"),
             qPrintable(text));
    QVERIFY2(text.contains("\"no-such-program-here\" was not found."), qPrintable(text));
    QVERIFY2(text.contains("Install the package iputils-ping."), qPrintable(text));
    QCOMPARE(window.windowTitle(), QString("Quorvel Program System Check"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.grab().save(QV_BINARY_DIR "/screenshots/vantorix-missing-command.png"));

    // A command that ran and failed keeps the report too, with what it printed.
    window.SetReportText("report\n");
    window.RunCommand({"Fail", {"sh", "-c", "echo partial; exit 3"}, 10s, ""});
    QTRY_VERIFY_WITH_TIMEOUT(!window.CommandRunning(), 10000);
    QVERIFY2(window.ReportText().startsWith("report\nFail....."), qPrintable(window.ReportText()));
    QVERIFY(window.ReportText().contains("exit code 3"));
    QVERIFY(window.ReportText().endsWith("partial\n"));
}

void Form1Test::SaveWritesTheReport() {
    Form1 window;
    window.SetReportText("Title...........................Quorvel\n");
    QTemporaryDir folder;
    const QString path = folder.filePath("report.txt");
    QVERIFY(window.SaveReport(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), window.ReportText());
    // SaveReport does not create the folder and reports the failure by returning false.
    QVERIFY(!window.SaveReport(folder.filePath("missing/report.txt")));
}

// QTEST_MAIN creates the application object the windows need. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
