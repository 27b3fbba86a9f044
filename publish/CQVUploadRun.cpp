/*
 * Carries out one publishing run and sees that it is closed properly whatever happens. DoUploads
 * calls RunSteps, turns a QVError or a standard exception from it into an error number, reports it
 * and then calls EndRun. RunSteps checks the built site, sends the archives if that method is
 * chosen, then the regular folders one by one, and keeps the status file in step with what was
 * sent. Settings, run state, log and FTP session live in the context, which the steps share.
 * Initialize creates that context, so it has to come before DoUploads, Settings or LogPath.
 */
#include "publish/CQVUploadRun.h"

#include "foundation/Preferences.h"
#include "foundation/SiteBuildRecord.h"
#include "platform/base/QVError.h"
#include "publish/CQVArchiveUpload.h"
#include "publish/CQVChangedFileUpload.h"
#include "publish/CQVUploadStatusFile.h"
#include "publish/IPasswordStore.h"
#include "publish/UploadErrorText.h"

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr const char* RunSource = "frmUpload.DoUploads";
constexpr const char* StoppedText = "Upload process stopped by user";

} // namespace

// The view is held by reference and must outlive this object.
CQVUploadRun::CQVUploadRun(IUploadView& view) : m_view(view) {}

// Defined here because the header only forward-declares IPasswordStore, and unique_ptr needs the
// complete type to delete it.
CQVUploadRun::~CQVUploadRun() = default;

// Initialize hands the context a raw pointer to this store. Replacing the store afterwards would
// destroy the object the context still points to.
void CQVUploadRun::SetPasswordStore(std::unique_ptr<IPasswordStore> store) {
    m_passwords = std::move(store);
}

void CQVUploadRun::Initialize(const CQVDFile& file) {
    Initialize(CQVUploadSettings::Read(file));
}

void CQVUploadRun::Initialize(CQVUploadSettings settings) {
    // The settings are moved into the context, so from here on they are read through Settings().
    // The store pointer is null when no store was set.
    m_context = std::make_unique<CQVUploadContext>(std::move(settings), m_view, m_passwords.get());
    m_view.SetTopLabel("Upload '" + Settings().OutputFolder + "' to " + Settings().TargetText() +
                       "?");
}

const CQVUploadSettings& CQVUploadRun::Settings() const {
    return m_context->Settings();
}

// Before Initialize there is no context, and the answer is false.
bool CQVUploadRun::Busy() const {
    return m_context && m_context->State().Busy;
}

std::string CQVUploadRun::LogPath() const {
    return Settings().DefinitionFolder + "qv-ftp.log";
}

bool CQVUploadRun::CancelClicked() {
    if (!Busy())
        return true;
    // This only raises a flag. The run ends when one of its steps next checks it, for example with
    // ThrowIfStopped between two folders.
    m_context->State().StopRequested = true;
    return false;
}

int CQVUploadRun::DoUploads() {
    // A call before Initialize returns 0 and does not use up the single run. A call made while the
    // run is still going also gets 0, because m_result is set only at the end.
    if (m_started || !m_context)
        return m_result;
    m_started = true;
    std::optional<QVError> failure;
    try {
        RunSteps();
    } catch (const QVError& error) {
        failure = error;
    } catch (const std::exception& error) {
        failure = QVError(-1, error.what(), RunSource);
    }
    m_view.SetCancelCaption("Close");
    if (failure) {
        // 0 means success to the caller, so an error that carries the number 0 is returned as -1.
        m_result = failure->Number() != 0 ? failure->Number() : -1;
        // Must come before EndRun, which clears StopRequested and closes the log; the report needs
        // both.
        ReportFailure(*failure);
    }
    EndRun();
    return m_result;
}

