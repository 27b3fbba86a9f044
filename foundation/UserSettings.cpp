/*
 * Reads and writes typed settings under the current user's registry hive. A getter splits the name
 * into key and value name, fetches a variant that is empty when nothing could be read, and
 * converts it by its own rules; a setter finds its place the same way and creates the key on the
 * way. The typed getters share m_settingMissing, which the next read overwrites, so a caller must
 * ask about it at once. The font methods are built from the other getters and setters.
 */
#include "foundation/UserSettings.h"

#include "foundation/SettingsNumber.h"
#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"

#include <array>

namespace {

constexpr int32_t TypeMismatch = 13;

bool IsNothing(const RegistryValue& value) {
    return std::holds_alternative<std::monostate>(value);
}

// Yields "" for no value as well as for empty text, so a caller that must tell the two apart tests
// IsNothing first.
std::string ValueAsText(const RegistryValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* number = std::get_if<int32_t>(&value))
        return std::to_string(*number);
    // Bytes are taken as text and sanitized, since they need not be valid UTF-8.
    if (const auto* bytes = std::get_if<std::vector<uint8_t>>(&value))
        return Utf8::Sanitize(std::string(bytes->begin(), bytes->end()));
    return {};
}

bool ValueAsBool(const RegistryValue& value) {
    // 1 and -1 both mean true; other numbers, 2 included, are false.
    if (const auto* number = std::get_if<int32_t>(&value))
        return *number == 1 || *number == -1;
    const auto* text = std::get_if<std::string>(&value);
    // Stored bytes end here too and read as false.
    if (text == nullptr)
        return false;
    // Numeric text is tried before the word list and follows the number rule: "1.0" and "-1" are
    // true, "0" and "2" are false.
    if (std::optional<double> number = SettingsNumber::Parse(*text))
        return *number == 1 || *number == -1;
    // Compared letter for letter; "true" is not in the list and so reads as false.
    static constexpr std::array<std::string_view, 5> TrueTexts = {"y", "yes", "Y", "Yes", "YES"};
    for (std::string_view word : TrueTexts)
        if (*text == word)
            return true;
    return false; // "n", "no", "", and every other spelling such as "yES"
}

std::optional<double> ParseCurrency(std::string_view text) {
    std::optional<double> value = SettingsNumber::Parse(text);
    if (!value)
        return std::nullopt;
    // Kept to four decimals, the precision that SetSettingCurrency writes.
    return SettingsNumber::RoundHalfEven(*value, 4);
}

// The text before the last "\" or "/" (empty when there is none).
std::string_view FolderPart(std::string_view name) {
    std::size_t cut = name.find_last_of("\\/");
    return cut == std::string_view::npos ? std::string_view{} : name.substr(0, cut);
}

// The text after the last "\", "/" or ":" (the whole name when there is none).
std::string_view FilePart(std::string_view name) {
    std::size_t cut = name.find_last_of("\\/:");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

std::string FullKey(std::string_view baseKey, std::string_view key) {
    // An empty key leaves the path ending in a backslash, which happens for values directly under
    // the base key.
    return std::string(baseKey) + '\\' + std::string(key);
}

} // namespace

void UserSettings::SplitSettingPath(std::string_view section, std::string_view name,
                                    std::string& key, std::string& valueName) {
    // Section "Window" with name "Title\FontName" gives key "Window\Title" and value name
    // "FontName"; with an empty section the key is "Title". A name without a folder leaves the
    // section as the key, even when that is empty.
    std::string_view folder = FolderPart(name);
    valueName = std::string(FilePart(name));
    if (folder.empty())
        key = std::string(section);
    else if (section.empty())
        key = std::string(folder);
    else
        key = std::string(section) + '\\' + std::string(folder);
}

