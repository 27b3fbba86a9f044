#pragma once

#include "publish/CQVUploadContext.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Archive mode of a publishing run: the output folder's own files and those of its page folders
// are packed into ZIP archives beside the site file, sent by FTP, and unpacked on the server by
// one job request per archive.
class CQVArchiveUpload {
public:
    explicit CQVArchiveUpload(CQVUploadContext& context);

    // False outside archive mode; the page-group folders (g12) and folders of many small
    // pages are sent as archives.
    static bool IsArchiveFolder(const std::filesystem::path& folder, bool archiveMode);

    void CollectArchiveFolders();
    const std::vector<std::filesystem::path>& ArchiveFolders() const { return m_folders; }
    void MakeArchives(const std::filesystem::path& folder, const std::string& targetFolder);
    // checkRemoteFolder makes sure an archive folder's remote target folder exists.
    void UploadArchives(
        const std::function<void(const std::filesystem::path& folder)>& checkRemoteFolder);
    // Returns the number of job requests the service did not accept.
    int CreateServerJobs();

private:
    CQVUploadContext& m_context;
    std::vector<std::filesystem::path> m_folders;
};