void CQVUploadRun::RunSteps() {
    const CQVUploadSettings& settings = Settings();
    // Checked before the log is opened, so this refusal leaves no log file behind.
    if (IsMobileMediaOutput())
        throw QVError(-2, "Upload feature is not compatible with Media.Mobile Media.", RunSource);
    // Opened before the site check, so that a missing folder or home page is recorded in the log.
    OpenLog();
    RefuseMissingSite();
    m_view.SetTopLabel("Uploading '" + settings.OutputFolder + "' to " + settings.TargetText() +
                       ".");
    // Sets Busy, so from here on CancelClicked asks for a stop instead of letting the window go.
    ResetRun();

    CQVChangedFileUpload files(*m_context);
    // The callback refers to the local object files, so it must not be called once RunSteps has
    // ended. EndRun removes it.
    m_context->SetCheckTargetFolder(
        [this, &files] { files.CheckRemoteFolder(Settings().SubFolder, true); });
    files.CollectRegularFolders();
    m_context->AddOverallSteps(m_context->TaskTotal);
    // Decided once, so that the archive steps, the file upload and the removal of stale folders
    // follow the same answer.
    const bool deletesAllowed = DeletesAllowed();
    files.AllowDeletes(deletesAllowed);

    const fs::path statusPath = CQVUploadStatusFile::PathFor(settings.SdfFileSpec);
    CQVUploadStatusFile status;
    // Stays outside the try block: if reading fails, the handler below must not save a half-filled
    // record over the existing file.
    status.Load(statusPath);
    int refusedJobs = 0;
    try {
        if (settings.ArchiveMode)
            refusedJobs = ArchiveSteps(files, status, deletesAllowed);
        for (const fs::path& folder : files.RegularFolders()) {
            // A stop request is noticed here before the next folder is begun.
            m_context->ThrowIfStopped(RunSource);
            files.UploadFolder(folder, status);
            m_context->SetTaskBar(100, 100);
        }
        // Page-group folders the site no longer has go only once the whole site is on the
        // server, so a run that fails half way never leaves the site without its pages.
        if (deletesAllowed)
            files.RemoveStaleGroupFolders(status);
    } catch (...) {
        // What was sent and deleted is recorded however the run ends, so the next run goes on
        // from there instead of sending the whole site again.
        SaveStatusAfterFailure(status, statusPath);
        throw;
    }
    // Saved before refused jobs are raised as an error, so the record of the folders that did go
    // out is kept in that case too.
    status.Save(statusPath);
    m_context->FillOverall();

    if (refusedJobs > 0)
        throw QVError(-3,
                      "The hosting service did not accept " + std::to_string(refusedJobs) +
                          " archive job" + (refusedJobs == 1 ? "" : "s") +
                          ", so part of the site is not unpacked on the server. See qv-ftp.log.",
                      "frmUpload.CreateServerJobs");
    m_context->ShowAndLog("Done");
    if (settings.ArchiveMode)
        m_view.SetTopLabel("Uploaded '" + settings.OutputFolder + "' to " + settings.TargetText() +
                           ".\r\nPlease allow a few minutes for the archives to be decompressed "
                           "on the server.");
}

// Packs and sends the archive folders, then asks the service to unpack them. Returns the number of
// refused jobs instead of throwing, so that the caller can still send the regular folders.
int CQVUploadRun::ArchiveSteps(CQVChangedFileUpload& files, CQVUploadStatusFile& status,
                               bool deletesAllowed) {
    CQVArchiveUpload archives(*m_context);
    archives.EmptyTargets(deletesAllowed);
    archives.CollectArchiveFolders();
    for (const fs::path& folder : archives.ArchiveFolders())
        archives.MakeArchives(folder, files.RemotePath(folder));
    archives.UploadArchives([&files](const fs::path& folder) {
        files.CheckRemoteFolder(files.RemotePath(folder), false);
    });
    // The last point at which a stop keeps the unpacking jobs from being created.
    m_context->ThrowIfStopped(RunSource);
    // The count does not say which folder was refused, so a single refusal means that no archive
    // folder is recorded here.
    const int refused = archives.CreateServerJobs();
    // The service unpacks every archive into its folder: those folders hold what this site sent.
    if (refused == 0)
        for (const fs::path& folder : archives.ArchiveFolders())
            status.RecordFolder(folder, fs::path(Settings().OutputFolder));
    return refused;
}

