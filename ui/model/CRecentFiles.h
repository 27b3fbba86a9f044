#pragma once

#include "ui/model/CRecentFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class SettingsStore;

// The Site Definition Files the user worked on last, most recent first (position 1), kept in
// the user's settings as the values "File 1", "File 2", ... of one key. The list writes itself
// back only when it is destroyed; Change tells the File menu to rebuild its entries.
class CRecentFiles {
public:
    explicit CRecentFiles(SettingsStore& store) : m_store(store) {}
    ~CRecentFiles();
    CRecentFiles(const CRecentFiles&) = delete;
    CRecentFiles& operator=(const CRecentFiles&) = delete;

    // Raised whenever the visible list may have changed.
    std::function<void()> Change;

    // Stores the key and loads the list from it.
    void SetRegKey(const std::string& key);
    const std::string& RegKey() const { return m_regKey; }
    // Loads the list from another key (an earlier version's) without changing RegKey.
    void LoadFromKey(const std::string& key);

    void SetMaxEntries(int16_t value);
    int16_t MaxLength() const { return m_maxLength; }
    void SetMaxLength(int16_t value);

    int Count() const { return static_cast<int>(m_entries.size()); }
    // index: 1 to Count.
    const CRecentFile& Item(int index) const;
    // Makes an existing file the most recent one (a new entry, or the entry with exactly
    // that path moved up).
    void SelectFile(const std::string& path);
    // Moves the entry at index to the top.
    void SelectFile(int index);
    void RemoveEntry(int index);
    // Empties the list; no Change.
    // The folder of the entry at position 1, with its trailing separator.
    const std::string& LastFolder() const { return m_lastFolder; }

    // The form of path shown in the menu, at most maxLength characters: the path itself when
    // it fits, otherwise its longest leading part that fits, "..." and the file name.
    static std::string ShortForm(const std::string& path, int maxLength);

private:
    void LoadList(const std::string& key);
    void SaveList();
    void InsertEntry(int position, const std::string& path);
    void SetTopItem(int index);
    void ShortHand(int index);
    void RaiseChange() const;

    SettingsStore& m_store;
    std::vector<CRecentFile> m_entries;
    int16_t m_maxEntries = 0;
    int16_t m_maxLength = 60;
    std::string m_regKey;
    std::string m_lastFolder;
};