RegistryValue UserSettings::ReadRegistryValue(uint32_t root, std::string_view keyPath,
                                              std::string_view valueName) {
    try {
        WinRegistry registry(m_store);
        registry.OpenKey(root, keyPath, RegistryAccess::Read);
        return registry.QueryValue(valueName);
    } catch (const QVError&) {
        // An absent key and one that cannot be opened look alike from here on: both are no value,
        // and the typed getters fall back to their defaults.
        return {};
    }
}

RegistryValue UserSettings::ReadUserValue(std::string_view keyPath, std::string_view valueName) {
    return ReadRegistryValue(RegistryHive::CurrentUser, keyPath, valueName);
}

void UserSettings::WriteUserValue(std::string_view keyPath, std::string_view valueName,
                                  const RegistryValue& data) {
    WinRegistry registry(m_store);
    // Creating instead of opening lets the first setting of a new section be written. Errors are
    // not caught as they are in the read, so a failed write reaches the caller.
    registry.CreateKey(RegistryHive::CurrentUser, keyPath, RegistryAccess::AllAccess, false);
    registry.SaveValue(valueName, data);
}

std::string UserSettings::ReadRegistryString(uint32_t root, std::string_view keyPath,
                                             std::string_view valueName) {
    return ValueAsText(ReadRegistryValue(root, keyPath, valueName));
}

RegistryValue UserSettings::ReadSetting(std::string_view baseKey, std::string_view section,
                                        std::string_view name) {
    std::string key, valueName;
    SplitSettingPath(section, name, key, valueName);
    return ReadUserValue(FullKey(baseKey, key), valueName);
}

void UserSettings::WriteSetting(std::string_view baseKey, std::string_view section,
                                std::string_view name, const RegistryValue& data) {
    std::string key, valueName;
    SplitSettingPath(section, name, key, valueName);
    WriteUserValue(FullKey(baseKey, key), valueName, data);
}

bool UserSettings::GetSettingBool(std::string_view baseKey, std::string_view section,
                                  std::string_view name, bool defaultValue) {
    RegistryValue value = ReadSetting(baseKey, section, name);
    m_settingMissing = IsNothing(value);
    // Stored text that matches no true spelling gives false, not the default, and does not count
    // as missing.
    return m_settingMissing ? defaultValue : ValueAsBool(value);
}

void UserSettings::SetSettingBool(std::string_view baseKey, std::string_view section,
                                  std::string_view name, bool value) {
    // "y" is among the spellings ValueAsBool takes as true; "n" falls through to false.
    WriteSetting(baseKey, section, name, std::string(value ? "y" : "n"));
}

int32_t UserSettings::GetSettingLong(std::string_view baseKey, std::string_view section,
                                     std::string_view name, int32_t defaultValue) {
    RegistryValue value = ReadSetting(baseKey, section, name);
    std::optional<int32_t> number;
    if (const auto* stored = std::get_if<int32_t>(&value))
        number = *stored;
    else if (const auto* text = std::get_if<std::string>(&value))
        number = SettingsNumber::ParseLong(*text);
    // Stricter than the Boolean read: bytes, text that is no number and numbers out of range count
    // as missing and give the default. Text such as "7.6" is rounded, here to 8.
    m_settingMissing = !number;
    return number.value_or(defaultValue);
}

void UserSettings::SetSettingLong(std::string_view baseKey, std::string_view section,
                                  std::string_view name, int32_t value) {
    // Stored as a number, not as text; GetSettingLong takes either form.
    WriteSetting(baseKey, section, name, value);
}

std::string UserSettings::GetSettingString(std::string_view baseKey, std::string_view section,
                                           std::string_view name, std::string_view defaultValue) {
    RegistryValue value = ReadSetting(baseKey, section, name);
    // Stored empty text is a value, so it is returned as it is and the default is not used.
    m_settingMissing = IsNothing(value);
    return m_settingMissing ? std::string(defaultValue) : ValueAsText(value);
}

void UserSettings::SetSettingString(std::string_view baseKey, std::string_view section,
                                    std::string_view name, std::string_view value) {
    WriteSetting(baseKey, section, name, std::string(value));
}

