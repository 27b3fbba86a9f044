/*
 * Remembers which files were sent, with their size and modification time, so that the next run can
 * tell what has changed. Load fills a map of folders and files from an XML file, the other methods
 * query or change that map, and Save writes it back; apart from a date conversion in Load, nothing
 * reaches the disk before Save. Lookups only work if folder and file names have gone through
 * FolderKey and NameKey, as the recorded ones did. Times are compared as UTC text in whole
 * seconds.
 */
#include "publish/CQVUploadStatusFile.h"

#include "foundation/CTimeConversion.h"
#include "foundation/XML_Utilities.h"
#include "platform/base/AtomicFile.h"
#include "platform/xml/XmlDocument.h"
#include "publish/UploadFolderFiles.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

namespace fs = std::filesystem;

namespace {

std::string WithoutChars(std::string_view text, std::string_view chars) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (chars.find(c) == std::string_view::npos)
            out += c;
    return out;
}

// A trailing slash adds an empty last element to a path, which would disturb the comparison in
// FolderKey. The root "/" is kept.
fs::path WithoutTrailingSlash(const fs::path& path) {
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

std::string IsoText(std::chrono::sys_seconds time) {
    // Rounds down to midnight, also for times before 1970, so the rest is a time of day that is
    // never negative.
    const auto days = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date{days};
    const std::chrono::hh_mm_ss clock{time - days};
    char text[64];
    // Gives text such as "2024-03-05T09:07:02Z". OutOfDateReason compares this text exactly, so a
    // change of format would make the recorded files look changed.
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), long(clock.hours().count()),
                  long(clock.minutes().count()), long(clock.seconds().count()));
    return text;
}

