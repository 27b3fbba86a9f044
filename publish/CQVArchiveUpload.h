#pragma once

#include "publish/CQVArchiveJob.h"
#include "publish/CQVUploadContext.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class ZipWriter;

// Archive mode of a publishing run: the output folder's own files and those of its page folders
// are packed into ZIP archives beside the site file, sent by FTP, and unpacked on the server by
// one job request per archive.
class CQVArchiveUpload {
public:
    // Uncompressed bytes after which the next file starts a new archive (30 MiB); the file that
    // crosses the limit stays in the archive it was added to.
    static constexpr std::uint64_t DefaultSizeLimit = 31'457'280;
    // The hosting service's domain: job requests go to https://<server id>.<domain><JobPath>.
    static constexpr const char* JobPath = "/qvup/createjob.php";

    // Starts as Reset() does; a run makes one object, or resets it when it starts.
    explicit CQVArchiveUpload(CQVUploadContext& context,
                              std::uint64_t sizeLimit = DefaultSizeLimit);

    // The start of a run: no folders or jobs yet, and the archive names take the suffix of the
    // run's start time.
    void Reset(std::chrono::system_clock::time_point start = std::chrono::system_clock::now());
    // "-ddhhmmss" of the local start time.
    static std::string NameSuffix(const std::tm& localStart);
    // The archive of the 1-based job number: "001-05140731.zip".
    std::string ArchiveName(std::size_t number) const;

    // False outside archive mode; the page-group folders (g12) and folders of many small
    // pages are sent as archives.
    static bool IsArchiveFolder(const std::filesystem::path& folder, bool archiveMode);
    // More than 25 files of the folder itself, mostly pages and fewer than 50 others.
    static bool HasArchiveCounts(const std::filesystem::path& folder);

    // Whether each folder's first archive empties its target folder on the server before it
    // is unpacked (only after a complete build: see CQVChangedFileUpload::AllowDeletes).
    void EmptyTargets(bool empty) { m_emptyTargets = empty; }

    void CollectArchiveFolders();
    const std::vector<std::filesystem::path>& ArchiveFolders() const { return m_folders; }
    void MakeArchives(const std::filesystem::path& folder, const std::string& targetFolder);
    const std::vector<CQVArchiveJob>& Jobs() const { return m_jobs; }
    // checkRemoteFolder makes sure an archive folder's remote target folder exists.
    void UploadArchives(
        const std::function<void(const std::filesystem::path& folder)>& checkRemoteFolder);
    // Returns the number of job requests the service did not accept.
    int CreateServerJobs();
    // Where job requests go: the settings' address, or else the service's own for the server id.
    static std::string JobServiceUrl(const CQVUploadSettings& settings);

private:
    void AddArchiveFolder(const std::filesystem::path& folder);
    void StartArchive(ZipWriter& zip, bool open, const std::string& targetFolder, bool emptyTarget);
    void CloseArchive(ZipWriter& zip);
    bool SendJob(const CQVArchiveJob& job, const std::string& archiveName,
                 std::int32_t& parentJobId);

    CQVUploadContext& m_context;
    std::uint64_t m_sizeLimit;
    bool m_emptyTargets = true;
    std::string m_nameSuffix;
    std::vector<std::filesystem::path> m_folders;
    std::vector<CQVArchiveJob> m_jobs;
};
