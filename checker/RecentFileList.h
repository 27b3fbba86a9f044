#pragma once

#include "platform/settings/SettingsKey.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Quorvel's list of recent Site Definition Files as its settings keep it: under the list's
// key, one text value per entry named "File " and its 1-based position (the most recent is
// "File 1"), and "RFL Max Entries", the largest number of entries. Each entry also has a
// short form of its path for menus.
//
// The checker only reads the list, from settings it has parsed itself: nothing here writes
// the settings, so looking at a user's list can never change or damage it.
class RecentFileList {
public:
    struct Entry {
        std::string Fullpath;
        std::string Name;     // "File " and the position
        std::string ShortStr; // the short form for menus
    };

    // Error numbers, as the settings code of the main program raises them.
    static constexpr int32_t InvalidParameter = -2147220982; // &H8004020A
    static constexpr int32_t NotPositive = -2147220980;      // &H8004020C
    static constexpr int32_t BadKey = -2147220979;           // &H8004020D
    static constexpr int32_t ReadFailed = -2147220978;       // &H8004020E

    int32_t MaxEntries() const { return m_maxEntries; }
    // Only positive values; entries beyond the new maximum are dropped from the end.
    void SetMaxEntries(int32_t value);
    // Only positive values; every short form is made again.
    void SetMaxLength(int32_t value);
    const std::string& LastFolder() const { return m_lastFolder; }
    const std::string& RegKey() const { return m_regKey; }
    const std::vector<Entry>& Entries() const { return m_entries; }
    int32_t Count() const { return static_cast<int32_t>(m_entries.size()); }

    // Loads the list from the key path below root. A key that does not exist gives an empty
    // list. On failure (QVError) the list keeps what was loaded before it and RegKey its
    // previous value.
    void Load(const SettingsKey& root, std::string_view keyPath);

    // The short form of a path for a menu of at most maxLength characters.
    static std::string ShortForm(std::string_view path, int32_t maxLength);

private:
    void InsertEntry(int32_t level, std::string path);
    void ShortHand(std::size_t index);
    void Renumber();

    std::vector<Entry> m_entries;
    int32_t m_maxEntries = 0;
    int32_t m_maxLength = 60;
    std::string m_lastFolder;
    std::string m_regKey;
};
