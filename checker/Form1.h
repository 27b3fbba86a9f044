#pragma once

#include "checker/CommandRunner.h"
#include "checker/MenuCommands.h"

#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <functional>
#include <string>

class QAction;
class QPlainTextEdit;

// The checker's one window: the report as read-only fixed-width text, and a File menu to run
// the checks again, copy or save the report and run the network commands. A command runs
// while the window goes on painting and answering: a timer polls the runner, and Cancel stops
// it. A command's output takes the report's place when it succeeds; a command that fails
// leaves the report as it was, with a line below it that says what went wrong.
class Form1 : public QMainWindow {
    Q_OBJECT

public:
    // checks: runs the check sequence and answers its report (none: Run Checks Again is off).
    explicit Form1(std::function<std::string()> checks = {}, QWidget* parent = nullptr);

    QString ReportText() const;
    void SetReportText(const QString& text);
    bool SaveReport(const QString& path) const;
    // Runs the checks and shows their report.
    void RunChecks();
    // Runs the command and shows its output in place of the report.
    void RunCommand(const MenuCommands::Command& command);
    bool CommandRunning() const { return m_runner.Running(); }
    void CancelCommand();

private:
    void BuildMenu();
    void CopyReport();
    void SaveReportAs();
    void PollCommand();
    void CommandEnded();
    QString FailedCommandText() const;

    std::function<std::string()> m_checks;
    QPlainTextEdit* m_text = nullptr;
    QAction* m_runChecks = nullptr;
    QAction* m_traceRoute = nullptr;
    QAction* m_ping = nullptr;
    QAction* m_cancel = nullptr;
    QTimer m_poll;
    CommandRunner m_runner;
    MenuCommands::Command m_command; // the command running, or the last one
    QString m_report;                // the report while a command's output stands in its place
    QString m_caption;
};
