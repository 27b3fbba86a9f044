/*
 * Packs site folders into numbered ZIP archives, uploads them by FTP and asks the hosting service
 * to unpack them. MakeArchives adds one entry to m_jobs for each archive, and an archive's number
 * is its position there, counted from 1. UploadArchives and CreateServerJobs build the file names
 * again from that number and the run's suffix, so neither the list nor the suffix may change
 * between these steps; Reset belongs before a run. Most failures throw a QVError, while jobs the
 * service refuses are logged and counted.
 */
#include "publish/CQVArchiveUpload.h"

#include "foundation/ProgramInfo.h"
#include "foundation/TextToolkit.h"
#include "platform/base/QVError.h"
#include "platform/net/HttpGet.h"
#include "platform/zip/ZipWriter.h"
#include "publish/UploadFolderFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* MakeSource = "frmUpload.MakeArchives";
constexpr const char* UploadSource = "frmUpload.UploadArchives";

// False for an empty text. The unsigned char matters, because std::isdigit is undefined for
// negative values.
bool IsDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The folder's own files (not those of its sub-folders), in the order the file system lists
// them; links and unfinished files are never packed.
std::vector<fs::directory_entry> FilesOf(const fs::path& folder, const char* source) {
    std::vector<fs::directory_entry> files;
    std::error_code ec;
    // Errors end the loop through ec and are thrown below, so a half-read list is never returned.
    // A single entry whose kind cannot be read is only skipped, which is why it has its own error
    // code.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        if (it->is_regular_file(kindError) && !it->is_symlink(kindError) &&
            !UploadFolderFiles::IsUnfinished(it->path()))
            files.push_back(*it);
    }
    if (ec)
        throw QVError(-1, "Cannot read the folder '" + folder.string() + "': " + ec.message(),
                      source);
    return files;
}

