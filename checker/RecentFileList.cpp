/*
 * Turns a parsed settings key into a list of recent paths, numbered from 1, with a shortened form
 * of each for menus. Load finds the key, reads the maximum and then hands the paths one at a time
 * to InsertEntry, which inserts, renumbers and calls ShortHand. ShortHand keeps two derived things
 * current: the entry's short text and, for the first entry, the last folder. Short forms depend on
 * the maximum length, so a change of that remakes them. Failures are thrown as QVError.
 */
#include "checker/RecentFileList.h"

#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

constexpr const char* Source = "RecentFileList";
constexpr const char* MaxEntriesValue = "RFL Max Entries";
constexpr std::size_t LongestKey = 255;
constexpr std::size_t LongestValue = 255;
constexpr char Separator = '/';

// Walks down from root one part at a time and returns a pointer into the caller's tree, valid only
// as long as that tree is. One missing part gives null, which Load takes as an empty list.
const SettingsKey* FindKey(const SettingsKey& root, std::string_view keyPath) {
    const SettingsKey* key = &root;
    for (std::string_view part : SplitKeyPath(keyPath)) {
        auto found = key->subkeys.find(part);
        if (found == key->subkeys.end())
            return nullptr;
        key = &found->second;
    }
    return key;
}

[[noreturn]] void FailReading(const std::string& reason) {
    throw QVError(RecentFileList::ReadFailed,
                  "An error occurred opening the registry key - " + reason, Source);
}

// The text of a value, nothing when the key has no value of that name.
std::optional<std::string> ReadText(const SettingsKey& key, const std::string& name) {
    auto found = key.values.find(name);
    if (found == key.values.end())
        return std::nullopt;
    const SettingsValue& value = found->second.value;
    // A value of another type is an error rather than "nothing", which Load would take for the end
    // of the list.
    if (value.type != SettingsType::Text)
        FailReading("Bad data buffer.");
    if (Utf8::Length(value.text) > LongestValue)
        FailReading("Unrecognized error.");
    return value.text;
}

// Accepts spaces around the number and a leading plus, which from_chars itself refuses. The whole
// remaining text must be used up: " +12 " gives 12, while "12a", an empty text or a number too
// large for 32 bits raises error 13.
int32_t ToNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int32_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw QVError(13, "Type mismatch", Source);
    return number;
}

std::string EntryName(std::size_t position) {
    return "File " + std::to_string(position);
}

} // namespace

void RecentFileList::SetMaxEntries(int32_t value) {
    if (value <= 0)
        throw QVError(NotPositive, "Must be positive integer.", Source);
    // Keeps the list no longer than the maximum; InsertEntry recognizes a full list by testing the
    // two for equality.
    if (m_entries.size() > static_cast<std::size_t>(value))
        m_entries.resize(value);
    m_maxEntries = value;
}

void RecentFileList::SetMaxLength(int32_t value) {
    if (value <= 0)
        throw QVError(NotPositive, "Must be positive integer.", Source);
    m_maxLength = value;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        ShortHand(i);
}

void RecentFileList::Load(const SettingsKey& root, std::string_view keyPath) {
    // The limit applies to the path as given, before its outer backslashes come off.
    if (keyPath.empty() || Utf8::Length(keyPath) > LongestKey)
        throw QVError(BadKey, "Subkey must be longer than 0 and shorther than 256", Source);
    if (keyPath.front() == '\\')
        keyPath.remove_prefix(1);
    // A path of a single backslash is empty by now, and back() needs at least one character.
    if (!keyPath.empty() && keyPath.back() == '\\')
        keyPath.remove_suffix(1);

    m_entries.clear();
    // A list that was never saved is an empty list; the checker does not create its key.
    if (const SettingsKey* key = FindKey(root, keyPath)) {
        // The maximum must be in place before the first entry, because InsertEntry tests levels
        // against it. Without a stored value the previous maximum stays.
        if (std::optional<std::string> stored = ReadText(*key, MaxEntriesValue))
            m_maxEntries = ToNumber(*stored);
        // Ends at the first missing name: with File 1, File 2 and File 4 stored, two entries are
        // read. Ascending order makes each level Count() + 1, an append.
        for (int32_t n = 1;; ++n) {
            std::optional<std::string> path = ReadText(*key, EntryName(n));
            if (!path)
                break;
            InsertEntry(n, std::move(*path));
        }
    }
    m_regKey = std::string(keyPath);
}

