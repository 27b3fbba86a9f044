#pragma once

#include <string>

// A settings file chosen by name from the program folder and the user data folder, the
// user's copy winning key by key. The tag types read the site language's tag and role names
// through it.
class IFileChoice {
public:
    virtual ~IFileChoice() = default;
    // The key's value in the section, or defaultValue when no copy has it.
    virtual std::string GetString(const std::string& section, const std::string& key,
                                  const std::string& defaultValue) const = 0;
};
