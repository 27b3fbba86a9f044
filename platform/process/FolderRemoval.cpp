#include "platform/process/FolderRemoval.h"

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* AsideSuffix = ".old";
// How many entries the child deletes between two progress messages.
constexpr int64_t ProgressEvery = 500;

// A sibling that a removal of folder made: its name with ".old" and nothing or a number.
bool IsAsideName(const std::string& name, const std::string& base) {
    const std::string prefix = base + AsideSuffix;
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

// Everything below folder, each folder before what it holds; links are entries, never
// followed.
std::vector<fs::path> Entries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::recursive_directory_iterator
             it(folder, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error))
        entries.push_back(it->path());
    return entries;
}

// The child's work: the folders given, deleted last entry first, with progress to the parent.
int DeleteFolders(const std::vector<fs::path>& folders, ForkedChannel& parent) {
    std::vector<fs::path> entries;
    for (const fs::path& folder : folders) {
        entries.push_back(folder);
        std::vector<fs::path> below = Entries(folder);
        entries.insert(entries.end(), below.begin(), below.end());
    }
    // Each folder is listed before what it holds, so deleting from the back empties every
    // folder before it goes.
    const int64_t total = static_cast<int64_t>(entries.size());
    parent.Send("0 " + std::to_string(total));
    bool ok = true;
    int64_t done = 0;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        std::error_code error;
        fs::remove(*entry, error);
        if (error)
            ok = false;
        if (++done % ProgressEvery == 0)
            parent.Send(std::to_string(done) + " " + std::to_string(total));
    }
    parent.Send(std::to_string(done) + " " + std::to_string(total));
    return ok ? 0 : 1;
}

} // namespace

std::unique_ptr<FolderRemoval> FolderRemoval::Start(const fs::path& folder,
                                                    std::error_code& error) {
    error.clear();
    fs::path plain = folder;
    while (plain.has_relative_path() && plain.filename().empty())
        plain = plain.parent_path();
    const fs::path parent = plain.parent_path();
    const std::string base = plain.filename().string();
    // A link is taken away by the caller as a link: the child would delete what it points to.
    std::error_code linkError;
    if (base.empty() || fs::is_symlink(fs::symlink_status(plain, linkError))) {
        error = std::make_error_code(std::errc::not_supported);
        return nullptr;
    }
    fs::path aside;
    for (int n = 1; n < 1000; ++n) {
        aside = parent / (base + AsideSuffix + (n == 1 ? std::string() : std::to_string(n)));
        std::error_code exists;
        if (!fs::exists(fs::symlink_status(aside, exists)))
            break;
    }
    fs::rename(plain, aside, error);
    if (error)
        return nullptr;
    // Siblings left by a removal that did not finish (a build cut short) go as well.
    std::vector<fs::path> folders{aside};
    std::error_code listError;
    for (const fs::directory_entry& entry : fs::directory_iterator(parent, listError)) {
        const std::string name = entry.path().filename().string();
        std::error_code typeError;
        if (entry.path() != aside && IsAsideName(name, base) && entry.is_directory(typeError) &&
            !entry.is_symlink(typeError))
            folders.push_back(entry.path());
    }
    ForkedChild child = ForkedChild::Start(
        [folders](ForkedChannel& channel) { return DeleteFolders(folders, channel); });
    return std::unique_ptr<FolderRemoval>(new FolderRemoval(std::move(child), aside));
}

bool FolderRemoval::Wait(const std::function<void(int64_t done, int64_t total)>& progress) {
    if (m_done)
        return m_ok;
    while (std::optional<std::string> message = m_child.Channel().Receive()) {
        const std::size_t blank = message->find(' ');
        if (progress && blank != std::string::npos)
            progress(std::atoll(message->c_str()), std::atoll(message->c_str() + blank + 1));
    }
    m_ok = m_child.Wait() == 0;
    m_done = true;
    return m_ok;
}
