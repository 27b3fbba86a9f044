#pragma once

#include <string>

// Reads one key of an INI file (TMG's project file, TMG's "app.ini") as Windows reads profile
// strings: at most 254 characters arrive, and a missing file, section or key gives the default.
namespace TMGIni {

std::string ReadString(const std::string& path, const std::string& section, const std::string& key,
                       const std::string& defaultValue);

} // namespace TMGIni
