/*
 * Deletes a work folder under the temp folder and reads a page limit typed by the user. The two
 * jobs share no state, and a failed deletion or an unusable answer comes back as status text or an
 * empty optional. Deletion first widens the folder permissions, then removes the tree.
 */
#include "ui/model/CQVWindowDiagnostics.h"

#include "sitedef/XmlDoc.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace fs = std::filesystem;

namespace CQVWindowDiagnostics {

namespace {

// Write permission on every folder below root, so that the folders the editor left
// read-only can be emptied too.
void AllowRemoval(const fs::path& root) {
    std::error_code error;
    // A link is left alone, since changing permissions through it would alter the folder it points
    // to.
    if (!fs::is_directory(fs::symlink_status(root, error)))
        return;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, error);
    // A folder gets its permissions before increment opens it, so the walk can enter folders that
    // were unreadable.
    for (fs::recursive_directory_iterator entry(root, error), end; !error && entry != end;
         entry.increment(error))
        if (entry->is_directory(error) && !entry->is_symlink(error))
            fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, error);
}

} // namespace

std::string HtmlEditorFolder_Delete(const fs::path& tempFolder) {
    const fs::path folder = tempFolder / HtmlEditorFolderName;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (!fs::exists(status))
        return std::string("qvHtmlEditor folder ") + "not found";
    AllowRemoval(folder);
    fs::remove_all(folder, error);
    if (error)
        return std::string("qvHtmlEditor folder ") + "not deleted: " + error.message();
    return std::string("qvHtmlEditor folder ") + "deleted";
}

std::optional<int32_t> PersonPageLimit_Parse(const std::string& answer) {
    const auto first = answer.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const std::string text = answer.substr(first, answer.find_last_not_of(" \t") + 1 - first);
    char* end = nullptr;
    errno = 0;
    const double number = std::strtod(text.c_str(), &end);
    // strtod must use up the whole text, so "12 pages" is refused while "1e3" counts as 1000.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(number))
        return std::nullopt;
    // Hexadecimal and the like are no number of the box.
    if (text.find_first_of("xXpPnNiI") != std::string::npos)
        return std::nullopt;
    const double rounded = std::nearbyint(number);
    // The range is tested after rounding: 2147483647.4 becomes 2147483647 and passes, 2147483647.5
    // becomes 2147483648 and is refused. Outside the range the cast below would be undefined.
    if (rounded < std::numeric_limits<int32_t>::min() ||
        rounded > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(rounded);
}

std::string PersonPageLimit_Text(int32_t limit) {
    return "Test pages=" + std::to_string(limit);
}

} // namespace CQVWindowDiagnostics
