#pragma once

#include "platform/ini/IniFiles.h"

#include <cstdint>
#include <string>
#include <string_view>

// Reads single keys of INI files (quorvel.ini and its user copy, TMG's project files and
// app.ini) as text, whole number, folder path or boolean. Nothing here ever fails: a missing
// file, section or key, or a value that does not convert, gives the default. Each file is
// parsed once, on first use, and kept for the life of this object.
class IniSettings {
public:
    std::string IniString(const IniSource& file, std::string_view section, std::string_view key,
                          std::string_view defaultValue);
    int32_t IniLong(const IniSource& file, std::string_view section, std::string_view key,
                    int32_t defaultValue);
    // A folder path ending in a separator; a relative value is put behind baseFolder.
    std::string IniPath(const IniSource& file, std::string_view section, std::string_view key,
                        std::string_view defaultValue, std::string_view baseFolder);
    bool IniBool(const IniSource& file, std::string_view section, std::string_view key,
                 bool defaultValue);

    IniFiles& Files() { return m_files; }

private:
    IniFiles m_files;
};
