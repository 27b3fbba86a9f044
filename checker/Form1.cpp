#include "checker/Form1.h"

#include "checker/CheckSequence.h"
#include "checker/MenuCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>

namespace {

constexpr auto PollInterval = std::chrono::milliseconds(50);

} // namespace

Form1::Form1(QWidget* parent) : QMainWindow(parent), m_caption(CheckSequence::Caption) {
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
    file->addAction(tr("&Copy Report"), this, &Form1::CopyReport);
    file->addAction(tr("&Save Report As Text..."), this, &Form1::SaveReportAs);
    file->addSeparator();
    const std::string host = MenuCommands::HostingServiceHost;
    m_traceRoute = file->addAction(tr("PMW Trace Route"), this, [this, host] {
        RunCommand(MenuCommands::TraceRouteArguments(host), MenuCommands::TraceRouteLimit);
    });
    m_ping = file->addAction(tr("PMW Ping"), this, [this, host] {
        RunCommand(MenuCommands::PingArguments(host), MenuCommands::PingLimit);
    });
    m_cancel = file->addAction(tr("Cancel Command"), this, &Form1::CancelCommand);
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

void Form1::CopyReport() {
    QApplication::clipboard()->setText(ReportText());
}

bool Form1::SaveReport(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    const QByteArray text = ReportText().toUtf8();
    return file.write(text) == text.size() && file.flush();
}

void Form1::SaveReportAs() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Report"), "vantorix.txt",
                                                      tr("Text files (*.txt)"));
    if (!path.isEmpty() && !SaveReport(path))
        QMessageBox::warning(this, m_caption, tr("The report could not be saved to %1.").arg(path));
}

void Form1::RunCommand(const std::vector<std::string>& arguments, std::chrono::milliseconds limit) {
    CancelCommand();
    SetReportText({});
    setWindowTitle(m_caption + " - Please Wait...");
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_traceRoute->setEnabled(false);
    m_ping->setEnabled(false);
    m_cancel->setEnabled(true);
    if (!m_runner.Start(arguments, limit)) {
        CommandEnded();
        return;
    }
    m_poll.start();
}

void Form1::PollCommand() {
    const bool running = m_runner.Poll();
    const QString output = QString::fromStdString(m_runner.Output());
    if (output != ReportText())
        SetReportText(output);
    if (!running)
        CommandEnded();
}

void Form1::CancelCommand() {
    if (!m_runner.Running())
        return;
    m_runner.Cancel();
    CommandEnded();
}

void Form1::CommandEnded() {
    m_poll.stop();
    QString text = QString::fromStdString(m_runner.Output());
    const std::string end = m_runner.EndText();
    if (!end.empty()) {
        if (!text.isEmpty() && !text.endsWith('\n'))
            text += '\n';
        text += QString::fromStdString(end);
    }
    SetReportText(text);
    setWindowTitle(m_caption);
    QApplication::restoreOverrideCursor();
    m_traceRoute->setEnabled(true);
    m_ping->setEnabled(true);
    m_cancel->setEnabled(false);
}
