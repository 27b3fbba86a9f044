#pragma once

#include <string>

// Reads one key of an INI file (TMG's project file, TMG's "app.ini") with the Windows rules
// the program relies on: sections and keys without regard to case, the first match wins, one
// pair of quotes around a value is dropped, at most 254 characters arrive, and a missing
// file, section or key gives the default. The file is Windows-1252; the result is UTF-8.
// (Kept small on purpose: the program-wide INI layer takes this over.)
namespace TMGIni {

std::string ReadString(const std::string& path, const std::string& section, const std::string& key,
                       const std::string& defaultValue);

} // namespace TMGIni
