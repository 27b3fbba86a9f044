/*
 * Builds single settings values, with the fields that do not belong to their type left at the
 * defaults, and supplies the name comparison and path splitting that the key tree rests on.
 */
#include "platform/settings/SettingsKey.h"

#include <algorithm>

namespace {

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

SettingsValue SettingsValue::FromText(std::string text) {
    SettingsValue value;
    value.type = SettingsType::Text;
    value.text = std::move(text);
    return value;
}

SettingsValue SettingsValue::FromNumber(int32_t number) {
    SettingsValue value;
    value.type = SettingsType::Number;
    value.number = number;
    return value;
}

SettingsValue SettingsValue::FromBytes(std::vector<uint8_t> bytes) {
    SettingsValue value;
    value.type = SettingsType::Binary;
    value.bytes = std::move(bytes);
    return value;
}

bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
    // Bytes are compared unsigned, so those from 0x80 up sort after ASCII whether or not char is
    // signed. Neither "Font" nor "FONT" is less than the other, which makes them one map key.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(FoldAscii(x)) < static_cast<unsigned char>(FoldAscii(y));
    });
}

// The parts are views into the caller's buffer, which must outlive them.
std::vector<std::string_view> SplitKeyPath(std::string_view keyPath) {
    std::vector<std::string_view> parts;
    while (!keyPath.empty()) {
        std::size_t slash = keyPath.find('\\');
        std::string_view part = keyPath.substr(0, slash);
        if (!part.empty())
            parts.push_back(part);
        keyPath.remove_prefix(slash == std::string_view::npos ? keyPath.size() : slash + 1);
    }
    return parts;
}
