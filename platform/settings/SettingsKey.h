#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Value types, numbered as the registry numbers them so that callers can keep their rules.
namespace SettingsType {
inline constexpr uint32_t None = 0;
inline constexpr uint32_t Text = 1;
inline constexpr uint32_t ExpandText = 2;
inline constexpr uint32_t Binary = 3;
inline constexpr uint32_t Number = 4;
} // namespace SettingsType

struct SettingsValue {
    uint32_t type = SettingsType::None;
    std::string text;           // Text, ExpandText
    int32_t number = 0;         // Number
    std::vector<uint8_t> bytes; // Binary and any other type

    static SettingsValue FromText(std::string text);
    static SettingsValue FromNumber(int32_t number);
    static SettingsValue FromBytes(std::vector<uint8_t> bytes);
    bool operator==(const SettingsValue&) const = default;
};

// Key and value names compare without regard to ASCII case, as the registry's do; a name
// keeps the spelling it was first stored with.
struct CaseInsensitiveLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

struct SettingsKey {
    struct NamedValue {
        std::string name;
        SettingsValue value;
    };

    std::string name;
    bool isVolatile = false; // kept in memory only, never written to the file
    std::map<std::string, SettingsKey, CaseInsensitiveLess> subkeys;
    std::map<std::string, NamedValue, CaseInsensitiveLess> values;
};

// "A\B\\C\" -> {"A", "B", "C"}: empty components are dropped.
std::vector<std::string_view> SplitKeyPath(std::string_view keyPath);
