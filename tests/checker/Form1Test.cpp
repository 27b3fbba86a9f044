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
    void HangingCommandStopsAtItsLimitWhileTheWindowAnswers();
    void CancelStopsACommand();
    void CommandOutputReplacesTheReport();
    void SaveWritesTheReport();
};

void Form1Test::ShowsTheReportAndSavesAScreenshot() {
    CheckSequence::Setup setup;
    setup.programFolder = QV_BINARY_DIR "/checker";
    setup.siblingFolders = {QV_BINARY_DIR "/ui"};
    setup.dataFolder = QV_SOURCE_DIR "/data";
    setup.userDataFolder = ProgramFolders::DefaultUserDataFolder();
    setup.settingsFolder = SettingsStore::DefaultFolder();
    setup.extraLibraries = {{"Qt", qVersion()}};
    Form1 window;
    const QString report = QString::fromStdString(CheckSequence::Run(setup).Text());
    window.SetReportText(report);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QString("Ostrel Program System Check"));
    QCOMPARE(window.ReportText(), report);
    QVERIFY(window.ReportText().contains("Qt Version......"));

    QVERIFY(QDir().mkpath(QV_BINARY_DIR "/screenshots"));
    QVERIFY(window.grab().save(QV_BINARY_DIR "/screenshots/vantorix.png"));
}

void Form1Test::HangingCommandStopsAtItsLimitWhileTheWindowAnswers() {
    Form1 window;
    window.SetReportText("report");
    window.RunCommand({"sleep", "60"}, 500ms);
    QVERIFY(window.CommandRunning());
    QCOMPARE(window.windowTitle(), QString("Ostrel Program System Check - Please Wait..."));
    QCOMPARE(window.ReportText(), QString());
    // QTRY runs the event loop: the window keeps answering while the command runs.
    QTRY_VERIFY_WITH_TIMEOUT(!window.CommandRunning(), 10000);
    QVERIFY(window.ReportText().contains("time limit"));
    QCOMPARE(window.windowTitle(), QString("Ostrel Program System Check"));
}

void Form1Test::CancelStopsACommand() {
    Form1 window;
    window.RunCommand({"sleep", "60"}, 60s);
    QTest::qWait(100);
    QVERIFY(window.CommandRunning());
    window.CancelCommand();
    QVERIFY(!window.CommandRunning());
    QCOMPARE(window.ReportText(), QString("Cancelled."));
    QCOMPARE(window.windowTitle(), QString("Ostrel Program System Check"));
}

void Form1Test::CommandOutputReplacesTheReport() {
    Form1 window;
    window.SetReportText("report");
    window.RunCommand({"echo", "hello"}, 10s);
    QTRY_VERIFY_WITH_TIMEOUT(!window.CommandRunning(), 10000);
    QCOMPARE(window.ReportText(), QString("hello\n"));

    window.RunCommand({"no-such-program-here"}, 10s);
    QVERIFY(!window.CommandRunning());
    QCOMPARE(window.ReportText(),
             QString("Failed to create process, check the path of the command line."));
    QCOMPARE(window.windowTitle(), QString("Ostrel Program System Check"));
}

void Form1Test::SaveWritesTheReport() {
    Form1 window;
    window.SetReportText("Title...........................Ostrel\n");
    QTemporaryDir folder;
    const QString path = folder.filePath("report.txt");
    QVERIFY(window.SaveReport(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), window.ReportText());
    QVERIFY(!window.SaveReport(folder.filePath("missing/report.txt")));
}

QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
