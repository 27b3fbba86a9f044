#pragma once

#include "checker/CommandRunner.h"

#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <chrono>
#include <string>
#include <vector>

class QAction;
class QPlainTextEdit;

// The checker's one window: the report as read-only fixed-width text, and a File menu to copy
// or save it and to run the network commands. A command runs while the window goes on
// painting and answering: a timer polls the runner, and Cancel stops it.
class Form1 : public QMainWindow {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);

    QString ReportText() const;
    void SetReportText(const QString& text);
    bool SaveReport(const QString& path) const;
    // Runs the command and shows its output in place of the report.
    void RunCommand(const std::vector<std::string>& arguments, std::chrono::milliseconds limit);
    bool CommandRunning() const { return m_runner.Running(); }
    void CancelCommand();

private:
    void BuildMenu();
    void CopyReport();
    void SaveReportAs();
    void PollCommand();
    void CommandEnded();

    QPlainTextEdit* m_text = nullptr;
    QAction* m_traceRoute = nullptr;
    QAction* m_ping = nullptr;
    QAction* m_cancel = nullptr;
    QTimer m_poll;
    CommandRunner m_runner;
    QString m_caption;
};
