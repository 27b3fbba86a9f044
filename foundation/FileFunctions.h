#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Path splitting and joining, file existence, folder listings, whole text files with their
// byte-order mark and file times. Paths may be written with backslashes (from Windows-made
// settings and data) or slashes; folders of this machine are joined with "/".
namespace FileFunctions {

// The folder part: "C:\dir\a.txt" -> "C:\dir", "C:\a.txt" and "C:a.txt" -> "C:", "\a.txt" ->
// "\", "a\b" -> "a\" (the separator kept), a bare name -> "".
std::string GetFolder(std::string_view path);
// The file name without its last "." and what follows.
std::string GetBaseName(std::string_view path);
// The text after the last slash or backslash (after "C:" when there is none).
std::string GetFileName(std::string_view path);

// Splits what a file dialog that allows several files returns: one full path, or a folder and
// names separated by NUL characters and ended by two. Returns the number of names; when the
// selection is blank, returns 0 and changes nothing.
int ParseMultiSelect(std::string_view selection, std::string& folder,
                     std::vector<std::string>& names);

// True when path is not empty and names a file whose length can be read.
bool FileExists(std::string_view path);
// The path trimmed of blanks, with "/" appended unless it is empty or ends in a separator.
std::string AddBackslash(std::string_view path);
// The path trimmed of blanks, with one final slash or backslash removed.
std::string RemoveBackslash(std::string_view path);

// True for a path that stays below the folder it is taken from: not rooted ("/x", "\\x"), no
// drive ("C:..."), no ".." step; either separator. The empty path is the folder itself.
bool IsRelativeBelow(std::string_view path);

// A file extension (with or without its full stop, any letter case) of a picture every browser
// shows: gif, jpg, jpeg or png.
bool IsWebImageExtension(std::string_view extension);
// Gives an existing file the modification time modified (and the access time now). This
// system keeps no settable creation time, so created is not stored. False when no file is
// there or its times cannot be set.
bool SetFileTimes(std::string_view path, std::chrono::system_clock::time_point created,
                  std::chrono::system_clock::time_point modified);

// The names of the folder's files with the given extension (all files when it is empty,
// compared without regard to case), at most 64, sorted by character code and joined by
// separator; "" when the folder does not exist.
std::string ListFiles(std::string_view folder, bool withExtension, std::string_view extension,
                      std::string_view separator);

// Tristate formats of a text file.
namespace TextFormat {
inline constexpr int32_t Ansi = 0;
inline constexpr int32_t Unicode = -1;
inline constexpr int32_t SystemDefault = -2;
} // namespace TextFormat
// The whole text of a file as UTF-8. A UTF-8 or UTF-16 byte-order mark decides the encoding
// and is dropped; otherwise format does (Unicode = UTF-16LE, else Windows-1252). A missing or
// unreadable file gives "".
std::string ReadTextFileBom(std::string_view path, int32_t format);
// The whole text of a file that a site's author wrote, as UTF-8: a byte-order mark decides;
// without one, a file that is valid UTF-8 is read as UTF-8 (as editors save it) and any other
// as Windows-1252. readAsUtf8, when given, tells whether the file held UTF-8 other than ASCII.
// A missing or unreadable file gives "".
std::string ReadTextFileUtf8OrAnsi(std::string_view path, bool* readAsUtf8 = nullptr);

// The text right-aligned in width characters.
std::string PadLeft(std::string_view text, int width);

} // namespace FileFunctions