// The saved form has no XML declaration, as older versions wrote it; the text is UTF-8.
std::string WithoutDeclaration(std::string text) {
    if (text.rfind("<?xml", 0) == 0) {
        std::size_t end = text.find("?>");
        // Without a closing mark the end becomes 0, and the text is left as it is.
        end = end == std::string::npos ? 0 : end + 2;
        while (end < text.size() && (text[end] == '\n' || text[end] == '\r'))
            ++end;
        text.erase(0, end);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Shared by Save and the conversion in Load, so both leave the file in the same form.
void SaveDocument(const XmlDocument& document, const fs::path& path) {
    AtomicFile::Write(path, WithoutDeclaration(document.ToText()));
}

// Converts every recorded local time to UTC text; a time that cannot be read stays as it is
// and so simply compares unequal once.
void ConvertStatusDatesToUtc(XmlDocument& document, CQVUploadStatusFile::DateOrder order) {
    for (XmlNode dt : document.Node().SelectNodes("//file/@dt")) {
        if (auto utc = CQVUploadStatusFile::LocalTextToUtc(dt.Text(), order))
            dt.SetText(*utc);
    }
    // Marks the file as converted even if some times could not be read. Without the mark, the next
    // Load would convert again, and with the order YearMonthDay it would shift the times by the
    // zone offset a second time.
    if (XmlNode root = document.Root())
        root.SetAttribute("format", "UTC");
}

} // namespace

// For example, "/home/a/family.sdf" gives "/home/a/family-files.xml".
fs::path CQVUploadStatusFile::PathFor(const std::string& sdfFileSpec) {
    const fs::path sdfPath(sdfFileSpec);
    return sdfPath.parent_path() / (sdfPath.stem().string() + "-files.xml");
}

void CQVUploadStatusFile::Load(const fs::path& path, DateOrder order) {
    // Cleared first, so a missing file leaves an empty record, and files are then reported as
    // having no status record.
    m_folders.clear();
    std::error_code ec;
    if (!fs::exists(path, ec))
        return;
    XmlDocument document = XML_Utilities::XML_LoadFile(path, false);
    // A file without the UTC mark holds local times. It is converted and saved at once, and the
    // reading below goes on with the converted document.
    if (!document.Node().SelectSingleNode("/folders[@format='UTC']")) {
        ConvertStatusDatesToUtc(document, order);
        SaveDocument(document, path);
    }
    XmlNode root = document.Root();
    if (!root)
        return;
    for (XmlNode folder = root.FirstChildElement("folder"); folder;
         folder = folder.NextSiblingElement("folder")) {
        // Creates the entry even for a folder without files, so HasFolder finds it. A missing name
        // reads as "", the key of the output folder itself.
        FileRecords& files = m_folders[folder.Attribute("n").value_or("")];
        // If a name occurs twice in a folder, emplace keeps the first record.
        for (XmlNode file = folder.FirstChildElement("file"); file;
             file = file.NextSiblingElement("file"))
            files.emplace(
                file.Attribute("n").value_or(""),
                Record{file.Attribute("sz").value_or(""), file.Attribute("dt").value_or("")});
    }
}

// Expects both keys in their final form. The pointer leads into m_folders, so use it before the
// map is changed.
const CQVUploadStatusFile::Record* CQVUploadStatusFile::Find(const std::string& folderKey,
                                                             std::string_view nameKey) const {
    auto folder = m_folders.find(folderKey);
    if (folder == m_folders.end())
        return nullptr;
    auto file = folder->second.find(nameKey);
    return file == folder->second.end() ? nullptr : &file->second;
}

// The folder must already be a key, whereas the file name is turned into one here.
bool CQVUploadStatusFile::Records(const std::string& folderKey, std::string_view fileName) const {
    return Find(folderKey, NameKey(fileName)) != nullptr;
}

// Returns "" when the file matches its record, else the first difference found, with the recorded
// value before the current one: "Size 120 v 150".
std::string CQVUploadStatusFile::OutOfDateReason(const fs::path& file,
                                                 const fs::path& outputFolder) const {
    const Record* record =
        Find(FolderKey(file.parent_path(), outputFolder), NameKey(file.filename().string()));
    if (!record)
        return "No status record";
    std::error_code ec;
    // If the size cannot be read, the call returns the largest possible number instead of
    // throwing, which differs from any real size, so the file counts as out of date.
    const std::string size = std::to_string(fs::file_size(file, ec));
    if (size != record->Size)
        return "Size " + record->Size + " v " + size;
    const std::string date = UtcText(fs::last_write_time(file, ec));
    // Any difference counts, so a file replaced by an older copy is also reported.
    if (date != record->Date)
        return "Date " + record->Date + " v " + date;
    return {};
}

bool CQVUploadStatusFile::HasFolder(const std::string& folderKey) const {
    return m_folders.count(folderKey) > 0;
}

std::vector<std::string> CQVUploadStatusFile::FolderAndBelow(const std::string& folderKey) const {
    std::vector<std::string> keys;
    // The backslash keeps "ab" from being taken for a folder below "a".
    const std::string prefix = folderKey + "\\";
    for (const auto& [key, files] : m_folders)
        if (key == folderKey || key.rfind(prefix, 0) == 0)
            keys.push_back(key);
    // Sorts the deepest folders first, so that a caller going through the list meets sub-folders
    // before their parent: "a\b\c", then "a\b", then "a". Folders of equal depth are in name
    // order.
    std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        const auto depth = [](const std::string& key) {
            return std::count(key.begin(), key.end(), '\\');
        };
        return depth(a) != depth(b) ? depth(a) > depth(b) : a < b;
    });
    return keys;
}

// Fixes size and time at this moment. RecordSent stores these values without looking at the file
// again, so a file changed between the two calls differs from its record next time.
CQVUploadStatusFile::Snapshot CQVUploadStatusFile::Take(const fs::path& file,
                                                        const fs::path& outputFolder) {
    std::error_code ec;
    return {FolderKey(file.parent_path(), outputFolder), NameKey(file.filename().string()),
            std::to_string(fs::file_size(file, ec)), UtcText(fs::last_write_time(file, ec))};
}

