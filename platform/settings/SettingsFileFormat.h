#pragma once

#include "platform/settings/SettingsKey.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// The settings file: UTF-8 text, one line per key and per value.
//
//   # comment
//   [Software\Harvelin\Quorvel 8\Fonts\Main]
//   FontName=sz:DejaVu Sans
//   FontBold=sz:y
//   HTML Editor=dword:1
//   Blob=binary:00ff10
//
// Names and texts escape '%', control characters and the characters that would end the
// field ('=' '[' ']' '#' in names) as %XX. Types: none, sz, expand_sz, binary, dword, and
// typeN (hex data) for any other registry type number N.
namespace SettingsFileFormat {

struct ParseError : std::runtime_error {
    ParseError(std::size_t line, const std::string& reason);
    std::size_t line;
};

std::string Write(const SettingsKey& root);
// Throws ParseError for anything it cannot read exactly.
SettingsKey Read(std::string_view text);

} // namespace SettingsFileFormat
