/*
 * Turns a list or folder name into one string of choices joined by "||". Each method compares the
 * name with the few it knows and asks the source behind it: the settings, the file sets of m_files
 * or, for the sort tables, the program's folder itself. No result is kept here, so each call asks
 * its source again.
 */
#include "sitebuild/CQVProgramFolderLists.h"

#include "foundation/FileFunctions.h"
#include "foundation/ProgramIniSettings.h"
#include "sitedef/SdfText.h"
#include "templating/CQVProgramFiles.h"

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The "||" list in name order: the folders are read in the file system's order.
std::string Sorted(const std::string& list) {
    std::vector<std::string> names = SdfText::SplitList(list);
    // Strings compare by byte value, so "Zeta" comes before "alpha".
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : "||") + name;
    return joined;
}

} // namespace

std::string CQVProgramFolderLists::IniList(const std::string& name) {
    if (name == "CharacterSet")
        return m_ini.CharacterSets;
    if (name == "DateFormat")
        return m_ini.DateFormats;
    if (name == "Language")
        return m_ini.LanguageNames;
    // A name not known above goes to the ini file as it stands.
    return m_files.IniChoice.GetChoices(name);
}

std::string CQVProgramFolderLists::FileList(const std::string& folder) {
    std::string relative = folder;
    // With slashes made alike, "Scripts\Formats" and "Scripts/Formats" name the same list; case
    // still counts.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    // The sort tables are the program's own.
    if (relative == "Sorts")
        return FileFunctions::ListFiles((m_folder / relative).string(), false, "qvs", "||");
    if (relative == "Menus")
        return Sorted(m_files.MenuStyles.GetFiles("qvs"));
    if (relative == "Scripts/Formats")
        return Sorted(m_files.Formats.GetFiles("xsl"));
    // A module and its file set share an index, so both arrays must keep the same order.
    for (std::size_t i = 0; i < CQVProgramFiles::ScriptModules.size(); ++i)
        if (relative == std::string("Scripts/") + CQVProgramFiles::ScriptModules[i])
            return Sorted(m_files.ScriptModuleChoices[i].GetFiles("qvi"));
    return {};
}

std::string CQVProgramFolderLists::FolderList(const std::string& folder) {
    if (folder == "Themes")
        return Sorted(m_files.Theme.GetThemes());
    if (folder == "Layouts")
        return Sorted(m_files.Layout.GetLayouts());
    return {};
}
