#include "ui/window/CBuildStatusLine.h"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include <limits>
#include <utility>

CBuildStatusLine::CBuildStatusLine(QMainWindow& window, std::function<bool()> building)
    : QObject(&window), m_building(std::move(building)) {
    m_status = new QLabel(&window);
    m_status->setObjectName("sbPanel1");
    // A long text is cut at the window's edge rather than widening the window or squeezing
    // the progress bar; its tool tip holds it whole.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    window.statusBar()->setObjectName("sb");
    window.statusBar()->addWidget(m_status, 1);
    m_buildProgress = new QProgressBar(&window);
    m_buildProgress->setObjectName("prgBuild");
    m_buildProgress->hide();
    window.statusBar()->addPermanentWidget(m_buildProgress);
    m_cmdStopBuild = new QPushButton("&Stop", &window);
    m_cmdStopBuild->setObjectName("cmdStopBuild");
    m_cmdStopBuild->setToolTip("Stop the build (Escape)");
    m_cmdStopBuild->hide();
    connect(m_cmdStopBuild, &QPushButton::clicked, this, &CBuildStatusLine::Stop);
    window.statusBar()->addPermanentWidget(m_cmdStopBuild);
}

void CBuildStatusLine::Show(const std::string& text) {
    // The status line has room for one line: texts of several lines (the stopped build's)
    // are shown with their lines run together, whole in the tool tip.
    QString shown = QString::fromStdString(text).simplified();
    m_status->setText(shown);
    m_status->setToolTip(shown.size() > 80 ? shown : QString());
}

QString CBuildStatusLine::Text() const {
    return m_status->text();
}

void CBuildStatusLine::Build_Start() {
    m_progress.Start();
    m_buildProgress->setMinimumWidth(0);
    m_buildProgress->setRange(0, 0);
    m_buildProgress->setFormat("");
    m_buildProgress->show();
    m_cmdStopBuild->show();
}

void CBuildStatusLine::Build_End() {
    m_buildProgress->hide();
    m_cmdStopBuild->hide();
}

void CBuildStatusLine::Build_Status(const std::string& text) {
    Show(text);
    m_progress.Take(text);
    if (m_progress.Step().empty())
        return;
    const QString step = QString::fromStdString(m_progress.Step());
    if (m_progress.Total() > 0 && m_progress.Total() <= std::numeric_limits<int>::max()) {
        m_buildProgress->setRange(0, static_cast<int>(m_progress.Total()));
        m_buildProgress->setValue(static_cast<int>(m_progress.Count()));
        m_buildProgress->setFormat(step + ": %v of %m");
    } else {
        // A step without a count shows its place among the build's steps.
        m_buildProgress->setRange(0, CBuildProgress::StepCount());
        m_buildProgress->setValue(m_progress.StepNumber() - 1);
        m_buildProgress->setFormat(step);
    }
    FitText();
}

void CBuildStatusLine::FitText() {
    // The bar's text breaks into lines when the bar is narrower: the bar grows to hold the
    // widest text of the build, and never shrinks while it runs, so it does not jump about.
    constexpr int Padding = 24;
    const int wanted =
        m_buildProgress->fontMetrics().horizontalAdvance(m_buildProgress->text()) + Padding;
    if (wanted > m_buildProgress->minimumWidth())
        m_buildProgress->setMinimumWidth(wanted);
}

void CBuildStatusLine::Stop() {
    if (!m_building())
        return;
    Show("Make Site interrupted.");
    m_stopRequested = true;
    m_progress.Stop();
}

bool CBuildStatusLine::TakeStopRequest() {
    return std::exchange(m_stopRequested, false);
}
