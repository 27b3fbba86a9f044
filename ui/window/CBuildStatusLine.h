#pragma once

#include "ui/model/CBuildProgress.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QLabel;
class QMainWindow;
class QProgressBar;
class QPushButton;

// The main window's status line: its text, and while a build runs the progress bar of how far
// the build has come and the Stop button. A stop (the button, Escape) is only a request: the
// running build takes it between pages. A child of the window, so that it stays as long as the
// window's other children, which show their texts through it.
class CBuildStatusLine : public QObject {
    Q_OBJECT

public:
    // Adds the text, the progress bar and the button to the window's status bar. building: whether
    // a build is running, the only time a stop can be asked.
    CBuildStatusLine(QMainWindow& window, std::function<bool()> building);

    void Show(const std::string& text);
    QString Text() const;

    // Shows the progress bar and the Stop button for a build that starts, and hides them when
    // it has ended.
    void Build_Start();
    void Build_End();
    // A status text of the running build: the text and the progress bar.
    void Build_Status(const std::string& text);
    // Asks the running build to stop at its next page.
    void Stop();
    // The stop request, taken (and so cleared) by the running build.
    bool TakeStopRequest();

private:
    // Widens the progress bar to hold its text on one line.
    void FitText();

    std::function<bool()> m_building;
    QLabel* m_status = nullptr;
    QProgressBar* m_buildProgress = nullptr;
    QPushButton* m_cmdStopBuild = nullptr;
    CBuildProgress m_progress;
    bool m_stopRequested = false;
};
