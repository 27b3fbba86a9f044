/*
 * Shows the report in a text view and lets a command borrow that view while it runs. RunCommand
 * puts the report aside in m_report, starts the runner and the timer; PollCommand copies the
 * growing output into the view; CommandEnded closes the run whether it finished, failed to start
 * or was cancelled. The busy cursor, the title and the enabled menu entries are changed in
 * RunCommand and put back in CommandEnded, so every started command must reach it exactly once.
 */
#include "checker/Form1.h"

#include "checker/CheckSequence.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <utility>

namespace {

// PollCommand asks the runner without waiting, so this interval sets how often new output appears.
constexpr auto PollInterval = std::chrono::milliseconds(50);

} // namespace

Form1::Form1(std::function<std::string()> checks, QWidget* parent)
    : QMainWindow(parent), m_checks(std::move(checks)), m_caption(CheckSequence::Caption) {
    setWindowTitle(m_caption);
    // 9945 by 7035 twips at 96 dots an inch.
    resize(663, 469);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(9);
    m_text->setFont(font);
    setCentralWidget(m_text);
    BuildMenu();
    m_poll.setInterval(PollInterval);
    connect(&m_poll, &QTimer::timeout, this, &Form1::PollCommand);
}

void Form1::BuildMenu() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    m_runChecks = file->addAction(tr("&Run Checks Again"), this, &Form1::RunChecks);
    m_runChecks->setShortcut(QKeySequence::Refresh);
    m_runChecks->setEnabled(static_cast<bool>(m_checks));
    file->addAction(tr("&Copy Report"), this, &Form1::CopyReport);
    file->addAction(tr("&Save Report As Text..."), this, &Form1::SaveReportAs);
    file->addSeparator();
    // No "Check Outlook": the mail program's automation object does not exist here, and
    // nothing in quorvel sends mail through it.
    const std::string host = MenuCommands::HostingServiceHost;
    // The lambda below keeps its own copy, since this local is gone by the time the menu entry is
    // chosen.
    const MenuCommands::Command traceRoute = MenuCommands::TraceRoute(host);
    m_traceRoute = file->addAction(QString::fromStdString(traceRoute.Caption), this,
                                   [this, traceRoute] { RunCommand(traceRoute); });
    const MenuCommands::Command ping = MenuCommands::Ping(host);
    m_ping = file->addAction(QString::fromStdString(ping.Caption), this,
                             [this, ping] { RunCommand(ping); });
    m_cancel = file->addAction(tr("Cancel Command"), this, &Form1::CancelCommand);
    // Enabled only from RunCommand until CommandEnded.
    m_cancel->setEnabled(false);
    file->addSeparator();
    file->addAction(tr("E&xit"), this, &QWidget::close);
}

QString Form1::ReportText() const {
    return m_text->toPlainText();
}

void Form1::SetReportText(const QString& text) {
    m_text->setPlainText(text);
}

void Form1::RunChecks() {
    if (!m_checks)
        return;
    // Without this the timer would go on and write the command's output over the new report.
    CancelCommand();
    // The checks run on the window's own thread, so the cursor is what shows that it is busy until
    // they return.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    SetReportText(QString::fromStdString(m_checks()));
    QApplication::restoreOverrideCursor();
}

void Form1::CopyReport() {
    QApplication::clipboard()->setText(ReportText());
}

bool Form1::SaveReport(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    const QByteArray text = ReportText().toUtf8();
    // The size compared is that of the UTF-8 bytes, not of the characters. The flush brings out
    // errors of buffered data, such as a full disk, while they can still be returned.
    return file.write(text) == text.size() && file.flush();
}

void Form1::SaveReportAs() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Report"), "vantorix.txt",
                                                      tr("Text files (*.txt)"));
    // An empty path means that the dialog was cancelled, which is not a failure.
    if (!path.isEmpty() && !SaveReport(path))
        QMessageBox::warning(this, m_caption, tr("The report could not be saved to %1.").arg(path));
}

void Form1::RunCommand(const MenuCommands::Command& command) {
    // Comes before the report is put aside: cancelling brings the earlier report back with its
    // "Cancelled." line, and that text is what m_report then takes. It also restores the cursor,
    // which Qt keeps on a stack.
    CancelCommand();
    m_command = command;
    m_report = ReportText();
    SetReportText({});
    setWindowTitle(m_caption + " - Please Wait...");
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_runChecks->setEnabled(false);
    m_traceRoute->setEnabled(false);
    m_ping->setEnabled(false);
    m_cancel->setEnabled(true);
    if (!m_runner.Start(command.Arguments, command.Limit)) {
        // The timer has not been started, so nothing else would end this command.
        CommandEnded();
        return;
    }
    m_poll.start();
}

void Form1::PollCommand() {
    const bool running = m_runner.Poll();
    const QString output = QString::fromStdString(m_runner.Output());
    // Setting the text resets the selection and the scroll position, so it is left alone when
    // nothing new has come.
    if (output != ReportText())
        SetReportText(output);
    if (!running)
        CommandEnded();
}

void Form1::CancelCommand() {
    if (!m_runner.Running())
        return;
    m_runner.Cancel();
    // The runner gives no notice of its own, and the timer is stopped here before it could see the
    // end.
    CommandEnded();
}

void Form1::CommandEnded() {
    m_poll.stop();
    // Both parts are needed: a cancelled or timed-out run is no success, and neither is a program
    // that exits with a code other than 0.
    const bool succeeded =
        m_runner.CurrentState() == CommandRunner::State::Exited && m_runner.ExitCode() == 0;
    if (succeeded) {
        SetReportText(QString::fromStdString(m_runner.Output()));
    } else {
        SetReportText(FailedCommandText());
        // The line that says what went wrong is at the end of a long report.
        m_text->moveCursor(QTextCursor::End);
        m_text->ensureCursorVisible();
    }
    // Only now, because FailedCommandText builds on the saved report.
    m_report.clear();
    setWindowTitle(m_caption);
    QApplication::restoreOverrideCursor();
    m_runChecks->setEnabled(static_cast<bool>(m_checks));
    m_traceRoute->setEnabled(true);
    m_ping->setEnabled(true);
    m_cancel->setEnabled(false);
}

QString Form1::FailedCommandText() const {
    // A report of a single line, used to give the failure the same form as the lines of the
    // checks. What the command had written to standard output follows it.
    CheckReport line;
    line.Fail(m_command.Caption, MenuCommands::FailureReason(m_command, m_runner));
    QString text = m_report;
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += '\n';
    text += QString::fromStdString(line.Text() + m_runner.Output());
    return text;
}