// Replaces an earlier record of the same name and creates the folder entry if needed.
void CQVUploadStatusFile::RecordSent(const Snapshot& file) {
    m_folders[file.FolderKey].insert_or_assign(file.NameKey, Record{file.Size, file.Date});
}

void CQVUploadStatusFile::RecordFolder(const fs::path& folder, const fs::path& outputFolder) {
    // Added first, so that a folder without files is recorded too.
    AddFolder(FolderKey(folder, outputFolder));
    for (const fs::path& file : UploadFolderFiles::Files(folder))
        RecordSent(Take(file, outputFolder));
}

void CQVUploadStatusFile::AddFolder(const std::string& folderKey) {
    // The index operator is used for its side effect: it creates a missing entry and leaves an
    // existing one with its files.
    m_folders[folderKey];
}

// Unknown names are ignored. The folder stays recorded even when its last file is forgotten.
void CQVUploadStatusFile::Forget(const std::string& folderKey, std::string_view fileName) {
    if (auto folder = m_folders.find(folderKey); folder != m_folders.end())
        if (auto file = folder->second.find(NameKey(fileName)); file != folder->second.end())
            folder->second.erase(file);
}

// Removes just this key. Sub-folders have entries of their own and stay.
void CQVUploadStatusFile::ForgetFolder(const std::string& folderKey) {
    m_folders.erase(folderKey);
}

// Writes the whole map anew, always with the UTC mark, so Load does not convert these times.
void CQVUploadStatusFile::Save(const fs::path& path) const {
    XmlDocument document;
    XmlNode root = document.Node().AddElement("folders");
    root.SetAttribute("format", "UTC");
    for (const auto& [key, files] : m_folders) {
        XmlNode element = root.AddElement("folder");
        element.SetAttribute("n", key);
        for (const auto& [name, record] : files) {
            XmlNode entry = element.AddElement("file");
            entry.SetAttribute("n", name);
            entry.SetAttribute("sz", record.Size);
            entry.SetAttribute("dt", record.Date);
        }
    }
    SaveDocument(document, path);
}

void CQVUploadStatusFile::Save(const fs::path& path, const fs::path& outputFolder,
                               const std::vector<fs::path>& folders) {
    // Starts from an empty record, so the saved file holds only the given folders and nothing from
    // an earlier file at that path.
    CQVUploadStatusFile status;
    for (const fs::path& folder : folders)
        status.RecordFolder(folder, outputFolder);
    status.Save(path);
}

// With the output folder "/s/o/", "/s/o/a/b/" becomes "a\b" and the output folder itself becomes
// "". Apostrophes are dropped.
std::string CQVUploadStatusFile::FolderKey(const fs::path& folder, const fs::path& outputFolder) {
    std::string key = WithoutTrailingSlash(folder)
                          .lexically_relative(WithoutTrailingSlash(outputFolder))
                          .string();
    if (key == "." || key.empty())
        return {};
    for (char& c : key)
        if (c == '/')
            c = '\\';
    return WithoutChars(key, "'");
}

// Drops both kinds of quotation mark, so "it's.htm" is recorded as "its.htm". If this rule
// changed, such names would no longer match the records in existing files.
std::string CQVUploadStatusFile::NameKey(std::string_view fileName) {
    return WithoutChars(fileName, "'\"");
}

// Cuts off fractions of a second, which the saved text cannot hold; otherwise a file time could
// never be compared exactly with its record.
std::string CQVUploadStatusFile::UtcText(fs::file_time_type time) {
    return IsoText(std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(time)));
}

