/*
 * Keeps a most-recent-first list of file paths, each with a shortened form for display, and stores
 * the paths in a settings key. Loading replaces the entries one numbered value at a time; later
 * changes stay in memory until the destructor writes them back, so the settings store must outlive
 * the list. Positions count from 1 and become vector indexes only at the point of access.
 * ShortHand fills an entry's short form and, for position 1, also the remembered last folder, so
 * it runs after an entry is inserted or moved to the top.
 */
#include "ui/model/CRecentFiles.h"

#include "platform/base/QVError.h"
#include "platform/settings/SettingsStore.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

const int32_t InvalidIndex = static_cast<int32_t>(0x8004020A);
const int32_t NotPositive = static_cast<int32_t>(0x8004020C);
const int32_t InvalidPath = static_cast<int32_t>(0x8004020F);

std::string ValueName(int position) {
    return "File " + std::to_string(position);
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// The short form of a path longer than maxLength (or of any path when it fits).
std::string Shorten(const std::string& path, int maxLength) {
    const int length = static_cast<int>(path.size());
    std::vector<int> separators; // positions counted from 1
    for (int i = 0; i < length; ++i)
        if (IsSeparator(path[i]))
            separators.push_back(i + 1);
    // Positions count from 1, so last is also the number of characters up to and including the
    // last separator, and path.substr(last) is the bare file name.
    const int last = separators.empty() ? 0 : separators.back();
    const std::string name = path.substr(last);
    const int nameLength = length - last;
    const std::string separator(1, last ? path[last - 1] : '/');
    if (nameLength > maxLength)
        return name.substr(0, std::max(0, maxLength - 3)) + "...";
    if (nameLength == maxLength)
        return name;
    if (nameLength == maxLength - 1)
        return separator + name;
    // A root such as "C:\" with "..." and a separator takes 7 characters beside the name, so with
    // 6 or fewer to spare only dots go in front. With a limit of 20, an 18-character name gets one
    // dot and a 14-character name three.
    if (nameLength >= maxLength - 6)
        return std::string(std::min(3, maxLength - nameLength - 1), '.') + separator + name;
    // The walk goes from the deepest folder outwards, skipping the last separator, so the first
    // part that fits is the longest. With a limit of 20, "/home/web/sites/club.qvd" fails at
    // "/home/web/" (10 + 8 + 4 = 22) and becomes "/home/.../club.qvd" (18).
    for (auto p = separators.rbegin() + (separators.empty() ? 0 : 1); p != separators.rend(); ++p)
        if (*p + nameLength + 4 <= maxLength)
            return path.substr(0, *p) + "..." + separator + name;
    // No leading part fits (a path that is not a full path).
    return "..." + separator + name;
}

} // namespace

CRecentFiles::~CRecentFiles() {
    // Saving is the list's last act; a settings file that cannot be written loses only the
    // list's latest order.
    try {
        if (!m_regKey.empty())
            SaveList();
    } catch (...) {
    }
}

void CRecentFiles::RaiseChange() const {
    if (Change)
        Change();
}

void CRecentFiles::SetRegKey(const std::string& key) {
    m_regKey = key;
    LoadList(key);
}

// m_regKey stays as it was, so the destructor saves these entries under RegKey, not under the key
// they came from.
void CRecentFiles::LoadFromKey(const std::string& key) {
    LoadList(key);
}

void CRecentFiles::SetMaxEntries(int16_t value) {
    // The limit starts at 0, which means no limit, and cannot be set back to that.
    if (value < 1)
        throw QVError(NotPositive, "Must be positive integer.", "CRecentFiles::LetMaxEntries");
    const int16_t previous = m_maxEntries;
    if (Count() > value)
        m_entries.erase(m_entries.begin() + value, m_entries.end());
    m_maxEntries = value;
    if (value < previous)
        RaiseChange();
}

void CRecentFiles::SetMaxLength(int16_t value) {
    if (value < 1)
        throw QVError(NotPositive, "Must be positive integer.", "CRecentFiles::MaxLength");
    m_maxLength = value;
    // The short forms depend on m_maxLength, so they are rebuilt after it is set.
    for (int index = 1; index <= Count(); ++index)
        ShortHand(index);
    RaiseChange();
}

const CRecentFile& CRecentFiles::Item(int index) const {
    if (index < 1 || index > Count())
        throw QVError(InvalidIndex, "Collection item index is invalid", "CRecentFiles::Item");
    return m_entries[static_cast<size_t>(index - 1)];
}

