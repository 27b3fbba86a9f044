#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class SettingsStore;

// Root keys, with the handle values the program has always used for them.
namespace RegistryHive {
inline constexpr uint32_t ClassesRoot = 0x80000000;
inline constexpr uint32_t CurrentUser = 0x80000001;
inline constexpr uint32_t LocalMachine = 0x80000002;
inline constexpr uint32_t Users = 0x80000003;
inline constexpr uint32_t PerformanceData = 0x80000004;
inline constexpr uint32_t CurrentConfig = 0x80000005;
inline constexpr uint32_t DynData = 0x80000006;
} // namespace RegistryHive

namespace RegistryAccess {
inline constexpr uint32_t AllAccess = 0xF003F;
inline constexpr uint32_t QueryValue = 0x1;
inline constexpr uint32_t SetValue = 0x2;
inline constexpr uint32_t Write = 0x20006;
inline constexpr uint32_t Read = 0x20019;
inline constexpr uint32_t CreateSubKey = 0x4;
inline constexpr uint32_t EnumerateSubKeys = 0x8;
inline constexpr uint32_t Notify = 0x10;
inline constexpr uint32_t CreateLink = 0x20;
inline constexpr uint32_t Execute = 0x20019;
} // namespace RegistryAccess

// A value as the program reads and writes it: nothing, a text, a 32-bit number or bytes.
using RegistryValue = std::variant<std::monostate, std::string, int32_t, std::vector<uint8_t>>;

// One open key of the user's settings at a time. The current user's root key is the
// settings store; the other root keys hold nothing here: opening a key below them reports
// the key as not found and creating one is refused.
class WinRegistry {
public:
    explicit WinRegistry(SettingsStore& userSettings);
    ~WinRegistry();
    WinRegistry(const WinRegistry&) = delete;
    WinRegistry& operator=(const WinRegistry&) = delete;

    // Deletes subkey below the current key ("" = the current key itself). A missing key
    // counts as deleted; a key that still has subkeys is not deleted (error 5).
    void DeleteKey(std::string_view subkey);
    void OpenKey(uint32_t hive, std::string_view subkey, uint32_t access);
    // 1 when the key was created, 2 when it already existed.
    int32_t CreateKey(uint32_t hive, std::string_view subkey, uint32_t access, bool isVolatile);
    // An empty name stores the key's default value, which must be text.
    void SaveValue(std::string_view valueName, const RegistryValue& valueData);
    // Nothing (std::monostate) when there is no such value.
    RegistryValue QueryValue(std::string_view valueName);
    void CloseKey();

    static std::string ErrorText(int32_t code);

private:
    struct OpenedKey {
        std::string path;
        uint32_t access;
    };

    static bool IsBadHive(uint32_t hive);
    static bool IsBadSubkey(std::string_view subkey);
    bool IsBadAccess(uint32_t access) const;
    static bool IsTooLong(std::string_view name);
    static bool IsBadValueType(uint32_t type);
    void CheckKeyArguments(uint32_t hive, std::string_view subkey, uint32_t access) const;
    const OpenedKey& CurrentKey() const;
    void CheckCurrentKeyExists(const OpenedKey& key) const;

    SettingsStore& m_store;
    std::array<uint32_t, 11> m_accessMasks;
    std::optional<OpenedKey> m_currentKey;
};
