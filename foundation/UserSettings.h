#pragma once

#include "foundation/WinRegistry.h"

#include <cstdint>
#include <string>
#include <string_view>

class SettingsStore;

// The key of the program's own settings below the current user's root key.
inline constexpr const char* ProgramKey = "Software\\Harvelin\\Quorvel 8";

// A font as the settings keep it (five values in a key of its own).
struct SettingsFont {
    std::string Name;
    double Size = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

// Typed settings under a base key, a section and a name ("Main\FontSize": a name may carry
// a key path of its own). Every read records whether it found nothing and returned the
// caller's default (LastSettingMissing); that lets the caller carry a value forward from an
// older version's key: read the old key, pass the result as the default for the new key,
// and write it when the new key had nothing.
//
// One object serves the whole program (the flag is program-wide by design); reads and
// writes go straight to the settings store, nothing is cached here.
class UserSettings {
public:
    explicit UserSettings(SettingsStore& store) : m_store(store) {}

    bool GetSettingBool(std::string_view baseKey, std::string_view section, std::string_view name,
                        bool defaultValue);
    void SetSettingBool(std::string_view baseKey, std::string_view section, std::string_view name,
                        bool value);
    int32_t GetSettingLong(std::string_view baseKey, std::string_view section,
                           std::string_view name, int32_t defaultValue);
    void SetSettingLong(std::string_view baseKey, std::string_view section, std::string_view name,
                        int32_t value);
    std::string GetSettingString(std::string_view baseKey, std::string_view section,
                                 std::string_view name, std::string_view defaultValue);
    void SetSettingString(std::string_view baseKey, std::string_view section, std::string_view name,
                          std::string_view value);
    // A decimal number with four places (font sizes). A stored text that does not read as a
    // number even after swapping a "," or "." third from the end raises 13 "Type mismatch".
    double GetSettingCurrency(std::string_view baseKey, std::string_view section,
                              std::string_view name, double defaultValue);
    void SetSettingCurrency(std::string_view baseKey, std::string_view section,
                            std::string_view name, double value);
    // The font's present properties are the defaults.
    void GetSettingFont(std::string_view baseKey, std::string_view section, std::string_view name,
                        SettingsFont& font);
    void SetSettingFont(std::string_view baseKey, std::string_view section, std::string_view name,
                        const SettingsFont& font);
    bool LastSettingMissing() const { return m_settingMissing; }

    // key: the key below the base key; valueName: the value's name.
    static void SplitSettingPath(std::string_view section, std::string_view name, std::string& key,
                                 std::string& valueName);
    // Nothing on any failure (missing key or value, unreadable type).
    RegistryValue ReadUserValue(std::string_view keyPath, std::string_view valueName);
    RegistryValue ReadRegistryValue(uint32_t root, std::string_view keyPath,
                                    std::string_view valueName);
    // Creates missing keys; registry errors reach the caller unchanged.
    void WriteUserValue(std::string_view keyPath, std::string_view valueName,
                        const RegistryValue& data);
    // The value as text, or "" on any failure.
    std::string ReadRegistryString(uint32_t root, std::string_view keyPath,
                                   std::string_view valueName);

private:
    RegistryValue ReadSetting(std::string_view baseKey, std::string_view section,
                              std::string_view name);
    void WriteSetting(std::string_view baseKey, std::string_view section, std::string_view name,
                      const RegistryValue& data);

    SettingsStore& m_store;
    bool m_settingMissing = false;
};