void CRecentFiles::LoadList(const std::string& key) {
    m_entries.clear();
    // A stored list longer than the maximum keeps its first entries: values that another
    // program (or an older version) left behind must not make the list unusable.
    for (int position = 1; m_maxEntries < 1 || Count() < m_maxEntries; ++position) {
        std::optional<SettingsValue> value = m_store.GetValue(key, ValueName(position));
        // The first missing or empty value ends the list: with "File 1" and "File 3" stored, only
        // the first is loaded.
        if (!value || value->text.empty())
            break;
        InsertEntry(position, value->text);
    }
    RaiseChange();
}

void CRecentFiles::SaveList() {
    // The key holds the list and nothing else.
    m_store.DeleteKey(m_regKey);
    // The key is already gone, so an empty list stores nothing, and values left from a longer list
    // cannot come back at the next load.
    if (m_entries.empty())
        return;
    m_store.CreateKey(m_regKey);
    for (int position = 1; position <= Count(); ++position)
        m_store.SetValue(m_regKey, ValueName(position),
                         SettingsValue::FromText(Item(position).Fullpath()));
}

void CRecentFiles::InsertEntry(int position, const std::string& path) {
    if (position < 1 || position > Count() + 1)
        throw QVError(InvalidIndex, "Invalid level parameter", "CRecentFiles::InsertEntry");
    if (m_maxEntries > 0 && Count() >= m_maxEntries) {
        m_entries.pop_back();
        if (position > m_maxEntries)
            throw QVError(InvalidIndex, "Invalid level parameter", "CRecentFiles::InsertEntry");
    }
    m_entries.insert(m_entries.begin() + (position - 1), CRecentFile(path, ""));
    ShortHand(position);
}

void CRecentFiles::SelectFile(int index) {
    SetTopItem(index);
    ShortHand(1);
    RaiseChange();
}

void CRecentFiles::SelectFile(const std::string& path) {
    std::error_code error;
    // With an error_code the test returns false when the path cannot be examined, so that case
    // raises the same error instead of a filesystem exception.
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        throw QVError(InvalidPath, "The path is invalid.", "CRecentFiles::SelectFile");
    auto same = std::find_if(m_entries.begin(), m_entries.end(),
                             [&](const CRecentFile& entry) { return entry.Fullpath() == path; });
    if (same != m_entries.end()) {
        SetTopItem(static_cast<int>(same - m_entries.begin()) + 1);
    } else {
        if (m_maxEntries > 0 && Count() >= m_maxEntries)
            m_entries.pop_back();
        m_entries.insert(m_entries.begin(), CRecentFile(path, ""));
    }
    ShortHand(1);
    RaiseChange();
}

void CRecentFiles::SetTopItem(int index) {
    if (index < 1 || index > Count())
        throw QVError(InvalidIndex, "Item index invalid or out of boundsSetTopItem",
                      "CRecentFiles::SetTopItem");
    // Moves one entry and keeps the order of the rest: index 3 turns A B C D into C A B D.
    std::rotate(m_entries.begin(), m_entries.begin() + (index - 1), m_entries.begin() + index);
}

void CRecentFiles::RemoveEntry(int index) {
    if (index < 1 || index > Count())
        throw QVError(InvalidIndex, "Collection item index is invalid RemoveEntry",
                      "CRecentFiles::RemoveEntry");
    m_entries.erase(m_entries.begin() + (index - 1));
    RaiseChange();
}

void CRecentFiles::ShortHand(int index) {
    if (index < 1 || index > Count())
        throw QVError(InvalidIndex, "Invalid item index parameter.", "CRecentFiles::Shorthand");
    CRecentFile& entry = m_entries[static_cast<size_t>(index - 1)];
    entry.m_shortPath = ShortForm(entry.m_fullpath, m_maxLength);
    // The folder keeps its separator: "/web/club.qvd" gives "/web/". A path without a separator
    // gives "".
    if (index == 1) {
        const auto last = entry.m_fullpath.find_last_of("/\\");
        m_lastFolder = last == std::string::npos ? "" : entry.m_fullpath.substr(0, last + 1);
    }
}

std::string CRecentFiles::ShortForm(const std::string& path, int maxLength) {
    if (static_cast<int>(path.size()) <= maxLength)
        return path;
    return Shorten(path, maxLength);
}
