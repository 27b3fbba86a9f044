#pragma once

#include "platform/ini/IniFile.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where a key is looked up: one INI file, or several where an earlier file overrides the
// later ones key by key (the user data folder's copy of a file over the program folder's).
class IniSource {
public:
    IniSource(std::filesystem::path file) : m_files{std::move(file)} {}
    IniSource(const char* file) : m_files{file} {}
    IniSource(const std::string& file) : m_files{file} {}
    explicit IniSource(std::vector<std::filesystem::path> filesFirstWins)
        : m_files(std::move(filesFirstWins)) {}

    const std::vector<std::filesystem::path>& Files() const { return m_files; }

private:
    std::vector<std::filesystem::path> m_files;
};

// The INI files the program has read, each parsed once on first use and then kept.
class IniFiles {
public:
    const IniFile& Get(const std::filesystem::path& file);
    // The first file of source that has the key decides.
    std::optional<std::string> Find(const IniSource& source, std::string_view section,
                                    std::string_view key);
    // GetPrivateProfileString over source with a buffer of bufferSize characters.
    std::string GetString(const IniSource& source, std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t bufferSize);

private:
    std::map<std::filesystem::path, IniFile> m_files;
};
