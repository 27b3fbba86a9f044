/*
 * Writes and judges a small text record: a status word, then either a folder and a file count or a
 * reason. Read accepts the site when all of these agree with the output folder as it stands now,
 * and gives each mismatch its own reason text. Writing and reading share FolderKey and CountFiles,
 * so a change to either can make existing records stop matching.
 */
#include "foundation/SiteBuildRecord.h"

#include "platform/base/AtomicFile.h"

#include <charconv>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* CompleteWord = "complete";
constexpr const char* IncompleteWord = "incomplete";
// The trailing blank belongs to the field name; Read cuts off exactly this many characters.
constexpr std::string_view FolderField = "folder ";
constexpr std::string_view FilesField = "files ";

} // namespace

fs::path SiteBuildRecord::PathFor(const std::string& sdfFileSpec) {
    const fs::path sdfPath(sdfFileSpec);
    // Only the last extension goes: "family.tree.sdf" gives "family.tree-build.txt".
    return sdfPath.parent_path() / (sdfPath.stem().string() + "-build.txt");
}

std::string SiteBuildRecord::FolderKey(const fs::path& folder) {
    std::error_code ec;
    // Resolves links and dots, also when the folder does not exist, so different spellings of one
    // folder compare equal.
    fs::path key = fs::weakly_canonical(folder, ec);
    if (ec)
        key = folder.lexically_normal();
    std::string text = key.string();
    // Without this "/out/" and "/out" could differ; a lone "/" is kept.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool SiteBuildRecord::HasHomePage(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        // is_regular_file follows links, hence the separate link test. A folder named "index" does
        // not count.
        if (it->path().stem() == "index" && it->is_regular_file(kind) && !it->is_symlink(kind))
            return true;
    }
    return false;
}

std::int64_t SiteBuildRecord::CountFiles(const fs::path& folder) {
    std::int64_t files = 0;
    std::error_code ec;
    // A missing folder counts as 0 files, and an error on the way ends the walk with the count so
    // far.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_regular_file(kind) && !it->is_symlink(kind))
            ++files;
    }
    return files;
}

void SiteBuildRecord::Write(const fs::path& path, const fs::path& outputFolder, bool complete,
                            const std::string& reason) {
    std::string text = complete ? CompleteWord : IncompleteWord;
    text += "\n";
    if (complete) {
        text += std::string(FolderField) + FolderKey(outputFolder) + "\n";
        // Counted at this moment, so a complete record has to be written after the last output
        // file.
        text += std::string(FilesField) + std::to_string(CountFiles(outputFolder)) + "\n";
    } else if (!reason.empty()) {
        // Read takes back one line, so a reason with line breaks loses all but its first line.
        text += reason + "\n";
    }
    AtomicFile::Write(path, text);
}

SiteBuildRecord::State SiteBuildRecord::Read(const fs::path& path, const fs::path& outputFolder) {
    std::ifstream in(path, std::ios::binary);
    std::string first;
    if (!in || !std::getline(in, first))
        return {false, "no complete build of the site is recorded"};
    std::string second;
    std::getline(in, second);
    // Any first line but "complete" means incomplete, and the second line is then the reason.
    if (first != CompleteWord)
        return {false, second.empty() ? "the last build did not finish" : second};
    std::string third;
    std::getline(in, third);
    if (!second.starts_with(FolderField) || !third.starts_with(FilesField))
        return {false, "the build record names no output folder"};
    const std::string folder = second.substr(FolderField.size());
    if (folder != FolderKey(outputFolder))
        return {false, "the last complete build wrote the site into " + folder};
    // from_chars leaves the number alone on failure, and -1 can never equal a file count, so an
    // unreadable count ends as a mismatch.
    std::int64_t recorded = -1;
    const std::string count = third.substr(FilesField.size());
    std::from_chars(count.data(), count.data() + count.size(), recorded);
    const std::int64_t now = CountFiles(outputFolder);
    if (recorded != now)
        return {false, "the output folder holds " + std::to_string(now) +
                           " files, the last complete build left " + count};
    return {true, ""};
}
