/*
 * Resolves one file name against two folders, index 0 for the program's and 1 for the user's, and
 * reads INI values from the copies found. SetCurrentFilePath does the search and records the
 * result for each side; the INI getters depend on that record and do not search themselves.
 * Setting a folder or the extension does not search either, so set those first and the name last.
 * Searches and INI reads go from program to user so that the later side wins, while the folder
 * listings go from user to program so that the first hit wins.
 */
#include "foundation/CFileChoice.h"

#include "foundation/ProgramFolders.h"
#include "foundation/ProgramIniSettings.h"
#include "foundation/Utility.h"
#include "platform/base/QVError.h"
#include "platform/files/FileNameCase.h"

#include <system_error>

namespace fs = std::filesystem;

void CFileChoice::SetBaseName(const std::string& name) {
    m_baseName = name;
    SetCurrentFilePath();
}

// "site.old.ini" splits into "site.old" and "ini"; ".profile" stays whole as the base name with an
// empty extension.
void CFileChoice::SetFileName(const std::string& fileName) {
    auto dot = fileName.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        m_baseName = fileName;
        m_extension.clear();
    } else {
        m_baseName = fileName.substr(0, dot);
        m_extension = fileName.substr(dot + 1);
    }
    SetCurrentFilePath();
}

void CFileChoice::SetProgramFolder(const std::string& folder) {
    m_folders[0] = ProgramFolders::WithSlash(folder);
}

void CFileChoice::SetUserFolder(const std::string& folder) {
    m_folders[1] = ProgramFolders::ExistingFolder(folder);
}

// Forgets the previous result before looking, so a file that has since gone is not reported as
// found. Both sides are recorded even when the first has the file, because OverBothCopies reads
// both.
void CFileChoice::SetCurrentFilePath() {
    m_currentFilePath.clear();
    std::string name = m_baseName + "." + m_extension;
    for (std::size_t side = 0; side < 2; ++side) {
        m_found[side] = false;
        m_foundPaths[side].clear();
        if (m_folders[side].empty()) {
            continue;
        }
        auto found = ProgramFolders::FindEntry(m_folders[side], name);
        std::error_code ec;
        // A folder of that name does not count. With the error code, a failing check reads as not
        // found instead of throwing.
        if (found && fs::is_regular_file(*found, ec)) {
            m_found[side] = true;
            m_foundPaths[side] = found->string();
            // The user side comes second and so replaces the program's path here.
            m_currentFilePath = m_foundPaths[side];
        }
    }
    if (m_currentFilePath.empty() && m_required) {
        throw QVError(
            -1, "File \"" + m_baseName + "\" not found in " + m_folders[0] + " or alternates.",
            Utility::ErrorSourceText("CFileChoice", "SetCurrentFilePath", ""));
    }
}

std::string CFileChoice::FindFile(const std::string& pattern) const {
    for (int side = 1; side >= 0; --side) {
        const std::string& folder = m_folders[static_cast<std::size_t>(side)];
        if (ProgramFolders::ExistingFolder(folder).empty()) {
            continue;
        }
        for (const auto& entry : ProgramFolders::List(folder, "CFileChoice.FindFile")) {
            if (!entry.IsFolder && !entry.IsHidden &&
                ProgramFolders::MatchesPattern(entry.Name, pattern)) {
                // The plain join relies on the stored folder ending in a separator.
                return folder + entry.Name;
            }
        }
    }
    return {};
}

// Changes the extension without a new search, so CurrentFilePath still names the file found
// before. A base name present on both sides is listed once, at its user-side place: a.ini for the
// user and a.ini and b.ini for the program give "a||b".
std::string CFileChoice::GetFiles(const std::string& extension) {
    m_extension = extension;
    std::vector<std::string> names;
    std::string list;
    for (int side = 1; side >= 0; --side) {
        const std::string& folder = m_folders[static_cast<std::size_t>(side)];
        if (folder.empty()) {
            continue;
        }
        auto entries =
            ProgramFolders::List(folder, Utility::ErrorSourceText("CFileChoice", "GetFiles", ""));
        for (const auto& entry : entries) {
            if (entry.IsFolder) {
                continue;
            }
            auto dot = entry.Name.rfind('.');
            // A dot in first position starts the name rather than an extension, so a file called
            // just ".ini" is left out.
            if (dot == std::string::npos || dot == 0 ||
                !FileNameCase::Equal(entry.Name.substr(dot + 1), extension)) {
                continue;
            }
            std::string base = entry.Name.substr(0, dot);
            bool known = false;
            for (const auto& name : names) {
                known = known || FileNameCase::Equal(name, base);
            }
            if (!known) {
                names.push_back(base);
                list += (list.empty() ? "" : "||") + base;
            }
        }
    }
    return list;
}

