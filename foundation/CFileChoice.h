#pragma once

#include "foundation/IniSettings.h"

#include <array>
#include <cstdint>
#include <string>

// One named file in a pair of folders, the program's and the user's overlay of it; the user's
// copy wins. Also lists the files of one extension over both folders, reads INI keys over both
// copies of the chosen file (the user's copy winning key by key) and reads the numbered choice
// lists of the settings file. Lists are joined by "||".
class CFileChoice {
public:
    const std::string& BaseName() const { return m_baseName; }
    // Stores the name and searches.
    void SetBaseName(const std::string& name);
    const std::string& Extension() const { return m_extension; }
    void SetExtension(const std::string& extension) { m_extension = extension; }
    std::string FileName() const { return m_baseName + "." + m_extension; }
    // Splits at the last "." (one in the first position does not count) and searches.
    void SetFileName(const std::string& fileName);
    // Searches the file named by base name and extension; raises error -1 when it is required
    // and neither side holds it.
    void SetCurrentFilePath();
    // The first plain file matching the pattern, user side first; "" when there is none.
    std::string FindFile(const std::string& pattern) const;
    // The base names of the files with that extension (which becomes the object's).
    std::string GetFiles(const std::string& extension);
    // The values of the keys <list>1, <list>2, ... of section <list>Choices, to the first empty.
    std::string GetChoices(const std::string& listName);
    bool GetBoolean(const std::string& section, const std::string& key, bool fallback);
    std::string GetFolder(const std::string& section, const std::string& key,
                          const std::string& fallback, const std::string& baseFolder);
    int32_t GetLong(const std::string& section, const std::string& key, int32_t fallback);
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& fallback);

    // The INI files of the program's Defaults folder, the user's copies (in the user data
    // folder's Defaults folder, its name's case ignored) winning; not required.
    static CFileChoice DefaultsIni(const std::string& programFolder,
                                   const std::string& userDataFolder);
    // quorvel.ini of the program folder, the user data folder's copy winning key by key; not
    // required (reading it for languages reports a file without them).
    static CFileChoice ProgramIni(const std::string& programFolder,
                                  const std::string& userDataFolder);

    const std::string& ProgramFolder() const { return m_folders[0]; }
    void SetProgramFolder(const std::string& folder);
    const std::string& UserFolder() const { return m_folders[1]; }
    // Only an existing folder is kept; anything else leaves the user side empty.
    void SetUserFolder(const std::string& folder);
    const std::string& CurrentFilePath() const { return m_currentFilePath; }
    // The file of the same base name with another extension, where the chosen one was found.
    std::string SiblingFilePath(const std::string& extension) const;
    bool Required() const { return m_required; }
    void SetRequired(bool required) { m_required = required; }
    bool Found(int side) const { return m_found[static_cast<std::size_t>(side)]; }

private:
    template <typename Read>
    void OverBothCopies(Read read);

    std::string m_baseName;
    std::string m_extension;
    std::string m_currentFilePath;
    bool m_required = true;
    std::array<std::string, 2> m_folders;
    std::array<bool, 2> m_found{false, false};
    std::array<std::string, 2> m_foundPaths;
    IniSettings m_ini;
};
