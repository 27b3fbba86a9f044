#pragma once

#include "platform/base/QVError.h"

#include <cstdint>
#include <string>

// Failures of the table layer. The error number is one of the codes below (negative, in the
// style of xBase engines) so that callers can tell them apart; the description names the file.
namespace XBaseError {

inline constexpr int32_t Create = -20;      // a work table could not be created
inline constexpr int32_t Open = -60;        // the file cannot be opened
inline constexpr int32_t Access = -61;      // another program holds the file locked
inline constexpr int32_t Read = -70;        // the file is shorter than its header says
inline constexpr int32_t Data = -200;       // the table's header or field list is invalid
inline constexpr int32_t FieldType = -210;  // a field type this reader does not know
inline constexpr int32_t Memo = -230;       // the memo file is missing or a pointer is invalid
inline constexpr int32_t FieldName = -220;  // no field of that name
inline constexpr int32_t Expression = -400; // a key or filter expression cannot be compiled
inline constexpr int32_t TagName = -330;    // no tag of that name
inline constexpr int32_t Seek = -410;       // a seek key of the wrong kind

inline constexpr const char* SourceName = "xBase";

// The engine's words for a code; the description of a QVError adds the details.
std::string CodeText(int32_t code);

[[noreturn]] void Raise(int32_t code, const std::string& description);

} // namespace XBaseError
