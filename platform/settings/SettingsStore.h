#pragma once

#include "platform/settings/SettingsKey.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// The user's settings: a tree of keys holding named, typed values, kept in one file
// ("settings") in a folder of the user's configuration. Every change is written to the file
// at once, atomically. A change made by another process (a second copy of the program, the
// component checker) is picked up at the next call, since the file is checked before each one.
//
// A file that cannot be read is never lost and never crashes the program: it is renamed
// aside ("settings.corrupt", "settings.corrupt-2", ...), the store starts from empty
// settings (every read gives its default) and the event is reported once through
// TakeLoadReport.
class SettingsStore {
public:
    static constexpr const char* FileName = "settings";

    // folder: where the settings file lives; created on the first write.
    explicit SettingsStore(std::filesystem::path folder);

    // $XDG_CONFIG_HOME/quorvel, or ~/.config/quorvel when XDG_CONFIG_HOME is not set.
    static std::filesystem::path DefaultFolder();

    const std::filesystem::path& FilePath() const { return m_file; }

    bool KeyExists(std::string_view keyPath);
    // Creates the key and every missing key above it; true when the key itself was new.
    // A volatile key lives only as long as this store.
    bool CreateKey(std::string_view keyPath, bool isVolatile = false);

    enum class DeleteResult { Deleted, NotFound, HasSubkeys };
    DeleteResult DeleteKey(std::string_view keyPath);

    // Nothing when the key or the value does not exist.
    std::optional<SettingsValue> GetValue(std::string_view keyPath, std::string_view valueName);
    // False (and nothing stored) when the key does not exist.
    bool SetValue(std::string_view keyPath, std::string_view valueName, SettingsValue value);

    // What went wrong while reading the file since the last call, or "" when nothing did.
    std::string TakeLoadReport();

private:
    struct FileStamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        int64_t modifiedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };

    FileStamp CurrentStamp() const;
    void RefreshIfChanged();
    void Load();
    void KeepAside(const std::string& reason);
    void Save(const SettingsKey& previous);
    SettingsKey* Find(std::string_view keyPath);

    std::filesystem::path m_folder;
    std::filesystem::path m_file;
    SettingsKey m_root;
    FileStamp m_stamp;
    std::string m_loadReport;
};
