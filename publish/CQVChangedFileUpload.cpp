/*
 * Brings the remote copy of the site's regular folders up to date over FTP, one folder at a time.
 * Collecting the folders also counts their files; each folder is then mapped to its remote path,
 * created there if needed, cleared of orphans and given its new or changed files. The session's
 * current remote folder is shared state: files are listed, sent and deleted by bare name, so a
 * step first changes to its folder, and does so again after a new login. The status record tells
 * which remote files this site sent. A listing or transfer that fails twice is thrown as a
 * QVError.
 */
#include "publish/CQVChangedFileUpload.h"

#include "platform/base/QVError.h"
#include "publish/CQVArchiveUpload.h"
#include "publish/UploadFolderFiles.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// The deepest remote path a run makes sure of: 15 folder names.
constexpr std::size_t MaxRemotePathParts = 16;

// "family/g12" gives "family" and "g12". An empty path gives one empty part rather than none, and
// "a//b" has an empty part in the middle; CheckRemoteFolder steps over these.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
        parts.push_back(path.substr(start, slash - start));
    parts.push_back(path.substr(start));
    return parts;
}

// "/site//" becomes "/site", while a lone "/" keeps its slash so that the root does not turn into
// an empty path.
fs::path WithoutTrailingSlash(const std::string& folder) {
    std::string text = folder;
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace

CQVChangedFileUpload::CQVChangedFileUpload(CQVUploadContext& context)
    : m_context(context), m_outputFolder(WithoutTrailingSlash(context.Settings().OutputFolder)) {}

// The folder list is rebuilt on each call, but the file counts are added to the TaskTotal already
// there, so a second collection needs ResetProgress first.
void CQVChangedFileUpload::CollectRegularFolders() {
    m_folders.clear();
    CollectFolderTree(m_outputFolder, 0);
}

void CQVChangedFileUpload::CollectFolderTree(const fs::path& folder, int depth) {
    const bool archiveMode = m_context.Settings().ArchiveMode;
    // In archive mode the output folder's own files travel in archives, so it is neither listed
    // nor counted here. Its links are still reported and its sub-folders still visited.
    if (depth > 0 || !archiveMode) {
        m_context.TaskTotal += static_cast<int>(UploadFolderFiles::Files(folder).size());
        m_folders.push_back(folder);
        m_context.LogLine("Adding regular folder " + folder.string());
    }
    for (const fs::path& link : UploadFolderFiles::Links(folder))
        m_context.ShowAndLog("Skipping '" + link.string() + "': links in the site are not sent");
    // Archive folders are looked for only directly below the output folder, and one found there is
    // left out with its whole sub-tree. Below a regular folder everything is regular: "photos/g3"
    // is sent file by file although "g3" is a group folder name.
    for (const fs::path& sub : UploadFolderFiles::SubFolders(folder))
        if (depth > 0 || !CQVArchiveUpload::IsArchiveFolder(sub, archiveMode))
            CollectFolderTree(sub, depth + 1);
}

// Works on the path text alone, without touching the disk. With the sub-folder "family", the
// output folder itself gives "." and then "", which makes "family/" and, with the slash removed,
// "family"; its folder g12 gives "family/g12".
std::string CQVChangedFileUpload::RemotePath(const fs::path& folder) const {
    std::string relative = folder.lexically_relative(m_outputFolder).generic_string();
    if (relative == ".")
        relative.clear();
    const std::string& sub = m_context.Settings().SubFolder;
    std::string path = sub.empty() ? relative : sub + "/" + relative;
    if (!path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}

// The order matters: the remote folder must exist before it can be listed, and orphans go before
// new files are sent. Missing folders are created without asking here. The folder is recorded even
// when none of its files needs sending, since RemoveStaleGroupFolders later acts only on recorded
// folders.
void CQVChangedFileUpload::UploadFolder(const fs::path& folder, CQVUploadStatusFile& status) {
    m_context.EnsureConnected();
    const std::string path = RemotePath(folder);
    CheckRemoteFolder(path, false);
    status.AddFolder(CQVUploadStatusFile::FolderKey(folder, m_outputFolder));
    const std::string remoteFolder = std::string(WebRoot) + "/" + path;
    RemoveOrphanFiles(folder, remoteFolder, status);
    UploadOutOfDateFiles(folder, remoteFolder, status);
}

void CQVChangedFileUpload::RemoveOrphanFiles(const fs::path& folder,
                                             const std::string& remoteFolder,
                                             CQVUploadStatusFile& status) {
    static constexpr const char* Source = "frmUpload.RemoveOrphanFiles";
    FtpSession& ftp = m_context.Ftp();
    m_context.ShowAndLog("Checking '" + remoteFolder + "' for orphan files.");
    if (!ftp.ChangeRemoteDir(remoteFolder))
        throw QVError(-1, m_context.FtpErrorText(), Source);
    const int count = ListWithRetry(remoteFolder, Source);
    if (count < 0)
        throw QVError(-1, m_context.FtpErrorText(), Source);
    // The loop below goes through its own copy of the listing while it sends delete commands on
    // the same session.
    const std::vector<FtpListing::Entry> entries = ftp.Entries();
    const std::string folderKey = CQVUploadStatusFile::FolderKey(folder, m_outputFolder);
    for (int i = 0; i < count && i < static_cast<int>(entries.size()); ++i) {
        m_context.SetTaskBar(i, count);
        const FtpListing::Entry& entry = entries[static_cast<std::size_t>(i)];
        // This has to come before the next test, which passes over every directory.
        if (entry.IsDirectory && !entry.Name.empty())
            ReportBlockingFolder(folder, entry.Name, remoteFolder);
        // Names that begin with a dot, such as ".htaccess", are left alone whatever the status
        // record says.
        if (entry.IsDirectory || entry.Name.empty() || entry.Name.front() == '.' ||
            !IsOrphan(folder, entry.Name, folderKey, status))
            continue;
        m_context.ShowAndLog("Deleting orphan file '" + entry.Name + "'");
        if (!ftp.DeleteRemoteFile(entry.Name))
            throw QVError(-1, m_context.FtpErrorText(), Source);
        // Forgotten only once the server has confirmed the deletion, so a failed delete leaves the
        // record as it was.
        status.Forget(folderKey, entry.Name);
    }
    m_context.SetTaskBar(0, 100);
}

// The name of the file this site sends that a leftover of its uploads stands for ("page.htm"
// for "page.htm.qv-upload"); "" for any other name.
std::string CQVChangedFileUpload::LeftoverOf(const std::string& name) {
    // The name must be longer than the suffix: a file called exactly like a suffix stands for no
    // other file and counts as an ordinary name.
    for (const std::string suffix : {FtpSession::UnfinishedSuffix, FtpSession::ReplacedSuffix})
        if (name.size() > suffix.size() && name.ends_with(suffix))
            return name.substr(0, name.size() - suffix.size());
    return {};
}

// A remote file goes when it is what an upload of this site left behind (the unfinished part
// of a file this site sends or sent, never a page), or, after a complete build, when this site
// sent it and no longer has it.
bool CQVChangedFileUpload::IsOrphan(const fs::path& folder, const std::string& name,
                                    const std::string& folderKey,
                                    const CQVUploadStatusFile& status) const {
    // A name a listing may give that is no plain file name of this folder is never acted on.
    if (std::any_of(name.begin(), name.end(),
                    [](unsigned char c) { return c == '/' || c == '\\' || c < 0x20 || c == 0x7F; }))
        return false;
    std::error_code ec;
    // Leftovers are judged before m_deletesAllowed, so they are cleared after a partial build too.
    // "page.htm.qv-upload" goes when page.htm is a regular file here or is recorded as sent,
    // unless the site itself holds something named "page.htm.qv-upload".
    if (const std::string sent = LeftoverOf(name); !sent.empty()) {
        const fs::path local = folder / sent;
        return (fs::is_regular_file(fs::symlink_status(local, ec)) ||
                status.Records(folderKey, sent)) &&
               !fs::exists(fs::symlink_status(folder / name, ec));
    }
    if (!m_deletesAllowed)
        return false;
    const fs::path local = folder / name;
    // symlink_status does not follow links, so even a link whose target is missing counts as
    // present and keeps the remote file.
    if (fs::exists(fs::symlink_status(local, ec)))
        return false;
    // Only what this site sent there goes: the web root may hold other people's files.
    return status.Records(folderKey, name);
}

// A remote folder under a leftover's name stops the upload of that file on every run; only the
// user can tell whether it may go, so it is named.
void CQVChangedFileUpload::ReportBlockingFolder(const fs::path& folder, const std::string& name,
                                                const std::string& remoteFolder) const {
    const std::string sent = LeftoverOf(name);
    std::error_code ec;
    // Silent unless the folder has a regular file of the shortened name; otherwise the remote
    // folder blocks no upload of this run.
    if (sent.empty() || !fs::is_regular_file(fs::symlink_status(folder / sent, ec)))
        return;
    // UploadFolder joins the web root and an empty path to "/public_html/", which already ends in
    // a slash; "/public_html/family" does not.
    const std::string slash = remoteFolder.ends_with('/') ? "" : "/";
    m_context.ShowAndLog("The remote folder '" + remoteFolder + slash + name +
                         "' stands in the way of the upload of '" + sent +
                         "': remove it from the server.");
}

void CQVChangedFileUpload::UploadOutOfDateFiles(const fs::path& folder,
                                                const std::string& remoteFolder,
                                                CQVUploadStatusFile& status) {
    static constexpr const char* Source = "frmUpload.UploadOutOfDateFiles";
    FtpSession& ftp = m_context.Ftp();
    const std::string message = "Processing " + folder.string() + " to " + remoteFolder;
    m_context.ShowAndLog(message);
    if (!ftp.ChangeRemoteDir(remoteFolder))
        throw QVError(-1, m_context.FtpErrorText(), Source);
    bool previousSent = true;
    for (const fs::path& file : UploadFolderFiles::Files(folder)) {
        ++m_context.TaskNumber;
        // The server is asked first, so a file missing there is sent again even when the status
        // record says it is unchanged. The size is asked by bare name and thus refers to the
        // session's current folder.
        const std::string reason = ftp.GetSize(file.filename().string()) < 0
                                       ? "No remote file"
                                       : status.OutOfDateReason(file, m_outputFolder);
        if (reason.empty()) {
            // After an upload the status line still names that file. The first up-to-date file
            // after it puts the folder message back, and further ones in a row leave the line
            // alone.
            if (previousSent)
                m_context.ShowStatus(message);
            m_context.SetTaskBar(0, 100);
            m_context.ShowTaskCount(0);
            previousSent = false;
        } else {
            m_context.ShowAndLog("Uploading '" + file.string() + "' (" + reason + ")");
            // The snapshot is taken before the transfer, so an edit made while the file is being
            // sent is not recorded as sent.
            const CQVUploadStatusFile::Snapshot sent =
                CQVUploadStatusFile::Take(file, m_outputFolder);
            if (!PutWithRetry(file, remoteFolder))
                throw QVError(-1, m_context.FtpErrorText(), Source);
            status.RecordSent(sent);
            previousSent = true;
        }
        // Skipped files count as well, since the task total was built from every file in the
        // folder.
        m_context.StepOverall();
    }
}

// A listing refused (a server that wants each data connection to resume the session's TLS
// session refuses some) or dropped gets one more attempt, on a fresh login, as an upload does.
int CQVChangedFileUpload::ListWithRetry(const std::string& remoteFolder, const char* source) {
    FtpSession& ftp = m_context.Ftp();
    const int count = ftp.GetDirCount();
    if (count >= 0)
        return count;
    m_context.ShowAndLog("Retrying the listing of '" + remoteFolder + "'");
    // A new login does not keep the earlier remote folder, so the folder has to be entered again
    // before the listing. The second result is returned as it is and may still be negative;
    // callers test for that.
    m_context.Session().ConnectToFtpServer(true);
    if (!ftp.ChangeRemoteDir(remoteFolder))
        throw QVError(-1, m_context.FtpErrorText(), source);
    return ftp.GetDirCount();
}

// A dropped connection costs one file one more attempt, on a fresh login.
bool CQVChangedFileUpload::PutWithRetry(const fs::path& file, const std::string& remoteFolder) {
    FtpSession& ftp = m_context.Ftp();
    const std::string name = file.filename().string();
    m_context.SetTaskBar(0, 100);
    if (ftp.PutFile(file.string(), name))
        return true;
    m_context.ShowAndLog("Retrying '" + file.string() + "'");
    // As in ListWithRetry, the folder is entered again after the login, because the file is stored
    // under its bare name. Without this it could land in another folder.
    m_context.Session().ConnectToFtpServer(true);
    if (!ftp.ChangeRemoteDir(remoteFolder))
        throw QVError(-1, m_context.FtpErrorText(), "frmUpload.UploadOutOfDateFiles");
    m_context.SetTaskBar(0, 100);
    return ftp.PutFile(file.string(), name);
}

// Walks down from the web root one name at a time, creating what is missing. For "family/g12" it
// enters "family", then "g12"; current holds the full path for messages only, since the changes of
// folder are relative.
void CQVChangedFileUpload::CheckRemoteFolder(const std::string& path, bool ask) {
    static constexpr const char* Source = "frmUpload.CheckRemoteFolder";
    const std::vector<std::string> parts = SplitPath(path);
    if (parts.size() >= MaxRemotePathParts)
        throw QVError(-1, "Depth of remote folder path exceeds maximum allowed", Source);
    FtpSession& ftp = m_context.Ftp();
    std::string current = WebRoot;
    if (!ftp.ChangeRemoteDir(current))
        throw QVError(-2, "Unable to access remote folder " + current, Source);
    for (const std::string& part : parts) {
        current += "/" + part;
        // An empty path consists of one empty part, so the session simply stays at the web root.
        if (part.empty() || ftp.ChangeRemoteDir(part))
            continue;
        CreateRemoteFolder(current, part, ask);
        m_context.ShowAndLog("Created remote folder '" + current + "'");
        if (!ftp.ChangeRemoteDir(part))
            throw QVError(-2, "Unable to access remote folder " + current, Source);
    }
}

// The new folder is made inside the session's current one, so the parent must have been entered
// first; fullPath serves only the question. Declining throws, which stops the caller instead of
// skipping the folder.
void CQVChangedFileUpload::CreateRemoteFolder(const std::string& fullPath, const std::string& name,
                                              bool ask) {
    static constexpr const char* Source = "frmUpload.CreateRemoteFolder";
    if (ask && !m_context.View().AskCreateFolder("The folder '" + fullPath +
                                                 "' does not exist.\r\nDo you want to create it?"))
        throw QVError(-1, "Upload process stopped by user", Source);
    if (!m_context.Ftp().CreateRemoteDir(name))
        throw QVError(-1, m_context.FtpErrorText(), Source);
}

// "g12" and "g0" qualify; "g", "G12" and "gallery" do not.
bool CQVChangedFileUpload::IsGroupFolderName(const std::string& name) {
    return name.size() > 1 && name.front() == 'g' &&
           std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void CQVChangedFileUpload::RemoveStaleGroupFolders(CQVUploadStatusFile& status) {
    static constexpr const char* Source = "RemoveStaleGroupFolders";
    m_context.EnsureConnected();
    FtpSession& ftp = m_context.Ftp();
    const std::string target = std::string(WebRoot) + "/" + m_context.Settings().SubFolder;
    if (!ftp.ChangeRemoteDir(target))
        throw QVError(-1, ": " + m_context.FtpErrorText(), Source);
    if (ListWithRetry(target, Source) < 0)
        throw QVError(-2, ": " + m_context.FtpErrorText(), Source);
    // Names are gathered first and folders removed afterwards, because RemoveSentFolder changes
    // the remote folder and makes new listings on the same session.
    std::vector<std::string> stale;
    for (const FtpListing::Entry& entry : ftp.Entries()) {
        std::error_code ec;
        if (!entry.IsDirectory || !IsGroupFolderName(entry.Name) ||
            fs::exists(fs::symlink_status(m_outputFolder / entry.Name, ec)))
            continue;
        if (status.HasFolder(entry.Name))
            stale.push_back(entry.Name);
        else
            m_context.LogLine("Keeping folder '" + entry.Name + "': this site did not send it");
    }
    for (const std::string& name : stale)
        RemoveSentFolder(name, status);
    m_context.ShowAndLog("Removed " + std::to_string(stale.size()) + " stale page group folders");
}

// Deletes the files this site sent into a page-group folder and its sub-folders, the deepest
// first, and each folder that is empty then; what others put there stays, with its folder.
void CQVChangedFileUpload::RemoveSentFolder(const std::string& name, CQVUploadStatusFile& status) {
    static constexpr const char* Source = "RemoveStaleGroupFolders";
    FtpSession& ftp = m_context.Ftp();
    // Throws every time, so the code after a call to it may rely on the step having succeeded. The
    // number tells which step failed.
    const auto fail = [&](int number, const std::string& what) {
        throw QVError(number, what + ": " + m_context.FtpErrorText(), Source);
    };
    const std::string base =
        std::string(WebRoot) + "/" +
        (m_context.Settings().SubFolder.empty() ? "" : m_context.Settings().SubFolder + "/");
    m_context.ShowAndLog("Deleting stale folder '" + name + "'");
    for (const std::string& key : status.FolderAndBelow(name)) {
        std::string path = key;
        // A key such as "g12\sub" becomes the path "g12/sub", whose last name "sub" is what gets
        // removed from its parent.
        std::replace(path.begin(), path.end(), '\\', '/');
        const std::string folderName = fs::path(path).filename().string();
        if (!ftp.ChangeRemoteDir(base + path)) {
            status.ForgetFolder(key); // gone already
            continue;
        }
        if (ListWithRetry(base + path, Source) < 0)
            fail(-3, "Changing remote directory to '" + path + "'");
        m_context.ShowAndLog("Deleting sub-tree under '" + path + "'");
        int kept = 0;
        for (const FtpListing::Entry& entry : ftp.Entries()) {
            // A sub-folder still listed counts as kept. As the deepest folders are handled first,
            // one that was emptied and removed no longer appears here, while one that had to stay
            // keeps its parent too.
            if (entry.IsDirectory || !status.Records(key, entry.Name)) {
                ++kept;
                continue;
            }
            if (!ftp.DeleteRemoteFile(entry.Name))
                fail(-4, "Deleting '" + path + "' contents");
        }
        status.ForgetFolder(key);
        // The folder is removed by name from its parent, so the session has to leave it first.
        if (!ftp.ChangeRemoteDir(".."))
            fail(-5, "Changing remote directory to '..'");
        if (kept > 0)
            m_context.ShowAndLog("Keeping '" + path + "': it holds " + std::to_string(kept) +
                                 " entries this site did not send");
        else if (!ftp.RemoveRemoteDir(folderName))
            fail(-6, "Removing remote directory '" + path + "'");
    }
}
