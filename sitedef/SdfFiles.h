#pragma once

#include <filesystem>
#include <string>

// File and text helpers of the Site object, over the program's shared helpers.
namespace SdfFiles {

// The first character in upper case (ASCII and Latin-1 letters).
std::string UpperFirst(const std::string& text);
// The text without its tags ("<" to the matching ">", nesting counted); trimmed when anything
// was removed.
std::string StripTags(const std::string& text);

// The file named by a name that page scripts pass (Windows or Linux separators), inside
// folder. An absolute name, a drive or network name, or one that climbs out of the folder
// gives an empty path: scripts and style sheets only reach files of the site. Each name part is
// matched without regard to case.
std::filesystem::path ConfinedPath(const std::filesystem::path& folder, const std::string& name);

// Last-modified time as an automation date (days since 30 December 1899, local time); 0 when
// it cannot be read.
double FileDate(const std::filesystem::path& path);
// An automation date written with a date pattern: d dd ddd dddd, m mm mmm mmmm, yy yyyy,
// h hh, n nn (and m mm right after an hour), s ss; other characters are copied.
std::string FormatDate(double date, const std::string& pattern);

// The whole text of a file as UTF-8 (its byte-order mark decides, else UTF-8 when it is valid
// UTF-8, else Windows-1252; readAsUtf8 tells whether it held UTF-8 beyond ASCII). Raises
// QVError -1 when there is no such file.
std::string ReadTextFile(const std::filesystem::path& path, bool* readAsUtf8 = nullptr);

} // namespace SdfFiles
