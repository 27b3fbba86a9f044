#pragma once

#include "sitedef/IChoiceLists.h"

#include <filesystem>
#include <string>

class CQVProgramFiles;
class ProgramIniSettings;

// The choice lists that the program's folders and quorvel.ini offer the property definitions:
// names of script, format and menu files and of theme and layout folders, each over the
// program's folder and the user data folder's copy of it; the sort tables of the program
// folder; and the lists of quorvel.ini (character sets, date formats and languages as the
// settings read them, any other list as the file holds it).
class CQVProgramFolderLists : public IChoiceLists {
public:
    // files and ini must outlive the lists; a later change of the user data folder shows in
    // the next lists made.
    CQVProgramFolderLists(std::filesystem::path programFolder, CQVProgramFiles& files,
                          const ProgramIniSettings& ini)
        : m_folder(std::move(programFolder)), m_files(files), m_ini(ini) {}

    std::string IniList(const std::string& name) override;
    std::string FileList(const std::string& folder) override;
    std::string FolderList(const std::string& folder) override;

private:
    std::filesystem::path m_folder;
    CQVProgramFiles& m_files;
    const ProgramIniSettings& m_ini;
};
