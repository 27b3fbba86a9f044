#pragma once

#include "platform/base/QVError.h"

#include <string>
#include <string_view>

// File errors in the numbering callers and users know from the program's earlier file layer
// (53 "File not found", 76 "Path not found", 70 "Permission denied", ...). The description names
// what was being done and the file: "Path not found writing /site/index.htm".
namespace FileError {

inline constexpr int32_t BadFileNumber = 52;
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t DeviceIO = 57;
inline constexpr int32_t DiskFull = 61;
inline constexpr int32_t PermissionDenied = 70;
inline constexpr int32_t PathFileAccess = 75;
inline constexpr int32_t PathNotFound = 76;

enum class Action { Reading, Writing, Opening, Deleting };

// The error for errno value err while doing action on path.
QVError FromErrno(int err, Action action, std::string_view path, std::string source);
// Error 52 for an operation on a file that is not open.
QVError NotOpen(std::string source);

} // namespace FileError
