#pragma once

#include "publish/CQVUploadContext.h"
#include "publish/CQVUploadSettings.h"
#include "publish/IUploadView.h"

#include <filesystem>
#include <memory>
#include <string>

class CQVDFile;
class CQVUploadStatusFile;
class IPasswordStore;
class QVError;

// The logic of the publish window: reads the "Publish" settings of a site, then runs one
// upload of the built site (file by file, or with archives for the page folders), writing
// "qv-ftp.log" beside the site file and reporting through the view. A window runs at most once.
class CQVUploadRun {
public:
    explicit CQVUploadRun(IUploadView& view);
    ~CQVUploadRun();
    CQVUploadRun(const CQVUploadRun&) = delete;
    CQVUploadRun& operator=(const CQVUploadRun&) = delete;

    // Reads and normalises the settings and shows what will be sent where. A sub-folder with a
    // blank raises QVError -1 (source "Publish"); the window is then never shown.
    void Initialize(const CQVDFile& file);
    // As above from settings already read (tests point FtpPort at a local server).
    void Initialize(CQVUploadSettings settings);

    // The run: 0 when every folder was sent, else the number of the error that ended it (the
    // view has then shown it, or the status says the user stopped). A second call sends
    // nothing and returns the first run's result.
    int DoUploads();
    // The cancel button: while a run is busy it asks for a stop and returns false; otherwise
    // it returns true (the window hides).
    bool CancelClicked();

    // Where a password that logged in is kept for later windows (the desktop's secret store);
    // without one it lives as long as the window. Set before Initialize.
    void SetPasswordStore(std::unique_ptr<IPasswordStore> store);

    bool Started() const { return m_started; }
    bool Busy() const;
    const CQVUploadSettings& Settings() const;
    std::string LogPath() const;

private:
    void RunSteps();
    void OpenLog();
    void ResetRun();
    int ArchiveSteps(class CQVChangedFileUpload& files, CQVUploadStatusFile& status,
                     bool deletesAllowed);
    void RefuseMissingSite() const;
    bool DeletesAllowed();
    void SaveStatusAfterFailure(const CQVUploadStatusFile& status,
                                const std::filesystem::path& path);
    void ReportFailure(const QVError& error);
    void EndRun();
    bool IsMobileMediaOutput() const;

    IUploadView& m_view;
    std::unique_ptr<IPasswordStore> m_passwords;
    std::unique_ptr<CQVUploadContext> m_context;
    bool m_started = false;
    int m_result = 0;
};
