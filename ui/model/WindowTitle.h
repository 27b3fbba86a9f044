#pragma once

#include <string>

// The main window's title, one form whatever shows it: the program's name alone with no file
// open, else the file's title with Qt's unsaved mark ("[*]", shown as "*" while the file has
// unsaved changes), the path of the section shown when there is one, and the program's name.
namespace WindowTitle {

inline constexpr const char* ProgramName = "Quorvel";

// "Quorvel"; "family[*] - Quorvel"; "family[*] - Site Settings.Site - Quorvel".
std::string Text(const std::string& fileTitle, const std::string& sectionPath);

} // namespace WindowTitle