// Level is the 1-based place the new entry takes. Entries from there on move back by one, and a
// full list first gives up its last entry. With a maximum of 3 and three entries, level 1 drops
// the third and the old first becomes File 2.
void RecentFileList::InsertEntry(int32_t level, std::string path) {
    if (level <= 0 || level > Count() + 1)
        throw QVError(InvalidParameter, "Invalid level parameter", Source);
    if (Count() == m_maxEntries && !m_entries.empty())
        m_entries.pop_back();
    // Tested again because the drop lowers Count(), and because the first test does not compare
    // level with the maximum.
    if (level > m_maxEntries || level > Count() + 1)
        throw QVError(InvalidParameter, "Invalid level parameter", Source);
    m_entries.insert(m_entries.begin() + (level - 1), Entry{std::move(path), {}, {}});
    // Names follow position, so shifted entries need new ones. Their short forms depend on path
    // and maximum length, so only the new entry needs one.
    Renumber();
    ShortHand(level - 1);
}

void RecentFileList::Renumber() {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i].Name = EntryName(i + 1);
}

void RecentFileList::ShortHand(std::size_t index) {
    Entry& entry = m_entries.at(index);
    entry.ShortStr = ShortForm(entry.Fullpath, m_maxLength);
    // The folder keeps its final slash: "/a/b.sdf" gives "/a/".
    if (index == 0) {
        std::size_t last = entry.Fullpath.rfind(Separator);
        m_lastFolder = last == std::string::npos ? "" : entry.Fullpath.substr(0, last + 1);
    }
}

// Works in UTF-32 so that lengths count code points and no cut splits one. The file name has
// priority and the front folders get the room that is left. With maxLength 20,
// "/home/work/projects/site.sdf" (28) has a name of 8; keeping "/home/work/" would need 11 + 8 + 4
// = 23, keeping "/home/" needs 18, so the result is "/home/.../site.sdf".
std::string RecentFileList::ShortForm(std::string_view path, int32_t maxLength) {
    const std::u32string full = Utf8::ToUtf32(path);
    const auto length = static_cast<int64_t>(full.size());
    const int64_t m = maxLength;
    if (length <= m)
        return std::string(path);

    std::vector<int64_t> separators; // 1-based positions
    for (int64_t i = 0; i < length; ++i)
        if (full[i] == Separator)
            separators.push_back(i + 1);
    // Being 1-based, the last separator's position is also the 0-based index where the name
    // starts. Without a separator the name is the whole path, which is longer than m, so the first
    // branch below cuts it.
    const int64_t last = separators.empty() ? 0 : separators.back();
    const int64_t n = length - last;
    const std::u32string name = full.substr(last);
    const std::u32string slashName = U"/" + name;

    // With m from n + 2 to n + 6 there is room for the slash and one to three dots: a name of 8
    // gives "./site.sdf" for 10 and ".../site.sdf" for 12.
    std::u32string shortForm;
    if (m < n)
        shortForm = name.substr(0, std::max<int64_t>(m - 3, 0)) + U"...";
    else if (m == n)
        shortForm = name;
    else if (m == n + 1)
        shortForm = slashName;
    else if (n >= m - 6)
        shortForm = std::u32string(std::min<int64_t>(m - n - 1, 3), U'.') + slashName;
    else {
        // Keep as much of the front of the path as fits before "..." and the file name.
        shortForm = U"..." + slashName;
        // Starts at the second separator from the end, since the front up to the last one plus
        // dots would be longer than the full path. Going backwards makes the first front that fits
        // the longest one.
        for (auto it = separators.rbegin() + (separators.empty() ? 0 : 1); it < separators.rend();
             ++it) {
            // The 4 stands for the three dots and the slash before the name.
            if (*it + n + 4 <= m) {
                shortForm = full.substr(0, *it) + U"..." + slashName;
                break;
            }
        }
    }
    return Utf8::FromUtf32(shortForm);
}
