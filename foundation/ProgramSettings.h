#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class IMessageSink;
class UserSettings;

// The program's own per-user settings that a build depends on, read when the program starts:
// the user data folder, whose sub-folders overlay the program folder's, and whether a build
// warns about shared libraries. A value that the program key lacks is taken from the previous
// version's key and written into the program key, so after the first start the program key
// holds every value read this way.
class ProgramSettings {
public:
    static constexpr const char* Version7Key = "Software\\Harvelin\\Quorvel 7";
    static constexpr const char* Version6Key = "Software\\Harvelin\\Quorvel 6";
    static constexpr const char* UserDataFolderValue = "UserDataFolder";
    static constexpr const char* LibraryWarningValue = "Show Library Warning";

    // Messages (a user data folder that is gone) go to messages.
    ProgramSettings(UserSettings& settings, IMessageSink& messages);

    // A value of the program key, falling back to the version-7 key and then to the default;
    // the result is stored in the program key when that had no such value.
    bool Setting_GetBool(std::string_view section, std::string_view name, bool defaultValue);
    int32_t Setting_GetLong(std::string_view section, std::string_view name, int32_t defaultValue);
    std::string Setting_GetString(std::string_view section, std::string_view name,
                                  std::string_view defaultValue);

    // The start-up reads: the user data folder (set in the version-6 key only, it is carried
    // into the program key) and the shared-libraries warning.
    void Load();
    // Reads the user data folder of the program key. A folder that does not exist is reported,
    // the setting is cleared and there is no user data folder.
    void UserDataFolder_Apply();

    // With a trailing "/", or "" for none.
    const std::string& UserDataFolder() const { return m_userDataFolder; }
    bool ShowLibraryWarning() const { return m_showLibraryWarning; }
    // The user's "OK" to the shared-libraries warning: it is not shown again, in this run or
    // in later ones.
    void ShowLibraryWarning_Off();

private:
    template <typename T, typename Value>
    using Getter = T (UserSettings::*)(std::string_view, std::string_view, std::string_view, Value);
    template <typename Value>
    using Setter = void (UserSettings::*)(std::string_view, std::string_view, std::string_view,
                                          Value);
    // The three public reads differ only in the typed calls of the settings.
    template <typename T, typename Value>
    T Setting_Get(std::string_view section, std::string_view name, Value defaultValue,
                  Getter<T, Value> get, Setter<Value> set);

    UserSettings& m_settings;
    IMessageSink& m_messages;
    std::string m_userDataFolder;
    bool m_showLibraryWarning = true;
};
