/*
 * Offers registry-style access to keys and values on top of a SettingsStore. One key at a time is
 * open: OpenKey or CreateKey records its path and access rights in m_currentKey, and reading,
 * saving and deleting work relative to it, so one of those two must succeed first. Arguments are
 * checked before the store is touched. Failures are raised as QVError with a code from the list
 * below, and Guard stamps the public operation's name on them as they leave.
 */
#include "foundation/WinRegistry.h"

#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"
#include "platform/settings/SettingsStore.h"

#include <algorithm>

namespace {

namespace Code {
// Every code here has its text in ErrorText, where Raise looks it up; a code added without a case
// there would be raised with an empty description.
constexpr int32_t NotFound = 2;
constexpr int32_t AccessDenied = 5;
constexpr int32_t InvalidParameter = 87;
constexpr int32_t KeyDeleted = 1018;
constexpr int32_t BadHive = 30256;
constexpr int32_t BadSubkey = 30257;
constexpr int32_t BadAccess = 30258;
constexpr int32_t DefaultValueNotText = 30259;
constexpr int32_t NameTooLong = 30260;
constexpr int32_t NoKeyOpen = 30261;
constexpr int32_t BadValueType = 30262;
} // namespace Code

// Being marked noreturn lets functions such as ToStored end in a call to it without returning a
// value.
[[noreturn]] void Raise(int32_t code) {
    throw QVError(code, WinRegistry::ErrorText(code));
}

// Runs one public operation; every error leaves with the operation as its source.
template <typename Operation>
auto Guard(const char* operation, Operation&& run) {
    try {
        return run();
    } catch (QVError& e) {
        // The exception is caught by reference and rethrown with a bare throw, so the caller gets
        // the same object with its number and description intact. Exceptions of other types pass
        // through untouched.
        e.SetSource(std::string("WinRegistry::") + operation);
        throw;
    }
}

// The separator is added only between two non-empty parts, so an empty subkey names the base key
// itself.
std::string JoinPath(std::string_view base, std::string_view subkey) {
    if (subkey.empty())
        return std::string(base);
    if (base.empty())
        return std::string(subkey);
    return std::string(base) + '\\' + std::string(subkey);
}

SettingsValue ToStored(const RegistryValue& data) {
    if (const auto* text = std::get_if<std::string>(&data))
        return SettingsValue::FromText(*text);
    if (const auto* number = std::get_if<int32_t>(&data))
        return SettingsValue::FromNumber(*number);
    if (const auto* bytes = std::get_if<std::vector<uint8_t>>(&data))
        return SettingsValue::FromBytes(*bytes);
    // Reached when the data holds neither text, number nor bytes; such a value cannot be saved.
    Raise(Code::InvalidParameter);
}

} // namespace

WinRegistry::WinRegistry(SettingsStore& userSettings)
    : m_store(userSettings), m_accessMasks{RegistryAccess::AllAccess,
                                           RegistryAccess::QueryValue,
                                           RegistryAccess::SetValue,
                                           RegistryAccess::Write,
                                           RegistryAccess::Read,
                                           RegistryAccess::CreateSubKey,
                                           RegistryAccess::EnumerateSubKeys,
                                           RegistryAccess::QueryValue,
                                           RegistryAccess::Notify,
                                           RegistryAccess::CreateLink,
                                           RegistryAccess::Execute} {}

WinRegistry::~WinRegistry() {
    CloseKey();
}

std::string WinRegistry::ErrorText(int32_t code) {
    switch (code) {
    case Code::NotFound:
        return "The system cannot find the file specified.";
    case Code::AccessDenied:
        return "Access is denied.";
    case Code::InvalidParameter:
        return "The parameter is incorrect.";
    case Code::KeyDeleted:
        return "Illegal operation attempted on a registry key that has been marked for deletion.";
    case Code::BadHive:
        return "The root key is not a predefined registry key.";
    case Code::BadSubkey:
        return "The key path begins with a backslash or is longer than 255 characters.";
    case Code::BadAccess:
        return "The access rights are not supported.";
    case Code::DefaultValueNotText:
        return "The default value of a key must be text.";
    case Code::NameTooLong:
        return "The value name is 256 characters or longer.";
    case Code::NoKeyOpen:
        return "No registry key is open.";
    case Code::BadValueType:
        return "The value has a type that cannot be read.";
    default:
        return {};
    }
}

bool WinRegistry::IsBadHive(uint32_t hive) {
    // Windows numbers its predefined root keys from 0x80000000 up, which are negative as signed
    // integers. Both sides are cast alike, so a small number such as 5 lies above the range and is
    // refused.
    auto value = static_cast<int32_t>(hive);
    return value < static_cast<int32_t>(RegistryHive::ClassesRoot) ||
           value > static_cast<int32_t>(RegistryHive::DynData);
}

bool WinRegistry::IsBadSubkey(std::string_view subkey) {
    // The limit counts characters, not bytes: 255 pass and 256 do not. An empty subkey is
    // accepted.
    return subkey.starts_with('\\') || Utf8::Length(subkey) > 255;
}

bool WinRegistry::IsBadAccess(uint32_t access) const {
    // The mask must equal one of the listed ones exactly; a combination of rights that is not
    // itself in the list is refused.
    return std::find(m_accessMasks.begin(), m_accessMasks.end(), access) == m_accessMasks.end();
}

