/*
 * Keeps a tree of settings in memory in step with one file. Calls that look at or change the tree
 * first go through RefreshIfChanged, which compares the file's stamp with m_stamp and loads again
 * when they differ. A change copies m_root, edits it in place and hands the copy to Save, which
 * writes the file or puts the copy back. Pointers from Find lead into m_root, so they must not be
 * used after a reload or a rollback.
 */
#include "platform/settings/SettingsStore.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/QVError.h"
#include "platform/base/WholeFile.h"
#include "platform/settings/SettingsFileFormat.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <utility>

SettingsStore::SettingsStore(std::filesystem::path folder)
    : m_folder(std::move(folder)), m_file(m_folder / FileName) {
    // The stamp is taken before loading: if the file is written in between, the stored stamp is
    // the older one and the next call loads again.
    m_stamp = CurrentStamp();
    if (m_stamp.exists)
        Load();
}

std::filesystem::path SettingsStore::DefaultFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over like a missing one. Without HOME as well, the
    // folder is relative to the current directory.
    if (configHome != nullptr && configHome[0] == '/')
        return std::filesystem::path(configHome) / "quorvel";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".config" / "quorvel";
}

SettingsStore::FileStamp SettingsStore::CurrentStamp() const {
    struct stat info {};
    // Any failure of stat counts as "no file", not just a missing one.
    if (::stat(m_file.c_str(), &info) != 0)
        return {};
    // Seconds and nanoseconds are joined in one number: 2 s and 5 ns give 2000000005. Device and
    // inode tell a replaced file apart even when size and time are equal.
    return {true, info.st_dev, info.st_ino, info.st_size,
            static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

void SettingsStore::RefreshIfChanged() {
    FileStamp now = CurrentStamp();
    if (now == m_stamp)
        return;
    // Stored before Load, because KeepAside may set a newer stamp that must not be overwritten.
    m_stamp = now;
    if (now.exists) {
        Load();
    } else {
        // Someone removed the file: start again from defaults, but keep volatile keys.
        SettingsKey fresh;
        for (auto& [folded, key] : m_root.subkeys)
            if (key.isVolatile)
                fresh.subkeys.emplace(folded, std::move(key));
        m_root = std::move(fresh);
    }
}

void SettingsStore::Load() {
    const std::optional<std::string> content = WholeFile::Read(m_file);
    if (!content) {
        KeepAside(std::strerror(errno));
        return;
    }
    try {
        // Read builds a separate tree, so on a ParseError m_root is untouched until KeepAside
        // empties it.
        m_root = SettingsFileFormat::Read(*content);
    } catch (const SettingsFileFormat::ParseError& e) {
        KeepAside("line " + std::to_string(e.line) + ": " + e.what());
    }
}

void SettingsStore::KeepAside(const std::string& reason) {
    m_root = SettingsKey{};
    std::filesystem::path aside = m_file;
    aside += ".corrupt";
    // Looks for a free name (.corrupt, .corrupt-2, .corrupt-3), since rename would replace a file
    // kept earlier.
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = m_file;
        aside += ".corrupt-" + std::to_string(n);
    }
    std::string report =
        "The settings file \"" + m_file.string() + "\" could not be read (" + reason + "). ";
    std::error_code error;
    std::filesystem::rename(m_file, aside, error);
    if (error)
        report += "It could not be kept aside (" + error.message() +
                  ") and will be replaced when a setting is saved. ";
    else
        report += "It was kept as \"" + aside.string() + "\". ";
    report += "The default settings are used.";
    // Several failures can gather before the report is taken; each starts on a new line.
    if (!m_loadReport.empty())
        m_loadReport += '\n';
    m_loadReport += report;
    // Records the state after the rename. If that failed, the unreadable file is still there, and
    // its stamp keeps it from being read and reported again at every call.
    m_stamp = CurrentStamp();
}

// Expects m_root to hold the change already and previous to be the tree before it. Any exception
// is passed on to the caller after the rollback.
void SettingsStore::Save(const SettingsKey& previous) {
    try {
        std::error_code error;
        std::filesystem::create_directories(m_folder, error);
        if (error)
            throw QVError(1016,
                          "Could not create the settings folder \"" + m_folder.string() +
                              "\": " + error.message(),
                          "SettingsStore");
        AtomicFile::Write(m_file, SettingsFileFormat::Write(m_root), AtomicFile::Access::Private);
    } catch (...) {
        m_root = previous; // memory stays what the file holds
        throw;
    }
    // Without the new stamp, the next call would take this write for a foreign change and reload.
    m_stamp = CurrentStamp();
}

// An empty path gives the root.
SettingsKey* SettingsStore::Find(std::string_view keyPath) {
    SettingsKey* key = &m_root;
    for (std::string_view part : SplitKeyPath(keyPath)) {
        auto it = key->subkeys.find(part);
        if (it == key->subkeys.end())
            return nullptr;
        key = &it->second;
    }
    return key;
}

bool SettingsStore::KeyExists(std::string_view keyPath) {
    RefreshIfChanged();
    return Find(keyPath) != nullptr;
}

bool SettingsStore::CreateKey(std::string_view keyPath, bool isVolatile) {
    RefreshIfChanged();
    if (Find(keyPath) != nullptr)
        return false;
    SettingsKey previous = m_root;
    SettingsKey* key = &m_root;
    bool persistent = true;
    for (std::string_view part : SplitKeyPath(keyPath)) {
        auto [it, added] = key->subkeys.try_emplace(std::string(part));
        if (added) {
            it->second.name = std::string(part);
            // Parents created on the way get the same flag as the key itself.
            it->second.isVolatile = isVolatile;
        }
        key = &it->second;
        // One volatile key on the path keeps everything below it out of the file, as WriteKey
        // skips the branch, so there is nothing to save.
        persistent = persistent && !key->isVolatile;
    }
    if (persistent)
        Save(previous);
    return true;
}

SettingsStore::DeleteResult SettingsStore::DeleteKey(std::string_view keyPath) {
    RefreshIfChanged();
    std::vector<std::string_view> parts = SplitKeyPath(keyPath);
    if (parts.empty())
        return DeleteResult::HasSubkeys; // the root itself is never deleted
    SettingsKey* key = Find(keyPath);
    if (key == nullptr)
        return DeleteResult::NotFound;
    if (!key->subkeys.empty())
        return DeleteResult::HasSubkeys;
    SettingsKey previous = m_root;
    SettingsKey* parent = &m_root;
    // Stops one short of the end: for A\B\C it walks A and B, and C is then erased from B. Find
    // has shown that each step exists, so the results need no check.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        parent = &parent->subkeys.find(parts[i])->second;
    parent->subkeys.erase(parent->subkeys.find(parts.back()));
    Save(previous);
    return DeleteResult::Deleted;
}

std::optional<SettingsValue> SettingsStore::GetValue(std::string_view keyPath,
                                                     std::string_view valueName) {
    RefreshIfChanged();
    SettingsKey* key = Find(keyPath);
    if (key == nullptr)
        return std::nullopt;
    auto it = key->values.find(valueName);
    if (it == key->values.end())
        return std::nullopt;
    return it->second.value;
}

bool SettingsStore::SetValue(std::string_view keyPath, std::string_view valueName,
                             SettingsValue value) {
    RefreshIfChanged();
    SettingsKey* key = Find(keyPath);
    if (key == nullptr)
        return false;
    SettingsKey previous = m_root;
    // A value that exists already keeps its stored spelling; only its data is replaced below.
    auto [it, added] = key->values.try_emplace(std::string(valueName),
                                               SettingsKey::NamedValue{std::string(valueName), {}});
    it->second.value = std::move(value);
    bool persistent = true;
    for (SettingsKey* walk = &m_root; std::string_view part : SplitKeyPath(keyPath)) {
        walk = &walk->subkeys.find(part)->second;
        persistent = persistent && !walk->isVolatile;
    }
    if (persistent)
        Save(previous);
    return true;
}

std::string SettingsStore::TakeLoadReport() {
    // Refreshing first lets a file that has become unreadable since the last call appear in this
    // report.
    RefreshIfChanged();
    return std::exchange(m_loadReport, {});
}