double UserSettings::GetSettingCurrency(std::string_view baseKey, std::string_view section,
                                        std::string_view name, double defaultValue) {
    RegistryValue value = ReadSetting(baseKey, section, name);
    // Tested before the conversion to text, because an absent value takes the default while stored
    // empty text raises the type mismatch.
    if (IsNothing(value)) {
        m_settingMissing = true;
        return defaultValue;
    }
    std::string text = ValueAsText(value);
    std::optional<double> number = ParseCurrency(text);
    // The swap is tried at one place, the third character from the end, which fits two decimals:
    // in "9,75" that is the comma. "9,5" has its 9 there, and "1.234,50" becomes "1.234.50", so
    // both still raise the error.
    if (!number && Utf8::Length(text) >= 3) {
        // Written under a locale with the other decimal separator: "9,75" <-> "9.75".
        std::size_t third = Utf8::ByteOffset(text, Utf8::Length(text) - 3);
        if (text[third] == ',')
            text[third] = '.';
        else if (text[third] == '.')
            text[third] = ',';
        number = ParseCurrency(text);
    }
    if (!number)
        throw QVError(TypeMismatch, "Type mismatch");
    // Set once a number is in hand; when the error above is raised, the flag still describes the
    // previous read.
    m_settingMissing = false;
    return *number;
}

void UserSettings::SetSettingCurrency(std::string_view baseKey, std::string_view section,
                                      std::string_view name, double value) {
    // Rounded first, then written as the shortest text with a point whatever the locale: 9.756789
    // is stored as "9.7568".
    WriteSetting(baseKey, section, name,
                 SettingsNumber::Format(SettingsNumber::RoundHalfEven(value, 4)));
}

void UserSettings::GetSettingFont(std::string_view baseKey, std::string_view section,
                                  std::string_view name, SettingsFont& font) {
    // The backslash turns name into a sub-key that holds the parts of the font as separate values.
    std::string prefix = std::string(name) + '\\';
    std::string step;
    try {
        step = "Font.Name";
        // The values already in font are the defaults, so the caller fills them in beforehand.
        // font is changed in place, and parts read before an error stay changed.
        font.Name = GetSettingString(baseKey, section, prefix + "FontName", font.Name);
        step = "Font.Size";
        font.Size = GetSettingCurrency(baseKey, section, prefix + "FontSize", font.Size);
        // A size over 100 is replaced by 10, not cut down to 100; 100 itself passes.
        if (font.Size > 100)
            font.Size = 10;
        step = "Font.Bold";
        font.Bold = GetSettingBool(baseKey, section, prefix + "FontBold", font.Bold);
        step = "Font.Italic";
        font.Italic = GetSettingBool(baseKey, section, prefix + "FontItalic", font.Italic);
        step = "Font.Underline";
        // As the last read, it alone decides what the missing flag says after the whole font.
        font.Underline = GetSettingBool(baseKey, section, prefix + "FontUnderline", font.Underline);
    } catch (const QVError& e) {
        // Number and source stay as they were; the text gains a first line naming the part being
        // read, "Font.Size" when the stored size is not a number.
        throw QVError(e.Number(), step + "\r\n" + e.Description(), e.Source());
    }
}

void UserSettings::SetSettingFont(std::string_view baseKey, std::string_view section,
                                  std::string_view name, const SettingsFont& font) {
    std::string prefix = std::string(name) + '\\';
    // The parts are written one by one, so an error partway leaves the earlier ones stored.
    SetSettingString(baseKey, section, prefix + "FontName", font.Name);
    // Written without the limit that reading applies: a size of 120 is stored as "120" and comes
    // back as 10.
    SetSettingCurrency(baseKey, section, prefix + "FontSize", font.Size);
    SetSettingBool(baseKey, section, prefix + "FontBold", font.Bold);
    SetSettingBool(baseKey, section, prefix + "FontItalic", font.Italic);
    SetSettingBool(baseKey, section, prefix + "FontUnderline", font.Underline);
}