// Calls read for the program's copy and then the user's, skipping a side where the last search
// found nothing. The getters pass the value so far as the fallback of the next read: with 5 in the
// program's copy, a user's copy holding 7 gives 7 and one without the key leaves 5. With no copy
// found, the caller's fallback comes back unchanged.
template <typename Read>
void CFileChoice::OverBothCopies(Read read) {
    for (std::size_t side = 0; side < 2; ++side) {
        if (m_found[side]) {
            read(IniSource(fs::path(m_foundPaths[side])));
        }
    }
}

std::string CFileChoice::GetString(const std::string& section, const std::string& key,
                                   const std::string& fallback) {
    std::string value = fallback;
    OverBothCopies(
        [&](const IniSource& file) { value = m_ini.IniString(file, section, key, value); });
    return value;
}

int32_t CFileChoice::GetLong(const std::string& section, const std::string& key, int32_t fallback) {
    int32_t value = fallback;
    OverBothCopies(
        [&](const IniSource& file) { value = m_ini.IniLong(file, section, key, value); });
    return value;
}

bool CFileChoice::GetBoolean(const std::string& section, const std::string& key, bool fallback) {
    bool value = fallback;
    OverBothCopies(
        [&](const IniSource& file) { value = m_ini.IniBool(file, section, key, value); });
    return value;
}

std::string CFileChoice::GetFolder(const std::string& section, const std::string& key,
                                   const std::string& fallback, const std::string& baseFolder) {
    std::string value = fallback;
    OverBothCopies([&](const IniSource& file) {
        value = m_ini.IniPath(file, section, key, value, baseFolder);
    });
    return value;
}

// For the list "Color" this reads Color1, Color2 and so on from section ColorChoices. Numbering
// must have no gaps, since a missing key reads as empty and ends the list.
std::string CFileChoice::GetChoices(const std::string& listName) {
    std::string list;
    for (int i = 1;; ++i) {
        std::string value = GetString(listName + "Choices", listName + std::to_string(i), "");
        if (value.empty()) {
            break;
        }
        list += (list.empty() ? "" : "||") + value;
    }
    return list;
}

// Needs a search that found a file, because the folder is cut from CurrentFilePath. The result is
// only a composed name; whether such a file exists is not checked.
std::string CFileChoice::SiblingFilePath(const std::string& extension) const {
    auto cut = m_currentFilePath.find_last_of("/\\");
    std::string folder =
        cut == std::string::npos ? std::string() : m_currentFilePath.substr(0, cut);
    return folder + "/" + m_baseName + "." + extension;
}

// No name is set here, so nothing has been searched yet; the caller picks a file with SetBaseName.
// programFolder must end in a separator, as "Defaults" is appended directly.
CFileChoice CFileChoice::DefaultsIni(const std::string& programFolder,
                                     const std::string& userDataFolder) {
    CFileChoice choice;
    choice.SetProgramFolder(programFolder + "Defaults");
    choice.SetUserFolder(ProgramFolders::UserSide(userDataFolder, "Defaults"));
    choice.SetExtension("ini");
    choice.SetRequired(false);
    return choice;
}

CFileChoice CFileChoice::ProgramIni(const std::string& programFolder,
                                    const std::string& userDataFolder) {
    CFileChoice choice;
    choice.SetProgramFolder(programFolder);
    if (!userDataFolder.empty())
        choice.SetUserFolder(userDataFolder);
    choice.SetRequired(false);
    // Comes last because it searches at once: both folders must be known, and the required flag
    // must be off or a missing file would throw.
    choice.SetFileName(ProgramIniSettings::FileName);
    return choice;
}
