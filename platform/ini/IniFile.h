#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One INI file, parsed once, read as Windows reads profile strings:
// - section and key names compare without regard to (ASCII) case, blanks around them ignored;
// - the first section of a name is the only one searched, and its first key of a name wins;
// - lines whose first non-blank character is ";" are comments (a ";" later in a line is part
//   of the value); lines without "=" and lines before the first section are ignored;
// - a value loses the blanks around it and one pair of matching quotes (" or ') around it.
// The file may be UTF-8 (with or without a byte-order mark), UTF-16LE with a byte-order mark,
// or Windows-1252.
class IniFile {
public:
    IniFile() = default; // no file: every key is missing
    static IniFile FromText(std::string_view bytes);
    // A missing or unreadable file gives an empty IniFile whose Exists() is false.
    static IniFile Load(const std::filesystem::path& path);

    bool Exists() const { return m_exists; }
    // The key's value (quotes already dropped), or nothing when the section or key is missing.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

private:
    struct Section {
        std::unordered_map<std::string, std::string> values; // folded key -> value
    };

    void Parse(std::string_view utf8);

    bool m_exists = false;
    std::unordered_map<std::string, Section> m_sections; // folded name -> first such section
};

// What GetPrivateProfileString returns for a buffer of bufferSize characters: the value, or
// the default without its trailing blanks, cut to bufferSize - 1 characters.
std::string IniResult(std::optional<std::string_view> value, std::string_view defaultValue,
                      std::size_t bufferSize);
