/*
 * Turns the text of INI keys into typed values. Each read ends in m_files.GetString, which gets
 * the default as text and a buffer size; numbers and paths go through IniString, while booleans
 * use their own smaller buffer. The conversions then decide which texts fall back to the default.
 */
#include "foundation/IniSettings.h"

#include "foundation/SettingsNumber.h"
#include "platform/base/Ascii.h"

#include <array>

namespace {

// The buffers the values have always been read into: at most 254 characters of a text,
// 23 of a boolean.
constexpr std::size_t TextBuffer = 255;
constexpr std::size_t BoolBuffer = 24;

bool IsAbsolute(std::string_view path) {
    // A colon in second place is enough, so "C:data" counts as absolute and is not put behind a
    // base folder.
    return (path.size() >= 2 && path[1] == ':') || path.starts_with("\\\\") ||
           path.starts_with('/');
}

// Folder paths keep the separator style they arrive in: "/" for a Linux path, "\" for a
// Windows one (still to be resolved).
char SeparatorFor(std::string_view path) {
    return path.find('/') != std::string_view::npos && path.find('\\') == std::string_view::npos
               ? '/'
               : '\\';
}

bool EndsWithSeparator(std::string_view path) {
    return path.ends_with('\\') || path.ends_with('/');
}

} // namespace

std::string IniSettings::IniString(const IniSource& file, std::string_view section,
                                   std::string_view key, std::string_view defaultValue) {
    return m_files.GetString(file, section, key, defaultValue, TextBuffer);
}

int32_t IniSettings::IniLong(const IniSource& file, std::string_view section, std::string_view key,
                             int32_t defaultValue) {
    std::string text = IniString(file, section, key, "");
    // Asking with "" as the default makes a missing key and an empty value look alike, and both
    // give defaultValue.
    if (text.empty())
        return defaultValue;
    return SettingsNumber::ParseLong(text).value_or(defaultValue);
}

std::string IniSettings::IniPath(const IniSource& file, std::string_view section,
                                 std::string_view key, std::string_view defaultValue,
                                 std::string_view baseFolder) {
    std::string path = IniString(file, section, key, defaultValue);
    // "Data" behind "C:\TMG" becomes "C:\TMG\Data\". An empty value becomes the base folder
    // itself.
    if (!IsAbsolute(path) && !baseFolder.empty()) {
        std::string joined(baseFolder);
        if (!EndsWithSeparator(baseFolder))
            joined += SeparatorFor(baseFolder);
        path = joined + path;
    }
    if (!EndsWithSeparator(path))
        path += SeparatorFor(path);
    return path;
}

// Only an empty value gives the default. Text outside TrueTexts, such as "On" or "2", is false
// even when defaultValue is true. The default travels as "True" or "False" and passes through the
// same comparison.
bool IniSettings::IniBool(const IniSource& file, std::string_view section, std::string_view key,
                          bool defaultValue) {
    std::string text =
        m_files.GetString(file, section, key, defaultValue ? "True" : "False", BoolBuffer);
    if (text.empty())
        return defaultValue;
    static constexpr std::array<std::string_view, 6> TrueTexts = {"-1",   "1", "T",
                                                                  "TRUE", "Y", "YES"};
    std::string upper = Ascii::Upper(text);
    for (std::string_view word : TrueTexts)
        if (upper == word)
            return true;
    return false;
}