// A job number as the service answers it: a whole number, blanks and line ends around it
// ignored.
std::optional<std::int32_t> JobNumber(const std::string& reply) {
    const auto first = reply.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::nullopt;
    // For " 42\r\n" the first kept index is 1 and the last is 2, so the length is 2 + 1 - 1 = 2
    // and "42" remains.
    const std::string digits = reply.substr(first, reply.find_last_not_of(" \t\r\n") + 1 - first);
    // Ten digits are enough for INT32_MAX, 2147483647, and keep std::stoll from overflowing.
    // 9999999999 passes here and is refused by the range check below; a sign is refused as a
    // non-digit.
    if (!IsDigits(digits) || digits.size() > 10)
        return std::nullopt;
    const long long value = std::stoll(digits);
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

CQVArchiveUpload::CQVArchiveUpload(CQVUploadContext& context, std::uint64_t sizeLimit)
    : m_context(context), m_sizeLimit(sizeLimit) {
    // Gives ArchiveName a suffix from the start.
    Reset();
}

void CQVArchiveUpload::Reset(std::chrono::system_clock::time_point start) {
    m_folders.clear();
    m_jobs.clear();
    const std::time_t time = std::chrono::system_clock::to_time_t(start);
    std::tm local{};
    localtime_r(&time, &local);
    // Taken once, so that all archives of a run share it and the upload finds the names used when
    // packing.
    m_nameSuffix = NameSuffix(local);
}

std::string CQVArchiveUpload::NameSuffix(const std::tm& localStart) {
    char text[16];
    // Day, hour, minute and second: the 5th at 14:07:09 gives "-05140709".
    std::snprintf(text, sizeof text, "-%02d%02d%02d%02d", localStart.tm_mday, localStart.tm_hour,
                  localStart.tm_min, localStart.tm_sec);
    return text;
}

std::string CQVArchiveUpload::ArchiveName(std::size_t number) const {
    std::string digits = std::to_string(number);
    // Number 7 becomes "007"; from 1000 on the number is simply longer.
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return digits + m_nameSuffix + ".zip";
}

// The name decides before the files are counted: "g12" is an archive folder however few files it
// holds, "gthumbs" and "exhibits" are not, and other names such as "g" or "g1a" depend on
// HasArchiveCounts.
bool CQVArchiveUpload::IsArchiveFolder(const fs::path& folder, bool archiveMode) {
    if (!archiveMode)
        return false;
    const std::string name = folder.filename().string();
    if (name.size() > 1 && name[0] == 'g' && IsDigits(name.substr(1)))
        return true;
    if (name == "gthumbs" || name == "exhibits")
        return false;
    return HasArchiveCounts(folder);
}

bool CQVArchiveUpload::HasArchiveCounts(const fs::path& folder) {
    int pages = 0;
    int others = 0;
    for (const fs::directory_entry& file : FilesOf(folder, "frmUpload.HasArchiveCounts")) {
        const std::string extension = Ascii::Lower(file.path().extension().string());
        if (extension == ".html" || extension == ".htm" || extension == ".txt")
            ++pages;
        else
            ++others;
    }
    // At least 26 files, more pages than others and at most 49 others. 20 pages with 6 others
    // qualify, 20 with 5 do not, and neither do 60 with 50.
    return pages + others > 25 && others < pages && others < 50;
}

void CQVArchiveUpload::AddArchiveFolder(const fs::path& folder) {
    m_folders.push_back(folder);
    m_context.LogLine("Adding archive folder " + folder.string());
}

void CQVArchiveUpload::CollectArchiveFolders() {
    // For "/site/out/" parent_path() only drops the last separator and gives "/site/out"; without
    // that separator it would give "/site", so the setting has to end in one.
    const fs::path output = fs::path(m_context.Settings().OutputFolder).parent_path();
    // The output folder itself is added without a test; of its sub-folders only the direct ones
    // are looked at.
    AddArchiveFolder(output);
    std::error_code ec;
    for (fs::directory_iterator it(output, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        if (it->is_directory(kindError) && !it->is_symlink(kindError) &&
            IsArchiveFolder(it->path(), m_context.Settings().ArchiveMode))
            AddArchiveFolder(it->path());
    }
    if (ec)
        throw QVError(-1, "Cannot read the folder '" + output.string() + "': " + ec.message(),
                      "frmUpload.CollectArchiveFolders");
}

void CQVArchiveUpload::MakeArchives(const fs::path& folder, const std::string& targetFolder) {
    m_context.SetTaskBar(0, 100);
    ZipWriter zip;
    bool open = false;
    std::uint64_t bytes = 0;
    for (const fs::directory_entry& file : FilesOf(folder, MakeSource)) {
        // The size is tested before a file is added, so an archive may pass the limit by its last
        // file. With a limit of 100 and three files of 60, the first two share an archive of 120
        // and the third starts another. A folder without files gets no archive and no job.
        if (!open || bytes > m_sizeLimit) {
            // Here !open holds only for the folder's first archive; a later one must not empty the
            // target again, or it would remove what the earlier ones unpacked.
            StartArchive(zip, open, targetFolder, !open && m_emptyTargets);
            open = true;
            bytes = 0;
        }
        if (!zip.AppendFile(file.path().string()))
            throw QVError(-1, "AppendFilesEx: " + zip.LastError(), MakeSource);
        std::error_code ec;
        const std::uintmax_t size = file.file_size(ec);
        // The sizes are those before compression; one that cannot be read counts as 0.
        bytes += ec ? 0 : size;
    }
    if (open)
        CloseArchive(zip);
}

// Closes the open archive, if any, and starts the next one with its job. The stop button is
// looked at before each new archive, since packing a large folder takes a while.
void CQVArchiveUpload::StartArchive(ZipWriter& zip, bool open, const std::string& targetFolder,
                                    bool emptyTarget) {
    m_context.View().PumpEvents();
    m_context.ThrowIfStopped(MakeSource);
    if (open)
        CloseArchive(zip);
    // Must come before the name is made: the list's new size is this archive's number.
    m_jobs.push_back({targetFolder, emptyTarget});
    const std::string path = m_context.Settings().DefinitionFolder + ArchiveName(m_jobs.size());
    m_context.ShowAndLog("Making " + path);
    if (!zip.NewZip(path))
        throw QVError(-1, "NewZip: " + zip.LastError(), MakeSource);
    ++m_context.TaskTotal;
    // One step is taken by CloseArchive, the other by UploadArchives after the transfer.
    m_context.AddOverallSteps(2);
}

void CQVArchiveUpload::CloseArchive(ZipWriter& zip) {
    if (!zip.WriteZipAndClose())
        throw QVError(-1, "WriteZipAndClose: " + zip.LastError(), MakeSource);
    m_context.StepOverall();
}

void CQVArchiveUpload::UploadArchives(
    const std::function<void(const fs::path& folder)>& checkRemoteFolder) {
    m_context.EnsureConnected();
    FtpSession& ftp = m_context.Ftp();
    // PutFile is given a bare name, so the session must already be in the folder that RequestQuery
    // names to the service.
    if (!ftp.ChangeRemoteDir("/public_ftp"))
        throw QVError(-1, m_context.FtpErrorText(), UploadSource);
    for (std::size_t number = 1; number <= m_jobs.size(); ++number) {
        ++m_context.TaskNumber;
        m_context.ThrowIfStopped(UploadSource);
        m_context.SetTaskBar(0, 100);
        const std::string name = ArchiveName(number);
        const std::string local = m_context.Settings().DefinitionFolder + name;
        m_context.ShowAndLog("Uploading " + local);
        if (!ftp.PutFile(local, name))
            throw QVError(-1, m_context.FtpErrorText(), UploadSource);
        // The server holds the archive now; the site file's folder keeps no copy.
        std::error_code ec;
        // An error here is ignored: a leftover local file does not make the upload fail.
        fs::remove(local, ec);
        m_context.StepOverall();
    }
    // Runs only once every archive has been sent, since a failed transfer throws before this.
    for (const fs::path& folder : m_folders)
        checkRemoteFolder(folder);
}

// A configured address wins; otherwise the server's id becomes the host name below the hosting
// domain.
std::string CQVArchiveUpload::JobServiceUrl(const CQVUploadSettings& settings) {
    if (!settings.JobServiceUrl.empty())
        return settings.JobServiceUrl;
    return "https://" + settings.ServerId + "." + ProgramInfo::HostingServiceDomain + JobPath;
}

int CQVArchiveUpload::CreateServerJobs() {
    m_context.ShowAndLog("Creating server jobs");
    // Shared by all calls below: SendJob stores an emptying job's number in it and the following
    // jobs send it as their parent, so the jobs must go out in list order.
    std::int32_t parentJobId = 0;
    int failures = 0;
    for (std::size_t number = 1; number <= m_jobs.size(); ++number)
        if (!SendJob(m_jobs[number - 1], ArchiveName(number), parentJobId))
            ++failures;
    return failures;
}

// Sends one job request; false (and a message) when the service did not take the job. The
// reply to an emptying request is the job's number, which its folder's further archives name
// as their parent.
bool CQVArchiveUpload::SendJob(const CQVArchiveJob& job, const std::string& archiveName,
                               std::int32_t& parentJobId) {
    const std::string url =
        JobServiceUrl(m_context.Settings()) + "?" +
        job.RequestQuery(m_context.Settings().UserName, archiveName, parentJobId);
    m_context.LogLine("Url=" + url);
    const HttpGet::Result reply = HttpGet().Fetch(url);
    m_context.LogLine("Response=" + reply.Body);
    const std::string failed = "The hosting service did not accept the job for " + archiveName;
    if (!reply.Ok) {
        m_context.ShowAndLog(failed + ": " + reply.Error);
        return false;
    }
    // No later job refers to this one, so its reply is not parsed.
    if (!job.EmptyTarget)
        return true;
    // Without a usable number the further archives would have no parent to name, so such a reply
    // counts as a failure even though the request itself went through.
    const std::optional<std::int32_t> jobNumber = JobNumber(reply.Body);
    if (!jobNumber) {
        m_context.ShowAndLog(failed + ": it answered '" + reply.Body + "'");
        return false;
    }
    parentJobId = *jobNumber;
    return true;
}
