#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// A file's bytes read or written in one piece, as they are (no decoding, no line-end change).
namespace WholeFile {

// The file's bytes, or nothing when it is missing, is a folder or cannot be read (errno says
// why).
std::optional<std::string> Read(const std::filesystem::path& path);
// The bytes of a regular file that is itself at path (a link there is not followed) and holds
// at most largest bytes; nothing otherwise. For files in folders others can write to.
std::optional<std::string> ReadOwnFile(const std::filesystem::path& path, std::size_t largest);
// The file's bytes, or "" when it is missing or cannot be read (an empty file reads the same).
std::string ReadOrEmpty(const std::filesystem::path& path);
// Writes bytes over the file in place (no temporary name; the site's files go through
// CGroupFile and settings through AtomicFile). False when it cannot be written whole.
bool Write(const std::filesystem::path& path, std::string_view bytes);
// Copies the file from into the file to with from's permissions, replacing a file there only
// when replace is set; false with the reason in error otherwise, and what was written of to is
// removed. Unlike std::filesystem::copy_file, a disk that fills part way says so ("No space left
// on device"), not "Input/output error".
bool Copy(const std::filesystem::path& from, const std::filesystem::path& to, bool replace,
          std::error_code& error);

} // namespace WholeFile
