/*
 * Looks keys up across the files of a source, loading a file the first time it is asked for.
 */
#include "platform/ini/IniFiles.h"

const IniFile& IniFiles::Get(const std::filesystem::path& file) {
    // "a/../b.ini" and "b.ini" share one entry; a file missing at first use stays cached as
    // missing.
    std::filesystem::path key = file.lexically_normal();
    auto it = m_files.find(key);
    if (it == m_files.end())
        it = m_files.emplace(key, IniFile::Load(key)).first;
    return it->second;
}

std::optional<std::string> IniFiles::Find(const IniSource& source, std::string_view section,
                                          std::string_view key) {
    // An empty value in an earlier file still hides the later files.
    for (const std::filesystem::path& file : source.Files())
        if (std::optional<std::string_view> value = Get(file).Find(section, key))
            return std::string(*value);
    return std::nullopt;
}

std::string IniFiles::GetString(const IniSource& source, std::string_view section,
                                std::string_view key, std::string_view defaultValue,
                                std::size_t bufferSize) {
    return IniResult(Find(source, section, key), defaultValue, bufferSize);
}
