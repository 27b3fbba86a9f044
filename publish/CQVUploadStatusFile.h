#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The local record of what publishing runs sent: "<site>-files.xml" beside the site file. It
// lists, per folder of the site, every file on the server that this site sent there, with the
// size and last-modified time (ISO-8601 UTC) the file had when it was sent, so the next run
// sends only what changed and deletes on the server only what this site sent there. A run
// updates the record file by file as it sends and deletes, and saves it however it ends.
// Folder and file names are kept with apostrophes (and, for files, double quotes) removed, so
// files of older versions still match.
class CQVUploadStatusFile {
public:
    // How the user's locale writes a short date: older status files hold local times in it.
    enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

    // "<folder>/<name without extension>-files.xml" for the site file's full path.
    static std::filesystem::path PathFor(const std::string& sdfFileSpec);

    // Reads the file; a missing file is an empty record. An older file (local times, no
    // format="UTC") is converted with the given date order and saved at once. A file that is
    // not XML raises the loader's error.
    void Load(const std::filesystem::path& path, DateOrder order = LocaleDateOrder());

    // "" when the file (in outputFolder or a folder below it) matches its record, else why it
    // must be sent: "No status record", "Size <recorded> v <current>" or "Date ...".
    std::string OutOfDateReason(const std::filesystem::path& file,
                                const std::filesystem::path& outputFolder) const;
    // True when the last run recorded a file of that name in the folder.
    bool Records(const std::string& folderKey, std::string_view fileName) const;
    // True when a run sent the folder (a page-group folder "g7", a folder "images\\family").
    bool HasFolder(const std::string& folderKey) const;
    // The folder and the recorded folders below it, the deepest first.
    std::vector<std::string> FolderAndBelow(const std::string& folderKey) const;

    // What the file is now: taken before it is sent, recorded once it arrived.
    struct Snapshot {
        std::string FolderKey;
        std::string NameKey;
        std::string Size;
        std::string Date;
    };
    static Snapshot Take(const std::filesystem::path& file,
                         const std::filesystem::path& outputFolder);
    void RecordSent(const Snapshot& file);
    // Records every file of the folder as it is now (a folder sent whole, as an archive).
    void RecordFolder(const std::filesystem::path& folder,
                      const std::filesystem::path& outputFolder);
    void AddFolder(const std::string& folderKey);
    void Forget(const std::string& folderKey, std::string_view fileName);
    void ForgetFolder(const std::string& folderKey);

    // Writes the record, replacing the file in one step.
    void Save(const std::filesystem::path& path) const;
    // Writes the record of the folders as they are now.
    static void Save(const std::filesystem::path& path, const std::filesystem::path& outputFolder,
                     const std::vector<std::filesystem::path>& folders);

    // The folder's key: its path below the output folder with backslash separators and no
    // apostrophes; "" for the output folder itself.
    static std::string FolderKey(const std::filesystem::path& folder,
                                 const std::filesystem::path& outputFolder);
    static std::string NameKey(std::string_view fileName);
    // "2024-03-05T14:07:31Z"
    static std::string UtcText(std::filesystem::file_time_type time);
    // A local date and time in the locale's short form ("3/5/2024 2:07:31 PM", "05.03.2024
    // 14:07:31", a date alone for midnight) as UTC text; none when it cannot be read.
    static std::optional<std::string> LocalTextToUtc(std::string_view text, DateOrder order);
    static DateOrder LocaleDateOrder();

private:
    struct Record {
        std::string Size;
        std::string Date;
    };
    using FileRecords = std::map<std::string, Record, std::less<>>;

    const Record* Find(const std::string& folderKey, std::string_view nameKey) const;

    std::map<std::string, FileRecords, std::less<>> m_folders;
};