bool WinRegistry::IsTooLong(std::string_view name) {
    return Utf8::Length(name) >= 256;
}

bool WinRegistry::IsBadValueType(uint32_t type) {
    // A type that passes here but has no case in QueryValue comes back as an empty value instead
    // of an error.
    return type == SettingsType::ExpandText || type > SettingsType::Number;
}

void WinRegistry::CheckKeyArguments(uint32_t hive, std::string_view subkey, uint32_t access) const {
    // With several bad arguments the first failing check decides the error. Callers run this
    // before CloseKey, so a refused call leaves the key that was open in place.
    if (IsBadHive(hive))
        Raise(Code::BadHive);
    if (IsBadSubkey(subkey))
        Raise(Code::BadSubkey);
    if (IsBadAccess(access))
        Raise(Code::BadAccess);
}

const WinRegistry::OpenedKey& WinRegistry::CurrentKey() const {
    if (!m_currentKey)
        Raise(Code::NoKeyOpen);
    // The reference points into m_currentKey and is valid only until the key is closed or
    // replaced.
    return *m_currentKey;
}

void WinRegistry::CheckCurrentKeyExists(const OpenedKey& key) const {
    // An open key is just a remembered path, so it can vanish from the store while it still counts
    // as open.
    if (!m_store.KeyExists(key.path))
        Raise(Code::KeyDeleted);
}

void WinRegistry::DeleteKey(std::string_view subkey) {
    Guard("DeleteKey", [&] {
        const OpenedKey& key = CurrentKey();
        if (IsBadSubkey(subkey))
            Raise(Code::BadSubkey);
        // An empty subkey deletes the open key itself. It stays recorded as open, and a later
        // QueryValue then raises KeyDeleted unless the key has been created again.
        if (m_store.DeleteKey(JoinPath(key.path, subkey)) ==
            SettingsStore::DeleteResult::HasSubkeys)
            Raise(Code::AccessDenied);
    });
}

void WinRegistry::OpenKey(uint32_t hive, std::string_view subkey, uint32_t access) {
    Guard("OpenKey", [&] {
        CheckKeyArguments(hive, subkey, access);
        // The previous key is given up before the lookup, so after a failed open no key is open.
        // Root keys other than the current user's are reported as not found.
        CloseKey();
        if (hive != RegistryHive::CurrentUser || !m_store.KeyExists(subkey))
            throw QVError(Code::NotFound, "Key not '" + std::string(subkey) + "' not found");
        m_currentKey = OpenedKey{std::string(subkey), access};
    });
}

int32_t WinRegistry::CreateKey(uint32_t hive, std::string_view subkey, uint32_t access,
                               bool isVolatile) {
    return Guard("CreateKey", [&] {
        CheckKeyArguments(hive, subkey, access);
        CloseKey();
        if (hive != RegistryHive::CurrentUser)
            Raise(Code::AccessDenied); // only the user's own settings can be written
        bool created = m_store.CreateKey(subkey, isVolatile);
        m_currentKey = OpenedKey{std::string(subkey), access};
        // The results match the Windows disposition values: 1 for a new key, 2 for one that
        // already existed.
        return created ? 1 : 2;
    });
}

void WinRegistry::SaveValue(std::string_view valueName, const RegistryValue& valueData) {
    Guard("SaveValue", [&] {
        if (IsTooLong(valueName))
            Raise(Code::NameTooLong);
        const OpenedKey& key = CurrentKey();
        // The empty name stands for the key's default value, which may hold only text.
        if (valueName.empty() && !std::holds_alternative<std::string>(valueData))
            Raise(Code::DefaultValueNotText);
        // Converted before the rights are tested, so unsupported data is reported as such even
        // when the key was opened without the right to write.
        SettingsValue stored = ToStored(valueData);
        if ((key.access & RegistryAccess::SetValue) == 0)
            Raise(Code::AccessDenied);
        if (!m_store.SetValue(key.path, valueName, std::move(stored)))
            Raise(Code::KeyDeleted);
    });
}

RegistryValue WinRegistry::QueryValue(std::string_view valueName) {
    // The return type is spelled out because the branches return text, a number, bytes and an
    // empty value, from which no common type could be deduced.
    return Guard("QueryValue", [&]() -> RegistryValue {
        if (IsTooLong(valueName))
            Raise(Code::NameTooLong);
        const OpenedKey& key = CurrentKey();
        if ((key.access & RegistryAccess::QueryValue) == 0)
            Raise(Code::AccessDenied);
        // Tells a vanished key, which raises an error, from a missing value, which returns an
        // empty RegistryValue.
        CheckCurrentKeyExists(key);
        std::optional<SettingsValue> stored = m_store.GetValue(key.path, valueName);
        if (!stored)
            return {};
        if (IsBadValueType(stored->type))
            Raise(Code::BadValueType);
        switch (stored->type) {
        case SettingsType::Text:
            return stored->text;
        case SettingsType::Number:
            return stored->number;
        case SettingsType::Binary:
            return stored->bytes;
        default:
            return {};
        }
    });
}

void WinRegistry::CloseKey() {
    // Only forgets the path and rights; calling it with no key open does nothing.
    m_currentKey.reset();
}
