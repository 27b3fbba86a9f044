#pragma once

#include "publish/CQVUploadRun.h"
#include "publish/IUploadView.h"

#include <QDialog>

#include <functional>
#include <ostream>
#include <string>

class CQVDFile;
class IMessageSink;
class QLabel;
class QProgressBar;
class QPushButton;
struct CQVUploadSettings;

// The publish window: shows what will be sent where, runs one upload of the built site when
// the user starts it (CQVUploadRun does the work) and shows its progress; the cancel button
// asks a running upload to stop and closes the window otherwise. A window runs at most once.
class frmUpload : public QDialog, public IUploadView {
    Q_OBJECT

public:
    // An error's report (number and routines) goes to report; the window says it in words.
    frmUpload(QWidget* owner, IMessageSink& messages, std::ostream& report);

    // Reads the site's "Publish" settings; a sub-folder with a blank raises QVError -1 and the
    // window must not be shown.
    void Initialize(const CQVDFile& file);
    void Initialize(CQVUploadSettings settings);
    CQVUploadRun& Run() { return m_run; }

    // The buttons' clicks.
    void StartUpload();
    void CancelClicked();
    // The result of the run (0 when it sent everything); -1 before one ran.
    int RunResult() const { return m_result; }

    // IUploadView
    void SetTopLabel(const std::string& text) override;
    void SetStatus(const std::string& text) override;
    void SetOverallBar(int value, int maximum) override;
    void SetTaskBar(int value, int maximum) override;
    void SetTaskCountText(const std::string& text) override;
    void PumpEvents() override;
    std::string AskPassword(const std::string& caption, const std::string& prompt) override;
    bool AskCreateFolder(const std::string& question) override;
    void ShowError(const std::string& words, const std::string& report) override;
    void SetCancelCaption(const std::string& caption) override;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    IMessageSink& m_messages;
    std::ostream& m_report;
    CQVUploadRun m_run;
    int m_result = -1;
    QLabel* m_lblJob = nullptr;
    QProgressBar* m_pbOverall = nullptr;
    QProgressBar* m_pbTask = nullptr;
    QLabel* m_lblStatus = nullptr;
    QLabel* m_lblTaskCount = nullptr;
    QPushButton* m_cmdUpload = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};
