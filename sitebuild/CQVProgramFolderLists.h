#pragma once

#include "sitedef/IChoiceLists.h"

#include <filesystem>
#include <string>

// The choice lists that the program folder itself offers the property definitions: names of
// script, format, menu and sort files and of theme and layout folders. It offers no list of
// quorvel.ini; the main window adds those.
class CQVProgramFolderLists : public IChoiceLists {
public:
    explicit CQVProgramFolderLists(std::filesystem::path programFolder)
        : m_folder(std::move(programFolder)) {}

    std::string IniList(const std::string&) override { return {}; }
    std::string FileList(const std::string& folder) override;
    std::string FolderList(const std::string& folder) override;

private:
    std::filesystem::path m_folder;
};