// Reads the numbers by position and ignores the separators. "3/5/2004 2:07:09 PM" with
// MonthDayYear gives 5 March 2004, 14:07:09, which is then converted to UTC. Text that does not
// fit gives no value.
std::optional<std::string> CQVUploadStatusFile::LocalTextToUtc(std::string_view text,
                                                               DateOrder order) {
    // The numbers in the order they appear: three of the date, then up to three of the time.
    std::array<int, 6> numbers{};
    std::size_t count = 0;
    bool afternoon = false;
    bool morning = false;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            long value = 0;
            // Stops before a long run of digits can overflow; the remaining digits are read as a
            // further number.
            while (at < text.size() && text[at] >= '0' && text[at] <= '9' && value < 100000)
                value = value * 10 + (text[at++] - '0');
            // A seventh number means this is not a date and time.
            if (count == numbers.size())
                return std::nullopt;
            numbers[count++] = static_cast<int>(value);
            continue;
        }
        // P and A count only after the three numbers of the date, so letters before or within the
        // date do not affect the hour.
        if (count >= 3 && (c == 'P' || c == 'p'))
            afternoon = true;
        if (count >= 3 && (c == 'A' || c == 'a'))
            morning = true;
        ++at;
    }
    // Three numbers are a date alone, taken as midnight; five lack the seconds, which stay 0. An
    // hour without minutes is refused.
    if (count != 3 && count < 5)
        return std::nullopt;
    int year = 0, month = 0, day = 0;
    switch (order) {
    case DateOrder::MonthDayYear:
        month = numbers[0], day = numbers[1], year = numbers[2];
        break;
    case DateOrder::DayMonthYear:
        day = numbers[0], month = numbers[1], year = numbers[2];
        break;
    case DateOrder::YearMonthDay:
        year = numbers[0], month = numbers[1], day = numbers[2];
        break;
    }
    // 29 becomes 2029 and 30 becomes 1930.
    if (year < 100) // the two-digit window of the system that wrote the file
        year += year < 30 ? 2000 : 1900;
    int hour = numbers[3];
    // 2 PM becomes 14 and 12 PM stays 12, while 12 AM becomes 0. A 24-hour value such as 14 is not
    // changed.
    if (afternoon && hour < 12)
        hour += 12;
    else if (morning && hour == 12)
        hour = 0;
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // Refuses days that do not exist, such as 30 February. The numbers hold no sign, so upper
    // limits are enough for the time.
    if (!date.ok() || hour > 23 || numbers[4] > 59 || numbers[5] > 59)
        return std::nullopt;
    const std::chrono::local_seconds local =
        std::chrono::local_days(date) + std::chrono::hours(hour) +
        std::chrono::minutes(numbers[4]) + std::chrono::seconds(numbers[5]);
    return IsoText(CTimeConversion::LocalTimeToUtc(local));
}

// Finds the order from the date format of the user's locale. It works on a locale object of its
// own, so the locale of the process is not changed.
CQVUploadStatusFile::DateOrder CQVUploadStatusFile::LocaleDateOrder() {
    locale_t user = newlocale(LC_TIME_MASK, "", nullptr);
    if (!user)
        user = newlocale(LC_TIME_MASK, "C", nullptr);
    // Copied into a string because the text belongs to the locale object, which is freed next.
    const std::string format = user ? nl_langinfo_l(D_FMT, user) : "%m/%d/%y";
    if (user)
        freelocale(user);
    // The first of day, month or year that the format names decides the order.
    for (std::size_t at = 0; at + 1 < format.size(); ++at) {
        if (format[at] != '%')
            continue;
        std::size_t field = at + 1;
        // Skips modifiers, so "%-d" and "%Ey" are read as d and y.
        while (field < format.size() && (format[field] == 'E' || format[field] == 'O' ||
                                         format[field] == '-' || format[field] == '_'))
            ++field;
        // D stands for month/day/year and F for year-month-day, so they decide the order as m and
        // Y do.
        switch (field < format.size() ? format[field] : '\0') {
        case 'd':
        case 'e':
            return DateOrder::DayMonthYear;
        case 'm':
        case 'D':
            return DateOrder::MonthDayYear;
        case 'y':
        case 'Y':
        case 'F':
            return DateOrder::YearMonthDay;
        default:
            break;
        }
        // Continues after the letter just read, so the second sign of "%%" is not taken for the
        // start of a new field. A weekday such as "%a" is passed over in the same way.
        at = field;
    }
    return DateOrder::MonthDayYear;
}
