/*
 * Turns the bytes of an INI file into a map of sections, each a map of keys to values, and answers
 * lookups from it. Load passes the file's bytes to FromText, which decodes them and lets Parse
 * fill the maps in one pass. Find folds and trims the names it is given exactly as Parse did when
 * storing them, or the two would not meet. IniResult is a separate last step for callers that
 * expect the profile-string result.
 */
#include "platform/ini/IniFile.h"

#include "platform/base/Text.h"
#include "platform/base/TextDecoder.h"
#include "platform/base/Utf8.h"
#include "platform/base/WholeFile.h"

#include <fstream>
#include <sstream>

namespace {

// Changes only the bytes A to Z, so the bytes of multi-byte UTF-8 characters stay intact.
std::string Fold(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

std::string_view DropQuotes(std::string_view value) {
    // The size test keeps a lone quote character from counting as both ends; "" in quotes gives an
    // empty value.
    if (value.size() > 1 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

IniFile IniFile::FromText(std::string_view bytes) {
    IniFile file;
    file.m_exists = true;
    file.Parse(TextDecoder::Decode(bytes));
    return file;
}

IniFile IniFile::Load(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = WholeFile::Read(path);
    if (!bytes)
        return {};
    return FromText(*bytes);
}

void IniFile::Parse(std::string_view text) {
    // Points into m_sections; adding sections later does not move the elements of an
    // unordered_map.
    Section* current = nullptr;
    bool currentIsFirst = false;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = Text::TrimAny(text.substr(0, end), " \t\r\f\v");
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            std::size_t close = line.rfind(']');
            if (close == std::string_view::npos || close == 0)
                continue;
            auto [it, added] =
                m_sections.try_emplace(Fold(Text::TrimAny(line.substr(1, close - 1), " \t\r\f\v")));
            current = &it->second;
            currentIsFirst = added; // a later section of the same name is never searched
            continue;
        }
        // The first "=" splits the line: "a=b=c" gives key "a" and value "b=c".
        std::size_t equals = line.find('=');
        if (current == nullptr || !currentIsFirst || equals == std::string_view::npos)
            continue;
        current->values.try_emplace(
            Fold(Text::TrimAny(line.substr(0, equals), " \t\r\f\v")),
            std::string(DropQuotes(Text::TrimAny(line.substr(equals + 1), " \t\r\f\v"))));
    }
}

std::optional<std::string_view> IniFile::Find(std::string_view section,
                                              std::string_view key) const {
    auto sectionIt = m_sections.find(Fold(Text::TrimAny(section, " \t\r\f\v")));
    if (sectionIt == m_sections.end())
        return std::nullopt;
    auto keyIt = sectionIt->second.values.find(Fold(Text::TrimAny(key, " \t\r\f\v")));
    if (keyIt == sectionIt->second.values.end())
        return std::nullopt;
    // The view points into this object's map, so it must not outlive the IniFile.
    return std::string_view(keyIt->second);
}

std::string IniResult(std::optional<std::string_view> value, std::string_view defaultValue,
                      std::size_t bufferSize) {
    std::string_view text = defaultValue;
    if (value) {
        text = *value;
    } else {
        while (!text.empty() && text.back() == ' ')
            text.remove_suffix(1);
    }
    // One place is kept for the terminator: size 4 cuts "abcdef" to "abc". Size 0 is handled apart
    // because 0 - 1 would wrap around.
    return std::string(Utf8::Substr(text, 0, bufferSize > 0 ? bufferSize - 1 : 0));
}
