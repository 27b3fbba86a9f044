/*
 * Reads per-user values through UserSettings, preferring the program key, and copies older
 * versions' values forward so that later runs find them there. Until Load runs, the accessors give
 * no folder and a warning that is on. Load settles where the user data folder comes from, then
 * checks it on disk and reads the warning flag. Folder and flag are held in memory beside the
 * stored values, so a method that changes one has to change both.
 */
#include "foundation/ProgramSettings.h"

#include "foundation/Preferences.h"
#include "foundation/ProgramFolders.h"
#include "foundation/UserSettings.h"

#include <filesystem>
#include <system_error>

ProgramSettings::ProgramSettings(UserSettings& settings, IMessageSink& messages)
    : m_settings(settings), m_messages(messages) {}

template <typename T, typename Value>
T ProgramSettings::Setting_Get(std::string_view section, std::string_view name, Value defaultValue,
                               Getter<T, Value> get, Setter<Value> set) {
    // The older value serves as the default of the second read. With 9 in the version-7 key,
    // nothing in the program key and a default of 5, previous is 9, value is 9 and 9 is stored.
    const T previous = (m_settings.*get)(Version7Key, section, name, defaultValue);
    const T value = (m_settings.*get)(ProgramKey, section, name, previous);
    // LastSettingMissing speaks of the latest read, so no other read may come in between. A plain
    // default is stored as well and stays in force even if the default in the code changes later.
    if (m_settings.LastSettingMissing())
        (m_settings.*set)(ProgramKey, section, name, value);
    return value;
}

bool ProgramSettings::Setting_GetBool(std::string_view section, std::string_view name,
                                      bool defaultValue) {
    return Setting_Get<bool>(section, name, defaultValue, &UserSettings::GetSettingBool,
                             &UserSettings::SetSettingBool);
}

int32_t ProgramSettings::Setting_GetLong(std::string_view section, std::string_view name,
                                         int32_t defaultValue) {
    return Setting_Get<int32_t>(section, name, defaultValue, &UserSettings::GetSettingLong,
                                &UserSettings::SetSettingLong);
}

std::string ProgramSettings::Setting_GetString(std::string_view section, std::string_view name,
                                               std::string_view defaultValue) {
    return Setting_Get<std::string>(section, name, defaultValue, &UserSettings::GetSettingString,
                                    &UserSettings::SetSettingString);
}

void ProgramSettings::Load() {
    // An empty value is a folder the user removed and stays removed; only a value that neither
    // this version nor version 7 ever stored is looked up in the version-6 key.
    auto stored = [this](const char* key) {
        m_settings.GetSettingString(key, "", UserDataFolderValue, "");
        return !m_settings.LastSettingMissing();
    };
    // Worked out before Setting_GetString, which stores even an empty result in the program key
    // and would make the value look set.
    const bool neverSet = !stored(ProgramKey) && !stored(Version7Key);
    if (Setting_GetString("", UserDataFolderValue, "").empty() && neverSet) {
        const std::string oldest =
            m_settings.GetSettingString(Version6Key, "", UserDataFolderValue, "");
        if (!oldest.empty())
            m_settings.SetSettingString(ProgramKey, "", UserDataFolderValue, oldest);
    }
    // Comes after the carry-over because it reads the program key alone.
    UserDataFolder_Apply();
    m_showLibraryWarning = Setting_GetBool("", LibraryWarningValue, true);
}

void ProgramSettings::UserDataFolder_Apply() {
    m_userDataFolder = ProgramFolders::WithSlash(
        m_settings.GetSettingString(ProgramKey, "", UserDataFolderValue, ""));
    std::error_code error;
    // The error_code form does not throw; a folder that cannot be examined counts as not found.
    if (m_userDataFolder.empty() || std::filesystem::is_directory(m_userDataFolder, error))
        return;
    Preferences::ShowMessage(m_messages, "Folder '" + m_userDataFolder +
                                             "' not found. User Data Folder setting ignored.");
    // Stored as empty rather than removed, so the next Load sees a value that was set and does not
    // bring an older version's folder back.
    m_settings.SetSettingString(ProgramKey, "", UserDataFolderValue, "");
    m_userDataFolder.clear();
}

void ProgramSettings::ShowLibraryWarning_Off() {
    m_settings.SetSettingBool(ProgramKey, "", LibraryWarningValue, false);
    m_showLibraryWarning = false;
}
