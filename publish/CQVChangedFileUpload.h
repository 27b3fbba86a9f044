#pragma once

#include "publish/CQVUploadContext.h"
#include "publish/CQVUploadStatusFile.h"

#include <filesystem>
#include <string>
#include <vector>

// The file-by-file part of a publishing run: every regular folder of the site is sent to its
// folder below the account's web root "/public_html", only files that are new or changed since
// the last run, and files this site sent earlier but no longer has are deleted there (only
// after a complete build: see AllowDeletes). Remote folders are created as needed; the target
// sub-folder itself only after the user agrees. The status record follows every file sent and
// deleted.
class CQVChangedFileUpload {
public:
    explicit CQVChangedFileUpload(CQVUploadContext& context);

    // The output folder and the folders below it, parents first (in archive mode without the
    // output folder and its archive folders); their files are added to the task total.
    void CollectRegularFolders();
    const std::vector<std::filesystem::path>& RegularFolders() const { return m_folders; }

    // The folder's path on the server below "/public_html": "" for the output folder without a
    // target sub-folder, "family/g12" for g12 with the sub-folder "family".
    std::string RemotePath(const std::filesystem::path& folder) const;

    // Whether files and page-group folders the site no longer has are deleted on the server:
    // only when the site was built completely, or a site built in part would take the live
    // site's pages away.
    void AllowDeletes(bool allow) { m_deletesAllowed = allow; }

    void UploadFolder(const std::filesystem::path& folder, CQVUploadStatusFile& status);
    void RemoveOrphanFiles(const std::filesystem::path& folder, const std::string& remoteFolder,
                           CQVUploadStatusFile& status);
    void UploadOutOfDateFiles(const std::filesystem::path& folder, const std::string& remoteFolder,
                              CQVUploadStatusFile& status);

    // Makes sure "/public_html/" + path exists (asking before creating a part when ask is set)
    // and leaves the session there.
    void CheckRemoteFolder(const std::string& path, bool ask);
    void CreateRemoteFolder(const std::string& fullPath, const std::string& name, bool ask);
    // Removes remote page-group folders (g12) that the site no longer has: the files this site
    // sent there, and each folder that is then empty.
    void RemoveStaleGroupFolders(CQVUploadStatusFile& status);

    static constexpr const char* WebRoot = CQVUploadSettings::WebRoot;

private:
    void CollectFolderTree(const std::filesystem::path& folder, int depth);
    bool PutWithRetry(const std::filesystem::path& file, const std::string& remoteFolder);
    // The listing of remoteFolder, the session's current folder; negative when it failed.
    int ListWithRetry(const std::string& remoteFolder, const char* source);
    static bool IsGroupFolderName(const std::string& name);
    void RemoveSentFolder(const std::string& name, CQVUploadStatusFile& status);
    bool IsOrphan(const std::filesystem::path& folder, const std::string& name,
                  const std::string& folderKey, const CQVUploadStatusFile& status) const;
    static std::string LeftoverOf(const std::string& name);
    void ReportBlockingFolder(const std::filesystem::path& folder, const std::string& name,
                              const std::string& remoteFolder) const;

    CQVUploadContext& m_context;
    bool m_deletesAllowed = true;
    std::filesystem::path m_outputFolder;
    std::vector<std::filesystem::path> m_folders;
};