// An output folder that is missing or has lost its home page is no site: publishing it would
// at best send nothing and at worst take the live site's pages away.
void CQVUploadRun::RefuseMissingSite() const {
    const fs::path folder = Settings().OutputFolder;
    // With an error code, a path that cannot be examined gives false instead of a file system
    // exception, and the user gets the message below.
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        throw QVError(-2,
                      "The output folder '" + Settings().OutputFolder +
                          "' does not exist. Build the site before publishing it.",
                      RunSource);
    if (!SiteBuildRecord::HasHomePage(folder))
        throw QVError(-2,
                      "The output folder '" + Settings().OutputFolder +
                          "' holds no home page (index). Build the site before publishing it.",
                      RunSource);
}

// Deleting on the server what the site no longer has needs a site that was built completely,
// into the folder being published, and still holds what the build left there.
bool CQVUploadRun::DeletesAllowed() {
    // An incomplete build does not end the run. It goes on without deletions, and the reason is
    // shown and logged.
    const SiteBuildRecord::State built = SiteBuildRecord::Read(
        SiteBuildRecord::PathFor(Settings().SdfFileSpec), fs::path(Settings().OutputFolder));
    if (!built.Complete)
        m_context->ShowAndLog(
            "Nothing is deleted on the server: the site is not completely built (" + built.Reason +
            "). After a complete build the next upload removes the pages the "
            "site no longer has.");
    return built.Complete;
}

// Runs while another error is being handled. A QVError from the save is only logged, so the error
// that ended the run remains the one reported.
void CQVUploadRun::SaveStatusAfterFailure(const CQVUploadStatusFile& status, const fs::path& path) {
    try {
        status.Save(path);
    } catch (const QVError& error) {
        m_context->LogLine("The status file could not be saved: " + error.Description());
    }
}

void CQVUploadRun::OpenLog() {
    const std::string path = LogPath();
    // A log that cannot be opened does not stop the run; later messages are then dropped.
    if (m_context->Log().Open(path))
        m_context->Log().WriteHeader(Settings(), path);
}

void CQVUploadRun::ResetRun() {
    UploadRunState& state = m_context->State();
    state.StopRequested = false;
    state.Busy = true;
    m_context->ResetProgress();
}

void CQVUploadRun::ReportFailure(const QVError& error) {
    // Once a stop was requested, whatever error ended the run is reported as the user's stop,
    // without an error box. DoUploads still returns that error's number.
    if (m_context->State().StopRequested) {
        m_context->ShowAndLog(StoppedText);
        return;
    }
    const std::string report = Preferences::ErrorReportText(error, false, "");
    m_view.ShowError(UploadErrorText::Words(error, Settings()), report);
    m_context->ShowAndLog("Error");
    m_context->LogLine(report);
}

// Called after success and failure alike, also when RunSteps failed before ResetRun or before the
// log was opened.
void CQVUploadRun::EndRun() {
    UploadRunState& state = m_context->State();
    state.StopRequested = false;
    state.Busy = false;
    // Closed before its log is copied below, so that lines added by the closing can still be
    // included.
    m_context->Session().Close();
    m_context->SetCheckTargetFolder({});
    CQVUploadLog& log = m_context->Log();
    if (log.IsOpen()) {
        log.WriteFtpLog(m_context->Ftp().SessionLog());
        log.Close();
    }
}

// Both signs are needed: a file autorun.exe and a folder site directly in the output folder. A
// path that cannot be examined counts as absent.
bool CQVUploadRun::IsMobileMediaOutput() const {
    const fs::path output(Settings().OutputFolder);
    std::error_code ec;
    return fs::is_regular_file(output / "autorun.exe", ec) && fs::is_directory(output / "site", ec);
}
